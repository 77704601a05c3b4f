/*
 * Keeps owned forms in creation order and destroys them from the back: with A, B and C adopted in
 * turn, C goes first.
 */
#include "forms/Owner.h"

#include <algorithm>

#include "forms/Application.h"
#include "forms/Form.h"

namespace forms {

Owner::Owner() = default;

Owner::~Owner() {
  ReleaseOwned();
}

Form& Owner::Adopt(std::unique_ptr<Form> form) {
  Form& adopted = *owned_.emplace_back(std::move(form));
  adopted.AttachTo(*this, App());
  return adopted;
}

// Hands ownership to the caller, or returns null if the form is not owned here.
std::unique_ptr<Form> Owner::Disown(const Form* form) {
  const auto it = std::find_if(owned_.begin(), owned_.end(),
                               [form](const auto& owned) { return owned.get() == form; });
  if (it == owned_.end()) {
    return nullptr;
  }
  std::unique_ptr<Form> released = std::move(*it);
  owned_.erase(it);
  return released;
}

void Owner::ReleaseOwned() {
  while (!owned_.empty()) {
    // Taken off the list before it is destroyed, so owned_ never holds a form whose destructor is
    // running.
    std::unique_ptr<Form> last = std::move(owned_.back());
    owned_.pop_back();
    last.reset();  // releases what it owns first
  }
}

}  // namespace forms
