#pragma once
// A form's keyboard focus: which control has it, how Tab, Shift+Tab and the arrow keys move it,
// how Space and Return activate it, the menu bar taken by F10, and whether the focus cue shows.
//
// The chain is the showing tab stops of the form's tree in layout order, depth first. The radio
// buttons of one parent are one stop: the checked one, else the first. Tab lands on a group and
// checks nothing; the arrow keys move within the group and check the button moved to, as
// standard radio buttons do. Activation by key is a click (Control::Click, the mouse's path);
// a second activation of the same control sooner than kDoubleClickMs after the first counts
// nothing, as a double click does.
//
// The focus cue, a dotted rectangle around the focused control's text, shows only once the
// keyboard has been used in the form: a pupil who only uses the mouse sees every control as it
// is drawn without focus.

#include <optional>
#include <vector>

#include "forms/Clock.h"
#include "forms/DoubleClickFilter.h"
#include "forms/Input.h"

namespace forms {

class Control;
class Form;

class FocusChain {
 public:
  explicit FocusChain(Form& form) : form_(form) {}
  FocusChain(const FocusChain&) = delete;
  FocusChain& operator=(const FocusChain&) = delete;

  Control* Focused() const { return focused_; }
  // Gives the focus to `control`, a tab stop of this form; a radio button gives it to its
  // group's stop (the checked one, else the first). Nothing is checked.
  void Enter(Control& control);
  // The focus after a change of the tree: with no focused control, or one no longer showing,
  // the first stop of the chain takes it (none when nothing can).
  void Settle();
  // The showing stops in Tab order, each radio group once.
  std::vector<Control*> Stops() const;

  // ---- Input, from the event loop (only for a shown, enabled form)
  void Key(const KeyEvent& key);
  void Clicked(Control& control);  // a mouse click on `control`: a tab stop takes the focus
  void FormHidden();               // leaves the menu bar

  // ---- What the form shows
  bool CuesShown() const { return cues_; }
  bool ShowsCue(const Control& control) const { return cues_ && !menu_ && focused_ == &control; }
  bool MenuSelected() const { return menu_; }

 private:
  void SetFocused(Control* control);
  void Move(int direction);         // Tab (+1) and Shift+Tab (-1), with wrap
  void MoveInGroup(int direction);  // the arrow keys on a radio button
  void Activate(const KeyEvent& key);
  bool SecondActivation(const void* target);
  void SetMenu(bool selected);
  void ShowCues();

  Form& form_;
  Control* focused_ = nullptr;
  DoubleClickFilter activations_;  // of the controls and the menu item, by key
  bool cues_ = false;
  bool menu_ = false;
};

// Whether `control` shows the focus cue now: painters of focusable kinds ask.
bool ShowsFocusCue(const Control& control);

}  // namespace forms
