#include "forms/win32/Win32Display.h"

#include "forms/win32/Windows.h"

#include "forms/DisplayError.h"
#include "forms/gfx/DeviceScale.h"
#include "forms/win32/Win32AccessibleServer.h"
#include "forms/win32/Win32Icon.h"
#include "forms/win32/Win32Window.h"

namespace forms {
namespace {

constexpr wchar_t kApplicationClass[] = L"VerbQuizApplication";

template <class F>
F* User32Function(const char* name) {
  return reinterpret_cast<F*>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// Per-monitor awareness v2 where Windows has it (10, version 1703 on), system awareness before
// that: either way Windows does not stretch the pixels the library paints at its own scale.
void BecomeDpiAware() {
  using SetContext = BOOL WINAPI(DPI_AWARENESS_CONTEXT);
  if (auto* set_context = User32Function<SetContext>("SetProcessDpiAwarenessContext");
      set_context != nullptr && set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) != FALSE) {
    return;
  }
  SetProcessDPIAware();
}

UINT SystemDpi() {
  using GetDpi = UINT WINAPI();
  if (auto* get_dpi = User32Function<GetDpi>("GetDpiForSystem"); get_dpi != nullptr) {
    return get_dpi();
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

// The application window: never seen itself (no size), it carries the title and the icon on
// the task bar for every screen it owns, and passes its activation on to the screen in front.
LRESULT CALLBACK ApplicationProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) {
        if (HWND front = GetLastActivePopup(window); front != window && IsWindowEnabled(front)) {
          SetActiveWindow(front);
        }
      }
      return 0;
    case WM_CLOSE:  // the task bar's Close: as the screen in front would be asked
      if (HWND front = GetLastActivePopup(window); front != window) {
        PostMessageW(front, WM_CLOSE, 0, 0);
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

bool RegisterApplicationClass(HINSTANCE instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = &ApplicationProcedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = kApplicationClass;
  return RegisterClassExW(&window_class) != 0;
}

std::wstring Wide(std::string_view utf8) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

}  // namespace

std::unique_ptr<Win32Display> Win32Display::Open(const Clock& clock, std::string& error) {
  BecomeDpiAware();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterApplicationClass(instance) || !Win32Window::RegisterClass(instance)) {
    error = "cannot register the window classes";
    return nullptr;
  }
  // A window of no size on the task bar: WS_POPUP, so it has no frame to show either.
  HWND application = CreateWindowExW(0, kApplicationClass, L"",
                                     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0,
                                     0, nullptr, nullptr, instance, nullptr);
  if (application == nullptr) {
    error = "cannot create a window (is there a desktop?)";
    return nullptr;
  }
  return std::unique_ptr<Win32Display>(
      new Win32Display(clock, application, ScaleForDpi(static_cast<double>(SystemDpi()))));
}

Win32Display::Win32Display(const Clock& clock, void* application_window, double scale)
    : clock_(clock), application_window_(application_window), scale_(scale) {}

Win32Display::~Win32Display() {
  DestroyWindow(static_cast<HWND>(application_window_));
}

void Win32Display::SetApplication(std::string_view title, const IconImage* icon) {
  HWND application = static_cast<HWND>(application_window_);
  SetWindowTextW(application, Wide(title).c_str());
  application_icon_ = icon != nullptr ? std::make_unique<Win32Icon>(*icon) : nullptr;
  if (application_icon_) {
    application_icon_->SetOn(application);
  }
}

std::unique_ptr<NativeWindow> Win32Display::CreateWindow(const WindowSpec& params,
                                                         WindowClient& client) {
  HWND application = static_cast<HWND>(application_window_);
  // The task bar's button is the application window's, from the first screen on.
  if (!IsWindowVisible(application)) {
    ShowWindow(application, SW_SHOWNOACTIVATE);
  }
  HWND owner = params.transient_for != nullptr
                   ? static_cast<Win32Window*>(params.transient_for)->Handle()
                   : application;
  auto window = std::make_unique<Win32Window>(params, client, owner,
                                              static_cast<UINT>(scale_ * USER_DEFAULT_SCREEN_DPI));
  if (!window->Made()) {
    throw DisplayError("cannot create a window");
  }
  window->SetAccessibleServer(&accessible_server_);
  return window;
}

bool Win32Display::DispatchQueued() {
  bool any = false;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    any = true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return any;
}

// Whatever is queued now; else until a message arrives or the deadline passes. Timers are the
// library's: no WM_TIMER, no wake-up that is not due.
void Win32Display::Wait(std::optional<Millis> deadline) {
  if (accessible_server_ != nullptr) {
    accessible_server_->BeforeWait();
  }
  if (DispatchQueued()) {
    return;
  }
  DWORD timeout = INFINITE;
  if (deadline) {
    const Millis left = *deadline - clock_.Now();
    timeout = left <= 0 ? 0 : static_cast<DWORD>(left);
  }
  MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  DispatchQueued();
}

}  // namespace forms
