#pragma once
// The application object: title and icon, the forms it owns, the main window, the record of
// the focused form, the event loop, the hint popup and the error box.
//
// The event loop, one turn: release the forms given up since the last turn, tick the due
// timers (each at most once), dispatch the input that arrived, paint every form's damage
// once, then wait for input or the next deadline (timers, the hint delay). An exception that
// escapes a handler (click, timer, creation, activation, menu, close request) is caught and shown
// in the error box: a small modal form captioned with the application title, with the message and
// an OK button; then the loop goes on. Errors raised while an error box is open are written to
// stderr instead of stacking boxes. forms::DisplayError is never caught: it ends the loop.

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Display.h"
#include "forms/Owner.h"
#include "forms/Timer.h"
#include "forms/TimerQueue.h"
#include "forms/gfx/FontSetUp.h"
#include "forms/gfx/PictureSource.h"

namespace forms {

class Control;
class Form;
class HintWindow;
class PictureCache;

class Application : public Owner {
 public:
  // Takes its clock from display.TimeSource().
  explicit Application(Display& display);
  ~Application() override;  // releases every form still owned

  // ---- Identity
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);
  void SetIcon(const IconImage* icon);  // the application icon (task bar, window switcher)
  // The window icon of every form that has none of its own.
  void SetFormIcon(const IconImage* icon) { form_icon_ = icon; }
  const IconImage* FormIcon() const { return form_icon_; }
  void SetPictureSource(PictureSource source);

  // ---- Forms
  Form* MainForm() const { return main_form_; }            // the first form created
  Form* FocusedForm() const { return focused_; }           // the record of the focused form
  std::span<Form* const> Forms() const { return forms_; }  // every live form, creation order
  std::vector<Form*> VisibleForms() const;

  // ---- The loop
  // Shows the main window, runs the loop until the end is requested, then releases every
  // form (owners first releasing what they own).
  void Run();
  void Terminate() { terminated_ = true; }  // the loop finishes the event in hand, then stops
  bool Terminated() const { return terminated_; }
  // Runs loop turns, at least one, until `done()` is true or the end is requested: no
  // showing, no release. For tests and tools.
  void RunUntil(const std::function<bool()>& done);

  // ---- Errors and hints
  // Makes the form that shows an error the loop caught, owned by `app`, captioned `title` and
  // sized to `message`: the error box (forms/layout/ErrorBox.h), which the first form built
  // from a layout provides unless the program has set another.
  using ErrorFormMaker = Form& (*)(Application& app, const std::string& title,
                                   const std::string& message);
  void SetErrorForm(ErrorFormMaker make) { make_error_form_ = make; }
  bool HasErrorForm() const { return make_error_form_ != nullptr; }
  // Shows `message` in the error form, modally now; on standard error while one is open or
  // when there is none.
  void ShowError(const std::string& message);
  // Runs `action`, showing whatever it throws in the error box (DisplayError passes).
  void Guard(const std::function<void()>& action);
  const std::string& LastHint() const { return last_hint_; }  // the last hint shown, ever
  bool HintShowing() const;
  static constexpr Millis kHintDelay = 500;
  static constexpr int kHintOffset = 16;  // the popup's top lies this far below the pointer

  // Gives up `form` (taken from its owner) and releases it at the start of the next loop
  // turn, so that a handler may give up the form it runs on. Also released when the
  // application is.
  void ReleaseLater(Form& form);

  // ---- Services for forms and controls
  Display& GetDisplay() { return display_; }
  const Clock& GetClock() const { return clock_; }
  TimerQueue& Timers() { return timers_; }
  PictureCache& Pictures() { return *pictures_; }
  // The font configuration, the faces the program carries (FontSetUp::AddFaces) and the
  // families picked for the texts of every form.
  FontSetUp& Fonts() { return fonts_; }
  Application& App() override { return *this; }

 private:
  // ---- Used by forms alone: what their showing and their windows tell the loop
  friend class Form;
  // What a native window reported, queued for the loop to dispatch after the wait.
  struct Input {
    enum class Type { Move, Leave, Button, Close, FocusIn, Key } type;
    Form* form;
    Point where;
    bool pressed;
    KeyEvent key = {};
  };
  void Post(const Input& input) { input_.push_back(input); }
  void Register(Form* form);    // a form joins: the first one becomes the main window
  void Unregister(Form* form);  // a form goes: nothing may point at it any more
  void RunModal(Form& form);    // Form::ShowModal
  void FormShown(Form& form);   // activation under the focus rule
  void FormHidden(Form& form);
  void RaiseModal();  // a press on a disabled form brings the modal one forward
  void PointerOver(Form& form, Control* control, Point surface);
  void CancelHint();  // hides the popup; no new one while the pointer stays on that control
  void ForgetHint();  // hides the popup and forgets the control

  class ErrorBoxScope;

  // One loop turn: releases, due timers, input (until `interrupt()`), paint; then, unless
  // `stop()`, wait.
  void Turn(const std::function<bool()>& interrupt, const std::function<bool()>& stop);
  void DispatchInput(const std::function<bool()>& interrupt);
  void Dispatch(const Input& input);
  void PaintAll();
  void FocusEntered(Form& form);
  Form* TopModal() const;
  void ShowHint();

  Display& display_;
  const Clock& clock_;
  TimerQueue timers_;
  std::unique_ptr<PictureCache> pictures_;
  FontSetUp fonts_;
  std::string title_;
  const IconImage* icon_ = nullptr;
  const IconImage* form_icon_ = nullptr;

  std::vector<Form*> forms_;
  Form* main_form_ = nullptr;
  Form* focused_ = nullptr;
  std::vector<Form*> modal_stack_;
  std::deque<Input> input_;
  std::vector<std::unique_ptr<Form>> released_;  // given up, released at the next turn
  bool terminated_ = false;
  bool in_error_box_ = false;
  ErrorFormMaker make_error_form_ = nullptr;

  // Hints: the control the pointer rests on, the delay timer, the popup.
  Timer hint_timer_;
  Form* hint_form_ = nullptr;
  const Control* hint_control_ = nullptr;
  Point hint_pointer_;
  std::unique_ptr<HintWindow> hint_window_;
  std::string last_hint_;
};

}  // namespace forms
