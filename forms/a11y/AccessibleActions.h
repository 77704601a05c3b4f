#pragma once
// The clicks a screen reader asks for, run from a timer of the application: their handlers
// then run in the loop, as a click's do, never inside the reader's call. A click on a form that
// has gone, is hidden or lies under a modal one is dropped, as the mouse's would be.
//
//   AccessibleActions actions(app);
//   actions.Click(form, &control);   // a control
//   actions.Click(form, nullptr);    // the form's menu item

#include <vector>

#include "forms/Timer.h"

namespace forms {

class Application;
class Control;
class Form;

class AccessibleActions {
 public:
  explicit AccessibleActions(Application& app);
  AccessibleActions(const AccessibleActions&) = delete;
  AccessibleActions& operator=(const AccessibleActions&) = delete;

  void Click(Form* form, Control* control);
  void Clear() { pending_.clear(); }

 private:
  struct Pending {
    Form* form;
    Control* control;  // none: the form's menu item
  };

  void RunPending();

  Application& app_;
  Timer timer_;
  std::vector<Pending> pending_;
};

}  // namespace forms
