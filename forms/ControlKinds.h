#pragma once
// Every kind of control the library has, one row each. All the library knows about a kind
// follows from its row: the Kind enumerator (Component.h), whether its controls are graphic,
// windowed or windowed containers, the layout fields a node of the kind may set
// (CheckLayout), the factory and the kind a bound member must have (LayoutApply.h, Layout.h).
//
// Adding a kind NAME: write forms/NAME.h and forms/NAME.cpp (class forms::NAME derived from
// Control, constructed from its name, with a member template ApplyLayout(node) that applies
// the fields of its own), add its row below and its header to forms/Controls.h.

#include <cstdint>

namespace forms {

// Graphic controls are painted by their parent below all windowed siblings; windowed ones
// lie above them; containers are windowed controls that hold children (and clip them).
enum class Family : std::uint8_t { Graphic, Windowed, Container };

// The fields of a layout node (Node in Layout.h) that not every kind takes. A node's name and
// binding belong to every kind.
enum class Field : std::uint32_t {
  None = 0,
  Parent = 1U << 0,
  Bounds = 1U << 1,
  Text = 1U << 2,
  Font = 1U << 3,
  ParentFont = 1U << 4,
  Color = 1U << 5,
  Transparent = 1U << 6,
  AutoSize = 1U << 7,
  WordWrap = 1U << 8,
  Alignment = 1U << 9,
  Visible = 1U << 10,
  Cursor = 1U << 11,
  Hint = 1U << 12,
  BevelOuter = 1U << 13,
  BevelInner = 1U << 14,
  BevelWidth = 1U << 15,
  Border = 1U << 16,
  Bevel = 1U << 17,
  Shape = 1U << 18,
  Picture = 1U << 19,
  Turned = 1U << 20,
  Checked = 1U << 21,
  Range = 1U << 22,  // min, max, step and position
  Interval = 1U << 23,
  Enabled = 1U << 24,
  OnClick = 1U << 25,
  OnTimer = 1U << 26,
  TabStop = 1U << 27,
  Description = 1U << 28,
};

constexpr Field operator|(Field a, Field b) {
  return static_cast<Field>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr Field operator&(Field a, Field b) {
  return static_cast<Field>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr Field operator~(Field a) {
  return static_cast<Field>(~static_cast<std::uint32_t>(a));
}

namespace fields {
// What every control takes: where it sits, whether it shows, and how it meets the pointer.
inline constexpr Field kControl =
    Field::Parent | Field::Bounds | Field::Visible | Field::Cursor | Field::Hint | Field::OnClick;
// A text in a font of its own or its parent's, on a background colour.
inline constexpr Field kText = Field::Text | Field::Font | Field::ParentFont | Field::Color;
inline constexpr Field kTimer = Field::Interval | Field::Enabled | Field::OnTimer;
}  // namespace fields

// X(Name, family, fields): class forms::Name in forms/Name.h.
#define FORMS_CONTROL_KINDS(X)                                                                   \
  X(Label, Family::Graphic,                                                                      \
    fields::kText | Field::Transparent | Field::AutoSize | Field::WordWrap | Field::Alignment |  \
        Field::TabStop)                                                                          \
  X(Image, Family::Graphic, Field::Picture | Field::Turned | Field::Description)                 \
  X(Bevel, Family::Graphic, Field::Bevel | Field::Shape)                                         \
  X(Panel, Family::Container,                                                                    \
    Field::Font | Field::ParentFont | Field::Color | Field::BevelOuter | Field::BevelInner |     \
        Field::BevelWidth)                                                                       \
  X(GroupBox, Family::Container, fields::kText)                                                  \
  X(RadioButton, Family::Windowed, fields::kText | Field::Checked | Field::TabStop)              \
  X(ProgressBar, Family::Windowed, Field::Range)                                                 \
  X(StaticText, Family::Windowed,                                                                \
    fields::kText | Field::Alignment | Field::AutoSize | Field::BevelOuter | Field::BevelInner | \
        Field::Border | Field::TabStop)

}  // namespace forms
