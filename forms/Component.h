#pragma once
// The root of everything a form holds by name: its controls, its timers and its menu item.

#include <cstdint>
#include <string_view>

namespace forms {

// What a layout node builds. Label, Image and Bevel are graphic controls (painted by their
// parent, below every windowed sibling); Panel, GroupBox, RadioButton, ProgressBar and
// StaticText are windowed controls; Timer is a non-visual member of the form.
enum class Kind : std::uint8_t {
  Label,
  Image,
  Bevel,
  Panel,
  GroupBox,
  RadioButton,
  ProgressBar,
  StaticText,
  Timer,
  Menu,    // the form's one menu item; not a layout node (it is a form property)
  Client,  // the client area of a form, the root of its control tree; not a layout node
};

class Component {
 public:
  // `name` must outlive the component: a layout's constant data or a literal. A form keeps
  // many components (every attempt's question screen stays until exit) and copies no name.
  Component(Kind kind, std::string_view name) : name_(name), kind_(kind) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Kind GetKind() const { return kind_; }
  std::string_view Name() const { return name_; }

 private:
  std::string_view name_;
  Kind kind_;  // last: a derived class may put its small fields in the padding after it
};

}  // namespace forms
