#include "forms/Control.h"

#include "forms/Form.h"

namespace forms {

Control::Control(Kind kind, std::string name) : Component(kind, std::move(name)) {}

Control::~Control() = default;

// ---- Tree

Form* Control::GetForm() const {
  const Control* root = this;
  while (root->parent_) {
    root = root->parent_;
  }
  return root->form_;
}

Control& Control::Add(std::unique_ptr<Control> child) {
  child->parent_ = this;
  Control& added = *children_.emplace_back(std::move(child));
  added.Invalidate();
  return added;
}

Control* Control::Find(std::string_view name) {
  if (Name() == name) {
    return this;
  }
  for (const auto& child : children_) {
    if (Control* found = child->Find(name)) {
      return found;
    }
  }
  return nullptr;
}

bool Control::IsWindowed() const {
  switch (GetKind()) {
    case Kind::Label:
    case Kind::Image:
    case Kind::Bevel:
      return false;
    default:
      return true;
  }
}

// ---- Geometry

void Control::SetBounds(const Rect& bounds) {
  if (bounds == bounds_) {
    return;
  }
  Invalidate();
  bounds_ = bounds;
  Invalidate();
}

Rect Control::BoundsInClient() const {
  Rect r = bounds_;
  for (const Control* p = parent_; p; p = p->parent_) {
    r = r.Translated(p->bounds_.x, p->bounds_.y);
  }
  return r;
}

Rect Control::VisibleInClient() const {
  if (!Showing()) {
    return {};
  }
  Rect r = BoundsInClient();
  for (const Control* p = parent_; p; p = p->parent_) {
    r = r.Intersect(p->BoundsInClient());
  }
  return r;
}

// ---- Visibility

void Control::SetVisible(bool visible) {
  if (visible == visible_) {
    return;
  }
  if (!visible) {
    Invalidate();  // while it still shows
  }
  visible_ = visible;
  if (visible) {
    Invalidate();
  }
}

bool Control::Showing() const {
  for (const Control* c = this; c; c = c->parent_) {
    if (!c->visible_) {
      return false;
    }
  }
  return true;
}

// ---- Looks

Color Control::GetColor() const {
  if (color_) {
    return *color_;
  }
  return parent_ ? parent_->GetColor() : Color{212, 208, 200};
}

void Control::SetColor(Color color) {
  const bool same = GetColor() == color;
  color_ = color;
  if (!same) {
    Invalidate();  // covers the children that take this colour
  }
}

const Font& Control::GetFont() const {
  return parent_font_ && parent_ ? parent_->GetFont() : font_;
}

void Control::SetFont(const Font& font) {
  if (!parent_font_ && font_ == font) {
    return;
  }
  const Font old = GetFont();
  parent_font_ = false;
  font_ = font;
  if (GetFont() != old) {
    SetFontInternal(old);
  }
}

void Control::SetFontColor(Color color) {
  Font font = GetFont();
  font.color = color;
  SetFont(font);
}

void Control::SetParentFont(bool on) {
  if (on == parent_font_) {
    return;
  }
  const Font old = GetFont();
  parent_font_ = on;
  if (GetFont() != old) {
    SetFontInternal(old);
  }
}

void Control::SetFontInternal(const Font& old) {
  Invalidate();
  if (Loading() || old.SameShape(GetFont())) {
    return;
  }
  FontShapeChanged();
  NotifyInheritedFontShape();
}

void Control::NotifyInheritedFontShape() {
  for (const auto& child : children_) {
    if (child->parent_font_) {
      child->FontShapeChanged();
      child->NotifyInheritedFontShape();
    }
  }
}

void Control::SetText(std::string text) {
  if (text == text_) {
    return;
  }
  text_ = std::move(text);
  Invalidate();
  if (!Loading()) {
    TextChanged();
  }
}

bool Control::Loading() const {
  const Form* form = GetForm();
  return form && form->Loading();
}

// ---- Pointer

Control* Control::HitTest(Point local) {
  if (!visible_ || !Rect{0, 0, bounds_.width, bounds_.height}.Contains(local)) {
    return nullptr;
  }
  // Windowed children lie above graphic ones; within each family the later is on top.
  for (const bool windowed : {true, false}) {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
      Control& child = **it;
      if (child.IsWindowed() != windowed) {
        continue;
      }
      if (Control* hit = child.HitTest({local.x - child.bounds_.x, local.y - child.bounds_.y})) {
        return hit;
      }
    }
  }
  return this;
}

void Control::Click() {
  if (on_click_) {
    on_click_(*this);
  }
}

// ---- Painting

void Control::DropPaintCaches() {
  DropOwnPaintCache();
  for (const auto& child : children_) {
    child->DropPaintCaches();
  }
}

void Control::Invalidate() {
  Invalidate({0, 0, bounds_.width, bounds_.height});
}

void Control::Invalidate(const Rect& local) {
  Form* form = GetForm();
  if (!form || !form->Visible()) {
    return;
  }
  const Rect in_client = BoundsInClient();
  const Rect damage = local.Translated(in_client.x, in_client.y).Intersect(VisibleInClient());
  if (!damage.Empty()) {
    form->InvalidateClient(damage);
  }
}

}  // namespace forms
