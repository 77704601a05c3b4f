#pragma once
// The atoms the backend uses, interned in one batch when the display opens.

#include <X11/Xlib.h>

#include <functional>

namespace forms {

struct X11Atoms {
  Atom utf8_string = 0;
  Atom compound_text = 0;
  Atom wm_protocols = 0;
  Atom wm_delete_window = 0;
  Atom wm_state = 0;
  Atom wm_change_state = 0;
  Atom wm_client_leader = 0;
  Atom wm_locale_name = 0;
  Atom motif_wm_hints = 0;
  Atom net_supported = 0;
  Atom net_supporting_wm_check = 0;
  Atom net_workarea = 0;
  Atom net_current_desktop = 0;
  Atom net_active_window = 0;
  Atom net_wm_name = 0;
  Atom net_wm_icon_name = 0;
  Atom net_wm_icon = 0;
  Atom net_wm_pid = 0;
  Atom net_wm_ping = 0;
  Atom net_wm_window_type = 0;
  Atom net_wm_window_type_normal = 0;
  Atom net_wm_window_type_dialog = 0;
  Atom net_wm_window_type_tooltip = 0;
  Atom net_wm_state = 0;
  Atom net_wm_state_modal = 0;
  Atom net_wm_state_skip_taskbar = 0;
  Atom net_wm_state_maximized_vert = 0;
  Atom net_wm_state_maximized_horz = 0;
  Atom net_wm_state_fullscreen = 0;
  Atom net_request_frame_extents = 0;
  Atom net_frame_extents = 0;

  // Sends the requests, runs `meanwhile`, then reads the answers: a round trip Xlib makes in
  // `meanwhile` brings them in, and there is no wait of their own.
  static X11Atoms Intern(::Display* display, const std::function<void()>& meanwhile);
};

}  // namespace forms
