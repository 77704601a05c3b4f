/*
 * Builds what a screen reader is given from a form's live controls: the nested items and each
 * node's role, name, states, value and box. AccessibleControls starts ItemsUnder at the form's
 * client control; that drops decorative controls, recurses, and lets GroupOptions move options
 * under their frame. Most of the functions that take a subject switch on its part, and for a
 * control read the row RowOf gives for its kind. Nothing is stored here, so each call reflects the
 * controls as they are then.
 */
#include "forms/a11y/AccessibleModel.h"

#include <algorithm>
#include <cmath>

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/controls/Controls.h"

namespace forms {
namespace {

AccessibleRole RoleOf(Role role) {
  switch (role) {
    case Role::Label:
      return AccessibleRole::Label;
    case Role::Link:
      return AccessibleRole::Link;
    case Role::Image:
      return AccessibleRole::Image;
    case Role::Separator:
      return AccessibleRole::Separator;
    case Role::RadioButton:
      return AccessibleRole::RadioButton;
    case Role::ProgressBar:
      return AccessibleRole::ProgressBar;
    case Role::PushButton:
      return AccessibleRole::PushButton;
    case Role::Panel:
      break;
  }
  return AccessibleRole::Panel;
}

// Visits each descendant, a parent before its children; the container itself is not visited.
template <class F>
void ForEachControl(const Control& container, const F& visit) {
  for (const auto& child : container.Children()) {
    visit(*child);
    ForEachControl(*child, visit);
  }
}

// What a reader is not given because a sighted pupil does not read it: a pattern (a picture
// whose description another picture of the form shares: tiles, a border used twice), and a
// text that only repeats a clickable one (a second "Начать!" hidden under the start link).
bool Decorative(const Form& form, const Control& control) {
  const KindRow row = RowOf(control.GetKind());
  if (row.accessible_name == AccessibleName::Description) {
    // The walk meets the control itself too, so a description used once counts 1. With two
    // pictures alike each counts 2, and both are dropped, not just the second.
    int same = 0;
    ForEachControl(form.Client(), [&](const Control& other) {
      same += RowOf(other.GetKind()).accessible_name == AccessibleName::Description &&
              form.Description(other) == form.Description(control);
    });
    return same > 1;
  }
  // A clickable text is kept whatever else repeats it, so two clickable controls with the same
  // words both stay. It also means the walk below cannot match the control with itself.
  if (row.accessible_name != AccessibleName::Text || control.HasClickHandler()) {
    return false;
  }
  bool repeats = false;
  ForEachControl(form.Client(), [&](const Control& other) {
    repeats = repeats || (other.HasClickHandler() && other.TextView() == control.TextView());
  });
  return repeats;
}

// Shared edges count as inside: in an outer box 0, 0, 100 x 50 an inner one at 10, 30 of 90 x 20
// ends at 100 and 50 and is contained, while a width of 91 is not. Both boxes must be in the same
// coordinates, as siblings' Bounds are.
bool Contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool IsGroupFrame(const Control& control) {
  return control.GetKind() == Kind::GroupBox;
}

// Options of one parent that lie inside a captioned frame of that parent become its
// children (after its own), so that a reader names the group by the frame's caption.
void GroupOptions(std::vector<AccessibleItem>& items) {
  std::vector<std::size_t> frames;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (IsGroupFrame(*items[i].control)) {
      frames.push_back(i);
    }
  }
  const auto frame_of = [&](const Control& option) -> const Control* {
    // Where frames overlap, the first one in item order takes the option.
    for (const std::size_t frame : frames) {
      if (Contains(items[frame].control->Bounds(), option.Bounds())) {
        return items[frame].control;
      }
    }
    return nullptr;
  };
  std::vector<AccessibleItem> kept;
  // Options wait here with their frame's control as the key, since the frame may come after them
  // in items, and a pointer into kept would not survive its growth.
  std::vector<std::pair<const Control*, AccessibleItem>> taken;
  for (AccessibleItem& item : items) {
    const Control* frame = IsOption(*item.control) ? frame_of(*item.control) : nullptr;
    if (frame) {
      taken.emplace_back(frame, std::move(item));
    } else {
      // Moving an item takes its children but only copies the control pointer, so frame_of can
      // still read items[frame].control for a frame already moved to kept.
      kept.push_back(std::move(item));
    }
  }
  for (auto& [frame, option] : taken) {
    // A plain copy, because a C++17 lambda cannot capture a structured binding.
    const Control* into = frame;
    // Each frame is in kept as long as the GroupBox row is not of FocusGroup::Siblings; the
    // iterator is used on that ground.
    const auto it = std::find_if(kept.begin(), kept.end(),
                                 [into](const AccessibleItem& k) { return k.control == into; });
    it->children.push_back(std::move(option));
  }
  items = std::move(kept);
}

std::vector<AccessibleItem> ItemsUnder(const Form& form, const Control& container) {
  std::vector<AccessibleItem> items;
  for (const auto& child : container.Children()) {
    // A decorative control goes with everything under it, as its children are not looked at.
    if (!Decorative(form, *child)) {
      items.push_back({child.get(), ItemsUnder(form, *child)});
    }
  }
  // Grouping works on one level at a time, so an option inside a nested panel is not moved to a
  // frame outside that panel.
  GroupOptions(items);
  return items;
}

}  // namespace

AccessibleRole RoleOf(const AccessibleSubject& subject) {
  switch (subject.part) {
    case AccessiblePart::Application:
      return AccessibleRole::Application;
    case AccessiblePart::Frame:
      return subject.form->Modal() ? AccessibleRole::Dialog : AccessibleRole::Frame;
    case AccessiblePart::MenuBar:
      return AccessibleRole::MenuBar;
    case AccessiblePart::MenuItem:
      return AccessibleRole::MenuItem;
    case AccessiblePart::Tooltip:
      return AccessibleRole::Tooltip;
    case AccessiblePart::Notice:
      return AccessibleRole::Notification;
    case AccessiblePart::Control:
      break;
  }
  const Control& control = *subject.control;
  const KindRow row = RowOf(control.GetKind());
  // The same kind can change role when a click handler is set, so the role is worked out at each
  // call.
  return RoleOf(control.HasClickHandler() ? row.clickable_role : row.role);
}

std::string NameOf(const Application& app, const AccessibleSubject& subject) {
  // May be null for the application and the tooltip, whose names come from app alone.
  const Form* form = subject.form;
  switch (subject.part) {
    case AccessiblePart::Application:
      return app.Title();
    case AccessiblePart::Tooltip:
      return app.LastHint();
    case AccessiblePart::Frame:
      return form->Caption().empty() ? app.Title() : form->Caption();
    case AccessiblePart::MenuItem:
      return form->Menu()->Caption();
    case AccessiblePart::MenuBar:
    case AccessiblePart::Notice:
      return {};
    case AccessiblePart::Control:
      break;
  }
  const Control& control = *subject.control;
  switch (RowOf(control.GetKind()).accessible_name) {
    case AccessibleName::Description:
      return std::string(form->Description(control));
    case AccessibleName::Text:
      return Spoken(control.TextView());
    case AccessibleName::None:
      break;
  }
  return std::string(control.Hint());  // a bar is named by what it counts
}

std::string DescriptionOf(const Control& control) {
  // NameOf already gives the hint as the name of such a control; returning it here would have it
  // said twice.
  if (RowOf(control.GetKind()).accessible_name == AccessibleName::None) {
    return {};
  }
  return std::string(control.Hint());
}

AccessibleStates StatesOf(const Application& app, const AccessibleSubject& subject) {
  AccessibleStates states;
  const Form* form = subject.form;
  // The cases that return need no form. Those that break reach form->Enabled() at the end, so a
  // notice must carry its form too.
  switch (subject.part) {
    case AccessiblePart::Application:
      return states;
    case AccessiblePart::Tooltip:
      states.showing = true;
      return states;
    case AccessiblePart::Notice:
      states.showing = true;
      break;
    case AccessiblePart::Frame:
      states.showing = form->Visible();
      states.active = app.FocusedForm() == form;
      states.modal = form->Modal();
      break;
    case AccessiblePart::MenuBar:
      states.showing = form->Visible();
      break;
    case AccessiblePart::MenuItem:
      states.showing = form->Visible();
      states.focused = app.FocusedForm() == form && form->Focus().MenuSelected();
      states.focusable = true;
      states.selectable = true;
      states.selected = states.focused;
      break;
    case AccessiblePart::Control: {
      const Control& control = *subject.control;
      states.showing = form->Visible() && control.Showing();
      // MenuSelected decides between the menu item and the controls, so the two are not reported
      // as focused together.
      states.focused = app.FocusedForm() == form && !form->Focus().MenuSelected() &&
                       form->Focus().Focused() == &control;
      states.focusable = control.TabStop();
      // Taken from the plain role, not the clickable one, so a click handler does not change it.
      states.checkable = RowOf(control.GetKind()).role == Role::RadioButton;
      states.checked = control.Checked();
      states.multi_line = control.GetKind() == Kind::Label;
      break;
    }
  }
  states.sensitive = form->Enabled();
  return states;
}

std::optional<AccessibleRange> RangeOf(const Control& control) {
  if (const auto* bar = dynamic_cast<const ProgressBar*>(&control)) {
    return AccessibleRange{bar->Min(), bar->Max(), bar->Position()};
  }
  return std::nullopt;
}

bool Clickable(const AccessibleSubject& subject) {
  if (subject.part == AccessiblePart::MenuItem) {
    return true;
  }
  return subject.part == AccessiblePart::Control &&
         (subject.control->HasClickHandler() ||
          RowOf(subject.control->GetKind()).action == Action::Click);
}

bool IsOption(const Control& control) {
  return RowOf(control.GetKind()).focus_group == FocusGroup::Siblings;
}

bool IsText(const AccessibleSubject& subject) {
  // Goes through RoleOf, so a label whose clickable role is another one stops being a text once it
  // has a click handler.
  return subject.part == AccessiblePart::Control && RoleOf(subject) == AccessibleRole::Label;
}

std::vector<AccessibleItem> AccessibleControls(const Form& form) {
  return ItemsUnder(form, form.Client());
}

// In device pixels, as the screen has them: the window's place plus the node's place in it.
Rect ExtentsOf(Application& app, const AccessibleSubject& subject, bool on_screen) {
  const Form* form = subject.form;
  // Also covers the application, which may have no form.
  if (!form || !form->Visible()) {
    return {};
  }
  Rect box;
  switch (subject.part) {
    case AccessiblePart::Frame:
      box = {0, 0, form->SurfaceSize().width, form->SurfaceSize().height};
      break;
    case AccessiblePart::MenuBar:
    case AccessiblePart::MenuItem:
      // The menu's strip is what lies above the client area, so its height is the client origin's
      // y; the bar and its item share it.
      box = {0, 0, form->SurfaceSize().width, form->ClientOrigin().y};
      break;
    case AccessiblePart::Control: {
      const Rect in_client = subject.control->BoundsInClient();
      box = {in_client.x + form->ClientOrigin().x, in_client.y + form->ClientOrigin().y,
             in_client.width, in_client.height};
      break;
    }
    default:
      return {};
  }
  // The box is in unscaled units up to here. Each length is rounded by itself, halves away from
  // zero: at scale 1.5, x 5 and width 21 become 8 and 32.
  const double scale = app.GetDisplay().Scale();
  const auto device = [scale](int length) { return static_cast<int>(std::lround(length * scale)); };
  Rect extents = {device(box.x), device(box.y), device(box.width), device(box.height)};
  const std::optional<Point> window = form->Position();
  // The window's place is added after scaling because it is not scaled itself: x 8 in a window at
  // 100 gives 108. Without a known position the box stays relative to the window.
  if (on_screen && window) {
    extents.x += window->x;
    extents.y += window->y;
  }
  return extents;
}

bool ReadsBefore(const Control& a, const Control& b) {
  const Rect at = a.BoundsInClient();
  const Rect bt = b.BoundsInClient();
  // Equal places give false both ways, as a sort's comparison must. Any difference in y decides:
  // 200, 10 is read before 5, 11.
  return at.y != bt.y ? at.y < bt.y : at.x < bt.x;
}

std::string Spoken(std::string_view text) {
  std::string spoken(text);
  // One character for one, so the length is kept and "\r\n" becomes two line breaks.
  std::replace(spoken.begin(), spoken.end(), '\r', '\n');
  return spoken;
}

}  // namespace forms
