/*
 * Loads a shared library with dlopen and finds its symbols; without a handle, lookups give null.
 */
#include <dlfcn.h>

#include "forms/SharedLibrary.h"

namespace forms {

SharedLibrary::SharedLibrary(const char* name) : handle_(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {}

SharedLibrary::Address SharedLibrary::Symbol(const char* name) const {
  return handle_ ? reinterpret_cast<Address>(dlsym(handle_, name)) : nullptr;
}

}  // namespace forms
