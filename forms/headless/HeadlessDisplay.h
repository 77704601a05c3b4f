#pragma once
// A display without a screen, for tests: offscreen windows with RGB24 image surfaces, a manual
// clock, and a script of steps that run whenever the event loop would wait.
//
// Wait(deadline), in this order:
//   1. while an Advance step is under way, the clock moves to the earlier of the deadline and
//      the end of the advance (timers tick on time, as on an idle desktop, or as late as
//      SetLateWakeUps says, as on a busy one);
//   2. else the next queued step runs (one step per wait);
//   3. else, with a deadline, the clock jumps to it, or as late as SetLateWakeUps says (never
//      sleeps); if virtual time has run past the idle limit since the last step, it throws
//      DisplayError;
//   4. else (no deadline, no step) it throws DisplayError: the loop would hang.
//
// Windows report input only when a step delivers it; showing or activating a window reports
// a focus entry to its client at once.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/Clock.h"
#include "forms/Display.h"

namespace forms {

class HeadlessDisplay;

class HeadlessWindow final : public NativeWindow {
 public:
  HeadlessWindow(HeadlessDisplay& display, const WindowSpec& params, WindowClient& client);
  ~HeadlessWindow() override;

  cairo_surface_t* Surface() override { return surface_; }
  void Present(const Presentation& changes) override;
  bool TakesMoves() const override;  // with SetKeepShown, as a window on a server's pixmap
  void Show() override;
  void Hide() override;
  void Raise() override;
  void Activate() override;
  void SetCursor(Cursor cursor) override { cursor_ = cursor; }
  Point Position() const override { return position_; }

  const WindowSpec& Spec() const { return spec_; }
  WindowClient& Client() const { return client_; }
  bool Mapped() const { return mapped_; }
  Cursor GetCursor() const { return cursor_; }
  std::span<const Rect> LastPresented() const { return last_presented_; }
  // The same presentation as moves, areas of kept images and fresh pixels.
  std::span<const MovedPixels> LastMoved() const { return last_moved_; }
  std::span<const Rect> LastKept() const { return last_kept_; }
  std::span<const Rect> LastFresh() const { return last_fresh_; }
  int PresentCount() const { return present_count_; }
  Color PixelAt(Point surface) const;  // device pixels; black outside the surface
  bool SavePng(const std::string& path) const;
  // With HeadlessDisplay::SetKeepShown: what a window that is only sent the moves, the kept
  // and the fresh pixels of each presentation shows (all of the surface when it was first shown);
  // none otherwise, or before the first showing.
  cairo_surface_t* Shown() const { return shown_; }
  bool ShowsSurface() const;  // the shown copy has the surface's pixels, every one

 private:
  HeadlessDisplay& display_;
  WindowSpec spec_;
  WindowClient& client_;
  cairo_surface_t* surface_;
  cairo_surface_t* shown_ = nullptr;
  Point position_;
  bool mapped_ = false;
  Cursor cursor_ = Cursor::Arrow;
  std::vector<Rect> last_presented_;
  std::vector<MovedPixels> last_moved_;
  std::vector<Rect> last_kept_;
  std::vector<Rect> last_fresh_;
  int present_count_ = 0;
};

class HeadlessDisplay final : public Display {
 public:
  // `scale`: device pixels per layout pixel, as a desktop's density would ask; `desktop` is in
  // device pixels.
  explicit HeadlessDisplay(Size desktop = {1280, 1024}, double scale = 1.0);
  ~HeadlessDisplay() override;

  // ---- Display
  void SetApplication(std::string_view title, const IconImage* icon) override;
  std::unique_ptr<NativeWindow> CreateWindow(const WindowSpec& params,
                                             WindowClient& client) override;
  void Wait(std::optional<Millis> deadline) override;
  const Clock& TimeSource() const override { return clock_; }
  double Scale() const override { return scale_; }

  // ---- The script
  ManualClock& GetClock() { return clock_; }
  void Queue(std::function<void()> step);  // an arbitrary step: input, a check, ...
  void Advance(Millis ms);  // step: `ms` pass with the loop idle; every due timer ticks on time
  void Stall(Millis ms);    // step: the clock jumps `ms` at once, as if a handler were busy
  bool ScriptDone() const { return steps_.empty() && !advance_until_; }
  void SetIdleLimit(Millis ms) { idle_limit_ = ms; }  // default: 10 minutes of virtual time
  // Every wait for a deadline ends `ms` after it, as a poll on a loaded machine wakes late.
  void SetLateWakeUps(Millis ms) { late_wake_ups_ = ms; }
  // Windows keep what a presenter over a link would show (HeadlessWindow::Shown).
  void SetKeepShown(bool on) { keep_shown_ = on; }

  // ---- What the display knows
  const std::string& AppTitle() const { return app_title_; }
  const IconImage* AppIcon() const { return app_icon_; }
  Size Desktop() const { return desktop_; }
  std::span<HeadlessWindow* const> Windows() const { return stack_; }  // bottom to top
  HeadlessWindow* FocusedWindow() const { return focused_; }
  int WindowsCreated() const { return windows_created_; }

 private:
  friend class HeadlessWindow;
  void Remove(HeadlessWindow* window);
  void ToTop(HeadlessWindow* window);
  void Focus(HeadlessWindow* window);

  Size desktop_;
  double scale_;
  ManualClock clock_;
  std::deque<std::function<void()>> steps_;
  std::optional<Millis> advance_until_;
  Millis last_step_at_ = 0;
  Millis idle_limit_ = Millis{10} * 60 * 1000;
  Millis late_wake_ups_ = 0;
  bool keep_shown_ = false;
  std::string app_title_;
  const IconImage* app_icon_ = nullptr;
  std::vector<HeadlessWindow*> stack_;
  HeadlessWindow* focused_ = nullptr;
  int windows_created_ = 0;
};

}  // namespace forms
