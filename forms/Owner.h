#pragma once
// Something that owns forms: the application or another form. An owner releases what it owns
// when it is itself released, the last created first.

#include <memory>
#include <span>
#include <vector>

namespace forms {

class Application;
class Form;

class Owner {
 public:
  Owner();
  virtual ~Owner();
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;

  virtual Application& App() = 0;
  std::span<const std::unique_ptr<Form>> OwnedForms() const { return owned_; }

  // Takes `form` into this owner (used by forms::Create). Returns it.
  Form& Adopt(std::unique_ptr<Form> form);
  // Gives up an owned form (the library's own short-lived forms, such as the error box).
  std::unique_ptr<Form> Disown(const Form* form);

 protected:
  void ReleaseOwned();  // each owned form releases what it owns before itself

 private:
  std::vector<std::unique_ptr<Form>> owned_;
};

}  // namespace forms
