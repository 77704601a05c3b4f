#pragma once
// A library loaded at run time, when it is first needed, instead of linked: a linked library
// is mapped at every start, and each one makes every symbol lookup of the dynamic linker look
// at one more object. Once loaded it stays loaded (what it registered, with GLib or Xlib,
// outlives any one use).

#include <dlfcn.h>

namespace forms {

class SharedLibrary {
 public:
  explicit SharedLibrary(const char* name) : handle_(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {}
  explicit operator bool() const { return handle_ != nullptr; }
  // The function `name`, of the type of the declaration `F` names; none if missing.
  template <class F>
  F* Get(const char* name) const {
    return handle_ ? reinterpret_cast<F*>(dlsym(handle_, name)) : nullptr;
  }

 private:
  void* handle_;
};

}  // namespace forms
