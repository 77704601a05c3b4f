// The test's own X client (XClient.h).
//
// Sections: helpers; the connection; finding windows; properties; geometry; pixels; events; input
// and requests.

#include "tests/e2e/support/XClient.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>

#include <algorithm>
#include <bit>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/support/Poll.h"

namespace e2e {
namespace {

// ---- Helpers

// One channel of a pixel of the screen's visual as 8 bits, as Image::KeepTopBits shows it.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
  // With an empty mask countr_zero gives the full width of the type, and a shift by that much is
  // undefined.
  if (mask == 0) {
    return 0;
  }
  // Wide channels lose their low bits and narrow ones are padded with zeros. With the mask 0xF800,
  // a full red is 31 in 5 bits and becomes 31 << 3 = 248; in a 10-bit channel 1023 becomes 1023 >>
  // 2 = 255.
  const int bits = std::popcount(mask);
  const auto value = static_cast<std::uint32_t>((pixel & mask) >> std::countr_zero(mask));
  return bits >= 8 ? value >> (bits - 8) : value << (8 - bits);
}

// Xlib's default handler ends the process on a protocol error. With this one the failing call
// reports through its return value instead, which the readers below check or cover with zeroed
// results.
int IgnoreError(::Display* /*display*/, XErrorEvent* /*event*/) {
  return 0;
}

// The parent and the children (bottom of the stack first) of a window; false if it is gone.
struct Tree {
  ::Window parent = 0;
  std::vector<::Window> children;
};

bool Query(::Display* display, ::Window window, Tree& into) {
  ::Window root = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root, &into.parent, &children, &count) == 0) {
    return false;
  }
  // A window without children gives a null list and a count of 0, which makes an empty range here.
  // On failure above, the old children stay in place.
  into.children.assign(children, children + count);
  if (children != nullptr) {
    XFree(children);
  }
  return true;
}

// Owns the buffer that XGetWindowProperty allocates and frees it with XFree. Copying is forbidden
// because two owners would free it twice.
struct Property {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned char* data = nullptr;
  Property() = default;
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;
  ~Property() {
    if (data != nullptr) {
      XFree(data);
    }
  }
};

void Read(::Display* display, ::Window window, Atom property, Property& into) {
  unsigned long remaining = 0;
  // The length counts 32-bit units, so up to 4 MiB are read and a longer value is cut there. A
  // property that does not exist still returns Success, with type 0, so failure is mapped to the
  // same value below and callers need a single test.
  if (XGetWindowProperty(display, window, property, 0, 1L << 20, False, AnyPropertyType, &into.type,
                         &into.format, &into.count, &remaining, &into.data) != Success) {
    into.type = 0;
  }
}

}  // namespace

// ---- The connection

XClient::XClient(const std::string& display) {
  // The handler belongs to the whole process, not to this connection, and it stays installed after
  // the client is destroyed.
  XSetErrorHandler(IgnoreError);
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) {
    throw std::runtime_error("cannot connect to " + (display.empty() ? "$DISPLAY" : display));
  }
  root_ = DefaultRootWindow(display_);
}

XClient::~XClient() {
  XCloseDisplay(display_);
}

Atom XClient::AtomFor(const char* name) const {
  return XInternAtom(display_, name, False);
}

void XClient::Sync() const {
  // Waits until the server has processed every request sent so far. False keeps the events already
  // queued; True would throw them away.
  XSync(display_, False);
}

// ---- Finding windows

std::vector<::Window> XClient::AllWindows() const {
  std::vector<::Window> result;
  // A stack of windows still to visit. Children go on in reverse, so the bottom one is popped
  // first: for a root with A below B, the order is A, everything inside A, then B.
  std::vector<::Window> pending = {root_};
  while (!pending.empty()) {
    const ::Window parent = pending.back();
    pending.pop_back();
    Tree tree;
    // The window may have been destroyed since its parent was queried; it is then left out of the
    // result.
    if (!Query(display_, parent, tree)) {
      continue;
    }
    // Depth first, bottom of the stack first.
    pending.insert(pending.end(), tree.children.rbegin(), tree.children.rend());
    if (parent != root_) {
      result.push_back(parent);
    }
  }
  return result;
}

std::vector<::Window> XClient::WindowsOf(pid_t pid) const {
  std::vector<::Window> result;
  for (const ::Window window : AllWindows()) {
    const auto pids = Longs(window, "_NET_WM_PID");
    // The process ID is tested first, which saves a round trip for the class of every foreign
    // window.
    if (pids.size() == 1 && pids[0] == pid && !Class(window).second.empty()) {
      result.push_back(window);
    }
  }
  return result;
}

std::vector<::Window> XClient::ViewableWindowsOfClass(const std::string& res_class) const {
  std::vector<::Window> result;
  for (const ::Window window : AllWindows()) {
    if (Class(window).second == res_class && Viewable(window)) {
      result.push_back(window);
    }
  }
  return result;
}

std::vector<::Window> XClient::TopLevels() const {
  Tree tree;
  // If the query fails, the tree keeps its empty list, so the result is empty.
  Query(display_, root_, tree);
  return tree.children;
}

std::vector<::Window> XClient::ViewableWindowsOf(pid_t pid) const {
  std::vector<::Window> result = WindowsOf(pid);
  // Viewable means that the window and all its ancestors are mapped, so a client inside an
  // unmapped frame is dropped too.
  std::erase_if(result, [&](::Window window) { return !Viewable(window); });
  return result;
}

std::vector<::Window> XClient::WaitForWindows(pid_t pid, std::size_t count,
                                              std::chrono::milliseconds timeout) const {
  std::vector<::Window> found;
  PollUntil(
      [&] {
        found = ViewableWindowsOf(pid);
        // The count must match exactly: with more windows than asked for, the wait goes on until
        // some close or the time runs out.
        return found.size() == count;
      },
      timeout);
  // After a timeout this still holds what the last attempt saw, which must not pass for a result.
  if (found.size() != count) {
    found.clear();
  }
  return found;
}

::Window XClient::WaitForWindow(pid_t pid, std::chrono::milliseconds timeout) const {
  // Needs exactly one viewable window, so a program that keeps showing two gives 0 here.
  const auto found = WaitForWindows(pid, 1, timeout);
  return found.empty() ? 0 : found[0];
}

::Window XClient::WaitForWindowOfSize(pid_t pid, forms::Size size, ::Window other_than,
                                      std::chrono::milliseconds timeout) const {
  ::Window found = 0;
  PollUntil(
      [&] {
        for (::Window window : ViewableWindowsOf(pid)) {
          const forms::Rect r = ClientRect(window);
          // Passing 0 as other_than excludes nothing, since no window has that ID.
          if (window != other_than && r.width == size.width && r.height == size.height) {
            found = window;
            return true;
          }
        }
        return false;
      },
      timeout, std::chrono::milliseconds(20));
  return found;
}

bool XClient::WindowManagerRunning() const {
  // The property on the root can outlive a manager that died. The window it names must therefore
  // carry the same property pointing to itself; if that window is gone, the second read is empty
  // and the comparison fails.
  const auto check = Longs(root_, "_NET_SUPPORTING_WM_CHECK");
  return check.size() == 1 &&
         Longs(static_cast<::Window>(check[0]), "_NET_SUPPORTING_WM_CHECK") == check;
}

// ---- Properties

std::optional<std::string> XClient::Text(::Window window, const char* property) const {
  XTextProperty text{};
  if (XGetTextProperty(display_, window, &text, AtomFor(property)) == 0) {
    return std::nullopt;
  }
  std::string result;
  // A property that exists but is empty gives an empty string, while an absent one gave nullopt
  // above.
  if (text.nitems > 0) {
    char** list = nullptr;
    int count = 0;
    // Errors are negative, and a positive result counts characters that could not be converted, so
    // a partly converted text is still accepted. Of several strings in the property only the first
    // is returned.
    if (Xutf8TextPropertyToTextList(display_, &text, &list, &count) >= Success && count > 0) {
      result = list[0];
      XFreeStringList(list);
    }
  }
  XFree(text.value);
  return result;
}

std::vector<long> XClient::Longs(::Window window, const char* property) const {
  Property value;
  Read(display_, window, AtomFor(property), value);
  if (value.type == 0 || value.format != 32) {
    return {};
  }
  // Xlib hands out 32-bit items as C longs, even where a long has 64 bits, so the buffer must not
  // be read as 32-bit integers. The values are copied into the result before the Property frees
  // them.
  const long* longs = reinterpret_cast<const long*>(value.data);
  return {longs, longs + value.count};
}

std::vector<std::string> XClient::AtomNames(::Window window, const char* property) const {
  std::vector<std::string> names;
  for (const long atom : Longs(window, property)) {
    char* name = XGetAtomName(display_, static_cast<Atom>(atom));
    // An atom without a name adds an empty string, so the names keep the same positions as the
    // values.
    names.emplace_back(name != nullptr ? name : "");
    if (name != nullptr) {
      XFree(name);
    }
  }
  return names;
}

std::pair<std::string, std::string> XClient::Class(::Window window) const {
  XClassHint hint{};
  if (XGetClassHint(display_, window, &hint) == 0) {
    return {};
  }
  std::pair<std::string, std::string> result{hint.res_name, hint.res_class};
  XFree(hint.res_name);
  XFree(hint.res_class);
  return result;
}

std::array<std::string, 4> XClient::Names(::Window window) const {
  return {Text(window, "WM_NAME").value_or(""), Text(window, "_NET_WM_NAME").value_or(""),
          Text(window, "WM_ICON_NAME").value_or(""),
          Text(window, "_NET_WM_ICON_NAME").value_or("")};
}

std::optional<XSizeHints> XClient::NormalHints(::Window window) const {
  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(display_, window, &hints, &supplied) == 0) {
    return std::nullopt;
  }
  return hints;
}

std::optional<XWMHints> XClient::WmHints(::Window window) const {
  XWMHints* hints = XGetWMHints(display_, window);
  if (hints == nullptr) {
    return std::nullopt;
  }
  // The copy outlives Xlib's structure, but the pixmap and window IDs in it still refer to
  // resources that this client does not own.
  const XWMHints copy = *hints;
  XFree(hints);
  return copy;
}

::Window XClient::TransientFor(::Window window) const {
  ::Window owner = 0;
  return XGetTransientForHint(display_, window, &owner) != 0 ? owner : 0;
}

std::optional<long> XClient::WmState(::Window window) const {
  // The first item of WM_STATE is the state. Window managers set this property on the windows they
  // manage, so its presence also tells that a window is managed.
  const auto state = Longs(window, "WM_STATE");
  if (state.empty()) {
    return std::nullopt;
  }
  return state[0];
}

// ---- Geometry

XWindowAttributes XClient::Attributes(::Window window) const {
  // For a window that is gone the zeros remain. A map_state of 0 is IsUnmapped, so Viewable then
  // answers false.
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  return attributes;
}

bool XClient::Viewable(::Window window) const {
  return Attributes(window).map_state == IsViewable;
}

forms::Rect XClient::ClientRect(::Window window) const {
  const XWindowAttributes attributes = Attributes(window);
  int x = 0;
  int y = 0;
  ::Window child = 0;
  // The position in the attributes is relative to the parent, which may be a frame, so the
  // window's origin is translated instead. A client at (4, 24) in a borderless frame at (100, 50)
  // gives (104, 74).
  XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

::Window XClient::FrameOf(::Window window) const {
  ::Window top = window;
  // Climbs until the parent is the root. If the window vanishes on the way, the highest ancestor
  // reached so far is returned; the root itself has parent 0 and is returned unchanged.
  for (Tree tree; Query(display_, top, tree) && tree.parent != root_ && tree.parent != 0;) {
    top = tree.parent;
  }
  return top;
}

forms::Rect XClient::FrameRect(::Window window) const {
  const XWindowAttributes attributes = Attributes(FrameOf(window));
  // The frame is a child of the root, so its position needs no translation. It refers to the outer
  // corner of the border, so the border counts on both sides: width 400 with a border of 1 gives
  // 402.
  return {attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
          attributes.height + 2 * attributes.border_width};
}

::Window XClient::FocusedWindow() const {
  ::Window focus = 0;
  int revert = 0;
  // The answer can also be None or PointerRoot, which are not real windows.
  XGetInputFocus(display_, &focus, &revert);
  return focus;
}

std::string XClient::CursorName() const {
  XFixesCursorImage* cursor = XFixesGetCursorImage(display_);
  if (cursor == nullptr) {
    return {};
  }
  // The name lies in the same allocation as the image, so it is copied before the one XFree that
  // releases both.
  std::string name = cursor->name != nullptr ? cursor->name : "";
  XFree(cursor);
  return name;
}

// ---- Pixels

Image XClient::Screenshot(forms::Rect area) const {
  XImage* shot = XGetImage(display_, root_, area.x, area.y, static_cast<unsigned>(area.width),
                           static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  // An area that reaches beyond the root makes the request fail, and the caller gets a
  // default-constructed image.
  if (shot == nullptr) {
    return {};
  }
  const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
  Image image({area.width, area.height});
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const unsigned long pixel = XGetPixel(shot, x, y);
      image.SetPixel(x, y,
                     (Channel(pixel, visual->red_mask) << 16) |
                         (Channel(pixel, visual->green_mask) << 8) |
                         Channel(pixel, visual->blue_mask));
    }
  }
  XDestroyImage(shot);
  image.KeepTopBits(ChannelBits());
  return image;
}

std::array<int, 3> XClient::ChannelBits() const {
  const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
  return {std::popcount(visual->red_mask), std::popcount(visual->green_mask),
          std::popcount(visual->blue_mask)};
}

bool XClient::IconPixmapShows(const XWMHints& hints, const forms::IconPicture& icon) const {
  const auto width = static_cast<unsigned>(icon.width);
  const auto height = static_cast<unsigned>(icon.height);
  XImage* colours = XGetImage(display_, hints.icon_pixmap, 0, 0, width, height, AllPlanes, ZPixmap);
  // The mask is a bitmap one bit deep, so only plane 1 is read, and each of its pixels is 0 or 1.
  XImage* mask = XGetImage(display_, hints.icon_mask, 0, 0, width, height, 1, XYPixmap);
  // Reading fails if a pixmap is missing or smaller than the icon, and that counts as a mismatch.
  // Of a larger pixmap only the top left part is compared.
  bool same = colours != nullptr && mask != nullptr;
  for (int y = 0; same && y < icon.height; ++y) {
    for (int x = 0; same && x < icon.width; ++x) {
      // Rows follow each other without gaps: in an icon 16 wide, the pixel at x = 3, y = 2 has
      // index 2 * 16 + 3 = 35.
      const std::uint32_t argb =
          icon.argb[(static_cast<std::size_t>(y) * width) + static_cast<std::size_t>(x)];
      // Alpha 0x80 counts as opaque and 0x7F as transparent. The colour under a transparent pixel
      // is ignored. Opaque pixels are compared raw, which presumes a screen that stores them as
      // 0xRRGGBB.
      const bool opaque = (argb >> 24) >= 0x80;
      same = (XGetPixel(mask, x, y) != 0) == opaque &&
             (!opaque || (XGetPixel(colours, x, y) & 0xFFFFFF) == (argb & 0xFFFFFF));
    }
  }
  for (XImage* image : {colours, mask}) {
    if (image != nullptr) {
      XDestroyImage(image);
    }
  }
  return same;
}

// ---- Events

void XClient::WatchTopLevels() const {
  XSelectInput(display_, root_, SubstructureNotifyMask);
  // Once this returns the server has the selection, so changes the test causes afterwards are
  // reported.
  Sync();
}

bool XClient::NextEvent(XEvent& event, std::chrono::steady_clock::time_point deadline) const {
  while (true) {
    // Xlib's queue comes before the socket, because events already read into it would not wake
    // poll. XPending also sends buffered requests. A queued event is returned even if the deadline
    // has passed.
    if (XPending(display_) > 0) {
      XNextEvent(display_, &event);
      return true;
    }
    // Rounded up, so that 0.3 ms left waits 1 ms rather than counting as expired.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    // The result is not needed: after a timeout, a signal or data that holds no event, the loop
    // checks the queue and the clock again.
    poll(&connection, 1, static_cast<int>(left.count()));
  }
}

// ---- Input and requests

void XClient::MovePointer(int x, int y) const {
  // XTest takes a delay in milliseconds as its last argument; CurrentTime is 0, so the input
  // happens at once. Sync waits for the server, not for the program's reaction.
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  Sync();
}

void XClient::Button(unsigned button, bool press) const {
  XTestFakeButtonEvent(display_, button, press ? True : False, CurrentTime);
  Sync();
}

void XClient::Click(int x, int y, unsigned button) const {
  MovePointer(x, y);
  Button(button, true);
  Button(button, false);
}

void XClient::Keys(const std::string& combination) const {
  // All names are resolved before the first key goes down, so an unknown name throws without
  // leaving a key pressed. "Alt+F4" presses Alt_L, then F4, and releases F4, then Alt_L.
  std::vector<KeyCode> codes;
  std::istringstream names(combination);
  for (std::string name; std::getline(names, name, '+');) {
    if (name == "Alt") {
      name = "Alt_L";
    }
    if (name == "Ctrl") {
      name = "Control_L";
    }
    if (name == "Shift") {
      name = "Shift_L";
    }
    const KeySym symbol = XStringToKeysym(name.c_str());
    if (symbol == NoSymbol) {
      throw std::invalid_argument("no key named " + name);
    }
    // This finds only the key, not the modifiers it needs: "A" presses the same key as "a", so a
    // capital letter takes "Shift+a".
    codes.push_back(XKeysymToKeycode(display_, symbol));
  }
  for (const KeyCode code : codes) {
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
  }
  for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
    XTestFakeKeyEvent(display_, *code, False, CurrentTime);
  }
  Sync();
}

void XClient::SendCloseRequest(::Window window) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomFor("WM_PROTOCOLS");
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(AtomFor("WM_DELETE_WINDOW"));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client selected.
  XSendEvent(display_, window, False, NoEventMask, &event);
  Sync();
}

void XClient::Iconify(::Window window) const {
  XIconifyWindow(display_, window, DefaultScreen(display_));
  Sync();
}

bool XClient::Ping(::Window window, std::chrono::milliseconds timeout) const {
  const Atom protocols = AtomFor("WM_PROTOCOLS");
  const Atom ping = AtomFor("_NET_WM_PING");
  constexpr long kStamp = 4242;  // the answer must carry it back
  // Selected before the ping is sent, so that a quick answer is not missed. SubstructureNotifyMask
  // can be held by several clients at once, so this works beside a window manager.
  XSelectInput(display_, root_, SubstructureNotifyMask);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(ping);
  event.xclient.data.l[1] = kStamp;
  event.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(display_, window, False, NoEventMask, &event);
  Sync();
  const auto answered = [&] {
    XEvent reply;
    // Takes client messages on the root out of the queue until the right one turns up, discarding
    // the others; events of other types stay queued.
    while (XCheckTypedWindowEvent(display_, root_, ClientMessage, &reply)) {
      const auto& message = reply.xclient;
      if (message.message_type == protocols && message.data.l[0] == static_cast<long>(ping) &&
          message.data.l[1] == kStamp && message.data.l[2] == static_cast<long>(window)) {
        return true;
      }
    }
    return false;
  };
  const bool result = PollUntil(answered, timeout);
  XSelectInput(display_, root_, NoEventMask);
  return result;
}

}  // namespace e2e
