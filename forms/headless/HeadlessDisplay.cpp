/*
 * Keeps windows as cairo image surfaces in memory and drives the event loop on virtual time, with
 * queued closures in place of user input. Queued steps take effect only inside Wait, which the
 * loop calls when it has nothing to do. CreateWindow enters a window in the display's stacking
 * list and the window's destructor takes it out again, so the display must outlive its windows.
 * When shown copies are kept, a window also replays each presentation onto a second surface, which
 * can then be compared with the painted one.
 */
#include "forms/headless/HeadlessDisplay.h"

#include <algorithm>
#include <cstdint>

#include "forms/DisplayError.h"

namespace forms {

// ---- Windows

HeadlessWindow::HeadlessWindow(HeadlessDisplay& display, const WindowSpec& params,
                               WindowClient& client)
    : display_(display),
      spec_(params),
      client_(client),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(params.size.width, 1),
                                          std::max(params.size.height, 1))) {
  if (params.position) {
    position_ = *params.position;
    // A popup's position is relative to its owner: {10, 20} with the owner at {100, 50} gives
    // {110, 70}.
    if (params.kind == WindowKind::Popup && params.transient_for) {
      const Point owner = params.transient_for->Position();
      position_ = {owner.x + params.position->x, owner.y + params.position->y};
    }
  } else {
    const Size desktop = display.Desktop();
    position_ = {(desktop.width - params.size.width) / 2,
                 (desktop.height - params.size.height) / 2};
  }
}

HeadlessWindow::~HeadlessWindow() {
  display_.Remove(this);
  cairo_surface_destroy(surface_);
  if (shown_ != nullptr) {
    cairo_surface_destroy(shown_);
  }
}

namespace {

// Paints `area` of `source`, offset by `by`, into the same place of `target`.
void CopyArea(cairo_surface_t* source, Point by, cairo_surface_t* target, const Rect& area) {
  cairo_t* cairo = cairo_create(target);
  // SOURCE replaces the target's pixels instead of blending; without the clip below, the paint
  // would reach beyond `area`.
  cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cairo, area.x, area.y, area.width, area.height);
  cairo_clip(cairo);
  // The pixel at p comes from p - by: with by = {0, -10}, target row 5 takes source row 15.
  cairo_set_source_surface(cairo, source, by.x, by.y);
  cairo_paint(cairo);
  cairo_destroy(cairo);
}

cairo_surface_t* WholeCopy(cairo_surface_t* source) {
  cairo_surface_flush(source);
  const int width = cairo_image_surface_get_width(source);
  const int height = cairo_image_surface_get_height(source);
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  CopyArea(source, {}, copy, {0, 0, width, height});
  return copy;
}

}  // namespace

void HeadlessWindow::Present(const Presentation& changes) {
  last_presented_.assign(changes.damage.begin(), changes.damage.end());
  last_moved_.assign(changes.moved.begin(), changes.moved.end());
  last_kept_.clear();
  for (const KeptPixels& kept : changes.kept) {
    last_kept_.push_back(kept.to);
  }
  last_fresh_.assign(changes.fresh.begin(), changes.fresh.end());
  ++present_count_;
  // The record above is kept even for a window that has no shown copy to update.
  if (shown_ == nullptr) {
    return;
  }
  cairo_surface_flush(surface_);
  // Moves go first because they read the pixels on show before kept and fresh areas overwrite
  // them. Each move takes a new copy, so it sees the result of the moves before it.
  for (const MovedPixels& move : changes.moved) {
    // From a copy of the pixels as they were, as a server's copy within a window reads them.
    cairo_surface_t* before = WholeCopy(shown_);
    CopyArea(before, move.by, shown_, move.to);
    cairo_surface_destroy(before);
  }
  for (const KeptPixels& kept : changes.kept) {
    CopyArea(kept.image, kept.origin, shown_, kept.to);
  }
  for (const Rect& area : changes.fresh) {
    CopyArea(surface_, {}, shown_, area);
  }
  cairo_surface_flush(shown_);
}

bool HeadlessWindow::TakesMoves() const {
  return display_.keep_shown_;
}

bool HeadlessWindow::ShowsSurface() const {
  if (shown_ == nullptr) {
    return false;
  }
  cairo_surface_flush(surface_);
  const int width = cairo_image_surface_get_width(surface_);
  const int height = cairo_image_surface_get_height(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height; ++y) {
    const auto offset = static_cast<std::ptrdiff_t>(y) * stride;
    const auto* painted =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_) + offset);
    // The stride of surface_ fits both, as the copy has the same width and format.
    const auto* shown =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(shown_) + offset);
    for (int x = 0; x < width; ++x) {
      // RGB24 leaves the top byte of a pixel undefined, so only the colour bits are compared.
      if ((painted[x] & 0xFFFFFFU) != (shown[x] & 0xFFFFFFU)) {
        return false;
      }
    }
  }
  return true;
}

void HeadlessWindow::Show() {
  // Made once: after a later Show, anything painted meanwhile reaches the copy only through
  // Present.
  if (display_.keep_shown_ && shown_ == nullptr) {
    shown_ = WholeCopy(surface_);  // as the Expose of a first mapping paints it all
  }
  mapped_ = true;
  display_.ToTop(this);
  if (spec_.kind != WindowKind::Popup) {
    display_.Focus(this);
  }
}

void HeadlessWindow::Hide() {
  mapped_ = false;
  // Focus passes to no other window, and the client is not told.
  if (display_.focused_ == this) {
    display_.focused_ = nullptr;
  }
}

void HeadlessWindow::Raise() {
  display_.ToTop(this);
}

void HeadlessWindow::Activate() {
  if (mapped_ && spec_.kind != WindowKind::Popup) {
    display_.Focus(this);
  }
}

Color HeadlessWindow::PixelAt(Point surface) const {
  const int width = cairo_image_surface_get_width(surface_);
  const int height = cairo_image_surface_get_height(surface_);
  if (surface.x < 0 || surface.y < 0 || surface.x >= width || surface.y >= height) {
    return {};
  }
  cairo_surface_flush(surface_);
  const unsigned char* row =
      cairo_image_surface_get_data(surface_) +
      static_cast<std::ptrdiff_t>(surface.y) * cairo_image_surface_get_stride(surface_);
  const auto pixel = reinterpret_cast<const std::uint32_t*>(row)[surface.x];
  return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
          static_cast<std::uint8_t>(pixel)};
}

bool HeadlessWindow::SavePng(const std::string& path) const {
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// ---- The display

HeadlessDisplay::HeadlessDisplay(Size desktop, double scale) : desktop_(desktop), scale_(scale) {}

HeadlessDisplay::~HeadlessDisplay() = default;

void HeadlessDisplay::SetApplication(std::string_view title, const IconImage* icon) {
  app_title_ = title;
  // Only the pointer is kept, so the icon must live as long as AppIcon is used.
  app_icon_ = icon;
}

std::unique_ptr<NativeWindow> HeadlessDisplay::CreateWindow(const WindowSpec& params,
                                                            WindowClient& client) {
  auto window = std::make_unique<HeadlessWindow>(*this, params, client);
  // The list holds a plain pointer, while the caller owns the window.
  stack_.push_back(window.get());
  ++windows_created_;
  return window;
}

void HeadlessDisplay::Remove(HeadlessWindow* window) {
  std::erase(stack_, window);
  if (focused_ == window) {
    focused_ = nullptr;
  }
}

void HeadlessDisplay::ToTop(HeadlessWindow* window) {
  std::erase(stack_, window);
  stack_.push_back(window);
}

void HeadlessDisplay::Focus(HeadlessWindow* window) {
  // Set before the callback, so a client that asks for the focused window finds itself.
  focused_ = window;
  window->Client().OnFocusIn();
}

// ---- The script

void HeadlessDisplay::Queue(std::function<void()> step) {
  steps_.push_back(std::move(step));
}

void HeadlessDisplay::Advance(Millis ms) {
  // The end is worked out when the step runs, not when it is queued, so advances of 600 and 400 in
  // a row add up to 1000.
  Queue([this, ms] { advance_until_ = clock_.Now() + ms; });
}

void HeadlessDisplay::Stall(Millis ms) {
  Queue([this, ms] { clock_.Advance(ms); });
}

void HeadlessDisplay::Wait(std::optional<Millis> deadline) {
  if (deadline) {
    *deadline += late_wake_ups_;
  }
  if (advance_until_) {
    // With the clock at 0, an advance to 600 and a deadline of 250, this wait ends at 250 and the
    // advance stays under way for the next.
    const Millis target = deadline ? std::min(*deadline, *advance_until_) : *advance_until_;
    // A deadline already past must not turn the clock back.
    clock_.Set(std::max(clock_.Now(), target));
    if (clock_.Now() >= *advance_until_) {
      advance_until_.reset();
    }
    last_step_at_ = clock_.Now();
    return;
  }
  if (!steps_.empty()) {
    // Taken off the queue before it runs, so a step that itself runs a loop, as for a modal form,
    // does not start again.
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    last_step_at_ = clock_.Now();
    step();
    return;
  }
  if (!deadline) {
    throw DisplayError("headless: the loop waits for input, and the script has no step left");
  }
  // Reaching the limit exactly still passes: with a limit of 600000 and the last step at 1000, a
  // deadline of 601000 is accepted and 601001 throws.
  if (*deadline - last_step_at_ > idle_limit_) {
    throw DisplayError("headless: the script ended, yet the loop keeps running");
  }
  clock_.Set(std::max(clock_.Now(), *deadline));
}

}  // namespace forms
