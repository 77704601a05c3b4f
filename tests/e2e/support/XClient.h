#pragma once
// The test's own connection to the X server under test: it finds a program's windows, reads
// their properties and geometry, takes screenshots, and drives real input through XTest.
//
//   e2e::XClient x(xvfb.Name());
//   const Window window = x.WaitForWindow(probe.Pid(), seconds(5));   // 0 if none came
//   EXPECT_EQ(x.Text(window, "_NET_WM_NAME"), "");
//   EXPECT_EQ(x.ClientRect(window), (forms::Rect{367, 323, 545, 378}));
//   x.Click(x.ClientRect(window).x + 10, x.ClientRect(window).y + 10);
//   x.SendCloseRequest(window);
//
// Windows are found by walking the whole tree, so it works with and without a window
// manager (which reparents clients into frames). Errors about windows that vanished while
// being read are ignored. Do not use an XClient after its server has gone: Xlib ends the
// process on a lost connection, so destroy it before killing the server.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/gfx/Geometry.h"
#include "forms/gfx/IconImage.h"
#include "tests/e2e/support/Image.h"

namespace e2e {

// The four names of Names() all `name`.
inline std::array<std::string, 4> AllNamed(const std::string& name) {
  return {name, name, name, name};
}

class XClient {
 public:
  // `display` names the server; empty: $DISPLAY. Throws std::runtime_error if it cannot
  // connect.
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  ::Display* Handle() const { return display_; }
  ::Window Root() const { return root_; }
  Atom AtomFor(const char* name) const;

  // ---- Finding windows
  // Every window of the tree that carries WM_CLASS and whose _NET_WM_PID is `pid`, viewable
  // or not (a program's unmapped client leader included).
  std::vector<::Window> WindowsOf(pid_t pid) const;
  // The viewable ones among them.
  std::vector<::Window> ViewableWindowsOf(pid_t pid) const;
  // Every viewable window of the tree whose WM_CLASS has `res_class`, whoever made it.
  std::vector<::Window> ViewableWindowsOfClass(const std::string& res_class) const;
  // The children of the root window, bottom of the stack first.
  std::vector<::Window> TopLevels() const;
  // Waits until `pid` has `count` viewable windows and returns them in stacking order, bottom
  // first; empty on timeout.
  std::vector<::Window> WaitForWindows(pid_t pid, std::size_t count,
                                       std::chrono::milliseconds timeout) const;
  // Waits for a viewable window of `pid`, other than `other_than`, whose painted area has
  // `size`; 0 on timeout.
  ::Window WaitForWindowOfSize(pid_t pid, forms::Size size, ::Window other_than,
                               std::chrono::milliseconds timeout) const;
  // Waits for one viewable window of `pid`; 0 on timeout.
  ::Window WaitForWindow(pid_t pid, std::chrono::milliseconds timeout) const;
  bool WindowManagerRunning() const;  // _NET_SUPPORTING_WM_CHECK names a live window

  // ---- Properties. A property that is absent reads as nullopt or empty.
  // Text of type STRING, COMPOUND_TEXT or UTF8_STRING, as UTF-8.
  std::optional<std::string> Text(::Window window, const char* property) const;
  // The values of a 32-bit property of any type (CARDINAL, WINDOW, ATOM, _MOTIF_WM_HINTS...).
  std::vector<long> Longs(::Window window, const char* property) const;
  std::vector<std::string> AtomNames(::Window window, const char* property) const;
  std::pair<std::string, std::string> Class(::Window window) const;  // res_name, res_class
  // What a desktop may show as the window's name: WM_NAME, _NET_WM_NAME, WM_ICON_NAME and
  // _NET_WM_ICON_NAME, in that order; an absent one reads as empty.
  std::array<std::string, 4> Names(::Window window) const;
  std::optional<XSizeHints> NormalHints(::Window window) const;
  std::optional<XWMHints> WmHints(::Window window) const;
  ::Window TransientFor(::Window window) const;        // 0 if none
  std::optional<long> WmState(::Window window) const;  // NormalState, IconicState, ...

  // ---- Geometry, in root coordinates
  XWindowAttributes Attributes(::Window window) const;
  bool Viewable(::Window window) const;
  forms::Rect ClientRect(::Window window) const;  // the window itself, without its border
  // The top-level ancestor holding the window: the frame a window manager put around it, or
  // the window itself; and its rectangle.
  ::Window FrameOf(::Window window) const;
  forms::Rect FrameRect(::Window window) const;
  ::Window FocusedWindow() const;
  // The name of the cursor shown now (XFixes): "pointer", "left_ptr"... for themed cursors,
  // empty for a core font cursor.
  std::string CursorName() const;

  // ---- Pixels
  // Of the screen as shown, area in root coordinates, as 8-bit channels whatever the depth
  // (Image::KeepTopBits with ChannelBits).
  Image Screenshot(forms::Rect area) const;
  std::array<int, 3> ChannelBits() const;  // red, green and blue bits of the screen's pixels
  // Whether the WM_HINTS icon pixmap and mask of `hints` show `icon`: its colour where the
  // mask is set, and the mask set where the icon is at least half opaque.
  bool IconPixmapShows(const XWMHints& hints, const forms::IconPicture& icon) const;

  // ---- Input, as a user gives it (XTest), and requests as a window manager sends them.
  void MovePointer(int x, int y) const;  // root coordinates
  void Button(unsigned button, bool press) const;
  void Click(int x, int y, unsigned button = 1) const;  // move, press, release
  // Presses the keys of `combination` ("Alt+F4", "Escape") in order and releases them in
  // reverse order.
  void Keys(const std::string& combination) const;
  void SendCloseRequest(::Window window) const;  // WM_DELETE_WINDOW in WM_PROTOCOLS
  void Iconify(::Window window) const;           // WM_CHANGE_STATE to IconicState
  // Sends _NET_WM_PING as a window manager does and waits for the answer on the root window.
  bool Ping(::Window window, std::chrono::milliseconds timeout) const;
  void Sync() const;

  // ---- Events. After WatchTopLevels, the root's children being mapped, unmapped and
  // destroyed arrive as events (until a Ping, which watches the root for itself).
  void WatchTopLevels() const;
  // The next event; false if none came before the deadline.
  bool NextEvent(XEvent& event, std::chrono::steady_clock::time_point deadline) const;

 private:
  std::vector<::Window> AllWindows() const;

  ::Display* display_;
  ::Window root_;
};

}  // namespace e2e
