/*
 * Plays the user on forms that have headless windows. The step methods wrap their action in a
 * lambda and hand it to Then, and RunScript runs the application until the display's script is
 * done; the methods ending in Now pass events straight to the window's client. Client points go
 * through ToSurface on their way to the window. For a form without a headless window the actions
 * do nothing and the queries return a default.
 */
#include "forms/headless/Driver.h"

#include "forms/gfx/DeviceScale.h"
#include "forms/gfx/Style.h"

namespace forms {
namespace {

HeadlessWindow* WindowOf(const Form& form) {
  // Null both when the form has no window and when its window is of another kind, so callers test
  // the result.
  return dynamic_cast<HeadlessWindow*>(form.Window());
}

// The first device pixel of a point in client coordinates, which the library takes back to
// that point.
Point ToSurface(const Form& form, Point client, double scale) {
  // The origin is added before scaling because both are in layout pixels: client (10, 5) with
  // origin (0, 20) goes to ToDevice as (10, 25).
  const Point origin = form.ClientOrigin();
  return ToDevice(Point{client.x + origin.x, client.y + origin.y}, scale);
}

}  // namespace

// ---- Steps

void Driver::MoveTo(Form& form, Point client) {
  // The point is captured by value but the form by reference, so the form must still exist when
  // the step runs.
  Then([this, &form, client] { MoveNow(form, client); });
}

void Driver::Click(Form& form, Point client) {
  Then([this, &form, client] { ClickNow(form, client); });
}

void Driver::ClickMenu(Form& form) {
  Then([this, &form] { ClickMenuNow(form); });
}

void Driver::RequestClose(Form& form) {
  Then([this, &form] { CloseNow(form); });
}

void Driver::Key(Form& form, forms::Key key, unsigned modifiers) {
  Then([this, &form, key, modifiers] { KeyNow(form, key, modifiers); });
}

// ---- Acting at once

void Driver::MoveNow(Form& form, Point client) {
  if (HeadlessWindow* window = WindowOf(form)) {
    window->Client().OnPointerMove(ToSurface(form, client, display_.Scale()));
  }
}

void Driver::ClickNow(Form& form, Point client) {
  HeadlessWindow* window = WindowOf(form);
  if (!window) {
    return;
  }
  const Point at = ToSurface(form, client, display_.Scale());
  // The pointer is moved there first, so the client learns the position before the press, as with
  // a real mouse.
  window->Client().OnPointerMove(at);
  window->Client().OnButton(at, true);
  window->Client().OnButton(at, false);
}

void Driver::ClickMenuNow(Form& form) {
  HeadlessWindow* window = WindowOf(form);
  if (!window || !form.Menu()) {
    return;
  }
  // The rect DrawMenuBar draws the item in, here without ClientOrigin added. A caption 30 wide
  // gives 44 x 17 at (0, 1), so the click lands at (22, 9) before scaling.
  const Rect item = MenuItemRect(app_.Fonts(), form.Menu()->Caption());
  const Point at =
      ToDevice(Point{item.x + item.width / 2, item.y + item.height / 2}, display_.Scale());
  window->Client().OnPointerMove(at);
  window->Client().OnButton(at, true);
  window->Client().OnButton(at, false);
}

void Driver::CloseNow(Form& form) {
  if (HeadlessWindow* window = WindowOf(form)) {
    window->Client().OnCloseRequest();
  }
}

void Driver::KeyNow(Form& form, forms::Key key, unsigned modifiers) {
  KeyNow(form, {.key = key, .modifiers = modifiers, .pressed = true});
  // The window is looked up again for the release, so a press that leaves the form without one is
  // followed by no release event.
  KeyNow(form, {.key = key, .modifiers = modifiers, .pressed = false});
}

void Driver::KeyNow(Form& form, const KeyEvent& key) {
  if (HeadlessWindow* window = WindowOf(form)) {
    window->Client().OnKey(key);
  }
}

// ---- Running

void Driver::RunScript() {
  app_.RunUntil([this] { return display_.ScriptDone(); });
}

// ---- What the user sees

Cursor Driver::CursorOver(const Form& form) const {
  const HeadlessWindow* window = WindowOf(form);
  return window ? window->GetCursor() : Cursor::Arrow;
}

std::string Driver::HintShown() const {
  return app_.HintShowing() ? app_.LastHint() : "";
}

Color Driver::Pixel(const Form& form, Point client) const {
  const HeadlessWindow* window = WindowOf(form);
  // Without a window the result is a default Color, which a caller can't tell from a real pixel of
  // that colour.
  return window ? window->PixelAt(ToSurface(form, client, display_.Scale())) : Color{};
}

bool Driver::SavePng(const Form& form, const std::string& path) const {
  const HeadlessWindow* window = WindowOf(form);
  return window && window->SavePng(path);
}

}  // namespace forms
