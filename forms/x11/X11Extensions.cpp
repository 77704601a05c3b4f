/*
 * Resolves the functions of four X extension libraries at run time and hands them out as tables of
 * function pointers. Each public function gives LoadOnce a library name and a lambda that fills
 * its table through Find, and LoadOnce keeps the outcome for the rest of the process. A table is
 * complete or not there at all, so callers test one pointer and may then call any entry.
 */
#include "forms/x11/X11Extensions.h"

#include <optional>

#include "forms/SharedLibrary.h"

namespace forms {
namespace {

// Sets `slot` to the symbol `name` of `library`; false if it is missing.
template <class T>
bool Find(const SharedLibrary& library, T*& slot, const char* name) {
  slot = library.Get<T>(name);
  return slot != nullptr;
}

// The library's functions, found once; null if any is missing.
template <class Functions, class FindAll>
const Functions* LoadOnce(const char* soname, FindAll find_all) {
  // One static per instantiation, and each caller passes its own table type and lambda, so the
  // four results stay separate. A failure is stored as well: once a library was found missing,
  // later calls return null without trying again.
  static const std::optional<Functions> loaded = [&]() -> std::optional<Functions> {
    const SharedLibrary library(soname);
    Functions functions;
    if (!library || !find_all(library, functions)) {
      return std::nullopt;
    }
    return functions;
  }();
  // Points into static storage: callers may keep the address and must not free it.
  return loaded ? &*loaded : nullptr;
}

}  // namespace

const XcbRandrLibrary* XcbRandr() {
  return LoadOnce<XcbRandrLibrary>("libxcb-randr.so.0", [](const auto& library, auto& f) {
    return Find(library, f.id, "xcb_randr_id") &&
           Find(library, f.query_version, "xcb_randr_query_version") &&
           Find(library, f.query_version_reply, "xcb_randr_query_version_reply") &&
           Find(library, f.get_monitors, "xcb_randr_get_monitors") &&
           Find(library, f.get_monitors_reply, "xcb_randr_get_monitors_reply") &&
           Find(library, f.monitors, "xcb_randr_get_monitors_monitors_iterator") &&
           Find(library, f.next_monitor, "xcb_randr_monitor_info_next");
  });
}

const XrandrLibrary* Xrandr() {
  return LoadOnce<XrandrLibrary>("libXrandr.so.2", [](const auto& library, auto& f) {
    return Find(library, f.query_extension, "XRRQueryExtension") &&
           Find(library, f.select_input, "XRRSelectInput") &&
           Find(library, f.update_configuration, "XRRUpdateConfiguration");
  });
}

const XineramaLibrary* Xinerama() {
  return LoadOnce<XineramaLibrary>("libXinerama.so.1", [](const auto& library, auto& f) {
    return Find(library, f.is_active, "XineramaIsActive") &&
           Find(library, f.query_screens, "XineramaQueryScreens");
  });
}

const XcursorLibrary* Xcursor() {
  return LoadOnce<XcursorLibrary>("libXcursor.so.1", [](const auto& library, auto& f) {
    return Find(library, f.library_load_cursor, "XcursorLibraryLoadCursor");
  });
}

}  // namespace forms
