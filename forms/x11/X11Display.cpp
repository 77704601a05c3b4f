#include "forms/x11/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>
#include <vector>

#include "forms/x11/X11Connection.h"
#include "forms/x11/X11Icon.h"
#include "forms/x11/X11Window.h"

namespace forms {
namespace {

// Only the latest of a run of motions of one window matters.
void SkipToLatestMotion(::Display* display, XEvent& event, int& left) {
  XEvent next;
  while (left > 0 && XEventsQueued(display, QueuedAlready) > 0) {
    XPeekEvent(display, &next);
    if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window) {
      return;
    }
    XNextEvent(display, &event);
    --left;
  }
}

// A wait source's events as poll names them, and back.
constexpr std::pair<unsigned short, short> kPollEvents[] = {
    {WaitObject::kReadable, POLLIN}, {WaitObject::kWritable, POLLOUT},
    {WaitObject::kUrgent, POLLPRI},  {WaitObject::kError, POLLERR},
    {WaitObject::kHangUp, POLLHUP},  {WaitObject::kInvalid, POLLNVAL},
};

pollfd ToPoll(const WaitObject& object) {
  pollfd fd{static_cast<int>(object.native), 0, 0};
  for (const auto& [ours, poll_event] : kPollEvents) {
    if ((object.watch & ours) != 0) {
      fd.events = static_cast<short>(fd.events | poll_event);
    }
  }
  return fd;
}

unsigned short FromPoll(short revents) {
  unsigned short came = 0;
  for (const auto& [ours, poll_event] : kPollEvents) {
    if ((revents & poll_event) != 0) {
      came = static_cast<unsigned short>(came | ours);
    }
  }
  return came;
}

}  // namespace

std::unique_ptr<X11Display> X11Display::Open(const Clock& clock, std::string& error) {
  auto connection = X11Connection::Open(error);
  if (connection == nullptr) {
    return nullptr;
  }
  return std::unique_ptr<X11Display>(new X11Display(clock, std::move(connection)));
}

X11Display::X11Display(const Clock& clock, std::unique_ptr<X11Connection> connection)
    : clock_(clock), connection_(std::move(connection)) {}

X11Display::~X11Display() {
  connection_.reset();
}

double X11Display::Scale() const {
  return connection_->Scale();
}

bool X11Display::SharesMemory() const {
  // One small trial image says whether the server can attach our segments.
  const X11Image probe(*connection_, {1, 1});
  return probe.Shared();
}

// What is given before the first window is written when that window is made (X11Window), and
// only what changed after that: a title given, then an icon, would otherwise write the
// leader's names and hints twice before the first frame.
void X11Display::SetApplication(std::string_view title, const IconImage* icon) {
  X11Connection& x = *connection_;
  x.SetApplicationTitle(title);
  // The icon it replaces goes once no window names its pixmaps, at the end of this call.
  std::unique_ptr<X11Icon> replaced;
  if (icon != application_icon_) {
    application_icon_ = icon;
    replaced =
        x.SetApplicationIcon(icon != nullptr ? std::make_unique<X11Icon>(x, *icon) : nullptr);
  }
  const std::vector<X11Window*> windows = x.Windows();
  if (windows.empty()) {
    return;
  }
  x.PublishApplication();
  for (X11Window* window : windows) {
    window->FollowApplication();
  }
}

std::unique_ptr<NativeWindow> X11Display::CreateWindow(const WindowSpec& params,
                                                       WindowClient& client) {
  return std::make_unique<X11Window>(*connection_, params, client);
}

// Blocks in poll on the connection, never in Xlib, so that the deadline holds; the timeout
// is whole milliseconds on the same clock as the deadline, so the wake-up is never early.
// XPending flushes the requests whenever no event is queued, that is whenever the poll may
// block. With no event queued, a wait that ends with nothing to read (or that had no time
// left to poll) has no event to dispatch: a timer's wake-up, most of them.
void X11Display::Wait(std::optional<Millis> deadline) {
  ::Display* display = connection_->Handle();
  connection_->ForgetDesktop();  // what comes now may change it
  int timeout = -1;
  if (deadline) {
    timeout = static_cast<int>(std::clamp<Millis>(*deadline - clock_.Now(), 0, INT_MAX));
  }
  const bool queued = XPending(display) != 0;
  if (queued) {
    timeout = 0;
  }
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  std::vector<WaitObject> others;  // the wait source's: none, nothing allocated, unless it is on
  if (wait_source_) {
    wait_source_->Prepare(others, timeout);
  }
  int ready = 0;
  if (others.empty()) {
    if (timeout != 0) {
      ready = poll(&connection, 1, timeout);
    }
  } else {
    std::vector<pollfd> fds{connection};
    fds.reserve(others.size() + 1);
    std::transform(others.begin(), others.end(), std::back_inserter(fds), ToPoll);
    ready = poll(fds.data(), fds.size(), timeout);
    for (std::size_t i = 0; i < others.size(); ++i) {
      others[i].came = FromPoll(fds[i + 1].revents);
    }
  }
  if (wait_source_) {
    wait_source_->Dispatch(others);
  }
  if (queued || ready != 0) {
    DispatchQueued();
  }
}

bool X11Display::HasAccessibilityBus() const {
  // The AT-SPI bus launcher puts the bus's address on the root window.
  const Atom bus = XInternAtom(connection_->Handle(), "AT_SPI_BUS", True);
  if (bus == None) {
    return false;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(connection_->Handle(), connection_->Root(), bus, 0, 0, False, AnyPropertyType,
                     &type, &format, &count, &after, &data);
  if (data) {
    XFree(data);
  }
  return type != None;
}

// Dispatches what has arrived so far, not what arrives meanwhile, so a stream of events
// cannot starve the timers. A handler may run a nested loop (a modal form) that takes events
// from the same queue, so the queue is checked again before each event.
void X11Display::DispatchQueued() {
  ::Display* display = connection_->Handle();
  int left = XPending(display);
  while (left > 0 && XEventsQueued(display, QueuedAlready) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    --left;
    if (event.type == MotionNotify) {
      SkipToLatestMotion(display, event, left);
    }
    if (connection_->ScreenChanged(event)) {
      connection_->ForgetDesktop();  // what it said was said before the change
      for (X11Window* window : connection_->Windows()) {
        window->KeepOnMonitor();
      }
    } else if (X11Window* window = connection_->Find(event.xany.window)) {
      window->HandleEvent(event);
    }
  }
}

}  // namespace forms
