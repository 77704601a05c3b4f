#pragma once
// The base of every visual control: a node of a form's control tree.
//
// A parent owns its children; their order is layout order. Bounds are relative to the parent.
// Graphic controls (Label, Image, Bevel) are painted by their parent in layout order, below
// every windowed child (Panel, GroupBox, RadioButton, ProgressBar, StaticText); among windowed
// children the later lies on top. Every control clips its children to its bounds.
// Hit-testing walks the same order backwards and skips hidden controls.
//
// Setters record damage (never paint); a setter that changes nothing records nothing.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Component.h"
#include "forms/Display.h"
#include "forms/Font.h"
#include "forms/Geometry.h"

namespace forms {

class Canvas;
class Form;

class Control : public Component {
 public:
  using ClickHandler = std::function<void(Control& sender)>;

  ~Control() override;

  // ---- Tree
  Control* Parent() const { return parent_; }
  Form* GetForm() const;  // the form whose tree holds this control, or none
  std::span<const std::unique_ptr<Control>> Children() const { return children_; }
  Control& Add(std::unique_ptr<Control> child);  // appended: painted after its like siblings
  Control* Find(std::string_view name);          // this control or a descendant with that name
  bool IsWindowed() const;

  // ---- Geometry, relative to the parent
  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& bounds);
  int Left() const { return bounds_.x; }
  int Top() const { return bounds_.y; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  void SetLeft(int left) { SetBounds({left, bounds_.y, bounds_.width, bounds_.height}); }
  void SetTop(int top) { SetBounds({bounds_.x, top, bounds_.width, bounds_.height}); }
  Rect BoundsInClient() const;   // relative to the form's client area
  Rect VisibleInClient() const;  // BoundsInClient clipped to every ancestor; empty when hidden

  // ---- Visibility
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Showing() const;  // this control and all its ancestors are visible

  // ---- Looks
  // The background colour. Unset, a control takes its parent's colour; panels start with the
  // button face.
  Color GetColor() const;
  void SetColor(Color color);
  const Font& GetFont() const;     // the parent's font while ParentFont is on
  void SetFont(const Font& font);  // also turns ParentFont off
  void SetFontColor(Color color);
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool on);
  const std::string& Text() const { return text_; }  // caption or text, as the kind shows it
  void SetText(std::string text);

  // ---- Pointer
  Cursor GetCursor() const { return cursor_; }
  void SetCursor(Cursor cursor) { cursor_ = cursor; }
  const std::string& Hint() const { return hint_; }  // empty: no hint
  void SetHint(std::string hint) { hint_ = std::move(hint); }
  void SetOnClick(ClickHandler handler) { on_click_ = std::move(handler); }
  bool HasClickHandler() const { return static_cast<bool>(on_click_); }

  // The top-most showing control under `local` (this control's coordinates): a descendant,
  // this control, or none when the point is outside or this control is hidden.
  Control* HitTest(Point local);

  // A click: a press and a release on this control. Runs the click handler; kinds with a
  // built-in reaction (a radio button checks itself) do it first.
  virtual void Click();

  // ---- Painting (used by the form)
  void Invalidate();                   // all of this control
  void Invalidate(const Rect& local);  // part of it, in its own coordinates
  // Paints this control alone (not its children) in its own coordinates; the canvas is
  // already clipped to its visible part.
  virtual void Paint(Canvas& canvas) const = 0;
  // True for kinds whose Paint sets every pixel of their bounds, whatever lies below: what
  // such a control covers need not be painted first.
  virtual bool Opaque() const { return false; }
  // Lets go of what this control and its descendants keep only to repaint faster (laid-out
  // text, rendered pixels). A form that hides calls it: a hidden form keeps only its tree.
  void DropPaintCaches();

 protected:
  Control(Kind kind, std::string name);

  // True while the form's layout is being applied: setters then take values as given (an
  // auto-size control keeps the bounds of its layout).
  bool Loading() const;
  // Hooks for kinds that react to a change of text or of the shape of their font.
  virtual void TextChanged() {}
  virtual void FontShapeChanged() {}
  virtual void DropOwnPaintCache() {}

 private:
  void SetFontInternal(const Font& old);  // after a change of the font in use
  void NotifyInheritedFontShape();        // descendants that take this font re-fit

  Control* parent_ = nullptr;
  std::vector<std::unique_ptr<Control>> children_;
  Rect bounds_;
  bool visible_ = true;
  std::optional<Color> color_;
  Font font_;
  bool parent_font_ = false;
  std::string text_;
  Cursor cursor_ = Cursor::Arrow;
  std::string hint_;
  ClickHandler on_click_;

  friend class Form;
  Form* form_ = nullptr;  // set on the root of a form's tree only
};

}  // namespace forms
