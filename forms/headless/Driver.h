#pragma once
// Drives an application on a HeadlessDisplay the way a user would, in client coordinates of
// a form (below its menu bar), and answers what a user would see.
//
// The queued calls add steps to the display's script; the *Now calls act at once and are meant
// for use inside a step (for instance on a modal form that exists only once the step runs):
//
//   forms::HeadlessDisplay display;
//   forms::Application app(display);
//   auto* form = forms::Create<MyForm>(app);
//   forms::Driver driver(display, app);
//   driver.Advance(600);                     // let 600 ms pass
//   driver.Click(*form, {20, 30});
//   driver.Then([&] { EXPECT_EQ(driver.HintShown(), ""); });
//   driver.RunScript();                      // loop until the script is done

#include <functional>
#include <string>
#include <vector>

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/headless/HeadlessDisplay.h"

namespace forms {

class Driver {
 public:
  Driver(HeadlessDisplay& display, Application& app) : display_(display), app_(app) {}

  // ---- Steps
  void MoveTo(Form& form, Point client);
  void Click(Form& form, Point client);  // moves there, presses and releases
  void ClickMenu(Form& form);            // a click on the form's menu item
  void RequestClose(Form& form);         // the window system asks the form to close
  // A key pressed and let go in the form's window (modifiers: kShiftKey, ...).
  void Key(Form& form, forms::Key key, unsigned modifiers = 0);
  void Advance(Millis ms) { display_.Advance(ms); }
  void Stall(Millis ms) { display_.Stall(ms); }
  void Then(std::function<void()> step) { display_.Queue(std::move(step)); }

  // ---- Acting at once (inside a step); a hidden form ignores them
  void MoveNow(Form& form, Point client);
  void ClickNow(Form& form, Point client);
  void ClickMenuNow(Form& form);
  void CloseNow(Form& form);
  void KeyNow(Form& form, forms::Key key, unsigned modifiers = 0);
  void KeyNow(Form& form, const KeyEvent& key);  // one press, release or repeat

  // ---- Running
  // Runs the loop (shows nothing, releases nothing) until the script is done.
  void RunScript();
  // Show the main window, run the loop as the program would; the script should end it
  // (Terminate, closing the main window), or the display's idle limit fails it.
  void Run() { app_.Run(); }

  // ---- What the user sees
  Control* ControlAt(Form& form, Point client) const { return form.ControlAt(client); }
  Cursor CursorOver(const Form& form) const;  // the cursor the form's window shows now
  std::string HintShown() const;              // the hint on show now, or ""
  const std::string& LastHint() const { return app_.LastHint(); }
  std::vector<Form*> VisibleForms() const { return app_.VisibleForms(); }
  Form* FocusedForm() const { return app_.FocusedForm(); }
  Control* FocusedControl(const Form& form) const { return form.Focus().Focused(); }
  Color Pixel(const Form& form, Point client) const;  // black while the form is hidden
  bool SavePng(const Form& form, const std::string& path) const;

 private:
  HeadlessDisplay& display_;
  Application& app_;
};

}  // namespace forms
