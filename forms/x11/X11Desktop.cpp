// Sections: replies taken once; the questions sent; the window manager; the monitors and the
// work area.

#include "forms/x11/X11Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "forms/x11/X11Extensions.h"

namespace forms {
namespace {

// xcb hands replies over as malloc'ed blocks.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// A reply read at most once: the cookie is spent, so that the destructor only discards the
// ones nobody read.
template <typename Cookie, typename Reply>
ReplyPtr<Reply> Take(xcb_connection_t* connection, Cookie& cookie,
                     Reply* (*receive)(xcb_connection_t*, Cookie, xcb_generic_error_t**)) {
  // A sequence of zero marks a cookie that was never sent or is already spent, as
  // value-initialised cookies start at zero. The caller gets null, just as for a failed request,
  // so it needs only one test.
  if (cookie.sequence == 0) {
    return nullptr;
  }
  xcb_generic_error_t* error = nullptr;
  // Waits here if the answer has not come in yet. A failed request gives a null reply and an error
  // block, which is ours to free.
  ReplyPtr<Reply> reply(receive(connection, cookie, &error));
  std::free(error);
  // Spent even after a failure, so that neither a second read nor the destructor uses this cookie
  // again.
  cookie.sequence = 0;
  return reply;
}

// Takes the bare sequence number, since the cookies are of different types and have only that
// field in common.
void Discard(xcb_connection_t* connection, unsigned int& sequence) {
  if (sequence != 0) {
    xcb_discard_reply(connection, sequence);
    sequence = 0;
  }
}

xcb_get_property_cookie_t AskLongs(xcb_connection_t* connection, ::Window window, Atom property,
                                   Atom type) {
  // The length counts 32-bit units, so up to 65536 values come back and a longer property is cut
  // there. The 0 before the window leaves the property in place.
  return xcb_get_property(connection, 0, window, property, type, 0, 1U << 16);
}

}  // namespace

X11Desktop::X11Desktop(::Display* display, ::Window root, const X11Atoms& atoms)
    : display_(display),
      connection_(XGetXCBConnection(display)),
      check_atom_(atoms.net_supporting_wm_check),
      randr_(XcbRandr()) {
  cookies_.check = AskLongs(connection_, root, atoms.net_supporting_wm_check, XA_WINDOW);
  cookies_.supported = AskLongs(connection_, root, atoms.net_supported, XA_ATOM);
  cookies_.pointer = xcb_query_pointer(connection_, root);
  cookies_.workarea = AskLongs(connection_, root, atoms.net_workarea, XA_CARDINAL);
  cookies_.current_desktop = AskLongs(connection_, root, atoms.net_current_desktop, XA_CARDINAL);
  // A RandR request to a server without RandR would close the connection.
  const xcb_query_extension_reply_t* present =
      randr_ != nullptr ? xcb_get_extension_data(connection_, randr_->id) : nullptr;
  if (present != nullptr && present->present != 0) {
    // Both requests go out before the version is known, to save a round trip; ReceiveMonitors
    // drops the monitors' answer when the version turns out too old.
    cookies_.randr_version = randr_->query_version(connection_, 1, 5);
    cookies_.monitors = randr_->get_monitors(connection_, root, 1);
  }
  // Without the flush the requests could sit in the output buffer until the first read, which
  // would then wait for the whole round trip.
  xcb_flush(connection_);
}

X11Desktop::~X11Desktop() {
  for (unsigned int* sequence :
       {&cookies_.pointer.sequence, &cookies_.workarea.sequence, &cookies_.current_desktop.sequence,
        &cookies_.check.sequence, &cookies_.self_check.sequence, &cookies_.supported.sequence}) {
    Discard(connection_, *sequence);
  }
  if (cookies_.randr_version) {
    Discard(connection_, cookies_.randr_version->sequence);
  }
  if (cookies_.monitors) {
    Discard(connection_, cookies_.monitors->sequence);
  }
}

std::vector<long> X11Desktop::ReceiveLongs(xcb_get_property_cookie_t& cookie, Atom type) {
  const auto reply = Take(connection_, cookie, &xcb_get_property_reply);
  std::vector<long> values;
  // A property that is not set comes back with type None, so it fails this test and gives an empty
  // list, like a failed request.
  if (reply && reply->type == type && reply->format == 32) {
    const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes give 4 values. Each is widened from 32 bits without its
    // sign.
    values.assign(words, words + xcb_get_property_value_length(reply.get()) / 4);
  }
  return values;
}

void X11Desktop::AskFollowUps() {
  if (follow_ups_asked_) {
    return;
  }
  follow_ups_asked_ = true;
  check_ = ReceiveLongs(cookies_.check, XA_WINDOW);
  // Only one window id can be followed up; otherwise the self_check cookie stays at zero and reads
  // as empty.
  if (check_.size() == 1) {
    cookies_.self_check =
        AskLongs(connection_, static_cast<::Window>(check_[0]), check_atom_, XA_WINDOW);
    xcb_flush(connection_);
  }
}

void X11Desktop::ReceiveWindowManager() {
  if (window_manager_received_) {
    return;
  }
  window_manager_received_ = true;
  AskFollowUps();
  auto supported = ReceiveLongs(cookies_.supported, XA_ATOM);
  // If the root names 0x400001, that window's own property must hold 0x400001 too. For a window
  // that is gone the request fails, the list is empty and differs, and supported_ stays empty, so
  // that no hint counts as supported.
  if (check_.size() == 1 && ReceiveLongs(cookies_.self_check, XA_WINDOW) == check_) {
    supported_ = std::move(supported);
  }
}

bool X11Desktop::WindowManagerSupports(Atom hint) {
  ReceiveWindowManager();
  return std::find(supported_.begin(), supported_.end(), static_cast<long>(hint)) !=
         supported_.end();
}

std::vector<X11Desktop::Monitor> X11Desktop::ReceiveMonitors() {
  std::vector<Monitor> monitors;
  if (cookies_.randr_version) {
    // Both cookies are set together in the constructor, so testing one is enough, and both are
    // taken before either answer is judged.
    const auto version = Take(connection_, *cookies_.randr_version, randr_->query_version_reply);
    const auto reply = Take(connection_, *cookies_.monitors, randr_->get_monitors_reply);
    const bool has_monitors =
        version && (version->major_version > 1 ||
                    (version->major_version == 1 && version->minor_version >= 5));
    if (has_monitors && reply) {
      for (auto it = randr_->monitors(reply.get()); it.rem > 0; randr_->next_monitor(&it)) {
        monitors.push_back(
            {{it.data->x, it.data->y, it.data->width, it.data->height}, it.data->primary != 0});
      }
    }
  }
  return monitors.empty() ? XineramaMonitors() : monitors;
}

std::vector<X11Desktop::Monitor> X11Desktop::XineramaMonitors() const {
  std::vector<Monitor> monitors;
  const XineramaLibrary* xinerama = Xinerama();
  int count = 0;
  if (xinerama == nullptr || xinerama->is_active(display_) == 0) {
    return monitors;
  }
  XineramaScreenInfo* screens = xinerama->query_screens(display_, &count);
  for (int i = 0; i < count; ++i) {
    // Xinerama has no primary flag, so the first screen stands in for it.
    monitors.push_back(
        {{screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height}, i == 0});
  }
  if (screens != nullptr) {
    XFree(screens);
  }
  return monitors;
}

void X11Desktop::ReceivePlacement() {
  if (placement_received_) {
    return;
  }
  placement_received_ = true;
  // With the pointer on another screen of the server its coordinates mean nothing on this root;
  // pointer_ then stays unset and MonitorAt falls back to the primary monitor.
  if (const auto pointer = Take(connection_, cookies_.pointer, &xcb_query_pointer_reply);
      pointer && pointer->same_screen != 0) {
    pointer_ = Point{pointer->root_x, pointer->root_y};
  }
  monitors_ = ReceiveMonitors();
  workarea_ = ReceiveLongs(cookies_.workarea, XA_CARDINAL);
  current_desktop_ = ReceiveLongs(cookies_.current_desktop, XA_CARDINAL);
}

Rect X11Desktop::MonitorAt(std::optional<Point> point) {
  ReceivePlacement();
  if (!point) {
    point = pointer_;
  }
  // Widened before multiplying, so that the product is not computed in int.
  const auto area = [](const Rect& r) { return static_cast<long>(r.width) * r.height; };
  const Monitor* chosen = nullptr;
  for (const Monitor& monitor : monitors_) {
    // With 1920x1080 and 3840x2160 monitors both at 0,0, the point 100,100 lies in both and the
    // smaller is chosen; of equal ones the first stays.
    if (point && monitor.bounds.Contains(*point) &&
        (chosen == nullptr || area(monitor.bounds) < area(chosen->bounds))) {
      chosen = &monitor;
    }
  }
  for (const Monitor& monitor : monitors_) {
    if (chosen == nullptr && monitor.primary) {
      chosen = &monitor;
    }
  }
  if (chosen == nullptr && !monitors_.empty()) {
    chosen = &monitors_.front();
  }
  // The screen's size as Xlib has it now: a RandR event may have changed it since the
  // questions went out.
  const int number = DefaultScreen(display_);
  const Rect screen{0, 0, DisplayWidth(display_, number), DisplayHeight(display_, number)};
  // A monitor that lies wholly outside the current screen size leaves nothing, and the whole
  // screen is returned instead.
  const Rect bounds = chosen != nullptr ? chosen->bounds.Intersect(screen) : Rect{};
  return bounds.Empty() ? screen : bounds;
}

Rect X11Desktop::WorkArea(std::optional<Point> point) {
  const Rect screen = MonitorAt(point);
  // The work areas are listed as four values per desktop: desktop 2 starts at index 8 and needs 12
  // values in the list. Without a current desktop the first entry serves.
  const std::size_t index =
      current_desktop_.size() == 1 ? static_cast<std::size_t>(current_desktop_[0]) * 4 : 0;
  if (index + 4 > workarea_.size()) {
    return screen;
  }
  // The narrowing to int brings back a negative coordinate: -10 was read as 4294967286 and becomes
  // -10 again.
  const Rect area{static_cast<int>(workarea_[index]), static_cast<int>(workarea_[index + 1]),
                  static_cast<int>(workarea_[index + 2]), static_cast<int>(workarea_[index + 3])};
  // One work area may span several monitors: 0,0 3840x1040 clipped to a monitor at 1920,0 of
  // 1920x1080 gives 1920,0 1920x1040.
  const Rect visible = area.Intersect(screen);
  return visible.Empty() ? screen : visible;
}

}  // namespace forms
