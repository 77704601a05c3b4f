// A form: its showing rules, its control tree, painting of its damage, and the pointer input
// the loop dispatches to it.
//
// Sections: the client area and events, building, properties, showing, modal display,
// painting, input.

#include "forms/Form.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "forms/Application.h"
#include "forms/PaintWalk.h"
#include "forms/gfx/Canvas.h"
#include "forms/gfx/Colors.h"
#include "forms/gfx/DeviceScale.h"
#include "forms/gfx/Style.h"

namespace forms {

// ---- The client area and events

namespace {

// The pictures a form shows, decoded and scaled before its first paint lays out any text:
// they need no fonts, and the first text waits for the font configuration, which may still
// be being read on a thread of its own (FontSetUp::StartReading), so the pictures are done
// meanwhile.
void PreparePictures(const Control& control, double scale) {
  if (!control.Visible()) {
    return;
  }
  if (RowOf(control.GetKind()).ready == Ready::Pictures) {
    control.Prepare(scale);
  }
  for (const auto& child : control.Children()) {
    PreparePictures(*child, scale);
  }
}

class ClientArea final : public Control {
 public:
  explicit ClientArea(Form& form) : Control(Kind::Client, ""), form_(form) {}
  Form* RootOf() const override { return &form_; }
  void Paint(Canvas& canvas) const override {
    canvas.FillRect({0, 0, Width(), Height()}, GetColor());
  }
  bool Opaque() const override { return true; }

 private:
  Form& form_;
};

}  // namespace

// What the native window reports goes into the application's queue; the loop dispatches it
// after the wait, so no handler ever runs inside the backend.
class Form::Events final : public WindowClient {
 public:
  explicit Events(Form& form) : form_(form) {}
  void OnPointerMove(Point where) override { Post(Application::Input::Type::Move, where); }
  void OnPointerLeave() override { Post(Application::Input::Type::Leave, {}); }
  void OnButton(Point where, bool pressed) override {
    Post(Application::Input::Type::Button, where, pressed);
  }
  void OnCloseRequest() override { Post(Application::Input::Type::Close, {}); }
  void OnFocusIn() override { Post(Application::Input::Type::FocusIn, {}); }
  void OnKey(const KeyEvent& key) override {
    form_.App().Post({Application::Input::Type::Key, &form_, {}, false, key});
  }
  void OnScaleChange(double scale) override { form_.ChangeScale(scale); }

 private:
  // Points come in device pixels and go on in layout pixels.
  void Post(Application::Input::Type type, Point where, bool pressed = false) {
    form_.App().Post({type, &form_, ToLayout(where, form_.scale_), pressed});
  }
  Form& form_;
};

Form::Form()
    : events_(std::make_unique<Events>(*this)), client_(std::make_unique<ClientArea>(*this)) {
  client_->SetColor(kButtonFace);
  client_->SetBounds({0, 0, client_size_.width, client_size_.height});
}

Form::~Form() {
  ReleaseOwned();
  if (app_) {
    app_->Unregister(this);  // first: a hint popup on this form goes before its owner window
  }
  native_.reset();
}

// ---- Building

void Form::AttachTo(Owner& owner, Application& app) {
  owner_ = &owner;
  app_ = &app;
  app_->Register(this);
}

void Form::Configure(Size client_size, Color color, bool title_bar_buttons, const IconImage* icon) {
  client_size_ = client_size;
  client_->SetBounds({0, 0, client_size.width, client_size.height});
  SetColor(color);
  title_bar_buttons_ = title_bar_buttons;
  icon_ = icon;
}

MenuItem& Form::SetMenu(std::string_view name, std::string caption) {
  menu_ = std::make_unique<MenuItem>(name, std::move(caption));
  return *menu_;
}

Control& Form::AddControl(std::unique_ptr<Control> control, std::string_view parent) {
  const std::string_view name = control->Name();
  if (name.empty() || FindComponent(name)) {
    throw std::logic_error("control \"" + std::string(name) + "\": empty or duplicate name");
  }
  Control* container = client_.get();
  if (!parent.empty()) {
    container = client_->Find(parent);
    if (!container || !IsContainerKind(container->GetKind())) {
      throw std::logic_error("control \"" + std::string(name) + "\": no container \"" +
                             std::string(parent) + "\"");
    }
  }
  return container->Add(std::move(control));
}

Timer& Form::AddTimer(std::string_view name) {
  if (name.empty() || FindComponent(name)) {
    throw std::logic_error("timer \"" + std::string(name) + "\": empty or duplicate name");
  }
  return *timers_.emplace_back(std::make_unique<Timer>(app_->Timers(), name));
}

Component* Form::FindComponent(std::string_view name) const {
  if (name.empty()) {
    return nullptr;
  }
  if (Control* control = client_->Find(name)) {
    return control;
  }
  for (const auto& timer : timers_) {
    if (timer->Name() == name) {
      return timer.get();
    }
  }
  if (menu_ && menu_->Name() == name) {
    return menu_.get();
  }
  return nullptr;
}

void Form::RunCreateHandler() {
  if (on_create_) {
    app_->Guard([this] { on_create_(*this); });
  }
}

void Form::RunActivateHandler() {
  if (on_activate_) {
    app_->Guard([this] { on_activate_(*this); });
  }
}

void Form::SetLoading(bool loading) {
  loading_ = loading;
  if (!loading) {
    client_->TrimChildren();  // the layout is complete: no room for more children is kept
  }
}

// ---- Properties

Size Form::SurfaceSize() const {
  return {client_size_.width, client_size_.height + ClientOrigin().y};
}

Point Form::ClientOrigin() const {
  return {0, menu_ ? kMenuBarHeight : 0};
}

Color Form::GetColor() const {
  return client_->GetColor();
}

void Form::SetColor(Color color) {
  client_->SetColor(color);
}

const IconImage* Form::Icon() const {
  if (icon_) {
    return icon_;
  }
  return app_ ? app_->FormIcon() : nullptr;
}

std::optional<Point> Form::Position() const {
  if (native_) {
    return native_->Position();
  }
  return position_;
}

// ---- Showing

void Form::Show() {
  if (visible_) {
    if (native_) {
      native_->Raise();
    }
    return;
  }
  CreateNativeWindow(WindowKind::Normal, nullptr);
}

void Form::CreateNativeWindow(WindowKind kind, NativeWindow* transient_for) {
  WindowSpec params;
  params.kind = kind;
  params.title = caption_;
  scale_ = app_->GetDisplay().Scale();
  params.size = ToDevice(SurfaceSize(), scale_);
  params.title_bar_buttons = title_bar_buttons_;
  params.transient_for = transient_for;
  params.position = position_;
  params.icon = Icon();
  params.color = GetColor();
  native_ = app_->GetDisplay().CreateWindow(params, *events_);
  damage_ = std::make_unique<Damage>(native_->TakesMoves());
  visible_ = true;
  const Rect whole{0, 0, SurfaceSize().width, SurfaceSize().height};
  PreparePictures(*client_, scale_);
  PaintSurface({&whole, 1});
  native_->Show();
  app_->FormShown(*this);
}

// The window moved to a monitor of another density: the same layout at the new scale, in a
// window of the new size, painted whole at once (the window's new surface holds nothing yet).
void Form::ChangeScale(double scale) {
  if (!native_ || scale == scale_) {
    return;
  }
  scale_ = scale;
  native_->Resize(ToDevice(SurfaceSize(), scale_));
  client_->DropPaintCaches();
  PreparePictures(*client_, scale_);
  damage_ = std::make_unique<Damage>(native_->TakesMoves());
  damage_->Add({0, 0, SurfaceSize().width, SurfaceSize().height});
  PaintPending();
}

void Form::Hide() {
  if (!visible_) {
    return;
  }
  visible_ = false;
  app_->FormHidden(*this);  // first: a hint popup on this form goes before its owner window
  if (native_) {
    position_ = native_->Position();
  }
  native_.reset();
  client_->DropPaintCaches();
  damage_.reset();
  pressed_ = nullptr;
  menu_pressed_ = false;
  cursor_ = Cursor::Arrow;
  focus_.FormHidden();
}

void Form::Close() {
  if (modal_) {
    modal_ended_ = true;
  } else if (app_->MainForm() == this) {
    app_->Terminate();
  } else {
    Hide();
  }
}

void Form::ShowModal() {
  app_->RunModal(*this);
}

// ---- Modal display

void Form::BeginModal(NativeWindow* below) {
  modal_ = true;
  modal_ended_ = false;
  CreateNativeWindow(WindowKind::Modal, below);
}

void Form::EndModal() {
  modal_ = false;
  Hide();
}

void Form::SetEnabled(bool enabled) {
  if (enabled == enabled_) {
    return;
  }
  enabled_ = enabled;
  if (enabled_) {
    return;
  }
  // A disabled form shows no hover state and no hand cursor.
  pressed_ = nullptr;
  menu_pressed_ = false;
  if (cursor_ != Cursor::Arrow && native_) {
    native_->SetCursor(Cursor::Arrow);
  }
  cursor_ = Cursor::Arrow;
}

// ---- Painting

void Form::InvalidateClient(const Rect& client) {
  const Point origin = ClientOrigin();
  AddDamage(client.Translated(origin.x, origin.y)
                .Intersect({origin.x, origin.y, client_size_.width, client_size_.height}));
}

namespace {

bool Whole(double value) {
  return value == std::floor(value);
}

}  // namespace

void Form::AddDamage(Rect damage) {
  if (native_ && !damage.Empty()) {
    damage_->Add(damage);
  }
}

void Form::ControlMoved(const Control& control, const Rect& before, const Rect& after, Point by) {
  if (!native_) {
    return;
  }
  const Point origin = ClientOrigin();
  const Rect from = before.Translated(origin.x, origin.y);
  const Rect to = after.Translated(origin.x, origin.y);
  // A window that puts its damage whole gains nothing from a move: it is not worked out. A
  // control with an image of its pixels is copied from that, the rows it brings into view
  // too, so a caption that scrolls through its box is sent once.
  const Rect changed = from.Union(to);
  if (damage_->CanKeep(from, to, control) && control.KeptImage() != nullptr &&
      PixelsOnlyShift(control, changed, by)) {
    damage_->AddKept(from, to, control.BoundsInClient().Translated(origin.x, origin.y), control);
  } else if (damage_->CanMove(from, to, by) && PixelsOnlyShift(control, changed, by)) {
    damage_->AddMove(from, to, by);
  } else {
    damage_->Add(from);
    damage_->Add(to);
  }
}

void Form::ControlRepaints(const Control& control) {
  if (!native_) {
    return;
  }
  const Point origin = ClientOrigin();
  const Rect visible = control.VisibleInClient();
  const Rect at = visible.Translated(origin.x, origin.y);
  if (damage_->Keeps(control, at)) {
    return;  // moved there this turn: its new image is the one presented
  }
  if (damage_->CanKeep(at, at, control) && !paint_walk::PaintedOver(control, visible)) {
    damage_->AddKept(at, at, control.BoundsInClient().Translated(origin.x, origin.y), control);
  } else {
    AddDamage(at.Intersect({origin.x, origin.y, client_size_.width, client_size_.height}));
  }
}

// The move must be a whole number of device pixels (so the control's device pixels only
// shift), and nothing may paint over the control.
bool Form::PixelsOnlyShift(const Control& control, const Rect& changed, Point by) const {
  if (!Whole(by.x * scale_) || !Whole(by.y * scale_)) {
    return false;
  }
  const Point origin = ClientOrigin();
  return !paint_walk::PaintedOver(control, changed.Translated(-origin.x, -origin.y));
}

void Form::PaintPending() {
  if (!native_ || damage_->Empty()) {
    return;
  }
  PaintSurface(damage_->Rects());
  damage_->Present(*native_, scale_);
  damage_->Presented();
}

void Form::PaintSurface(std::span<const Rect> damage) {
  cairo_surface_t* surface = native_->Surface();
  cairo_t* cairo = cairo_create(surface);
  {
    Canvas canvas(cairo, app_->Fonts(), scale_);
    const Point origin = ClientOrigin();
    for (const Rect& rect : damage) {
      if (menu_ && rect.y < origin.y) {
        canvas.Push(rect, {0, 0});
        DrawMenuBar(canvas, {0, 0, client_size_.width, kMenuBarHeight}, menu_->Caption(),
                    menu_pressed_, focus_.MenuSelected());
        canvas.Pop();
      }
      canvas.Push(rect, origin);
      PaintTree(canvas, *client_);
      canvas.Pop();
    }
  }
  cairo_destroy(cairo);
  cairo_surface_flush(surface);
}

// ---- Input

Control* Form::ControlAt(Point client) const {
  Control* hit = client_->HitTest(client);
  return hit == client_.get() ? nullptr : hit;
}

Rect Form::MenuItemRect() const {
  return menu_ ? forms::MenuItemRect(app_->Fonts(), menu_->Caption()) : Rect{};
}

bool Form::OverMenuItem(Point surface) const {
  return MenuItemRect().Contains(surface);
}

void Form::PointerMove(Point surface) {
  if (!enabled_ || !native_) {
    return;
  }
  const Point origin = ClientOrigin();
  Control* hit =
      surface.y >= origin.y ? ControlAt({surface.x - origin.x, surface.y - origin.y}) : nullptr;
  const Cursor cursor = hit ? hit->GetCursor() : Cursor::Arrow;
  if (cursor != cursor_) {
    cursor_ = cursor;
    native_->SetCursor(cursor);
  }
  app_->PointerOver(*this, hit, surface);
}

void Form::PointerLeave() {
  app_->ForgetHint();
}

void Form::InvalidateMenu() {
  AddDamage(MenuItemRect());
}

void Form::SetMenuPressed(bool pressed) {
  if (pressed == menu_pressed_) {
    return;
  }
  menu_pressed_ = pressed;
  AddDamage(MenuItemRect());
}

void Form::NotePress(Point surface) {
  // Where it lands, not what it hits: the release decides the click.
  double_press_ = presses_.Second(app_->GetClock().Now(), nullptr, surface);
}

void Form::Button(Point surface, bool pressed) {
  if (!enabled_) {
    if (pressed) {
      app_->RaiseModal();  // a press on a form under a modal one brings the modal one forward
    }
    return;
  }
  if (!native_) {
    return;
  }
  app_->CancelHint();
  const Point origin = ClientOrigin();
  const bool on_menu = surface.y < origin.y;
  Control* hit = on_menu ? nullptr : ControlAt({surface.x - origin.x, surface.y - origin.y});
  if (pressed) {
    NotePress(surface);
    pressed_ = hit;
    SetMenuPressed(on_menu && OverMenuItem(surface));
    return;
  }
  // A click is a press and a release on the same control or on the menu item, unless the
  // press was the second of a double click.
  const bool clicks = !double_press_;
  const bool menu_click = clicks && menu_pressed_ && OverMenuItem(surface);
  Control* target = clicks && pressed_ == hit ? hit : nullptr;
  pressed_ = nullptr;
  SetMenuPressed(false);
  if (menu_click) {
    menu_->Click();
  } else if (target) {
    focus_.Clicked(*target);
    target->Click();
  }
}

void Form::KeyInput(const KeyEvent& key) {
  // A disabled form waits for its modal form; a closing one takes nothing more.
  if (!visible_ || !enabled_ || !native_ || (modal_ && modal_ended_)) {
    return;
  }
  focus_.Key(key);
}

}  // namespace forms
