#pragma once
// The root of everything a form holds by name: its controls, its timers and its menu item.

#include <string>
#include <string_view>
#include <utility>

namespace forms {

// What a layout node builds. Label, Image and Bevel are graphic controls (painted by their
// parent, below every windowed sibling); Panel, GroupBox, RadioButton, ProgressBar and
// StaticText are windowed controls; Timer is a non-visual member of the form.
enum class Kind {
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
  Component(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Kind GetKind() const { return kind_; }
  const std::string& Name() const { return name_; }

 private:
  Kind kind_;
  std::string name_;
};

}  // namespace forms
