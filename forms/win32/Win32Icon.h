#pragma once
// A window's or the application's icon as Windows icons: the picture nearest the size the
// system shows, in the big (Alt+Tab, task bar) and the small (title bar) size.

#include "forms/win32/Windows.h"

#include "forms/Display.h"

namespace forms {

class Win32Icon {
 public:
  explicit Win32Icon(const IconImage& image);
  ~Win32Icon();
  Win32Icon(const Win32Icon&) = delete;
  Win32Icon& operator=(const Win32Icon&) = delete;

  // Sets both sizes on `window` (either may be none where a picture did not convert).
  void SetOn(HWND window) const;

 private:
  HICON big_;
  HICON small_;
};

}  // namespace forms
