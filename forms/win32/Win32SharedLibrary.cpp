#include "forms/win32/Windows.h"

#include "forms/SharedLibrary.h"

namespace forms {

// `name` is the DLL's file name, looked for where Windows looks for a program's DLLs.
SharedLibrary::SharedLibrary(const char* name) : handle_(LoadLibraryA(name)) {}

SharedLibrary::Address SharedLibrary::Symbol(const char* name) const {
  return handle_ ? reinterpret_cast<Address>(GetProcAddress(static_cast<HMODULE>(handle_), name))
                 : nullptr;
}

}  // namespace forms
