/*
 * Queues clicks in order and runs them as one batch when the timer fires, checking each target
 * just before its click.
 */
#include "forms/a11y/AccessibleActions.h"

#include <algorithm>

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/MenuItem.h"

namespace forms {

AccessibleActions::AccessibleActions(Application& app)
    : app_(app), timer_(app.Timers(), "accessible action") {
  timer_.SetInterval(1);
  timer_.SetHandler([this](Timer&) { RunPending(); });
}

void AccessibleActions::Click(Form* form, Control* control) {
  pending_.push_back({form, control});
  timer_.SetEnabled(true);
}

void AccessibleActions::RunPending() {
  // Stopped before any handler runs, so that a Click made by one can start it again.
  timer_.SetEnabled(false);
  std::vector<Pending> pending;
  // Such a Click lands in the emptied queue, not in the vector being walked.
  pending.swap(pending_);
  for (const Pending& action : pending) {
    // Fetched for each action, as an earlier handler may close forms; the pointer is looked up
    // before it is dereferenced.
    const auto forms = app_.Forms();
    // A form under a modal one takes no action, as it takes no click.
    if (std::find(forms.begin(), forms.end(), action.form) == forms.end() ||
        !action.form->Visible() || !action.form->Enabled()) {
      continue;
    }
    if (action.control) {
      if (action.control->Showing()) {
        action.control->Click();
      }
    } else if (MenuItem* item = action.form->Menu()) {
      item->Click();
    }
  }
}

}  // namespace forms
