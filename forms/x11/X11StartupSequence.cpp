/*
 * Takes the launcher's id out of the environment and spends it twice: as a property on one window
 * and in a remove message broadcast through the root window. The factory makes an object only for
 * a non-empty id, so the other methods can count on id_ having text. One flag each keeps naming
 * and completing to a single time, and the destructor goes through the same completion. The
 * display is borrowed and must still be open at destruction, which may send requests on it.
 */
#include "forms/x11/X11StartupSequence.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace forms {
namespace {

// The protocol's "remove" message for `id`, its value escaped as the protocol asks.
std::string RemoveMessage(std::string_view id) {
  std::string message = "remove: ID=";
  for (const char c : id) {
    if (c == ' ' || c == '"' || c == '\\') {
      message += '\\';
    }
    message += c;
  }
  return message;
}

}  // namespace

std::unique_ptr<X11StartupSequence> X11StartupSequence::FromEnvironment(::Display* display,
                                                                        ::Window root,
                                                                        Atom utf8_string) {
  const char* value = std::getenv("DESKTOP_STARTUP_ID");
  std::string id = value != nullptr ? value : "";
  // The id is copied first, because unsetenv may invalidate the pointer getenv returned.
  unsetenv("DESKTOP_STARTUP_ID");
  if (id.empty()) {
    return nullptr;
  }
  return std::unique_ptr<X11StartupSequence>(
      new X11StartupSequence(display, root, utf8_string, std::move(id)));
}

X11StartupSequence::X11StartupSequence(::Display* display, ::Window root, Atom utf8_string,
                                       std::string id)
    : display_(display), root_(root), utf8_string_(utf8_string), id_(std::move(id)) {
  std::array<char*, 3> names = {const_cast<char*>("_NET_STARTUP_ID"),
                                const_cast<char*>("_NET_STARTUP_INFO_BEGIN"),
                                const_cast<char*>("_NET_STARTUP_INFO")};
  std::array<Atom, 3> atoms{};
  // One call interns all three names together, saving a round trip for each; False creates those
  // the server lacks.
  XInternAtoms(display_, names.data(), static_cast<int>(names.size()), False, atoms.data());
  startup_id_ = atoms[0];
  info_begin_ = atoms[1];
  info_ = atoms[2];
}

X11StartupSequence::~X11StartupSequence() {
  Complete();
}

Time X11StartupSequence::LaunchTime() const {
  const std::size_t at = id_.find("_TIME");
  if (at == std::string::npos) {
    return CurrentTime;
  }
  // Skips the five characters of "_TIME": an id ending in "_TIME12345" gives 12345. No digits or
  // an overflow gives CurrentTime.
  const char* digits = id_.c_str() + at + 5;
  char* end = nullptr;
  errno = 0;
  const unsigned long time = std::strtoul(digits, &end, 0);
  return end != digits && errno == 0 ? static_cast<Time>(time) : CurrentTime;
}

void X11StartupSequence::NameWindow(::Window window) {
  if (window_named_) {
    return;
  }
  window_named_ = true;
  XChangeProperty(display_, window, startup_id_, utf8_string_, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(id_.data()), static_cast<int>(id_.size()));
}

void X11StartupSequence::Complete() {
  if (completed_) {
    return;
  }
  completed_ = true;
  Send(RemoveMessage(id_));
  XFlush(display_);
}

// The text and its closing NUL in pieces of 20 bytes, the first as _NET_STARTUP_INFO_BEGIN,
// from a window of the sender's own that receivers tell the pieces of one message apart by.
void X11StartupSequence::Send(const std::string& message) const {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const ::Window sender = XCreateWindow(display_, root_, -100, -100, 1, 1, 0, CopyFromParent,
                                        InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
  // A 40-character message makes 41 bytes and three events, the last carrying only the NUL that
  // ends the text.
  const std::size_t size = message.size() + 1;  // with its NUL
  for (std::size_t at = 0; at < size; at += 20) {
    // Zeroed for each piece, so the bytes after a short last one are NUL.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display_;
    event.xclient.window = sender;
    event.xclient.message_type = at == 0 ? info_begin_ : info_;
    event.xclient.format = 8;
    std::memcpy(event.xclient.data.b, message.c_str() + at, std::min<std::size_t>(20, size - at));
    XSendEvent(display_, root_, False, PropertyChangeMask, &event);
  }
  // The server handles requests in order, so the sender outlives the sending of every piece.
  XDestroyWindow(display_, sender);
}

}  // namespace forms
