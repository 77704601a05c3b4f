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
//
// Every attempt's question screen is kept until exit, so a control is kept small: its name,
// its layout's texts and fonts are views of the layout's constant data, and what few controls
// have (a hint, a click handler, a cursor, a font of the program's own) lives in a side record
// made when first set.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Component.h"
#include "forms/Input.h"
#include "forms/StoredText.h"
#include "forms/gfx/Font.h"
#include "forms/gfx/Geometry.h"

namespace forms {

class Canvas;
class Control;
class FontSetUp;
class Form;

// A click handler: a plain function and the constant data it is given (a layout's node).
struct ClickHandler {
  void (*run)(const void* data, Control& sender) = nullptr;
  const void* data = nullptr;
  explicit operator bool() const { return run != nullptr; }
};

class Control : public Component {
 public:
  ~Control() override;

  // ---- Tree
  Control* Parent() const { return parent_; }
  Form* GetForm() const;  // the form whose tree holds this control, or none
  std::span<const std::unique_ptr<Control>> Children() const;
  Control& Add(std::unique_ptr<Control> child);  // appended: painted after its like siblings
  void TrimChildren();  // gives back the room kept for more children, in the whole subtree
  Control* Find(std::string_view name);  // this control or a descendant with that name
  bool IsWindowed() const;

  // ---- Geometry, relative to the parent
  Rect Bounds() const {
    GrowNow();
    return {bounds_.x, bounds_.y, bounds_.width, bounds_.height};
  }
  void SetBounds(const Rect& bounds);  // each value taken within -32768 .. 32767
  int Left() const { return Bounds().x; }
  int Top() const { return Bounds().y; }
  int Width() const { return Bounds().width; }
  int Height() const { return Bounds().height; }
  void SetLeft(int left) { SetBounds({left, Top(), Width(), Height()}); }
  void SetTop(int top) { SetBounds({Left(), top, Width(), Height()}); }
  // Auto-size, for kinds whose size follows their content (FittedSize): a layout gives sizes
  // as they were measured where the screens were designed, so at creation a control keeps the
  // bounds of its layout (its hit area and what it covers depend on them), grown only where its
  // content needs more room with this system's fonts, left and top kept. Measuring texts is
  // the dearest step of building a screen, and a screen that is still hidden need not pay for
  // it: the grow is measured when the bounds are first looked at (painting, hit tests,
  // geometry, damage), and gives the bounds an immediate grow would. After creation an
  // auto-size control takes the size of its content whenever that changes: its text, the
  // shape of its font (not the colour), what else its kind fits (ChangeFitted), or auto-size
  // being turned on.
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on);
  Rect BoundsInClient() const;   // relative to the form's client area
  Rect VisibleInClient() const;  // BoundsInClient clipped to every ancestor; empty when hidden

  // ---- Visibility
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Showing() const;  // this control and all its ancestors are visible

  // ---- Keyboard
  // A tab stop takes the form's keyboard focus (Tab, arrow keys in a radio group).
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool on) { tab_stop_ = on; }

  // ---- Looks
  // The background colour. Unset, a control takes its parent's colour; panels start with the
  // button face.
  Color GetColor() const;
  void SetColor(Color color);
  const Font& GetFont() const;     // the parent's font while ParentFont is on
  void SetFont(const Font& font);  // a copy; also turns ParentFont off
  // The same with a font that outlives the control (a layout's): kept as a view.
  void SetConstantFont(const Font& font);
  void SetFontColor(Color color);
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool on);
  // Caption or text, as the kind shows it.
  std::string Text() const { return std::string(text_.View()); }
  std::string_view TextView() const { return text_.View(); }
  void SetText(std::string_view text);  // a copy
  // The same with a text that outlives the control (a layout's, the question bank's): kept
  // as a view, not copied.
  void SetConstantText(std::string_view text);

  // ---- Pointer
  Cursor GetCursor() const;
  void SetCursor(Cursor cursor);
  std::string_view Hint() const;                // empty: no hint
  void SetHint(std::string_view hint);          // a copy
  void SetConstantHint(std::string_view hint);  // a view, as SetConstantText
  void SetOnClick(ClickHandler handler);
  bool HasClickHandler() const { return extras_ && extras_->on_click; }

  // The top-most showing control under `local` (this control's coordinates): a descendant,
  // this control, or none when the point is outside or this control is hidden.
  Control* HitTest(Point local);

  // A click: a press and a release on this control. Runs the click handler; kinds with a
  // built-in reaction (a radio button checks itself) do it first.
  virtual void Click();
  // Whether the control is checked: a kind that can be (a radio button) says; others never are.
  virtual bool Checked() const { return false; }
  // What a kind whose row asks to be ready before the first paint (KindRow::ready) does then,
  // at the form's `scale`; the others need nothing.
  virtual void Prepare(double /*scale*/) const {}

  // ---- Painting (used by the form)
  void Invalidate();                   // all of this control
  void Invalidate(const Rect& local);  // part of it, in its own coordinates
  // All of this control, whose look changed where it is (text, font): one that keeps an image
  // of its pixels may have the new image presented as such (Form::ControlRepaints).
  void Repaint();
  // Paints this control alone (not its children) in its own coordinates; the canvas is
  // already clipped to its visible part.
  virtual void Paint(Canvas& canvas) const = 0;
  // True for kinds whose Paint sets every pixel of their bounds, whatever lies below: what
  // such a control covers need not be painted first.
  virtual bool Opaque() const { return false; }
  // What the control's Paint shows over its whole box, as an image that never changes once
  // made (KeptPixels in Display.h), in the device pixels of its box; none when it keeps none
  // or paints something else over it now.
  virtual cairo_surface_t* KeptImage() const { return nullptr; }
  // The root of a form's tree knows its form; every other control asks its root.
  virtual Form* RootOf() const { return nullptr; }
  // Lets go of what this control and its descendants keep only to repaint faster (laid-out
  // text, rendered pixels). A form that hides calls it: a hidden form keeps only its tree.
  void DropPaintCaches();

 protected:
  Control(Kind kind, std::string_view name);

  // The fonts texts are measured with: those of the form's application. Only for a control
  // in a form.
  FontSetUp& Fonts() const;
  // True while the form's layout is being applied: setters then take values as given (an
  // auto-size control keeps the bounds of its layout).
  bool Loading() const;
  // Sets a property that only changes the look: when `value` differs, the control repaints.
  // True when it changed.
  template <class V>
  bool Change(V& property, const V& value) {
    if (property == value) {
      return false;
    }
    property = value;
    Invalidate();
    return true;
  }
  // The size an auto-size kind needs for its content at `width` (a kind that wraps its text
  // keeps the width), asked only of a control in a form. Only kinds that can auto-size
  // override it.
  virtual Size FittedSize(int width) const { return {width, Height()}; }
  // Sets a property that FittedSize depends on: a grow still to be measured is measured with
  // the old value first, and an auto-size control takes its new size after.
  template <class V>
  bool ChangeFitted(V& property, const V& value) {
    GrowNow();
    if (!Change(property, value)) {
      return false;
    }
    Refit();
    return true;
  }
  virtual void DropOwnPaintCache() {}

 private:
  // What few controls have, made when first set.
  struct Extras {
    StoredText hint;
    ClickHandler on_click;
    std::unique_ptr<Font> own_font;  // a font the program set (font_ points at it)
    Cursor cursor = Cursor::Arrow;
  };
  Extras& GetExtras();
  void ChangeText(StoredText text);
  void ChangeFont(const Font* font);      // font_ := font, ParentFont off
  void SetFontInternal(const Font& old);  // after a change of the font in use
  void NotifyInheritedFontShape();        // descendants that take this font re-fit
  void GrowNow() const {
    if (grow_pending_) {
      ApplyGrow();
    }
  }
  void ApplyGrow() const;
  void Refit();

  // In the padding after Component's last field, one byte of flags among them.
  bool visible_ = true;
  bool parent_font_ : 1 = false;
  bool tab_stop_ : 1 = false;
  bool auto_size_ : 1 = false;
  // An auto-size control's grow at creation, still to be measured; what it changes is not
  // seen before it is applied.
  mutable bool grow_pending_ : 1 = false;
  std::optional<Color> color_;

  Control* parent_ = nullptr;
  std::unique_ptr<std::vector<std::unique_ptr<Control>>> children_;  // containers only
  struct PackedRect {  // 8 bytes: a screen's pixels fit in 16 bits
    std::int16_t x, y, width, height;
  };
  static PackedRect Pack(const Rect& bounds);
  mutable PackedRect bounds_{};  // mutable only for ApplyGrow
  const Font* font_;             // a layout's constant font, kDefaultFont or extras_->own_font
  StoredText text_;
  std::unique_ptr<Extras> extras_;
};

}  // namespace forms
