#pragma once
// The Windows API as this backend uses it: the wide-character functions, without the macros
// that would rename the library's own names (CreateWindow is a member of Display).

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef UNICODE
#define UNICODE
#endif

#include <windows.h>
#include <windowsx.h>

#undef CreateWindow
