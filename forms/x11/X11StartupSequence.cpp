#include "forms/x11/X11StartupSequence.h"

#define SN_API_NOT_YET_FROZEN 1
#include <libsn/sn.h>

#include <cstdlib>
#include <string>

namespace forms {

std::unique_ptr<X11StartupSequence> X11StartupSequence::FromEnvironment(::Display* display,
                                                                        int screen) {
  const char* value = std::getenv("DESKTOP_STARTUP_ID");
  const std::string id = value != nullptr ? value : "";
  unsetenv("DESKTOP_STARTUP_ID");
  if (id.empty()) {
    return nullptr;
  }
  // The connection's own error handler already ignores errors about single requests, so the
  // library needs no trap of its own.
  SnDisplay* sn_display = sn_display_new(display, nullptr, nullptr);
  SnLauncheeContext* context = sn_launchee_context_new(sn_display, screen, id.c_str());
  if (context == nullptr) {
    sn_display_unref(sn_display);
    return nullptr;
  }
  return std::unique_ptr<X11StartupSequence>(new X11StartupSequence(sn_display, context));
}

X11StartupSequence::X11StartupSequence(SnDisplay* display, SnLauncheeContext* context)
    : display_(display), context_(context) {}

X11StartupSequence::~X11StartupSequence() {
  Complete();
  sn_launchee_context_unref(context_);
  sn_display_unref(display_);
}

Time X11StartupSequence::LaunchTime() const {
  return sn_launchee_context_get_id_has_timestamp(context_) != 0
             ? sn_launchee_context_get_timestamp(context_)
             : CurrentTime;
}

void X11StartupSequence::NameWindow(::Window window) {
  if (window_named_) {
    return;
  }
  window_named_ = true;
  sn_launchee_context_setup_window(context_, window);
}

void X11StartupSequence::Complete() {
  if (completed_) {
    return;
  }
  completed_ = true;
  sn_launchee_context_complete(context_);
  XFlush(sn_display_get_x_display(display_));
}

}  // namespace forms
