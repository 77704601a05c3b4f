// Waits for a viewable window of a given WM_CLASS on $DISPLAY, reports how the desktop will
// label it, and asks it to close the way a window manager's close button does.
//   packaging_close_app_window RES_CLASS TIMEOUT_MS
// Prints "res_name=…", "icon_name=…" and "closed" lines; exits 1 if no such window appears.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct FoundWindow {
  Window id = 0;
  std::string res_name;
};

// Windows come and go while we walk the tree; a vanished one is simply not a match.
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

std::optional<std::string> ResName(Display* display, Window window, const std::string& res_class) {
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) == 0) {
    return std::nullopt;
  }
  std::optional<std::string> name;
  if (hint.res_class != nullptr && res_class == hint.res_class) {
    name = hint.res_name != nullptr ? hint.res_name : "";
  }
  XFree(hint.res_name);
  XFree(hint.res_class);
  return name;
}

bool IsOnScreen(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

std::optional<FoundWindow> FindViewable(Display* display, Window parent,
                                        const std::string& res_class) {
  Window root = 0;
  Window unused_parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, parent, &root, &unused_parent, &children, &count) == 0) {
    return {};
  }
  std::vector<Window> windows(children, children + count);
  XFree(children);
  for (Window window : windows) {
    if (auto name = ResName(display, window, res_class); name && IsOnScreen(display, window)) {
      return FoundWindow{window, *name};
    }
    // A reparenting window manager puts the client inside its frame.
    if (auto found = FindViewable(display, window, res_class)) {
      return found;
    }
  }
  return {};
}

std::string Utf8Property(Display* display, Window window, const char* property_name) {
  Atom property = XInternAtom(display, property_name, False);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, utf8, &type, &format, &items,
                         &remaining, &data) == Success &&
      data != nullptr) {
    if (type == utf8 && format == 8) {
      text.assign(reinterpret_cast<const char*>(data), items);
    }
    XFree(data);
  }
  return text;
}

bool AcceptsDeleteWindow(Display* display, Window window, Atom delete_window) {
  Atom* protocols = nullptr;
  int count = 0;
  if (XGetWMProtocols(display, window, &protocols, &count) == 0) {
    return false;
  }
  bool accepts = false;
  for (int i = 0; i < count; ++i) {
    accepts = accepts || protocols[i] == delete_window;
  }
  XFree(protocols);
  return accepts;
}

void SendDeleteWindow(Display* display, Window window, Atom delete_window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(delete_window);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RES_CLASS TIMEOUT_MS\n", argv[0]);
    return 2;
  }
  const std::string res_class = argv[1];
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atol(argv[2]));

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open display %s\n", std::getenv("DISPLAY"));
    return 2;
  }
  XSetErrorHandler(IgnoreXErrors);

  std::optional<FoundWindow> found;
  while (!(found = FindViewable(display, DefaultRootWindow(display), res_class))) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "no viewable window of class %s appeared\n", res_class.c_str());
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::printf("res_name=%s\n", found->res_name.c_str());
  std::printf("icon_name=%s\n", Utf8Property(display, found->id, "_NET_WM_ICON_NAME").c_str());

  const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
  if (!AcceptsDeleteWindow(display, found->id, delete_window)) {
    std::fprintf(stderr, "the window does not take WM_DELETE_WINDOW\n");
    return 1;
  }
  SendDeleteWindow(display, found->id, delete_window);
  std::printf("closed\n");
  XCloseDisplay(display);
  return 0;
}
