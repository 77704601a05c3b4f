// x11_probe: a window on the X11 backend alone, for the end-to-end tests of that backend.
//
// It sets the application title and icon (a square), opens one 545 × 378 window with title-bar
// buttons and a window icon (a disc: a modal window carries it, a normal one the application's
// instead), paints a known picture, and moves a bar on a 120 ms timer until
// a close request on that window ends it with status 0. With no display it prints one line
// and exits 1, as the program does.
//
// It reports on standard output, one line each: "shown <monotonic ms>" once the window is
// asked to show, then what its windows receive ("main move 10 20", "main button 10 20 1",
// "main leave", "main focus", "main close", and the same for "modal"). It reads commands on
// standard input, one a line, at each tick:
//   show | hide | raise | activate   the same call on the main window
//   hand | arrow                     its cursor
//   position                         prints "position <x> <y>" (the painted area on screen)
//   recreate                         a new main window where the old one was
//   modal                            a modal window over the main one
//   popup                            a popup at kPopupOffset of the main window
//   shm                              prints "shm yes" or "shm no"
//   quit                             exits 0
// PROBE_PNG=<path> makes it write its first picture to that PNG file before showing it.
//
// Sections: drawing; the window; the probe and its commands; main.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "forms/x11/X11Display.h"
#include "tests/e2e/probe/ProbePattern.h"

namespace {

using forms::Rect;

// ---- Drawing

long MonotonicMillis() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

void Fill(cairo_t* cr, Rect area, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
  cairo_rectangle(cr, area.x, area.y, area.width, area.height);
  cairo_fill(cr);
}

// ---- The window

// One window and what it reports, each line prefixed with its name.
class ProbeWindow final : public forms::WindowClient {
 public:
  ProbeWindow(forms::Display& display, const char* name, const forms::WindowSpec& params,
              bool& closed)
      : name_(name), closed_(closed), window_(display.CreateWindow(params, *this)) {}

  forms::NativeWindow& Native() { return *window_; }

  void OnPointerMove(forms::Point where) override { Say("move", where); }
  void OnPointerLeave() override { std::printf("%s leave\n", name_); }
  void OnButton(forms::Point where, bool pressed) override {
    std::printf("%s button %d %d %d\n", name_, where.x, where.y, pressed ? 1 : 0);
  }
  void OnCloseRequest() override {
    std::printf("%s close\n", name_);
    closed_ = true;
  }
  void OnFocusIn() override { std::printf("%s focus\n", name_); }
  void OnKey(const forms::KeyEvent& key) override {
    std::printf("%s key %d %u %d\n", name_, static_cast<int>(key.key), key.modifiers,
                key.pressed ? 1 : 0);
  }

 private:
  void Say(const char* what, forms::Point where) {
    std::printf("%s %s %d %d\n", name_, what, where.x, where.y);
  }

  const char* name_;
  bool& closed_;
  std::unique_ptr<forms::NativeWindow> window_;
};

// ---- The probe and its commands

class Probe {
 public:
  explicit Probe(forms::X11Display& display)
      : display_(display),
        window_pixels_(probe::IconPixels(probe::IconShape::Disc)),
        application_pixels_(probe::IconPixels(probe::IconShape::Square)),
        window_picture_{probe::kIconSide, probe::kIconSide, window_pixels_},
        application_picture_{probe::kIconSide, probe::kIconSide, application_pixels_},
        window_icon_{{&window_picture_, 1}},
        application_icon_{{&application_picture_, 1}} {
    display_.SetApplication(probe::kApplicationTitle, &application_icon_);
  }

  int Run() {
    OpenMain(std::nullopt);
    if (const char* png = std::getenv("PROBE_PNG")) {
      cairo_surface_write_to_png(main_->Native().Surface(), png);
    }
    main_->Native().Show();
    std::printf("shown %ld\n", MonotonicMillis());
    std::fflush(stdout);

    const forms::Clock& clock = display_.TimeSource();
    forms::Millis next_tick = clock.Now() + probe::kTickMs;
    while (!main_closed_ && !quit_) {
      display_.Wait(next_tick);
      if (modal_closed_) {
        modal_.reset();
        modal_closed_ = false;
      }
      if (clock.Now() >= next_tick) {
        Tick();
        next_tick = clock.Now() + probe::kTickMs;
      }
      std::fflush(stdout);
    }
    popup_.reset();
    modal_.reset();
    main_.reset();
    return 0;
  }

 private:
  void OpenMain(std::optional<forms::Point> position) {
    forms::WindowSpec params;
    params.size = probe::kWindowSize;
    params.title_bar_buttons = true;
    params.icon = &window_icon_;
    params.position = position;
    main_ = std::make_unique<ProbeWindow>(display_, "main", params, main_closed_);
    PaintMain();
  }

  void PaintMain() {
    cairo_t* cr = cairo_create(main_->Native().Surface());
    Fill(cr, {0, 0, probe::kWindowSize.width, probe::kWindowSize.height}, 0xFFFFFF);
    Fill(cr, {0, 0, probe::kWindowSize.width, 2}, 0x808080);
    Fill(cr, {0, 0, 2, probe::kWindowSize.height}, 0x808080);
    for (int i = 0; i < probe::kBlocks.width / probe::kBlockSide; ++i) {
      Fill(cr,
           {probe::kBlocks.x + i * probe::kBlockSide, probe::kBlocks.y, probe::kBlockSide,
            probe::kBlocks.height},
           probe::BlockColor(i));
    }
    cairo_set_source_rgb(cr, 0, 0, 0.5);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 19);
    cairo_move_to(cr, 16, 80);
    cairo_show_text(cr, probe::kApplicationTitle);
    cairo_destroy(cr);
    PaintBar();
  }

  void PaintBar() {
    cairo_t* cr = cairo_create(main_->Native().Surface());
    const Rect strip = probe::kMovingStrip;
    Fill(cr, strip, 0xFFFFFF);
    Fill(cr,
         {strip.x + (bar_step_ * 8) % (strip.width - strip.height), strip.y, strip.height,
          strip.height},
         0x2040C0);
    cairo_destroy(cr);
  }

  void Tick() {
    ++bar_step_;
    PaintBar();
    const Rect damage[] = {probe::kMovingStrip};
    main_->Native().Present({damage, {}, {}, damage});
    ReadCommands();
  }

  void ReadCommands() {
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(STDIN_FILENO, buffer, sizeof buffer)) > 0) {
      pending_.append(buffer, static_cast<std::size_t>(got));
    }
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      const std::string command = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      Obey(command);
    }
  }

  void Obey(const std::string& command) {
    forms::NativeWindow& main = main_->Native();
    if (command == "show") {
      main.Show();
    }
    if (command == "hide") {
      main.Hide();
    }
    if (command == "raise") {
      main.Raise();
    }
    if (command == "activate") {
      main.Activate();
    }
    if (command == "hand") {
      main.SetCursor(forms::Cursor::Hand);
    }
    if (command == "arrow") {
      main.SetCursor(forms::Cursor::Arrow);
    }
    if (command == "quit") {
      quit_ = true;
    }
    if (command == "shm") {
      std::printf("shm %s\n", display_.SharesMemory() ? "yes" : "no");
    }
    if (command == "position") {
      const forms::Point at = main.Position();
      std::printf("position %d %d\n", at.x, at.y);
    }
    if (command == "recreate") {
      const forms::Point at = main.Position();
      popup_.reset();
      modal_.reset();
      main_.reset();
      OpenMain(at);
      main_->Native().Show();
    }
    if (command == "modal") {
      OpenModal();
    }
    if (command == "popup") {
      OpenPopup();
    }
  }

  void OpenModal() {
    forms::WindowSpec params;
    params.kind = forms::WindowKind::Modal;
    params.title = probe::kApplicationTitle;
    params.size = probe::kModalSize;
    params.transient_for = &main_->Native();
    params.icon = &window_icon_;
    modal_ = std::make_unique<ProbeWindow>(display_, "modal", params, modal_closed_);
    cairo_t* cr = cairo_create(modal_->Native().Surface());
    Fill(cr, {0, 0, params.size.width, params.size.height}, 0xD4D0C8);
    cairo_destroy(cr);
    modal_->Native().Show();
  }

  void OpenPopup() {
    forms::WindowSpec params;
    params.kind = forms::WindowKind::Popup;
    params.size = probe::kPopupSize;
    params.transient_for = &main_->Native();
    params.position = probe::kPopupOffset;
    popup_ = std::make_unique<ProbeWindow>(display_, "popup", params, popup_closed_);
    cairo_t* cr = cairo_create(popup_->Native().Surface());
    Fill(cr, {0, 0, params.size.width, params.size.height}, 0xFFFFE1);
    cairo_destroy(cr);
    popup_->Native().Show();
  }

  forms::X11Display& display_;
  std::vector<std::uint32_t> window_pixels_;
  std::vector<std::uint32_t> application_pixels_;
  forms::IconPicture window_picture_;
  forms::IconPicture application_picture_;
  forms::IconImage window_icon_;
  forms::IconImage application_icon_;
  std::unique_ptr<ProbeWindow> main_;
  std::unique_ptr<ProbeWindow> modal_;
  std::unique_ptr<ProbeWindow> popup_;
  bool main_closed_ = false;
  bool modal_closed_ = false;
  bool popup_closed_ = false;
  bool quit_ = false;
  int bar_step_ = 0;
  std::string pending_;
};

}  // namespace

// ---- main

int main() {
  setvbuf(stdout, nullptr, _IOLBF, 0);
  fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
  forms::SystemClock clock;
  std::string error;
  auto display = forms::X11Display::Open(clock, error);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.c_str());
    return 1;
  }
  return Probe(*display).Run();
}
