#pragma once
// A library loaded at run time, when it is first needed, instead of linked: a linked library
// is mapped at every start, and each one makes every symbol lookup of the dynamic linker look
// at one more object. Once loaded it stays loaded (what it registered, with GLib or Xlib,
// outlives any one use). How a library is found and loaded is the platform's: forms/linux
// (dlopen) and forms/win32 (LoadLibrary) each implement this class.

namespace forms {

class SharedLibrary {
 public:
  // The library the platform knows by `name` ("libatk-bridge-2.0.so.0", "oleacc.dll").
  explicit SharedLibrary(const char* name);
  explicit operator bool() const { return handle_ != nullptr; }
  // The function `name`, of the type of the declaration `F` names; none if missing.
  template <class F>
  F* Get(const char* name) const {
    return reinterpret_cast<F*>(Symbol(name));
  }

 private:
  using Address = void (*)();  // any function, until Get gives it its type
  Address Symbol(const char* name) const;

  void* handle_;
};

}  // namespace forms
