#include "forms/win32/Win32Window.h"

#include "forms/gfx/DeviceScale.h"
#include "forms/win32/Win32AccessibleServer.h"
#include "forms/win32/Win32Icon.h"

namespace forms {
namespace {

constexpr wchar_t kClassName[] = L"VerbQuizForm";

DWORD StyleOf(const WindowSpec& params) {
  if (params.kind == WindowKind::Popup) {
    return WS_POPUP;
  }
  // A fixed size: no sizing border, no minimise or maximise box. Every screen is an owned popup
  // with a caption, as dialog boxes are: Windows frames it as an overlapped window, and wine
  // tells the X window manager that it is a dialog. A window manager gives the focus to a new
  // dialog of the focused program; an owned normal window, which has no task-bar entry, it
  // leaves without (openbox), so a screen shown from a key press would take no keys.
  return WS_POPUP | WS_CAPTION | (params.title_bar_buttons ? WS_SYSMENU : 0);
}

DWORD ExtendedStyleOf(const WindowSpec& params) {
  return params.kind == WindowKind::Popup ? WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST : 0;
}

// The frame around a client area of `size` for `dpi`, where Windows measures frames per
// density (10, version 1607 on); the system's measure before that.
RECT FrameAround(Size size, DWORD style, DWORD extended_style, UINT dpi) {
  RECT rect{0, 0, size.width, size.height};
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  const auto adjust_for_dpi = reinterpret_cast<AdjustForDpi>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  if (adjust_for_dpi == nullptr ||
      adjust_for_dpi(&rect, style, FALSE, extended_style, dpi) == FALSE) {
    AdjustWindowRectEx(&rect, style, FALSE, extended_style);
  }
  return rect;
}

// The work area (the screen less the task bar) of the monitor the pointer is on.
RECT WorkAreaUnderPointer() {
  POINT pointer{};
  GetCursorPos(&pointer);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcWork;
}

std::wstring Wide(const std::string& utf8) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

Key KeyOf(WPARAM virtual_key) {
  switch (virtual_key) {
    case VK_TAB:
      return Key::Tab;
    case VK_RETURN:
      return Key::Return;
    case VK_SPACE:
      return Key::Space;
    case VK_ESCAPE:
      return Key::Escape;
    case VK_UP:
      return Key::Up;
    case VK_DOWN:
      return Key::Down;
    case VK_LEFT:
      return Key::Left;
    case VK_RIGHT:
      return Key::Right;
    case VK_F10:
      return Key::F10;
    default:
      return Key::Other;
  }
}

unsigned ModifiersNow() {
  return (GetKeyState(VK_SHIFT) < 0 ? kShiftKey : 0U) |
         (GetKeyState(VK_CONTROL) < 0 ? kControlKey : 0U) |
         (GetKeyState(VK_MENU) < 0 ? kAltKey : 0U);
}

}  // namespace

bool Win32Window::RegisterClass(HINSTANCE instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = &Win32Window::Procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kClassName;
  return RegisterClassExW(&window_class) != 0;
}

Win32Window::Win32Window(const WindowSpec& params, WindowClient& client, HWND owner, UINT dpi)
    : spec_(params), client_(client), owner_(owner), cursor_(LoadCursorW(nullptr, IDC_ARROW)) {
  MakeSurface();
  if (surface_ == nullptr) {
    return;
  }
  window_ = CreateWindowExW(ExtendedStyleOf(spec_), kClassName, Wide(spec_.title).c_str(),
                            StyleOf(spec_), CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner_, nullptr,
                            GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) {
    return;
  }
  Place(dpi);
  if (spec_.icon != nullptr) {
    icon_ = std::make_unique<Win32Icon>(*spec_.icon);
    icon_->SetOn(window_);
  }
}

Win32Window::~Win32Window() {
  if (window_ != nullptr) {
    if (shown_) {
      SetOwnerEnabled(true);
    }
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  DropSurface();
}

void Win32Window::DropSurface() {
  if (surface_ != nullptr) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
  }
  if (memory_ != nullptr) {
    SelectObject(memory_, old_bitmap_);
    DeleteDC(memory_);
    memory_ = nullptr;
  }
  if (bitmap_ != nullptr) {
    DeleteObject(bitmap_);
    bitmap_ = nullptr;
  }
}

// A top-down 32-bit DIB section: rows top to bottom, each pixel 0x00RRGGBB in memory order
// B, G, R, X, the layout of CAIRO_FORMAT_RGB24, with no padding at any width.
void Win32Window::MakeSurface() {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = spec_.size.width;
  info.bmiHeader.biHeight = -spec_.size.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  memory_ = bitmap_ != nullptr ? CreateCompatibleDC(nullptr) : nullptr;
  if (memory_ == nullptr) {
    return;
  }
  old_bitmap_ = SelectObject(memory_, bitmap_);
  surface_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(bits),
                                                 CAIRO_FORMAT_RGB24, spec_.size.width,
                                                 spec_.size.height, spec_.size.width * 4);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
  }
}

// Fixed client size; a popup at its position relative to its owner, another window at its
// position or centred on the work area of the monitor the pointer is on.
void Win32Window::Place(UINT dpi) {
  const RECT frame = FrameAround(spec_.size, StyleOf(spec_), ExtendedStyleOf(spec_), dpi);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  POINT client{};
  if (spec_.position && spec_.kind == WindowKind::Popup && owner_ != nullptr) {
    client = {spec_.position->x, spec_.position->y};
    ClientToScreen(owner_, &client);
  } else if (spec_.position) {
    client = {spec_.position->x, spec_.position->y};
  } else {
    const RECT work = WorkAreaUnderPointer();
    client.x = work.left + (work.right - work.left - width) / 2 - frame.left;
    client.y = work.top + (work.bottom - work.top - height) / 2 - frame.top;
  }
  SetWindowPos(window_, nullptr, client.x + frame.left, client.y + frame.top, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::Present(const Presentation& changes) {
  cairo_surface_flush(surface_);
  HDC screen = GetDC(window_);
  for (const Rect& rect : changes.damage) {
    BitBlt(screen, rect.x, rect.y, rect.width, rect.height, memory_, rect.x, rect.y, SRCCOPY);
  }
  ReleaseDC(window_, screen);
}

void Win32Window::Paint() {
  PAINTSTRUCT paint;
  HDC screen = BeginPaint(window_, &paint);
  cairo_surface_flush(surface_);
  const RECT& area = paint.rcPaint;
  BitBlt(screen, area.left, area.top, area.right - area.left, area.bottom - area.top, memory_,
         area.left, area.top, SRCCOPY);
  EndPaint(window_, &paint);
}

void Win32Window::SetOwnerEnabled(bool enabled) {
  if (spec_.kind == WindowKind::Modal && owner_ != nullptr) {
    EnableWindow(owner_, enabled ? TRUE : FALSE);
  }
}

void Win32Window::Show() {
  if (spec_.kind == WindowKind::Popup) {
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    shown_ = true;
    return;
  }
  ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
  shown_ = true;
  SetForegroundWindow(window_);
  SetFocus(window_);
  // Once this one is active: disabling the active window first would leave no window focused.
  SetOwnerEnabled(false);
}

void Win32Window::Hide() {
  // The owner first, so that Windows activates it rather than another program's window.
  if (shown_) {
    SetOwnerEnabled(true);
  }
  ShowWindow(window_, SW_HIDE);
  shown_ = false;
}

void Win32Window::Raise() {
  if (IsIconic(window_)) {
    ShowWindow(window_, SW_RESTORE);
  }
  SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32Window::Activate() {
  SetForegroundWindow(window_);
  SetFocus(window_);
}

void Win32Window::SetCursor(Cursor cursor) {
  cursor_ = LoadCursorW(nullptr, cursor == Cursor::Hand ? IDC_HAND : IDC_ARROW);
  POINT pointer{};
  if (GetCursorPos(&pointer) && WindowFromPoint(pointer) == window_) {
    ::SetCursor(cursor_);
  }
}

// Pixels of the new size, and the window around them; where the pixels cannot be had, the old
// ones stay, and the client's painting at the new scale is cut to them.
void Win32Window::Resize(Size size) {
  const Size before = spec_.size;
  DropSurface();
  spec_.size = size;
  MakeSurface();
  if (surface_ == nullptr) {
    DropSurface();
    spec_.size = before;
    MakeSurface();
  }
  Reframe();
}

// The client resizes the window (Resize) when the density asks for another scale; where it
// does not, the window still takes the frame of its new density.
void Win32Window::ChangeDpi(UINT dpi, const RECT& suggested) {
  top_left_ = {suggested.left, suggested.top};
  const Size before = spec_.size;
  client_.OnScaleChange(ScaleForDpi(static_cast<double>(dpi)));
  if (spec_.size == before) {
    Reframe();
  }
}

// The frame for the window's density now: per monitor where Windows has it (10, version 1607
// on), the system's before that.
void Win32Window::Reframe() {
  using GetDpiForWindow = UINT(WINAPI*)(HWND);
  const auto get_dpi = reinterpret_cast<GetDpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  const UINT dpi = get_dpi != nullptr ? get_dpi(window_) : USER_DEFAULT_SCREEN_DPI;
  const RECT frame = FrameAround(spec_.size, StyleOf(spec_), ExtendedStyleOf(spec_), dpi);
  SetWindowPos(window_, nullptr, top_left_.x, top_left_.y, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

Point Win32Window::Position() const {
  POINT client{};
  ClientToScreen(window_, &client);
  return {client.x, client.y};
}

LRESULT CALLBACK Win32Window::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    static_cast<Win32Window*>(creation->lpCreateParams)->window_ = window;
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return self != nullptr ? self->Handle(message, wparam, lparam)
                         : DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  const Point where{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // every pixel is painted from the surface
    case WM_MOUSEMOVE:
      if (!tracking_leave_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, 0};
        tracking_leave_ = TrackMouseEvent(&track) != FALSE;
      }
      client_.OnPointerMove(where);
      return 0;
    case WM_MOUSELEAVE:
      tracking_leave_ = false;
      client_.OnPointerLeave();
      return 0;
    case WM_LBUTTONDOWN:
      SetCapture(window_);  // the release comes here even off the window
      client_.OnButton(where, true);
      return 0;
    case WM_LBUTTONUP:
      ReleaseCapture();
      client_.OnButton(where, false);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT) {
        ::SetCursor(cursor_);
        return TRUE;
      }
      break;
    case WM_MOUSEACTIVATE:
      if (spec_.kind == WindowKind::Popup) {
        return MA_NOACTIVATE;
      }
      break;
    case WM_CLOSE:
      client_.OnCloseRequest();  // the library decides; the window stays until it is destroyed
      return 0;
    case WM_SETFOCUS:
      client_.OnFocusIn();
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (HandleKey(message, wparam, lparam)) {
        return 0;
      }
      break;
    case WM_SYSCHAR:
      return 0;  // no beep for an Alt+letter without a menu of the system's
    case WM_GETOBJECT:
      if (accessible_server_ != nullptr && *accessible_server_ != nullptr) {
        if (const LRESULT object = (*accessible_server_)->ObjectFor(window_, wparam, lparam)) {
          return object;
        }
      }
      break;
    case WM_DPICHANGED:
      // Moved by the user, once shown: placing it first keeps the scale it was made for. A
      // hint is gone before it could be moved.
      if (shown_ && spec_.kind != WindowKind::Popup) {
        ChangeDpi(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

// Every key goes to the client. Alt+F4 and Alt+Space go on to Windows as well (the close
// request, the window menu); F10 and Alt alone do not, or Windows would open its own menu
// mode on a window that has no menu of its.
bool Win32Window::HandleKey(UINT message, WPARAM wparam, LPARAM lparam) {
  KeyEvent key;
  key.key = KeyOf(wparam);
  key.pressed = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  key.repeat = key.pressed && (lparam & (1L << 30)) != 0;
  key.modifiers = ModifiersNow();
  client_.OnKey(key);
  const bool with_alt = (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP);
  return !(with_alt && (wparam == VK_F4 || wparam == VK_SPACE));
}

}  // namespace forms
