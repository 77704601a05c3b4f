#pragma once
// What the desktop tells a window about to be placed: where the pointer is, the monitors, the
// work area of the current desktop and which hints the window manager supports.
//
// The questions go out together, through xcb, when the object is made, and each answer is
// waited for only when it is first read: all of them cost one wait, where asked one after
// another they cost a round trip each. The connection asks them as soon as it opens, so the
// answers arrive while the program builds its screens, and keeps them for one turn of the
// event loop (see X11Connection::Desktop).

#include <X11/Xlib.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <optional>
#include <vector>

#include "forms/gfx/Geometry.h"
#include "forms/x11/X11Atoms.h"

namespace forms {

struct XcbRandrLibrary;

class X11Desktop {
 public:
  // Sends the questions; nothing waits yet. The server must have been asked whether it has
  // RandR (xcb_prefetch_extension_data) a round trip before, or the first one here waits.
  X11Desktop(::Display* display, ::Window root, const X11Atoms& atoms);
  ~X11Desktop();  // lets go of answers never read
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  // A window manager names a check window on the root, and the window names itself: a name
  // left on the root by one that has gone points at nothing.
  bool WindowManagerSupports(Atom hint);
  // Asks what depends on the first answers (whether the check window names itself): best
  // called once those have come in, after some other round trip, so that this waits for
  // nothing and its own answer comes in with the next one.
  void AskFollowUps();
  // The monitor that holds `point` (the smallest, where monitors overlap), or the pointer
  // when no point is given; else the primary monitor, else the first; the whole screen where
  // the server tells of none (RandR 1.5 monitors, else Xinerama).
  Rect MonitorAt(std::optional<Point> point);
  // The window manager's work area clipped to that monitor; the monitor if nothing is left.
  Rect WorkArea(std::optional<Point> point);

 private:
  struct Monitor {
    Rect bounds;
    bool primary = false;
  };
  struct Cookies {
    xcb_query_pointer_cookie_t pointer{};
    xcb_get_property_cookie_t workarea{};
    xcb_get_property_cookie_t current_desktop{};
    xcb_get_property_cookie_t check{};
    xcb_get_property_cookie_t self_check{};  // asked once `check` is answered
    xcb_get_property_cookie_t supported{};
    std::optional<xcb_randr_query_version_cookie_t> randr_version;  // where RandR is
    std::optional<xcb_randr_get_monitors_cookie_t> monitors;
  };

  void ReceiveWindowManager();
  void ReceivePlacement();
  std::vector<long> ReceiveLongs(xcb_get_property_cookie_t& cookie, Atom type);
  std::vector<Monitor> ReceiveMonitors();
  std::vector<Monitor> XineramaMonitors() const;

  ::Display* display_;
  xcb_connection_t* connection_;
  Atom check_atom_;
  const XcbRandrLibrary* randr_;  // null without libxcb-randr
  Cookies cookies_;
  bool follow_ups_asked_ = false;
  bool window_manager_received_ = false;
  std::vector<long> check_;  // the check window the root names
  bool placement_received_ = false;
  std::vector<long> supported_;  // empty without a live window manager
  std::optional<Point> pointer_;
  std::vector<Monitor> monitors_;
  std::vector<long> workarea_;
  std::vector<long> current_desktop_;
};

}  // namespace forms
