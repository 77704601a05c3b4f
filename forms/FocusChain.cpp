/*
 * Turns key presses and clicks into focus changes and activations for one form. Key shows the
 * cues, lets a selected menu take the press, and otherwise moves the focus or activates the
 * focused control. The list of stops is rebuilt from the control tree for each use, so it cannot
 * go stale; what lasts between events is the focused control, two flags and the last activation.
 */
#include "forms/FocusChain.h"

#include <algorithm>

#include "forms/Application.h"
#include "forms/Form.h"

namespace forms {
namespace {

// A hidden child drops its whole subtree, while a visible child that is no stop is still searched.
void CollectStops(const Control& control, std::vector<Control*>& stops) {
  for (const auto& child : control.Children()) {
    if (!child->Visible()) {
      continue;
    }
    if (child->TabStop()) {
      stops.push_back(child.get());
    }
    CollectStops(*child, stops);
  }
}

// Whether `control` is one of a group of sibling stops (radio buttons), as its row says.
bool Grouped(const Control* control) {
  return control && control->Parent() &&
         RowOf(control->GetKind()).focus_group == FocusGroup::Siblings;
}

// The showing tab stops of `member`'s kind that share its parent, in layout order.
std::vector<Control*> GroupOf(const Control& member) {
  std::vector<Control*> group;
  for (const auto& sibling : member.Parent()->Children()) {
    if (sibling->GetKind() == member.GetKind() && sibling->TabStop() && sibling->Visible()) {
      group.push_back(sibling.get());
    }
  }
  return group;
}

// The stop of a group: its checked member, else its first.
Control* GroupStop(const Control& member) {
  // The group must not be empty, or front() is undefined. Stops passes a member that is itself a
  // showing stop, so one entry is certain.
  const std::vector<Control*> group = GroupOf(member);
  const auto checked =
      std::find_if(group.begin(), group.end(), [](const Control* c) { return c->Checked(); });
  return checked != group.end() ? *checked : group.front();
}

bool SameGroup(const Control* a, const Control* b) {
  return Grouped(a) && Grouped(b) && a->GetKind() == b->GetKind() && a->Parent() == b->Parent();
}

bool AltOrControl(const KeyEvent& key) {
  return (key.modifiers & (kAltKey | kControlKey)) != 0;
}

}  // namespace

std::vector<Control*> FocusChain::Stops() const {
  std::vector<Control*> all;
  CollectStops(form_.Client(), all);
  std::vector<Control*> stops;
  for (Control* control : all) {
    if (Grouped(control)) {
      // The first member reached fixes the group's place. Button A, radios R1 and R2 (checked),
      // then button B give A, R2, B.
      if (std::any_of(stops.begin(), stops.end(),
                      [&](const Control* stop) { return SameGroup(stop, control); })) {
        continue;
      }
      control = GroupStop(*control);
    }
    stops.push_back(control);
  }
  return stops;
}

void FocusChain::Enter(Control& control) {
  if (Grouped(&control)) {
    SetFocused(GroupStop(control));
    return;
  }
  SetFocused(&control);
}

void FocusChain::Settle() {
  if (focused_ && focused_->TabStop() && focused_->Showing()) {
    return;
  }
  const std::vector<Control*> stops = Stops();
  SetFocused(stops.empty() ? nullptr : stops.front());
}

void FocusChain::SetFocused(Control* control) {
  if (control == focused_) {
    return;
  }
  Control* before = focused_;
  focused_ = control;
  // With the cue hidden, a focus change alters no cue on screen, so neither control is repainted.
  if (cues_ && !menu_) {
    if (before) {
      before->Invalidate();
    }
    if (focused_) {
      focused_->Invalidate();
    }
  }
}

// ---- Input

void FocusChain::Key(const KeyEvent& key) {
  if (!key.pressed) {
    return;
  }
  // Comes before the checks below, so even a press they ignore, such as an Alt combination, turns
  // the cues on.
  ShowCues();
  if (menu_) {
    if (key.key == Key::Return || key.key == Key::Space) {
      Activate(key);
    } else if (key.key == Key::Escape || key.key == Key::F10) {
      SetMenu(false);
    }
    return;
  }
  if (AltOrControl(key)) {
    return;  // the window manager's and nobody's here
  }
  switch (key.key) {
    case Key::Tab:
      Move((key.modifiers & kShiftKey) != 0 ? -1 : 1);
      break;
    case Key::Up:
    case Key::Left:
      MoveInGroup(-1);
      break;
    case Key::Down:
    case Key::Right:
      MoveInGroup(1);
      break;
    case Key::Return:
    case Key::Space:
      Activate(key);
      break;
    case Key::F10:
      if (form_.Menu() && key.modifiers == 0) {
        SetMenu(true);
      }
      break;
    default:
      break;
  }
}

void FocusChain::Move(int direction) {
  const std::vector<Control*> stops = Stops();
  if (stops.empty()) {
    return;
  }
  const auto at = std::find_if(stops.begin(), stops.end(), [this](const Control* stop) {
    return stop == focused_ || SameGroup(stop, focused_);
  });
  const auto count = static_cast<std::ptrdiff_t>(stops.size());
  // Used when the focus is on no stop: Tab starts at the first, Shift+Tab at the last.
  std::ptrdiff_t next = direction > 0 ? 0 : count - 1;
  if (at != stops.end()) {
    // Adding count keeps the dividend from going negative: from 0 of 3 stops, Shift+Tab gives (0 -
    // 1 + 3) % 3 = 2.
    next = ((at - stops.begin()) + direction + count) % count;
  }
  SetFocused(stops[static_cast<std::size_t>(next)]);
}

void FocusChain::MoveInGroup(int direction) {
  if (!Grouped(focused_)) {
    return;
  }
  const std::vector<Control*> group = GroupOf(*focused_);
  const auto at = std::find(group.begin(), group.end(), focused_);
  if (at == group.end()) {
    return;
  }
  const auto count = static_cast<std::ptrdiff_t>(group.size());
  Control* next =
      group[static_cast<std::size_t>(((at - group.begin()) + direction + count) % count)];
  // Focus moves before the click, whose handler may hide the form. A lone button wraps to itself
  // and is clicked again.
  SetFocused(next);
  next->Click();  // checks it and runs its handler, as a click on it would
}

void FocusChain::Activate(const KeyEvent& key) {
  if (key.repeat) {
    return;  // a held key activates once
  }
  if (menu_) {
    MenuItem* item = form_.Menu();
    SetMenu(false);
    if (item && !SecondActivation(item)) {
      item->Click();
    }
    return;
  }
  Control* target = focused_;
  if (!target || (key.key == Key::Return && Grouped(target))) {
    return;  // Return presses buttons and links; Space also checks a radio button
  }
  if (!SecondActivation(target)) {
    target->Click();  // last: the handler may hide or close the form
  }
}

bool FocusChain::SecondActivation(const void* target) {
  // No position is passed, so the distance is zero and only target and time decide.
  return activations_.Second(form_.App().GetClock().Now(), target);
}

void FocusChain::Clicked(Control& control) {
  SetMenu(false);
  if (control.TabStop()) {
    SetFocused(&control);
  }
}

void FocusChain::FormHidden() {
  // Set directly, without the repaint SetMenu asks for, as the form is going away. Forgetting the
  // last activation lets the first one after a new showing count.
  menu_ = false;
  activations_.Forget();
}

// ---- What the form shows

void FocusChain::SetMenu(bool selected) {
  if (selected == menu_) {
    return;
  }
  menu_ = selected;
  form_.InvalidateMenu();
  // The cue is hidden while the menu is selected, so both entering and leaving change the focused
  // control's look.
  if (focused_ && cues_) {
    focused_->Invalidate();
  }
}

void FocusChain::ShowCues() {
  if (cues_) {
    return;
  }
  cues_ = true;
  if (focused_ && !menu_) {
    focused_->Invalidate();
  }
}

bool ShowsFocusCue(const Control& control) {
  const Form* form = control.GetForm();
  return form && form->Focus().ShowsCue(control);
}

}  // namespace forms
