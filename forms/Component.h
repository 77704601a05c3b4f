#pragma once
// The root of everything a form holds by name: its controls, its timers and its menu item.

#include <cstdint>
#include <string_view>

#include "forms/ControlKinds.h"

namespace forms {

// What a layout node builds: a control of one of the kinds of ControlKinds.h, or a timer (a
// non-visual member of the form). Menu and Client are no layout kinds: the form's one menu
// item is a form property, the client area the root of its control tree.
enum class Kind : std::uint8_t {
#define FORMS_KIND_ENUMERATOR(name, row) name,
  FORMS_CONTROL_KINDS(FORMS_KIND_ENUMERATOR)
#undef FORMS_KIND_ENUMERATOR
      Timer,
  Menu,
  Client,
};

// The row of a control kind; the client area is a container, the other kinds rows of their
// own with no fields, no role and no action.
// NOLINTBEGIN(bugprone-branch-clone): one case per kind, from the list
constexpr KindRow RowOf(Kind kind) {
  switch (kind) {
#define FORMS_KIND_ROW(name, row) \
  case Kind::name:                \
    return row;
    FORMS_CONTROL_KINDS(FORMS_KIND_ROW)
#undef FORMS_KIND_ROW
    default:
      return KindRow{.family = Family::Container};
  }
}
// NOLINTEND(bugprone-branch-clone)

constexpr Family FamilyOf(Kind kind) {
  return RowOf(kind).family;
}
constexpr bool IsControlKind(Kind kind) {
  return kind < Kind::Timer;
}
constexpr bool IsWindowedKind(Kind kind) {
  return FamilyOf(kind) != Family::Graphic;
}
constexpr bool IsContainerKind(Kind kind) {
  return IsControlKind(kind) && FamilyOf(kind) == Family::Container;
}

// The layout fields a node of `kind` may set besides its name and binding.
constexpr Field FieldsOf(Kind kind) {
  if (IsControlKind(kind)) {
    return fields::kControl | RowOf(kind).fields;
  }
  return kind == Kind::Timer ? fields::kTimer : Field::None;
}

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
