/*
 * Turns a fixed table of names into the members of one struct, in two passes with the caller's
 * work between them. The first pass queues a request per name through XCB and keeps the cookies;
 * the second redeems them in the same order and stores each atom through the member pointer beside
 * its name. Asking through XInternAtom instead would wait for the server at each uncached name.
 */
#include "forms/x11/X11Atoms.h"

#include <X11/Xlib-xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace forms {

X11Atoms X11Atoms::Intern(::Display* display, const std::function<void()>& meanwhile) {
  using Member = Atom X11Atoms::*;
  // The count sizes the cookie array and bounds both loops, so a new atom needs a struct member, a
  // row here and a higher count. A count above the rows would leave a null name for strlen to
  // read.
  static constexpr std::array<std::pair<const char*, Member>, 31> kNames = {{
      {"UTF8_STRING", &X11Atoms::utf8_string},
      {"COMPOUND_TEXT", &X11Atoms::compound_text},
      {"WM_PROTOCOLS", &X11Atoms::wm_protocols},
      {"WM_DELETE_WINDOW", &X11Atoms::wm_delete_window},
      {"WM_STATE", &X11Atoms::wm_state},
      {"WM_CHANGE_STATE", &X11Atoms::wm_change_state},
      {"WM_CLIENT_LEADER", &X11Atoms::wm_client_leader},
      {"WM_LOCALE_NAME", &X11Atoms::wm_locale_name},
      {"_MOTIF_WM_HINTS", &X11Atoms::motif_wm_hints},
      {"_NET_SUPPORTED", &X11Atoms::net_supported},
      {"_NET_SUPPORTING_WM_CHECK", &X11Atoms::net_supporting_wm_check},
      {"_NET_WORKAREA", &X11Atoms::net_workarea},
      {"_NET_CURRENT_DESKTOP", &X11Atoms::net_current_desktop},
      {"_NET_ACTIVE_WINDOW", &X11Atoms::net_active_window},
      {"_NET_WM_NAME", &X11Atoms::net_wm_name},
      {"_NET_WM_ICON_NAME", &X11Atoms::net_wm_icon_name},
      {"_NET_WM_ICON", &X11Atoms::net_wm_icon},
      {"_NET_WM_PID", &X11Atoms::net_wm_pid},
      {"_NET_WM_PING", &X11Atoms::net_wm_ping},
      {"_NET_WM_WINDOW_TYPE", &X11Atoms::net_wm_window_type},
      {"_NET_WM_WINDOW_TYPE_NORMAL", &X11Atoms::net_wm_window_type_normal},
      {"_NET_WM_WINDOW_TYPE_DIALOG", &X11Atoms::net_wm_window_type_dialog},
      {"_NET_WM_WINDOW_TYPE_TOOLTIP", &X11Atoms::net_wm_window_type_tooltip},
      {"_NET_WM_STATE", &X11Atoms::net_wm_state},
      {"_NET_WM_STATE_MODAL", &X11Atoms::net_wm_state_modal},
      {"_NET_WM_STATE_SKIP_TASKBAR", &X11Atoms::net_wm_state_skip_taskbar},
      {"_NET_WM_STATE_MAXIMIZED_VERT", &X11Atoms::net_wm_state_maximized_vert},
      {"_NET_WM_STATE_MAXIMIZED_HORZ", &X11Atoms::net_wm_state_maximized_horz},
      {"_NET_WM_STATE_FULLSCREEN", &X11Atoms::net_wm_state_fullscreen},
      {"_NET_REQUEST_FRAME_EXTENTS", &X11Atoms::net_request_frame_extents},
      {"_NET_FRAME_EXTENTS", &X11Atoms::net_frame_extents},
  }};

  // Still owned by the Display, so it is not disconnected here.
  xcb_connection_t* connection = XGetXCBConnection(display);
  std::array<xcb_intern_atom_cookie_t, kNames.size()> asked{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const char* name = kNames[i].first;
    // The 0 asks the server to create a name it does not know yet. The length leaves out the
    // terminator: 8 for WM_STATE.
    asked[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  }
  meanwhile();

  X11Atoms result;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, asked[i], nullptr);
    // A failed request gives a null reply, which becomes None; the other atoms are still read.
    result.*kNames[i].second = reply != nullptr ? reply->atom : None;
    std::free(reply);
  }
  return result;
}

}  // namespace forms
