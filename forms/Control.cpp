// A control: its place in the tree, its geometry, visibility, looks and pointer properties,
// and the damage its changes record.
//
// Sections: tree, geometry, visibility, looks, pointer, painting.

#include "forms/Control.h"

#include <algorithm>
#include <cstdint>

#include "forms/Application.h"
#include "forms/Form.h"

namespace forms {

// The font starts as a pointer to the shared default, so a control that never changes its font
// stores no copy.
Control::Control(Kind kind, std::string_view name) : Component(kind, name), font_(&kDefaultFont) {}

Control::~Control() = default;

// ---- Tree

Form* Control::GetForm() const {
  const Control* root = this;
  while (root->parent_) {
    root = root->parent_;
  }
  // Only the root knows its form. The result is null while the tree is not attached to one, and
  // callers must allow for that.
  return root->RootOf();
}

std::span<const std::unique_ptr<Control>> Control::Children() const {
  if (!children_) {
    return {};
  }
  return *children_;
}

Control& Control::Add(std::unique_ptr<Control> child) {
  if (!children_) {
    children_ = std::make_unique<std::vector<std::unique_ptr<Control>>>();
  }
  // The parent link must be set before Invalidate, which walks up it to find the form and the
  // visible area.
  child->parent_ = this;
  Control& added = *children_->emplace_back(std::move(child));
  added.Invalidate();
  return added;
}

// Shrinking may move the pointer array, so a span taken earlier from Children() must not be used
// afterwards. The controls themselves stay where they are.
void Control::TrimChildren() {
  if (!children_) {
    return;
  }
  children_->shrink_to_fit();
  for (const auto& child : *children_) {
    child->TrimChildren();
  }
}

// Depth first, the control itself before its children: with duplicate names the first in that
// order wins.
Control* Control::Find(std::string_view name) {
  if (Name() == name) {
    return this;
  }
  for (const auto& child : Children()) {
    if (Control* found = child->Find(name)) {
      return found;
    }
  }
  return nullptr;
}

bool Control::IsWindowed() const {
  return IsWindowedKind(GetKind());
}

// ---- Geometry

Control::PackedRect Control::Pack(const Rect& bounds) {
  // Bounds are kept in 16 bits and clamped rather than wrapped: a width of 40000 becomes 32767.
  const auto fit = [](int value) {
    return static_cast<std::int16_t>(std::clamp<int>(value, INT16_MIN, INT16_MAX));
  };
  return {fit(bounds.x), fit(bounds.y), fit(bounds.width), fit(bounds.height)};
}

// ---- Auto-size

void Control::SetAutoSize(bool on) {
  if (on == auto_size_) {
    return;
  }
  GrowNow();
  auto_size_ = on;
  // Refit does nothing during loading, so the fitting is left pending. When switching off, Refit
  // returns at once and the current size stays.
  if (on && Loading()) {
    grow_pending_ = true;
  } else {
    Refit();
  }
}

// Growth never shrinks a side: bounds of 100x20 with content needing 80x26 become 100x26. It
// writes the bounds directly and records no damage.
void Control::ApplyGrow() const {
  grow_pending_ = false;
  const Size fitted = FittedSize(bounds_.width);
  bounds_ = Pack({bounds_.x, bounds_.y, std::max<int>(bounds_.width, fitted.width),
                  std::max<int>(bounds_.height, fitted.height)});
}

// Outside a form there are no fonts to measure with: the control keeps its bounds.
void Control::Refit() {
  if (!auto_size_ || Loading() || !GetForm()) {
    return;
  }
  grow_pending_ = false;  // the size is taken from the content anew
  const Size fitted = FittedSize(bounds_.width);
  // Unlike the pending growth, this may also shrink: 100x20 with content needing 80x26 becomes
  // 80x26.
  SetBounds({bounds_.x, bounds_.y, fitted.width, fitted.height});
}

void Control::SetBounds(const Rect& bounds) {
  GrowNow();
  const PackedRect packed = Pack(bounds);
  // Compared after packing, so two requests that clamp to the same values count as no change.
  if (packed.x == bounds_.x && packed.y == bounds_.y && packed.width == bounds_.width &&
      packed.height == bounds_.height) {
    return;
  }
  // An opaque control that keeps its size shows the same pixels elsewhere: the form can have
  // them moved instead of sent again.
  const bool same_size = packed.width == bounds_.width && packed.height == bounds_.height;
  Form* form = same_size && Opaque() ? GetForm() : nullptr;
  if (form && form->Visible() && Showing()) {
    // The old visible part must be taken before the bounds change. A move from x 10 to x 25
    // reports a shift of 15.
    const Rect before = VisibleInClient();
    const Point by{packed.x - bounds_.x, packed.y - bounds_.y};
    bounds_ = packed;
    form->ControlMoved(*this, before, VisibleInClient(), by);
    return;
  }
  // Damage is needed on both sides of the change: first the area being left, then the area newly
  // covered.
  Invalidate();
  bounds_ = packed;
  Invalidate();
}

Rect Control::BoundsInClient() const {
  Rect r = Bounds();
  for (const Control* p = parent_; p; p = p->parent_) {
    r = r.Translated(p->Left(), p->Top());
  }
  return r;
}

Rect Control::VisibleInClient() const {
  if (!Showing()) {
    return {};
  }
  // One walk up: the part left so far, in the coordinates of the parent reached, cut to it.
  Rect r = Bounds();
  // A child at x 90, 30 wide, in a parent 100 wide at x 20 is cut to 10 wide, then placed at x
  // 110.
  for (const Control* p = parent_; p; p = p->parent_) {
    r = r.Intersect({0, 0, p->Width(), p->Height()}).Translated(p->Left(), p->Top());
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

// One hidden ancestor is enough to hide the control. The form's own visibility is a separate test,
// made by the callers that need it.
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
  // Stored even when the visible colour is the same: from now on the control no longer follows its
  // parent's colour.
  color_ = color;
  if (!same) {
    Invalidate();  // covers the children that take this colour
  }
}

const Font& Control::GetFont() const {
  return parent_font_ && parent_ ? parent_->GetFont() : *font_;
}

void Control::SetFont(const Font& font) {
  if (!parent_font_ && *font_ == font) {
    return;
  }
  Extras& extras = GetExtras();
  // This has to be a copy: GetFont may return a reference to the very font that is overwritten
  // below.
  const Font old = GetFont();
  if (extras.own_font) {
    *extras.own_font = font;
  } else {
    extras.own_font = std::make_unique<Font>(font);
  }
  ChangeFont(extras.own_font.get());
  if (GetFont() != old) {
    SetFontInternal(old);
  }
}

// Keeps a pointer to the caller's font, which must therefore outlive its use here. The early
// return compares addresses, not values.
void Control::SetConstantFont(const Font& font) {
  if (!parent_font_ && font_ == &font) {
    return;
  }
  const Font old = GetFont();
  // The pointer is switched before the own font is freed, so it never refers to a released one.
  ChangeFont(&font);
  if (extras_) {
    extras_->own_font.reset();
  }
  if (GetFont() != old) {
    SetFontInternal(old);
  }
}

void Control::ChangeFont(const Font* font) {
  parent_font_ = false;
  font_ = font;
}

// Starts from the font in effect, inherited or not. The result becomes the control's own, so later
// font changes in the parent no longer reach it.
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
  // The control's own font pointer is left alone, so switching inheritance off again brings that
  // font back.
  parent_font_ = on;
  if (GetFont() != old) {
    SetFontInternal(old);
  }
}

void Control::SetFontInternal(const Font& old) {
  Repaint();
  // A change that keeps the shape, such as colour alone, needs only the repaint; sizes depend on
  // the shape.
  if (Loading() || old.SameShape(GetFont())) {
    return;
  }
  Refit();
  NotifyInheritedFontShape();
}

void Control::NotifyInheritedFontShape() {
  for (const auto& child : Children()) {
    // A child with its own font ends the descent, because everything below it inherits from that
    // child or has its own.
    if (child->parent_font_) {
      child->Refit();
      child->NotifyInheritedFontShape();
    }
  }
}

void Control::SetText(std::string_view text) {
  if (text != text_.View()) {
    ChangeText(StoredText::Copy(text));
  }
}

void Control::SetConstantText(std::string_view text) {
  if (text != text_.View()) {
    ChangeText(StoredText::Constant(text));
  }
}

void Control::ChangeText(StoredText text) {
  text_ = std::move(text);
  Repaint();
  Refit();
}

// Requires a control inside a form; Refit checks this before it measures.
FontSetUp& Control::Fonts() const {
  return GetForm()->App().Fonts();
}

bool Control::Loading() const {
  const Form* form = GetForm();
  return form && form->Loading();
}

// ---- Pointer

Control::Extras& Control::GetExtras() {
  if (!extras_) {
    extras_ = std::make_unique<Extras>();
  }
  return *extras_;
}

Cursor Control::GetCursor() const {
  return extras_ ? extras_->cursor : Cursor::Arrow;
}

void Control::SetCursor(Cursor cursor) {
  if (cursor != GetCursor()) {
    GetExtras().cursor = cursor;
  }
}

std::string_view Control::Hint() const {
  return extras_ ? extras_->hint.View() : std::string_view();
}

void Control::SetHint(std::string_view hint) {
  if (hint != Hint()) {
    GetExtras().hint = StoredText::Copy(hint);
  }
}

void Control::SetConstantHint(std::string_view hint) {
  if (hint != Hint()) {
    GetExtras().hint = StoredText::Constant(hint);
  }
}

void Control::SetOnClick(ClickHandler handler) {
  // Clearing the handler of a control without extras has nothing to clear, so none are allocated.
  if (handler || extras_) {
    GetExtras().on_click = handler;
  }
}

// The point is relative to this control. A child reaching outside its parent cannot be hit there,
// since the parent rejects the point first.
Control* Control::HitTest(Point local) {
  if (!visible_ || !Rect{0, 0, Width(), Height()}.Contains(local)) {
    return nullptr;
  }
  // Windowed children lie above graphic ones; within each family the later is on top.
  const auto children = Children();
  for (const bool windowed : {true, false}) {
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      Control& child = **it;
      if (child.IsWindowed() != windowed) {
        continue;
      }
      // With the child at (20, 10), the point (30, 12) is passed on as (10, 2).
      if (Control* hit = child.HitTest({local.x - child.Left(), local.y - child.Top()})) {
        return hit;
      }
    }
  }
  return this;
}

void Control::Click() {
  if (extras_ && extras_->on_click) {
    extras_->on_click.run(extras_->on_click.data, *this);
  }
}

// ---- Painting

void Control::DropPaintCaches() {
  DropOwnPaintCache();
  for (const auto& child : Children()) {
    child->DropPaintCaches();
  }
}

void Control::Invalidate() {
  // A hidden form repaints nothing, so its controls' sizes need not be known yet.
  const Form* form = GetForm();
  if (!form || !form->Visible()) {
    return;
  }
  Invalidate({0, 0, Width(), Height()});
}

void Control::Repaint() {
  Form* form = GetForm();
  // The form takes over only when the control is showing and has a kept image; otherwise the whole
  // area is damaged.
  if (form && form->Visible() && Showing() && KeptImage() != nullptr) {
    form->ControlRepaints(*this);
  } else {
    Invalidate();
  }
}

void Control::Invalidate(const Rect& local) {
  Form* form = GetForm();
  if (!form || !form->Visible()) {
    return;
  }
  const Rect in_client = BoundsInClient();
  // A 50 wide area at client x 10, under a parent ending at x 40, is cut to 30 wide. A hidden
  // control yields an empty rectangle and no damage.
  const Rect damage = local.Translated(in_client.x, in_client.y).Intersect(VisibleInClient());
  if (!damage.Empty()) {
    form->InvalidateClient(damage);
  }
}

}  // namespace forms
