#pragma once
// One connection to an X server and what every window of the program shares through it: the
// visual the windows use, the atoms, the client-leader window, the cursors, the table that
// routes events to windows, and small helpers to read and write window properties.

#include <X11/Xlib.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "forms/Display.h"
#include "forms/gfx/Geometry.h"
#include "forms/x11/X11Atoms.h"
#include "forms/x11/X11Desktop.h"
#include "forms/x11/X11Icon.h"
#include "forms/x11/X11KeptImages.h"
#include "forms/x11/X11StartupSequence.h"

namespace forms {

class X11Window;

class X11Connection {
 public:
  // Connects to the server DISPLAY names. Null, with `error` set to a one-line message naming
  // the display, when DISPLAY is unset, the server cannot be reached, or it has no
  // true-colour visual of 15 bits or more to show the library's pixels.
  static std::unique_ptr<X11Connection> Open(std::string& error);
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  ::Display* Handle() const { return display_; }
  ::Window Root() const { return root_; }
  int ScreenNumber() const { return screen_; }
  Visual* TrueColorVisual() const { return visual_; }   // the visual of every form window
  int Depth() const { return depth_; }                  // its depth
  int BitsPerPixel() const { return bits_per_pixel_; }  // in images of that depth
  Colormap ColorMap() const { return colormap_; }
  const X11Atoms& Atoms() const { return atoms_; }
  bool ShmOffered() const { return shm_offered_; }
  // Device pixels per layout pixel: from the desktop's Xft.dpi, read once at the start.
  double Scale() const { return scale_; }

  // The unmapped window that stands for the whole application: it carries the application's
  // title and icon, and every form window names it as its leader and window group.
  ::Window Leader() const { return leader_; }
  const std::string& ApplicationTitle() const { return application_title_; }
  void SetApplicationTitle(std::string_view title) { application_title_ = title; }
  // The application's icon, which the windows task bars list carry too; none until given.
  X11Icon* ApplicationIcon() const { return application_icon_.get(); }
  // Returns the icon it replaces, to be released once no window names its pixmaps.
  std::unique_ptr<X11Icon> SetApplicationIcon(std::unique_ptr<X11Icon> icon) {
    std::swap(application_icon_, icon);
    return icon;
  }

  // Writes the application's title and icon on the leader where they differ from what it
  // carries; the first call writes them all, with the leader's WM_HINTS.
  void PublishApplication();

  // The kept images on the server, for windows without shared memory (X11Backing).
  X11KeptImages& KeptImages() { return *kept_images_; }

  // The start-up feedback the program was launched with, if any.
  X11StartupSequence* Startup() const { return startup_.get(); }

  ::Cursor CursorFor(Cursor cursor);  // loaded on first use, freed with the connection

  // Work that need not delay the program's first frame: run when a window first shows one
  // (at once if one did already).
  void AfterFirstFrame(std::function<void()> work);
  void FirstFrameShown();

  // What the desktop says (X11Desktop): asked once for each turn of the event loop, since
  // the window manager may start, stop or be replaced, and monitors come and go, while the
  // program runs. The first turn's answers were asked when the connection opened.
  X11Desktop& Desktop() const;
  void ForgetDesktop() { desktop_.reset(); }  // at the end of a turn
  bool WindowManagerSupports(Atom hint) const;
  // The work area on the monitor that holds `point`, or the pointer when no point is given.
  Rect WorkArea(std::optional<Point> point = std::nullopt) const;
  // Whether `event` says that the monitors or the work area may have changed (the root
  // window's events are selected for that when the connection opens).
  bool ScreenChanged(XEvent& event) const;
  void SendToWindowManager(::Window about, Atom message, const std::array<long, 5>& data) const;

  // The server time of the latest user input, for requests the window manager may refuse
  // when they look like focus stealing.
  Time UserTime() const { return user_time_; }
  void NoteUserTime(Time time) { user_time_ = time; }

  // Properties. Text is UTF-8.
  void SetCardinals(::Window window, Atom property, std::span<const long> values) const;
  void SetAtoms(::Window window, Atom property, std::span<const Atom> atoms) const;
  void SetWindows(::Window window, Atom property, ::Window value) const;
  void SetUtf8(::Window window, Atom property, std::string_view text) const;
  void SetText(::Window window, Atom property, std::string_view text) const;  // WM_NAME style
  std::vector<long> ReadLongs(::Window window, Atom property, Atom type) const;
  // WM_CLASS, WM_CLIENT_MACHINE, WM_LOCALE_NAME, _NET_WM_PID and WM_CLIENT_LEADER.
  void SetIdentity(::Window window) const;

  // Routing of events to the windows that exist now.
  void Register(::Window id, X11Window& window) { windows_[id] = &window; }
  void Unregister(::Window id) { windows_.erase(id); }
  X11Window* Find(::Window id) const;
  std::vector<X11Window*> Windows() const;

 private:
  X11Connection(::Display* display, Visual* visual, int depth, const X11Atoms& atoms,
                bool shm_offered);
  void CreateLeader();
  void WatchMonitors();

  ::Display* display_;
  int screen_;
  ::Window root_;
  Visual* visual_;
  int depth_;
  int bits_per_pixel_;
  Colormap colormap_;
  X11Atoms atoms_;
  bool shm_offered_ = false;
  int randr_event_base_ = -1;
  mutable std::optional<X11Desktop> desktop_;
  double scale_ = 1.0;
  ::Window leader_ = 0;
  std::string application_title_;
  std::unique_ptr<X11Icon> application_icon_;
  bool leader_published_ = false;  // PublishApplication
  std::string leader_title_;       // as the leader carries them
  const X11Icon* leader_icon_ = nullptr;
  std::array<::Cursor, 2> cursors_{};
  bool first_frame_shown_ = false;
  std::vector<std::function<void()>> after_first_frame_;
  std::unique_ptr<X11StartupSequence> startup_;
  Time user_time_ = CurrentTime;
  std::unordered_map<::Window, X11Window*> windows_;
  std::unique_ptr<X11KeptImages> kept_images_ = std::make_unique<X11KeptImages>(*this);
};

}  // namespace forms
