#pragma once
// A top-level screen. Screens derive from it and declare their layout as data (Layout.h);
// forms::Create<T>(owner) builds them.
//
// A form starts hidden. While hidden it has no native window and no surface, only its control
// tree and the position it was last shown at; showing it again creates a new native window
// there. Its timers tick from its creation, shown or not.
//
// Surface coordinates: the menu bar (if any) takes the top kMenuBarHeight rows; the client
// area lies below it and keeps the full client size. Control coordinates are client
// coordinates.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Control.h"
#include "forms/Damage.h"
#include "forms/Display.h"
#include "forms/DoubleClickFilter.h"
#include "forms/FocusChain.h"
#include "forms/MenuItem.h"
#include "forms/Owner.h"
#include "forms/Timer.h"

namespace forms {

class Canvas;

// The height of a form's menu bar, painted by the library above the client area.
inline constexpr int kMenuBarHeight = 19;

class Form : public Owner {
 public:
  Form();
  ~Form() override;

  // ---- Showing
  // Visible, in front and active; centred on the desktop at the first showing only. On a form
  // that is already visible it only brings it to the front.
  void Show();
  // Invisible: the native window and its surface go; the control tree and timers stay.
  void Hide();
  // On a form shown modally: ends its modal display (the form is then hidden). On the main
  // window: requests the end of the program. On any other form: hides it.
  void Close();
  // Shows the form modally and returns when its modal display ends: the other visible forms
  // are disabled (they still repaint and tick), a nested event loop runs until the form is
  // closed or the end is requested, then the form is hidden, the other forms are enabled
  // again and the focused-form record is restored before the window that was active is
  // activated again, so that the form below runs no activation handler.
  void ShowModal();
  // What a close request from the window system does. Default: Close().
  virtual void OnCloseRequest() { Close(); }

  bool Visible() const { return visible_; }
  bool Enabled() const { return enabled_; }  // false while another form is shown modally
  bool Modal() const { return modal_; }

  // ---- Properties
  Size ClientSize() const { return client_size_; }
  Size SurfaceSize() const;    // menu bar plus client area
  Point ClientOrigin() const;  // the client area's top-left in surface coordinates
  Color GetColor() const;
  void SetColor(Color color);
  bool TitleBarButtons() const { return title_bar_buttons_; }  // window menu and close
  // The title-bar text: empty on every screen (the library's error box sets one).
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  const IconImage* Icon() const;  // the form's own icon, else the application's form icon
  void SetIcon(const IconImage* icon) { icon_ = icon; }
  MenuItem* Menu() const { return menu_.get(); }
  void InvalidateMenu();  // the menu bar repaints at the end of the loop turn

  // ---- Keyboard focus within the form
  FocusChain& Focus() { return focus_; }
  const FocusChain& Focus() const { return focus_; }

  // ---- Contents
  Control& Client() { return *client_; }  // the root of the control tree: the client area
  const Control& Client() const { return *client_; }
  // The control, timer or menu item named `name`, if it has that type.
  template <class C = Control>
  C* Find(std::string_view name) const {
    return dynamic_cast<C*>(FindComponent(name));
  }
  Component* FindComponent(std::string_view name) const;
  std::span<const std::unique_ptr<Timer>> Timers() const { return timers_; }

  // ---- Pointer and painting, as the event loop and tests see them
  Control* ControlAt(Point client) const;           // top-most showing control, or none
  Cursor CurrentCursor() const { return cursor_; }  // what the pointer shows over this form
  std::span<const Rect> LastPresented() const {     // surface coords
    return damage_ ? damage_->LastPresented() : std::span<const Rect>();
  }
  NativeWindow* Window() const { return native_.get(); }  // none while hidden
  // Device pixels per layout pixel of its window: the display's, or the density of the
  // monitor the window was moved to.
  double Scale() const { return scale_; }
  std::optional<Point> Position() const;  // on the screen; none before the first showing

  Application& App() override { return *app_; }
  Owner* GetOwner() const { return owner_; }

  // ---- Building (used by Create and the layout; screens need not call these)
  // Joins `owner` and its application; called by Owner::Adopt, before the layout.
  void AttachTo(Owner& owner, Application& app);
  void Configure(Size client_size, Color color, bool title_bar_buttons, const IconImage* icon);
  MenuItem& SetMenu(std::string_view name, std::string caption);
  // Adds `control` as the last child of the container named `parent` (none: the client area).
  Control& AddControl(std::unique_ptr<Control> control, std::string_view parent);
  Timer& AddTimer(std::string_view name);
  // A form's handlers are plain functions (its layout's member handlers, through a thunk).
  using Handler = void (*)(Form& form);
  void SetOnCreate(Handler handler) { on_create_ = handler; }
  void SetOnActivate(Handler handler) { on_activate_ = handler; }
  // What the control named `name` shows, in a few words, for screen readers (a picture's
  // .description): looked up in the form's constant layout, so that no kept control holds it.
  using Describer = std::string_view (*)(std::string_view name);
  void SetDescriber(Describer describer) { describer_ = describer; }
  std::string_view Description(const Control& control) const {
    return describer_ ? describer_(control.Name()) : std::string_view();
  }
  bool Loading() const { return loading_; }
  void SetLoading(bool loading);

  // Records damage in client coordinates; painted at the end of the loop turn.
  void InvalidateClient(const Rect& client);
  // Records that opaque `control` moved by `by` without other change: what showed of it at
  // `before` now shows at `after` (client coordinates, each clipped by its ancestors). Where
  // nothing else changed there and the window takes moves, it is told to move those pixels,
  // not to take them again, or, where the control keeps an image of them, to copy that.
  void ControlMoved(const Control& control, const Rect& before, const Rect& after, Point by);

  // Records that `control`, which keeps an image of its pixels, shows new ones where it is:
  // where the window takes moves and nothing paints over it, it is told to copy the new
  // image, which it can keep, rather than to take those pixels as fresh ones.
  void ControlRepaints(const Control& control);

  // After the layout:
  void RunCreateHandler();

 private:
  // ---- Used by the event loop alone: the application dispatches to a form, a screen never
  friend class Application;
  // Modal display: shows the form modally over `below` (none: over nothing) until Close ends
  // it or the form is hidden; EndModal then hides it.
  void BeginModal(NativeWindow* below);
  bool ModalEnded() const { return modal_ended_ || !visible_; }
  void EndModal();
  // A disabled form takes no input and shows no hover state; it still paints.
  void SetEnabled(bool enabled);
  void RunActivateHandler();
  void PaintPending();  // paints the recorded damage and presents it
  // Input from the native window, in surface coordinates.
  void PointerMove(Point surface);
  void PointerLeave();
  void Button(Point surface, bool pressed);
  void KeyInput(const KeyEvent& key);  // to the focus chain, unless disabled or closing

  class Events;

  void CreateNativeWindow(WindowKind kind, NativeWindow* transient_for);
  void ChangeScale(double scale);
  void PaintSurface(std::span<const Rect> damage);
  void NotePress(Point surface);
  bool OverMenuItem(Point surface) const;
  Rect MenuItemRect() const;
  void SetMenuPressed(bool pressed);
  void AddDamage(Rect surface);
  bool PixelsOnlyShift(const Control& control, const Rect& changed, Point by) const;

  Application* app_ = nullptr;
  Owner* owner_ = nullptr;
  std::unique_ptr<Events> events_;
  std::unique_ptr<Control> client_;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::unique_ptr<MenuItem> menu_;
  Handler on_create_ = nullptr;
  Handler on_activate_ = nullptr;
  Describer describer_ = nullptr;

  Size client_size_{200, 150};
  bool title_bar_buttons_ = false;
  std::string caption_;
  const IconImage* icon_ = nullptr;
  bool loading_ = false;

  bool visible_ = false;
  bool enabled_ = true;
  bool modal_ = false;
  bool modal_ended_ = false;
  std::unique_ptr<NativeWindow> native_;
  double scale_ = 1.0;             // of native_
  std::optional<Point> position_;  // kept while hidden

  std::unique_ptr<Damage> damage_;  // while the form shows: a hidden form keeps none
  Control* pressed_ = nullptr;      // the control a press went down on, until the release
  bool menu_pressed_ = false;
  DoubleClickFilter presses_;
  bool double_press_ = false;  // the press now down is the second of a double click
  Cursor cursor_ = Cursor::Arrow;
  FocusChain focus_{*this};
};

}  // namespace forms
