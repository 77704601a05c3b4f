#include "forms/x11/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <utility>

#include "forms/gfx/DeviceScale.h"
#include "forms/x11/X11Extensions.h"
#include "forms/x11/X11Resources.h"
#include "forms/x11/X11TextProperty.h"

namespace forms {
namespace {

// The program name as the user typed it, for messages and WM_CLASS.
const char* ProgramName() {
  return program_invocation_short_name;
}

// Errors about one request (a window the window manager destroyed, a property it removed)
// must not end the program; they are only worth a line while debugging.
int IgnoreError(::Display* display, XErrorEvent* event) {
#ifndef NDEBUG
  char text[160];
  XGetErrorText(display, event->error_code, text, sizeof text);
  std::fprintf(stderr, "%s: X error ignored: %s (request %d.%d)\n", ProgramName(), text,
               event->request_code, event->minor_code);
#else
  (void)display;
  (void)event;
#endif
  return 0;
}

// The server has gone: nothing is left to save or release, so say so and leave at once.
[[noreturn]] void LoseConnection(::Display* display) {
  std::fprintf(stderr, "%s: lost the connection to the X display \"%s\"\n", ProgramName(),
               DisplayString(display));
  std::fflush(stderr);
  _exit(1);
}

int OnIoError(::Display* display) {
  LoseConnection(display);
}

#ifdef VERBQUIZ_HAVE_XSETIOERROREXITHANDLER
void OnIoErrorExit(::Display* display, void* /*unused*/) {
  LoseConnection(display);
}
#endif

// The renderer's pixels are 32-bit xRGB words; a 24-bit true-colour visual that takes them
// as they are is used wherever the server has one, so that nothing is converted. Else the
// screen's own visual, or another of at least 15 bits, if it is true-colour: the backend
// converts the presented pixels. Fewer bits (8-bit colour maps) cannot show the pictures.
struct WindowVisual {
  Visual* visual = nullptr;
  int depth = 0;
};

int ImageBitsPerPixel(::Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) {
      bits = formats[i].bits_per_pixel;
    }
  }
  XFree(formats);
  return bits;
}

WindowVisual FindTrueColorVisual(::Display* display) {
  const int screen = DefaultScreen(display);
  XVisualInfo info;
  if (XMatchVisualInfo(display, screen, 24, TrueColor, &info) != 0 && info.red_mask == 0xFF0000 &&
      info.green_mask == 0xFF00 && info.blue_mask == 0xFF && ImageBitsPerPixel(display, 24) == 32) {
    return {info.visual, 24};
  }
  XVisualInfo wanted{};
  wanted.screen = screen;
  wanted.c_class = TrueColor;
  int count = 0;
  XVisualInfo* visuals =
      XGetVisualInfo(display, VisualScreenMask | VisualClassMask, &wanted, &count);
  WindowVisual found;
  for (int i = 0; i < count; ++i) {
    // Depth 32 is the compositor's visual with alpha, not a colour depth of the screen.
    const int depth = visuals[i].depth;
    if (depth < 15 || depth > 30) {
      continue;
    }
    if (found.visual == nullptr || visuals[i].visual == DefaultVisual(display, screen) ||
        (depth > found.depth && found.visual != DefaultVisual(display, screen))) {
      found = {visuals[i].visual, depth};
    }
  }
  if (visuals != nullptr) {
    XFree(visuals);
  }
  return found;
}

// The density the desktop sets for every program (Xft.dpi in the resources on the root
// window, which Xfce, MATE, KDE and GNOME keep), as a scale; 1 without one.
double DesktopScale(::Display* display) {
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) {
    return 1.0;
  }
  double dpi = 0.0;
  if (const auto text = FindResource(resources, {"Xft", "dpi"}, {"Xft", "Dpi"})) {
    if (std::from_chars(text->data(), text->data() + text->size(), dpi).ec != std::errc{}) {
      dpi = 0.0;
    }
  }
  return ScaleForDpi(dpi);
}

::Cursor LoadCursor(::Display* display, Cursor cursor) {
  const bool hand = cursor == Cursor::Hand;
  for (const char* name :
       hand ? std::array{"pointer", "hand2"} : std::array{"default", "left_ptr"}) {
    if (const XcursorLibrary* xcursor = Xcursor()) {
      if (const ::Cursor themed = xcursor->library_load_cursor(display, name)) {
        return themed;
      }
    }
  }
  return XCreateFontCursor(display, hand ? XC_hand2 : XC_left_ptr);
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::Open(std::string& error) {
  XSetErrorHandler(IgnoreError);
  XSetIOErrorHandler(OnIoError);

  const std::string name = XDisplayName(nullptr);
  if (name.empty()) {
    error = "cannot open X display: DISPLAY is not set";
    return nullptr;
  }
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    error = "cannot open X display \"" + name + "\"";
    return nullptr;
  }
#ifdef VERBQUIZ_HAVE_XSETIOERROREXITHANDLER
  XSetIOErrorExitHandler(display, OnIoErrorExit, nullptr);
#endif
  // Asked now, answered along with the atoms: the first questions about the desktop, sent
  // when the connection is made, can then go out without waiting for it.
  if (const XcbRandrLibrary* randr = XcbRandr()) {
    xcb_prefetch_extension_data(XGetXCBConnection(display), randr->id);
  }
  const WindowVisual visual = FindTrueColorVisual(display);
  if (visual.visual == nullptr) {
    error = "the X display \"" + name + "\" has no true-colour visual of 15 to 30 bits";
    XCloseDisplay(display);
    return nullptr;
  }
  // The atoms' answers come in with MIT-SHM's, which Xlib waits for.
  bool shm_offered = false;
  const X11Atoms atoms =
      X11Atoms::Intern(display, [&] { shm_offered = XShmQueryExtension(display) != 0; });
  return std::unique_ptr<X11Connection>(
      new X11Connection(display, visual.visual, visual.depth, atoms, shm_offered));
}

X11Connection::X11Connection(::Display* display, Visual* visual, int depth, const X11Atoms& atoms,
                             bool shm_offered)
    : display_(display),
      screen_(DefaultScreen(display)),
      root_(RootWindow(display, screen_)),
      visual_(visual),
      depth_(depth),
      bits_per_pixel_(ImageBitsPerPixel(display, depth)),
      colormap_(visual == DefaultVisual(display, screen_)
                    ? DefaultColormap(display, screen_)
                    : XCreateColormap(display, root_, visual, AllocNone)),
      atoms_(atoms),
      shm_offered_(shm_offered),
      scale_(DesktopScale(display)),
      startup_(X11StartupSequence::FromEnvironment(display, root_, atoms_.utf8_string)) {
  CreateLeader();
  XSelectInput(display_, root_, PropertyChangeMask);
  desktop_.emplace(display_, root_, atoms_);
  WatchMonitors();           // a round trip: the desktop's first answers are in after it
  desktop_->AskFollowUps();  // answered by the time the first window is made
  if (startup_ != nullptr) {
    user_time_ = startup_->LaunchTime();
  }
}

// Xlib drops the events of an extension it was not told of: RandR's are let through from the
// start, so that no change of the monitors goes unseen.
void X11Connection::WatchMonitors() {
  const XrandrLibrary* randr = Xrandr();
  int error_base = 0;
  if (randr != nullptr && randr->query_extension(display_, &randr_event_base_, &error_base) != 0) {
    randr->select_input(display_, root_, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask);
  } else {
    randr_event_base_ = -1;
  }
}

X11Desktop& X11Connection::Desktop() const {
  if (!desktop_) {
    desktop_.emplace(display_, root_, atoms_);
  }
  return *desktop_;
}

X11Connection::~X11Connection() {
  startup_.reset();           // completes the sequence while the connection is open
  kept_images_.reset();       // their pixmaps too
  application_icon_.reset();  // its pixmaps too
  for (const ::Cursor cursor : cursors_) {
    if (cursor != 0) {
      XFreeCursor(display_, cursor);
    }
  }
  XDestroyWindow(display_, leader_);
  if (colormap_ != DefaultColormap(display_, screen_)) {
    XFreeColormap(display_, colormap_);
  }
  XCloseDisplay(display_);
}

void X11Connection::CreateLeader() {
  leader_ = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
  SetIdentity(leader_);  // its title, icon and hints wait for the first window
}

void X11Connection::PublishApplication() {
  const bool first = !std::exchange(leader_published_, true);
  if (first || leader_title_ != application_title_) {
    leader_title_ = application_title_;
    SetText(leader_, XA_WM_NAME, leader_title_);
    SetUtf8(leader_, atoms_.net_wm_name, leader_title_);
    SetText(leader_, XA_WM_ICON_NAME, leader_title_);
    SetUtf8(leader_, atoms_.net_wm_icon_name, leader_title_);
  }
  if (!first && leader_icon_ == application_icon_.get()) {
    return;
  }
  leader_icon_ = application_icon_.get();
  XWMHints hints{};
  hints.flags = WindowGroupHint;
  hints.window_group = leader_;
  if (application_icon_ != nullptr) {
    application_icon_->Apply(leader_, hints);
    // Its WM_HINTS pixmaps wait for the first frame (X11Icon.h).
    AfterFirstFrame([this, hints]() mutable {
      if (application_icon_ != nullptr && application_icon_->AddPixmaps(hints)) {
        XSetWMHints(display_, leader_, &hints);
      }
    });
  } else if (!first) {
    XDeleteProperty(display_, leader_, atoms_.net_wm_icon);
  }
  XSetWMHints(display_, leader_, &hints);
}

void X11Connection::AfterFirstFrame(std::function<void()> work) {
  if (first_frame_shown_) {
    work();
  } else {
    after_first_frame_.push_back(std::move(work));
  }
}

void X11Connection::FirstFrameShown() {
  if (first_frame_shown_) {
    return;
  }
  first_frame_shown_ = true;
  for (const auto& work : std::exchange(after_first_frame_, {})) {
    work();
  }
}

::Cursor X11Connection::CursorFor(Cursor cursor) {
  ::Cursor& slot = cursors_[cursor == Cursor::Hand ? 1 : 0];
  if (slot == 0) {
    slot = LoadCursor(display_, cursor);
  }
  return slot;
}

bool X11Connection::WindowManagerSupports(Atom hint) const {
  return Desktop().WindowManagerSupports(hint);
}

bool X11Connection::ScreenChanged(XEvent& event) const {
  if (event.xany.window != root_) {
    return false;
  }
  if (event.type == PropertyNotify) {
    return event.xproperty.atom == atoms_.net_workarea;
  }
  if (randr_event_base_ >= 0 && event.type == randr_event_base_ + RRScreenChangeNotify) {
    Xrandr()->update_configuration(&event);  // so that DisplayWidth and DisplayHeight follow
    return true;
  }
  return randr_event_base_ >= 0 && event.type == randr_event_base_ + RRNotify;
}

Rect X11Connection::WorkArea(std::optional<Point> point) const {
  return Desktop().WorkArea(point);
}

void X11Connection::SendToWindowManager(::Window about, Atom message,
                                        const std::array<long, 5>& data) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = about;
  event.xclient.message_type = message;
  event.xclient.format = 32;
  std::copy(data.begin(), data.end(), event.xclient.data.l);
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void X11Connection::SetCardinals(::Window window, Atom property,
                                 std::span<const long> values) const {
  XChangeProperty(display_, window, property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
}

void X11Connection::SetAtoms(::Window window, Atom property, std::span<const Atom> atoms) const {
  XChangeProperty(display_, window, property, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
}

void X11Connection::SetWindows(::Window window, Atom property, ::Window value) const {
  XChangeProperty(display_, window, property, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

void X11Connection::SetUtf8(::Window window, Atom property, std::string_view text) const {
  XChangeProperty(display_, window, property, atoms_.utf8_string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

void X11Connection::SetText(::Window window, Atom property, std::string_view text) const {
  // STRING when the text is Latin-1, else COMPOUND_TEXT, as old window managers expect;
  // UTF8_STRING for a text neither can carry.
  const std::optional<X11TextProperty> value = EncodeTextProperty(text);
  if (!value) {
    SetUtf8(window, property, text);
    return;
  }
  XChangeProperty(display_, window, property, value->compound ? atoms_.compound_text : XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(value->bytes.data()),
                  static_cast<int>(value->bytes.size()));
}

std::vector<long> X11Connection::ReadLongs(::Window window, Atom property, Atom type) const {
  Atom actual_type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display_, window, property, 0, 1L << 16, False, type, &actual_type,
                         &format, &count, &remaining, &data) == Success &&
      actual_type == type && format == 32) {
    const long* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + count);
  }
  if (data != nullptr) {
    XFree(data);
  }
  return values;
}

void X11Connection::SetIdentity(::Window window) const {
  std::string res_name = ProgramName();
  std::string res_class = "VerbQuiz";
  XClassHint class_hint{res_name.data(), res_class.data()};
  XSetClassHint(display_, window, &class_hint);
  // What XSetWMProperties would add, without its round trip to intern WM_LOCALE_NAME.
  std::array<char, 256> host{};
  if (gethostname(host.data(), host.size() - 1) == 0) {
    XChangeProperty(display_, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(host.data()),
                    static_cast<int>(std::strlen(host.data())));
  }
  if (const char* locale = setlocale(LC_CTYPE, nullptr)) {
    XChangeProperty(display_, window, atoms_.wm_locale_name, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(locale),
                    static_cast<int>(std::strlen(locale)));
  }
  const long pid = getpid();
  SetCardinals(window, atoms_.net_wm_pid, {&pid, 1});
  SetWindows(window, atoms_.wm_client_leader, leader_);
}

X11Window* X11Connection::Find(::Window id) const {
  const auto found = windows_.find(id);
  return found == windows_.end() ? nullptr : found->second;
}

std::vector<X11Window*> X11Connection::Windows() const {
  std::vector<X11Window*> result;
  result.reserve(windows_.size());
  for (const auto& entry : windows_) {
    result.push_back(entry.second);
  }
  return result;
}

}  // namespace forms
