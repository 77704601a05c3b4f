#pragma once
// The display backend for real X11 windows.
//
//   std::string error;
//   auto display = forms::X11Display::Open(clock, error);
//   if (!display) { std::fprintf(stderr, "verb-quiz: %s\n", error.c_str()); return 1; }
//
// Open's message names the display it tried, e.g. `cannot open X display ":0"`. Once open, a
// lost connection (the server stopped) prints `<program>: lost the connection to the X display
// ":0"` and ends the process with status 1; other X errors are ignored. Windows must be
// destroyed before the display that made them.
//
// This header pulls in no Xlib header, so its macros stay out of the code that opens it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "forms/Clock.h"
#include "forms/Display.h"
#include "forms/WaitSource.h"

namespace forms {

class X11Connection;

class X11Display final : public Display {
 public:
  // Connects to the server that DISPLAY names; null, with `error` set, when that fails.
  static std::unique_ptr<X11Display> Open(const Clock& clock, std::string& error);
  ~X11Display() override;
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  void SetApplication(std::string_view title, const IconImage* icon) override;
  std::unique_ptr<NativeWindow> CreateWindow(const WindowSpec& params,
                                             WindowClient& client) override;
  void Wait(std::optional<Millis> deadline) override;
  const Clock& TimeSource() const override { return clock_; }
  double Scale() const override;

  // Whether window pixels travel through shared memory (MIT-SHM) rather than the socket.
  bool SharesMemory() const;

  // Whether an accessibility (AT-SPI) bus serves this display.
  bool HasAccessibilityBus() const;
  // Watched by every Wait from now on (none: the connection alone). Prepared after the
  // painted frames are flushed, so it never delays what the user sees.
  void SetWaitSource(WaitSource* source) { wait_source_ = source; }

 private:
  X11Display(const Clock& clock, std::unique_ptr<X11Connection> connection);
  void DispatchQueued();

  const Clock& clock_;
  std::unique_ptr<X11Connection> connection_;
  const IconImage* application_icon_ = nullptr;  // the picture the connection's icon is made of
  WaitSource* wait_source_ = nullptr;
};

}  // namespace forms
