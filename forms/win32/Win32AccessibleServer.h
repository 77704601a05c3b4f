#pragma once
// What the Windows backend asks of a screen-reader bridge (Win32Accessibility): the object a
// client asks a window for (WM_GETOBJECT), and a turn to tell clients what changed, before
// each wait of the loop.

#include "forms/win32/Windows.h"

namespace forms {

class Win32AccessibleServer {
 public:
  // The answer to WM_GETOBJECT of `window`, as LresultFromObject gives it; 0: none of ours
  // (Windows' own answer then serves).
  virtual LRESULT ObjectFor(HWND window, WPARAM wparam, LPARAM lparam) = 0;
  virtual void BeforeWait() = 0;

 protected:
  ~Win32AccessibleServer() = default;
};

}  // namespace forms
