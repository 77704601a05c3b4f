#include "forms/x11/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <span>
#include <utility>

#include "forms/x11/X11Connection.h"
#include "forms/x11/X11Keys.h"

namespace forms {
namespace {

constexpr long kInputEvents = PointerMotionMask | ButtonPressMask | ButtonReleaseMask |
                              EnterWindowMask | LeaveWindowMask | FocusChangeMask | KeyPressMask |
                              KeyReleaseMask;
constexpr long kWindowEvents =
    ExposureMask | StructureNotifyMask | PropertyChangeMask | kInputEvents;

// How long the first showing waits for the window manager to say how large its frame will
// be; one that supports the request answers at once.
constexpr int kFrameExtentsWaitMs = 200;

// _MOTIF_WM_HINTS: flags (functions and decorations given), functions, decorations, input
// mode, status. The ALL bits are never used: they would turn the lists into exclusions.
constexpr long kMotifFunctionsAndDecorations = 1 | 2;
constexpr long kMotifMove = 0x04;
constexpr long kMotifClose = 0x20;
constexpr long kMotifBorder = 0x02;
constexpr long kMotifTitle = 0x08;
constexpr long kMotifMenu = 0x10;

std::array<long, 5> MotifHints(bool title_bar_buttons) {
  if (title_bar_buttons) {
    return {kMotifFunctionsAndDecorations, kMotifMove | kMotifClose,
            kMotifBorder | kMotifTitle | kMotifMenu, 0, 0};
  }
  return {kMotifFunctionsAndDecorations, kMotifMove, kMotifBorder | kMotifTitle, 0, 0};
}

Size AtLeastOnePixel(Size size) {
  return {std::max(size.width, 1), std::max(size.height, 1)};
}

// The child of the root that holds `window`: the frame a window manager put around it, or the
// window itself; 0 if it has gone.
::Window TopLevelOf(::Display* display, ::Window root, ::Window window) {
  while (true) {
    ::Window its_root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &its_root, &parent, &children, &count) == 0) {
      return 0;
    }
    if (children != nullptr) {
      XFree(children);
    }
    if (parent == root || parent == 0) {
      return window;
    }
    window = parent;
  }
}

// Whether `upper` lies above `lower` among the root's children.
bool StacksAbove(::Display* display, ::Window root, ::Window upper, ::Window lower) {
  ::Window its_root = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, root, &its_root, &parent, &children, &count) == 0) {
    return false;
  }
  const std::span<const ::Window> bottom_first(children, count);
  const auto at_upper = std::find(bottom_first.begin(), bottom_first.end(), upper);
  const auto at_lower = std::find(bottom_first.begin(), bottom_first.end(), lower);
  const bool above =
      at_upper != bottom_first.end() && at_lower != bottom_first.end() && at_upper > at_lower;
  if (children != nullptr) {
    XFree(children);
  }
  return above;
}

::Window HandleOf(NativeWindow* window) {
  const auto* x11 = dynamic_cast<X11Window*>(window);
  return x11 == nullptr ? 0 : x11->Handle();
}

}  // namespace

X11Window::X11Window(X11Connection& connection, const WindowSpec& params, WindowClient& client)
    : connection_(connection),
      display_(connection.Handle()),
      client_(client),
      kind_(params.kind),
      title_(params.title),
      size_(AtLeastOnePixel(params.size)),
      position_(params.position),
      owner_(HandleOf(params.transient_for)),
      image_(connection, size_),
      color_pixel_(image_.Pixel(params.color)),
      own_icon_(params.icon != nullptr ? std::make_unique<X11Icon>(connection, *params.icon)
                                       : nullptr),
      configured_size_(size_) {
  const bool popup = kind_ == WindowKind::Popup;
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;  // every pixel comes from the surface: no flash first
  attributes.border_pixel = 0;
  attributes.colormap = connection.ColorMap();
  attributes.bit_gravity = NorthWestGravity;
  attributes.override_redirect = popup ? True : False;
  attributes.save_under = popup ? True : False;
  // A modal window hears when something covers it, to see whether that is its owner.
  attributes.event_mask = kWindowEvents | (kind_ == WindowKind::Modal ? VisibilityChangeMask : 0);
  const Point at = popup ? Point{} : position_.value_or(Point{});
  window_ = XCreateWindow(display_, connection.Root(), at.x, at.y,
                          static_cast<unsigned>(size_.width), static_cast<unsigned>(size_.height),
                          0, connection.Depth(), InputOutput, connection.TrueColorVisual(),
                          CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity |
                              CWOverrideRedirect | CWSaveUnder | CWEventMask,
                          &attributes);
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  XSetGraphicsExposures(display_, gc_, False);
  if (!image_.Shared()) {
    backing_ = std::make_unique<X11Backing>(display_, window_, connection.Depth(), image_, size_,
                                            connection.KeptImages());
  }
  connection_.Register(window_, *this);
  connection_.PublishApplication();
  SetProperties(params);
  if (kind_ == WindowKind::Normal && connection_.Startup() != nullptr) {
    connection_.Startup()->NameWindow(window_);
  }
  // Asked now, the window manager answers while the first frame is painted.
  if (kind_ != WindowKind::Popup && !position_) {
    AskFrameExtents();
  }
}

X11Window::~X11Window() {
  connection_.Unregister(window_);
  backing_.reset();
  XFreeGC(display_, gc_);
  XDestroyWindow(display_, window_);
  XFlush(display_);
}

void X11Window::SetProperties(const WindowSpec& params) {
  const X11Atoms& atoms = connection_.Atoms();
  connection_.SetIdentity(window_);
  SetNames(connection_.ApplicationTitle());

  // Not XSetWMProtocols: it would intern WM_PROTOCOLS again, a round trip.
  const std::array<Atom, 2> protocols = {atoms.wm_delete_window, atoms.net_wm_ping};
  connection_.SetAtoms(window_, atoms.wm_protocols, protocols);

  hints_.flags = InputHint | StateHint | WindowGroupHint;
  hints_.input = kind_ == WindowKind::Popup ? False : True;
  hints_.initial_state = NormalState;
  hints_.window_group = connection_.Leader();
  PutIcon();
  XSetWMHints(display_, window_, &hints_);

  // Any other kind's normal hints are written once, where Show places it.
  if (kind_ == WindowKind::Popup) {
    SetNormalHints(std::nullopt, NorthWestGravity);
  }
  const auto motif = MotifHints(params.title_bar_buttons);
  XChangeProperty(display_, window_, atoms.motif_wm_hints, atoms.motif_wm_hints, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(motif.data()),
                  static_cast<int>(motif.size()));

  const Atom type = kind_ == WindowKind::Modal   ? atoms.net_wm_window_type_dialog
                    : kind_ == WindowKind::Popup ? atoms.net_wm_window_type_tooltip
                                                 : atoms.net_wm_window_type_normal;
  connection_.SetAtoms(window_, atoms.net_wm_window_type, {&type, 1});
  if (owner_ != 0) {
    XSetTransientForHint(display_, window_, owner_);
  }
  if (kind_ == WindowKind::Modal) {
    const std::array<Atom, 2> state = {atoms.net_wm_state_modal, atoms.net_wm_state_skip_taskbar};
    connection_.SetAtoms(window_, atoms.net_wm_state, state);
  }
}

// Only what changed is written again.
void X11Window::FollowApplication() {
  if (connection_.ApplicationTitle() != named_for_) {
    SetNames(connection_.ApplicationTitle());
  }
  if (Icon() != icon_put_) {
    PutIcon();
    XSetWMHints(display_, window_, &hints_);
  }
}

// X11 has no task-bar label of the application apart from its windows' names, so a normal
// window is named by the application; a modal one keeps its own (empty) title and stays off
// the task bar, where the window below it already stands for the program.
void X11Window::SetNames(std::string_view application_title) {
  const std::string_view name =
      title_.empty() && kind_ == WindowKind::Normal ? application_title : title_;
  connection_.SetText(window_, XA_WM_NAME, name);
  connection_.SetUtf8(window_, connection_.Atoms().net_wm_name, name);
  connection_.SetText(window_, XA_WM_ICON_NAME, application_title);
  connection_.SetUtf8(window_, connection_.Atoms().net_wm_icon_name, application_title);
  named_for_ = application_title;
}

// Task bars and switchers show a listed window's own icon for the program's entry, and X11 gives
// a window one icon for its frame and that entry alike: so a normal window carries the
// application's icon, and only a modal one, which stays off the task bar, its own.
X11Icon* X11Window::Icon() const {
  if (kind_ == WindowKind::Normal && connection_.ApplicationIcon() != nullptr) {
    return connection_.ApplicationIcon();
  }
  return own_icon_.get();
}

// Into the window's properties and hints_, which the caller sets. The WM_HINTS pixmaps are made
// only once a first frame is up (FirstFrameShown).
void X11Window::PutIcon() {
  hints_.flags &= ~(IconPixmapHint | IconMaskHint);
  X11Icon* icon = Icon();
  const bool first = !std::exchange(icon_put_once_, true);
  icon_put_ = icon;
  if (icon == nullptr) {
    if (first) {
      return;  // a new window has no icon to take away
    }
    XDeleteProperty(display_, window_, connection_.Atoms().net_wm_icon);
    return;
  }
  icon->Apply(window_, hints_);
  if (first_frame_shown_) {
    icon->AddPixmaps(hints_);
  }
}

// Fixed size: the minimum and the maximum are the size itself. Once placed, the position is
// the user's choice (USPosition), so window managers keep it instead of placing by their rule.
void X11Window::SetNormalHints(std::optional<Point> placed_at, int gravity) {
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = PSize | PMinSize | PMaxSize;
  hints->width = hints->min_width = hints->max_width = size_.width;
  hints->height = hints->min_height = hints->max_height = size_.height;
  if (placed_at) {
    hints->flags |= USPosition | PWinGravity;
    hints->x = placed_at->x;
    hints->y = placed_at->y;
    hints->win_gravity = gravity;
  }
  XSetWMNormalHints(display_, window_, hints);
  XFree(hints);
}

// A given position is where the painted area goes: StaticGravity keeps it there and grows
// the frame around it. Without one, the frame is centred on the work area: from its size
// when the window manager tells it in advance, else by CenterGravity, which asks the window
// manager to centre the frame on the centre of the window.
void X11Window::PlaceForFirstShow() {
  Point at;
  int gravity = StaticGravity;
  if (position_) {
    at = *position_;
  } else {
    const Rect area = connection_.WorkArea(OwnerCentre());
    const auto extents = FrameExtents();  // left, right, top, bottom
    const int frame_width = size_.width + static_cast<int>(extents[0] + extents[1]);
    const int frame_height = size_.height + static_cast<int>(extents[2] + extents[3]);
    at = {area.x + std::max(0, (area.width - frame_width) / 2) + static_cast<int>(extents[0]),
          area.y + std::max(0, (area.height - frame_height) / 2) + static_cast<int>(extents[2])};
    if (extents == std::array<long, 4>{}) {
      gravity = CenterGravity;
    }
  }
  XMoveWindow(display_, window_, at.x, at.y);
  SetNormalHints(at, gravity);
}

void X11Window::KeepOnMonitor() {
  if (kind_ == WindowKind::Popup || !mapped_) {
    return;
  }
  Point at;
  ::Window child = 0;
  XTranslateCoordinates(display_, window_, connection_.Root(), 0, 0, &at.x, &at.y, &child);
  long extents[4] = {};  // left, right, top, bottom
  const auto known =
      connection_.ReadLongs(window_, connection_.Atoms().net_frame_extents, XA_CARDINAL);
  if (known.size() == 4) {
    std::copy(known.begin(), known.end(), extents);
  }
  const Rect frame{at.x - static_cast<int>(extents[0]), at.y - static_cast<int>(extents[2]),
                   size_.width + static_cast<int>(extents[0] + extents[1]),
                   size_.height + static_cast<int>(extents[2] + extents[3])};
  const Rect area =
      connection_.WorkArea(Point{frame.x + frame.width / 2, frame.y + frame.height / 2});
  if (area.Intersect(frame) == frame) {
    return;
  }
  const Point inside{std::max(area.x, std::min(frame.x, area.Right() - frame.width)),
                     std::max(area.y, std::min(frame.y, area.Bottom() - frame.height))};
  const Point moved{inside.x + static_cast<int>(extents[0]),
                    inside.y + static_cast<int>(extents[2])};
  SetNormalHints(moved, StaticGravity);
  XMoveWindow(display_, window_, moved.x, moved.y);
}

// A modal form centres on the monitor of the form below it; any other on the pointer's.
std::optional<Point> X11Window::OwnerCentre() const {
  XWindowAttributes owner{};
  if (kind_ != WindowKind::Modal || owner_ == 0 ||
      XGetWindowAttributes(display_, owner_, &owner) == 0) {
    return std::nullopt;
  }
  Point centre;
  ::Window child = 0;
  XTranslateCoordinates(display_, owner_, connection_.Root(), owner.width / 2, owner.height / 2,
                        &centre.x, &centre.y, &child);
  return centre;
}

void X11Window::AskFrameExtents() {
  const X11Atoms& atoms = connection_.Atoms();
  frame_extents_asked_ = connection_.WindowManagerSupports(atoms.net_request_frame_extents);
  if (frame_extents_asked_) {
    XDeleteProperty(display_, window_, atoms.net_frame_extents);
    connection_.SendToWindowManager(window_, atoms.net_request_frame_extents, {});
    XFlush(display_);
  }
}

// The frame the window manager will put around this window, asked before mapping it;
// zeros without a window manager or an answer.
std::array<long, 4> X11Window::FrameExtents() {
  const X11Atoms& atoms = connection_.Atoms();
  std::array<long, 4> extents{};
  if (!frame_extents_asked_) {
    AskFrameExtents();
  }
  if (!std::exchange(frame_extents_asked_, false)) {
    return extents;
  }
  // A wait on the server in real time, whatever clock the library runs on.
  using std::chrono::steady_clock;
  const auto give_up = steady_clock::now() + std::chrono::milliseconds(kFrameExtentsWaitMs);
  XEvent event;
  for (auto now = steady_clock::now(); now < give_up; now = steady_clock::now()) {
    // Only this window's property changes are taken from the queue; the rest stay for Wait.
    while (XCheckTypedWindowEvent(display_, window_, PropertyNotify, &event)) {
      if (event.xproperty.atom != atoms.net_frame_extents) {
        continue;
      }
      const auto values = connection_.ReadLongs(window_, atoms.net_frame_extents, XA_CARDINAL);
      if (values.size() == 4) {
        std::copy(values.begin(), values.end(), extents.begin());
      }
      return extents;
    }
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(give_up - now);
    poll(&connection, 1, static_cast<int>(left.count()));
    XEventsQueued(display_, QueuedAfterReading);
  }
  return extents;
}

void X11Window::PlacePopup() {
  Point origin;
  ::Window child = 0;
  if (owner_ != 0) {
    XTranslateCoordinates(display_, owner_, connection_.Root(), 0, 0, &origin.x, &origin.y, &child);
  }
  const Point offset = position_.value_or(Point{});
  XMoveWindow(display_, window_, origin.x + offset.x, origin.y + offset.y);
}

void X11Window::Show() {
  if (kind_ == WindowKind::Popup) {
    PlacePopup();
    XMapRaised(display_, window_);
    return;
  }
  if (!placed_) {
    PlaceForFirstShow();
    placed_ = true;
  }
  shown_ = true;
  XMapRaised(display_, window_);  // also brings an iconified window back
  RequestFocus();
}

void X11Window::Hide() {
  shown_ = false;
  XWithdrawWindow(display_, window_, connection_.ScreenNumber());
  focus_on_map_ = false;
}

void X11Window::Raise() {
  if (Iconic()) {
    XMapWindow(display_, window_);
  }
  XRaiseWindow(display_, window_);
}

void X11Window::Activate() {
  RequestFocus();
}

// Through the window manager where there is one: it also de-iconifies and switches desktops.
// Without one, the window takes the focus itself, which it can only do once it is viewable.
void X11Window::RequestFocus() {
  if (kind_ == WindowKind::Popup) {
    return;
  }
  if (connection_.WindowManagerSupports(connection_.Atoms().net_active_window)) {
    // A window manager activates a window at once when asked: asked before the window's first
    // frame, that work would come before the frame is put. The request then waits for it.
    if (first_frame_shown_) {
      AskToActivate();
    } else {
      activate_after_first_frame_ = true;
    }
  } else if (mapped_) {
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  } else {
    focus_on_map_ = true;
  }
}

void X11Window::AskToActivate() {
  constexpr long kFromApplication = 1;
  connection_.SendToWindowManager(
      window_, connection_.Atoms().net_active_window,
      {kFromApplication, static_cast<long>(connection_.UserTime()), 0, 0, 0});
}

bool X11Window::Iconic() const {
  const Atom wm_state = connection_.Atoms().wm_state;
  const auto state = connection_.ReadLongs(window_, wm_state, wm_state);
  return !state.empty() && state[0] == IconicState;
}

void X11Window::SetCursor(Cursor cursor) {
  if (cursor == cursor_) {
    return;
  }
  cursor_ = cursor;
  if (first_frame_shown_) {
    XDefineCursor(display_, window_, connection_.CursorFor(cursor));
  }
}

// What waits for the window's first frame: its cursor, the pixmaps of its WM_HINTS icon and
// a deferred activation.
// Loading a themed cursor reads the theme's files and asks the server about two extensions,
// and a one-bit pixmap makes Xcursor ask about one (round trips all): none of it is needed
// to see the window. Until then the pointer keeps the cursor of the window below, for the few
// milliseconds to that frame.
void X11Window::FirstFrameShown() {
  if (first_frame_shown_) {
    return;
  }
  first_frame_shown_ = true;
  if (std::exchange(activate_after_first_frame_, false)) {
    AskToActivate();  // the window manager said it would, when the request was made
  }
  XDefineCursor(display_, window_, connection_.CursorFor(cursor_));
  if (X11Icon* icon = Icon(); icon != nullptr && icon->AddPixmaps(hints_)) {
    XSetWMHints(display_, window_, &hints_);
  }
  connection_.FirstFrameShown();
}

Point X11Window::Position() const {
  Point at = position_.value_or(Point{});
  ::Window child = 0;
  XTranslateCoordinates(display_, window_, connection_.Root(), 0, 0, &at.x, &at.y, &child);
  return at;
}

void X11Window::Present(const Presentation& changes) {
  if (backing_) {
    cairo_surface_flush(image_.Surface());
    backing_->Update(changes);
  }
  if (!mapped_) {
    return;  // the Expose that follows the mapping paints it all
  }
  cairo_surface_flush(image_.Surface());
  for (const Rect& area : changes.damage) {
    if (backing_) {
      backing_->CopyToWindow(area);
    } else {
      image_.Put(window_, gc_, area);
    }
  }
  FinishCopies();
}

// Shared pixels are read by the server when it gets to the request: wait for that, so the
// library cannot paint over them before they are on screen.
void X11Window::FinishCopies() const {
  if (image_.Shared()) {
    XSync(display_, False);
  } else {
    XFlush(display_);
  }
}

// A window made larger than its fixed size (fullscreen, maximised) shows the form's colour
// beyond the painted area: to its right, and below it.
void X11Window::FillBeyondImage(Rect area) const {
  const Rect right{std::max(area.x, size_.width), area.y,
                   area.Right() - std::max(area.x, size_.width), area.height};
  const Rect below{area.x, std::max(area.y, size_.height),
                   std::min(area.Right(), size_.width) - area.x,
                   area.Bottom() - std::max(area.y, size_.height)};
  for (const Rect& part : {right, below}) {
    if (!part.Empty()) {
      XSetForeground(display_, gc_, color_pixel_);
      XFillRectangle(display_, window_, gc_, part.x, part.y, static_cast<unsigned>(part.width),
                     static_cast<unsigned>(part.height));
    }
  }
}

bool X11Window::IsRealFocusIn(const XFocusChangeEvent& focus) {
  const bool mode = focus.mode == NotifyNormal || focus.mode == NotifyWhileGrabbed;
  const bool detail = focus.detail == NotifyAncestor || focus.detail == NotifyInferior ||
                      focus.detail == NotifyNonlinear;
  return mode && detail;
}

// The server's auto-repeat sends a release and a press with the same time for every repeat:
// that release is no release, and the press a repeat.
void X11Window::HandleKey(const XKeyEvent& key) {
  connection_.NoteUserTime(key.time);
  if (key.type == KeyRelease && XEventsQueued(display_, QueuedAfterReading) > 0) {
    XEvent next;
    XPeekEvent(display_, &next);
    if (next.type == KeyPress && next.xkey.window == key.window &&
        next.xkey.keycode == key.keycode && next.xkey.time == key.time) {
      repeating_keycode_ = key.keycode;
      return;
    }
  }
  const bool repeat = key.type == KeyPress && key.keycode == repeating_keycode_;
  repeating_keycode_ = 0;
  client_.OnKey(TranslateKey(key, repeat));
}

void X11Window::HandleEvent(const XEvent& event) {
  switch (event.type) {
    case Expose: {
      const XExposeEvent& expose = event.xexpose;
      cairo_surface_flush(image_.Surface());
      if (backing_) {
        backing_->CopyToWindow({expose.x, expose.y, expose.width, expose.height});
      } else {
        image_.Put(window_, gc_, {expose.x, expose.y, expose.width, expose.height});
      }
      FillBeyondImage({expose.x, expose.y, expose.width, expose.height});
      if (expose.count == 0) {
        FinishCopies();
        FirstFrameShown();
      }
      break;
    }
    case MapNotify:
      mapped_ = true;
      if (kind_ == WindowKind::Normal && connection_.Startup() != nullptr) {
        connection_.Startup()->Complete();  // the first window is on screen
      }
      if (focus_on_map_) {
        focus_on_map_ = false;
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
      }
      break;
    case UnmapNotify:
      mapped_ = false;
      break;
    case ConfigureNotify:
      configured_size_ = {event.xconfigure.width, event.xconfigure.height};
      KeepFixedSize();
      break;
    case PropertyNotify:
      HandlePropertyChange(event.xproperty);
      break;
    case VisibilityNotify:
      if (event.xvisibility.state != VisibilityUnobscured) {
        KeepAboveOwner();
      }
      break;
    case MotionNotify:
      connection_.NoteUserTime(event.xmotion.time);
      client_.OnPointerMove({event.xmotion.x, event.xmotion.y});
      break;
    case ButtonPress:
    case ButtonRelease:
      connection_.NoteUserTime(event.xbutton.time);
      if (event.xbutton.button == Button1) {
        client_.OnButton({event.xbutton.x, event.xbutton.y}, event.type == ButtonPress);
      }
      break;
    case EnterNotify:
      connection_.NoteUserTime(event.xcrossing.time);
      client_.OnPointerMove({event.xcrossing.x, event.xcrossing.y});
      break;
    case LeaveNotify:
      client_.OnPointerLeave();
      break;
    case KeyPress:
    case KeyRelease:
      HandleKey(event.xkey);
      break;
    case FocusIn:
      if (IsRealFocusIn(event.xfocus)) {
        client_.OnFocusIn();
      }
      break;
    case ClientMessage:
      HandleClientMessage(event.xclient);
      break;
    default:
      break;
  }
}

void X11Window::HandleClientMessage(const XClientMessageEvent& message) {
  const X11Atoms& atoms = connection_.Atoms();
  if (message.message_type != atoms.wm_protocols) {
    return;
  }
  const auto protocol = static_cast<Atom>(message.data.l[0]);
  if (protocol == atoms.net_wm_ping) {
    XEvent reply{};
    reply.xclient = message;
    reply.xclient.window = connection_.Root();
    XSendEvent(display_, connection_.Root(), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &reply);
    XFlush(display_);
  } else if (protocol == atoms.wm_delete_window) {
    client_.OnCloseRequest();
  }
}

void X11Window::HandlePropertyChange(const XPropertyEvent& change) {
  const X11Atoms& atoms = connection_.Atoms();
  if (change.atom == atoms.wm_state) {
    ComeBackFromIcon();
  } else if (change.atom == atoms.net_wm_state) {
    resized_from_.reset();  // a state let go may have let the size go too
    KeepFixedSize();
  }
}

// A modal form must stay in view while it runs, and window managers that give it a minimise
// button whatever its hints say may take it away: openbox iconifies the whole window group with
// it, so no window of the program is left to see. Mapping an iconified window asks for its normal
// state again, which brings such a group back too.
void X11Window::ComeBackFromIcon() {
  if (kind_ != WindowKind::Modal || !shown_ || !Iconic()) {
    return;
  }
  XMapRaised(display_, window_);
  RequestFocus();
}

// Window managers that know the modal hints keep a modal window above its owner; one that does
// not (twm) may raise the owner over it for good. So a covered modal window looks whether its
// owner's frame is what lies above its own, and rises again if so.
void X11Window::KeepAboveOwner() {
  if (kind_ != WindowKind::Modal || !shown_ || owner_ == 0) {
    return;
  }
  const ::Window root = connection_.Root();
  const ::Window mine = TopLevelOf(display_, root, window_);
  const ::Window owners = TopLevelOf(display_, root, owner_);
  if (mine != 0 && owners != 0 && StacksAbove(display_, root, owners, mine)) {
    XRaiseWindow(display_, window_);
  }
}

// The size is fixed, and the normal hints say so, yet some window managers let other clients,
// maximising or fullscreen change it (fluxbox, icewm, twm). While the window manager holds the
// window in such a state, the surplus shows the form's colour; otherwise the window asks for its
// own size again, once for each foreign size, so a manager that insists is not asked without end.
void X11Window::KeepFixedSize() {
  if (kind_ == WindowKind::Popup || configured_size_ == size_) {
    resized_from_.reset();
    return;
  }
  if (resized_from_ == configured_size_ || HeldAtForeignSize()) {
    return;
  }
  resized_from_ = configured_size_;
  XResizeWindow(display_, window_, static_cast<unsigned>(size_.width),
                static_cast<unsigned>(size_.height));
}

bool X11Window::HeldAtForeignSize() const {
  const X11Atoms& atoms = connection_.Atoms();
  const auto states = connection_.ReadLongs(window_, atoms.net_wm_state, XA_ATOM);
  return std::any_of(states.begin(), states.end(), [&](long state) {
    const auto atom = static_cast<Atom>(state);
    return atom == atoms.net_wm_state_fullscreen || atom == atoms.net_wm_state_maximized_vert ||
           atom == atoms.net_wm_state_maximized_horz;
  });
}

}  // namespace forms
