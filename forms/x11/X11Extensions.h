#pragma once
// The libraries of X extensions that the backend loads when it first needs them
// (SharedLibrary) instead of linking them: RandR and Xinerama are asked when a window is
// placed, RandR's events are wanted once the connection is open, and themed cursors are
// loaded after the first frame. Each may be missing: then the whole screen is the one monitor, a
// change of monitors is noticed only when the work area changes, and the cursors are the server's
// own.

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <xcb/randr.h>

namespace forms {

// RandR through xcb, to ask for the monitors together with other questions.
struct XcbRandrLibrary {
  xcb_extension_t* id = nullptr;
  decltype(&xcb_randr_query_version) query_version = nullptr;
  decltype(&xcb_randr_query_version_reply) query_version_reply = nullptr;
  decltype(&xcb_randr_get_monitors) get_monitors = nullptr;
  decltype(&xcb_randr_get_monitors_reply) get_monitors_reply = nullptr;
  decltype(&xcb_randr_get_monitors_monitors_iterator) monitors = nullptr;
  decltype(&xcb_randr_monitor_info_next) next_monitor = nullptr;
};

// RandR through Xlib, for its events: Xlib drops the events of an extension it was not told
// of.
struct XrandrLibrary {
  decltype(&XRRQueryExtension) query_extension = nullptr;
  decltype(&XRRSelectInput) select_input = nullptr;
  decltype(&XRRUpdateConfiguration) update_configuration = nullptr;
};

struct XineramaLibrary {
  decltype(&XineramaIsActive) is_active = nullptr;
  decltype(&XineramaQueryScreens) query_screens = nullptr;
};

struct XcursorLibrary {
  decltype(&XcursorLibraryLoadCursor) library_load_cursor = nullptr;
};

// Each loaded on the first call; null where the library or one of its functions is missing.
const XcbRandrLibrary* XcbRandr();
const XrandrLibrary* Xrandr();
const XineramaLibrary* Xinerama();
const XcursorLibrary* Xcursor();

}  // namespace forms
