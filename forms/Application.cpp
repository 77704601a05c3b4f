// The application object and the event loop.
//
// Sections: set-up, forms, the loop, modal display, focus and activation, input, hints,
// errors.

#include "forms/Application.h"

#include <algorithm>
#include <iostream>

#include "forms/DisplayError.h"
#include "forms/Form.h"
#include "forms/HintWindow.h"
#include "forms/gfx/PictureCache.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace forms {
namespace {

// The decoded pictures are a paint turn's largest blocks; once they are gone, the allocator
// would keep the pages they and the turn's other temporaries left free, so they are handed
// back to the system.
void GiveBackFreedHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

// ---- Set-up

Application::Application(Display& display)
    : display_(display),
      clock_(display.TimeSource()),
      timers_(clock_),
      pictures_(std::make_unique<PictureCache>([this] { return clock_.Now(); })),
      hint_timer_(timers_, "hint") {
  hint_timer_.SetInterval(kHintDelay);
  hint_timer_.SetHandler([this](Timer&) { ShowHint(); });
}

Application::~Application() {
  hint_window_.reset();
  released_.clear();
  ReleaseOwned();
}

void Application::SetTitle(std::string title) {
  title_ = std::move(title);
  display_.SetApplication(title_, icon_);
}

void Application::SetIcon(const IconImage* icon) {
  icon_ = icon;
  display_.SetApplication(title_, icon_);
}

void Application::SetPictureSource(PictureSource source) {
  pictures_->SetSource(std::move(source));
}

// ---- Forms

void Application::Register(Form* form) {
  forms_.push_back(form);
  if (!main_form_) {
    main_form_ = form;
  }
}

void Application::Unregister(Form* form) {
  std::erase(forms_, form);
  std::erase(modal_stack_, form);
  std::erase_if(input_, [form](const Input& input) { return input.form == form; });
  if (main_form_ == form) {
    main_form_ = nullptr;
  }
  if (focused_ == form) {
    focused_ = nullptr;
  }
  if (hint_form_ == form) {
    ForgetHint();
  }
}

void Application::ReleaseLater(Form& form) {
  if (std::unique_ptr<Form> given_up = form.GetOwner()->Disown(&form)) {
    released_.push_back(std::move(given_up));
  }
}

std::vector<Form*> Application::VisibleForms() const {
  std::vector<Form*> visible;
  std::copy_if(forms_.begin(), forms_.end(), std::back_inserter(visible),
               [](const Form* form) { return form->Visible(); });
  return visible;
}

// ---- The loop

void Application::Run() {
  if (!main_form_) {
    return;
  }
  Form* main = main_form_;
  Guard([main] { main->Show(); });
  const auto stop = [this] { return terminated_; };
  while (!terminated_) {
    Turn(stop, stop);
  }
  ForgetHint();
  ReleaseOwned();
}

void Application::RunUntil(const std::function<bool()>& done) {
  // Input that is in and timers that are due are dispatched in full; `done` only decides
  // whether to wait for more.
  const auto interrupt = [this] { return terminated_; };
  const auto stop = [this, &done] {
    const auto due = timers_.NextDue();
    const bool idle = input_.empty() && !(due && *due <= clock_.Now());
    return terminated_ || (idle && done());
  };
  do {
    Turn(interrupt, stop);
  } while (!stop());
}

void Application::Turn(const std::function<bool()>& interrupt, const std::function<bool()>& stop) {
  released_.clear();  // no handler of this turn can still be running on them
  timers_.RunDue([this](const std::function<void()>& tick) { Guard(tick); });
  DispatchInput(interrupt);
  PaintAll();
  if (stop()) {
    return;
  }
  display_.Wait(timers_.NextDue());
}

void Application::DispatchInput(const std::function<bool()>& interrupt) {
  // One event at a time: a handler may end the (modal) loop, and what is left then belongs
  // to the loop that goes on.
  while (!input_.empty() && !interrupt()) {
    const Input input = input_.front();
    input_.pop_front();
    Guard([this, &input] { Dispatch(input); });
  }
}

void Application::PaintAll() {
  for (Form* form : forms_) {
    if (form->Visible()) {
      form->Focus().Settle();  // a control that came into view may take the focus
    }
    form->PaintPending();
  }
  const bool decoded_released = pictures_->ReleaseDecoded();
  if (pictures_->ReleaseUndrawn() || decoded_released) {
    GiveBackFreedHeap();
  }
}

// ---- Modal display

Form* Application::TopModal() const {
  return modal_stack_.empty() ? nullptr : modal_stack_.back();
}

void Application::RaiseModal() {
  if (Form* modal = TopModal(); modal && modal->Window()) {
    modal->Window()->Raise();
    modal->Window()->Activate();
  }
}

void Application::RunModal(Form& form) {
  if (form.Modal()) {
    throw std::logic_error("the form is already shown modally");
  }
  if (form.Visible()) {
    throw std::logic_error("a visible form cannot be shown modally");
  }
  // 1. Disable the other visible forms; they go on painting and ticking.
  std::vector<Form*> disabled;
  for (Form* other : forms_) {
    if (other != &form && other->Visible() && other->Enabled()) {
      other->SetEnabled(false);
      disabled.push_back(other);
    }
  }
  if (hint_form_ && hint_form_ != &form) {
    ForgetHint();
  }
  // 2. Show it; it becomes the focused form directly (its activation handler runs).
  Form* focused_before = focused_;
  NativeWindow* below = focused_before && focused_before->Window() ? focused_before->Window()
                        : !disabled.empty()                        ? disabled.back()->Window()
                                                                   : nullptr;
  modal_stack_.push_back(&form);
  form.BeginModal(below);
  // 3. Dispatch everything until it is closed or the end is requested.
  const auto stop = [this, &form] { return terminated_ || form.ModalEnded(); };
  while (!stop()) {
    Turn(stop, stop);
  }
  // 4. Hide it.
  std::erase(modal_stack_, &form);
  form.EndModal();
  // 5. Enable the others again, restore the focus record, then re-activate the window that
  //    was active: the record already names it, so it runs no activation handler.
  for (Form* other : disabled) {
    if (std::find(forms_.begin(), forms_.end(), other) != forms_.end()) {
      other->SetEnabled(true);
    }
  }
  if (std::find(forms_.begin(), forms_.end(), focused_before) == forms_.end()) {
    focused_before = nullptr;
  }
  focused_ = focused_before;
  if (focused_ && focused_->Window()) {
    focused_->Window()->Activate();
  }
}

// ---- Focus and activation

void Application::FormShown(Form& form) {
  ForgetHint();
  FocusEntered(form);
}

void Application::FormHidden(Form& form) {
  if (hint_form_ == &form) {
    ForgetHint();
  }
  if (focused_ == &form) {
    focused_ = nullptr;
  }
}

// The activation rule: a form's activation handler runs when the focus enters it while the
// record names another form, or none.
void Application::FocusEntered(Form& form) {
  if (!form.Visible()) {
    return;
  }
  if (!form.Enabled()) {
    RaiseModal();
    return;
  }
  if (focused_ == &form) {
    return;
  }
  focused_ = &form;
  form.RunActivateHandler();
}

// ---- Input

void Application::Dispatch(const Input& input) {
  Form& form = *input.form;
  switch (input.type) {
    case Input::Type::Move:
      form.PointerMove(input.where);
      break;
    case Input::Type::Leave:
      form.PointerLeave();
      break;
    case Input::Type::Button:
      form.Button(input.where, input.pressed);
      break;
    case Input::Type::Close:
      // A disabled form waits for its modal form; it cannot be closed under it.
      if (form.Visible() && form.Enabled()) {
        form.OnCloseRequest();
      }
      break;
    case Input::Type::FocusIn:
      FocusEntered(form);
      break;
    case Input::Type::Key:
      form.KeyInput(input.key);
      break;
  }
}

// ---- Hints

void Application::PointerOver(Form& form, Control* control, Point surface) {
  // A hint comes from the control under the pointer or its nearest ancestor that has one.
  const Control* source = control;
  while (source && source->Hint().empty()) {
    source = source->Parent();
  }
  if (source != hint_control_ || hint_form_ != &form) {
    ForgetHint();
    if (!source) {
      return;
    }
    hint_form_ = &form;
    hint_control_ = source;
    hint_pointer_ = surface;
    hint_timer_.SetEnabled(true);
    return;
  }
  if (!hint_window_) {
    hint_pointer_ = surface;
  }
}

void Application::ShowHint() {
  hint_timer_.SetEnabled(false);
  if (!hint_form_ || !hint_control_ || !hint_form_->Window() || !hint_control_->Showing()) {
    return;
  }
  const Point at{hint_pointer_.x, hint_pointer_.y + kHintOffset};
  hint_window_ =
      std::make_unique<HintWindow>(display_, fonts_, *hint_form_->Window(), hint_form_->Scale(), at,
                                   std::string(hint_control_->Hint()));
  last_hint_ = std::string(hint_control_->Hint());
}

void Application::CancelHint() {
  hint_timer_.SetEnabled(false);
  hint_window_.reset();
}

void Application::ForgetHint() {
  CancelHint();
  hint_form_ = nullptr;
  hint_control_ = nullptr;
}

bool Application::HintShowing() const {
  return hint_window_ != nullptr;
}

// ---- Errors

void Application::Guard(const std::function<void()>& action) {
  try {
    action();
  } catch (const DisplayError&) {
    throw;
  } catch (const std::exception& error) {
    ShowError(error.what());
  } catch (...) {
    ShowError("Unknown error");
  }
}

// While an error box is open, further errors go to stderr; the box is given up on every way
// out, an exception that ends the loop included.
class Application::ErrorBoxScope {
 public:
  explicit ErrorBoxScope(Application& app) : app_(app), had_main_(app.main_form_ != nullptr) {
    app_.in_error_box_ = true;
  }
  ~ErrorBoxScope() {
    if (box_) {
      app_.ReleaseLater(*box_);
    }
    KeepOffMain();
    app_.in_error_box_ = false;
  }
  ErrorBoxScope(const ErrorBoxScope&) = delete;
  ErrorBoxScope& operator=(const ErrorBoxScope&) = delete;

  Form& Create(const std::string& message) {
    box_ = &app_.make_error_form_(app_, app_.title_, message);
    KeepOffMain();
    return *box_;
  }

 private:
  // The box is the library's own form: it never becomes the main window.
  void KeepOffMain() {
    if (!had_main_) {
      app_.main_form_ = nullptr;
    }
  }

  Application& app_;
  bool had_main_;
  Form* box_ = nullptr;
};

void Application::ShowError(const std::string& message) {
  if (in_error_box_ || !make_error_form_) {
    std::cerr << title_ << ": " << message << '\n';
    return;
  }
  ErrorBoxScope scope(*this);
  RunModal(scope.Create(message));
}

}  // namespace forms
