#pragma once
// The display backend for real Windows windows.
//
//   std::string error;
//   auto display = forms::Win32Display::Open(clock, error);
//   if (!display) { /* show error */ return 1; }
//
// As the platform's form library does, a hidden application window carries the program's
// title and icon on the task bar and owns every screen, so the screens have no task-bar
// button of their own. A modal window disables the window it is shown over while it is up.
// The process is per-monitor DPI aware (v2) where Windows has it: the scale is the primary
// monitor's density in the same quarter steps as on Linux.
//
// This header pulls in no Windows header, so its macros stay out of the code that opens it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "forms/Clock.h"
#include "forms/Display.h"

namespace forms {

class Win32AccessibleServer;
class Win32Icon;

class Win32Display final : public Display {
 public:
  // Registers the window classes and makes the application window; null, with `error` set,
  // when that fails.
  static std::unique_ptr<Win32Display> Open(const Clock& clock, std::string& error);
  ~Win32Display() override;
  Win32Display(const Win32Display&) = delete;
  Win32Display& operator=(const Win32Display&) = delete;

  void SetApplication(std::string_view title, const IconImage* icon) override;
  std::unique_ptr<NativeWindow> CreateWindow(const WindowSpec& params,
                                             WindowClient& client) override;
  void Wait(std::optional<Millis> deadline) override;
  const Clock& TimeSource() const override { return clock_; }
  double Scale() const override { return scale_; }

  // The hidden window that owns every screen (an HWND).
  void* ApplicationWindow() const { return application_window_; }
  // What answers screen readers in every window, and is given a turn before each wait; none:
  // Windows' own answers.
  void SetAccessibleServer(Win32AccessibleServer* server) { accessible_server_ = server; }

 private:
  Win32Display(const Clock& clock, void* application_window, double scale);
  // Dispatches every message queued now; whether there was one.
  bool DispatchQueued();

  const Clock& clock_;
  void* application_window_;
  double scale_;
  std::unique_ptr<Win32Icon> application_icon_;
  Win32AccessibleServer* accessible_server_ = nullptr;
};

}  // namespace forms
