#pragma once
// Every kind of control the library has, one row each. All the library knows about a kind
// follows from its row: the Kind enumerator (Component.h), whether its controls are graphic,
// windowed or windowed containers, the layout fields a node of the kind may set
// (CheckLayout), the factory and the kind a bound member must have (LayoutApply.h, Layout.h),
// how the focus chain groups its stops, what must be ready before a form's first paint, and
// what a screen reader is told it is and may do to it. Nothing outside a kind's own files and
// the table machinery asks for a concrete kind: the core asks the row (RowOf in Component.h)
// or a virtual of Control.
//
// Adding a kind NAME: write forms/controls/NAME.h and forms/controls/NAME.cpp (class
// forms::NAME derived from Control, constructed from its name, with a member template
// ApplyLayout(node) that applies the fields of its own), add its row below and its header to
// forms/controls/Controls.h.

#include <cstdint>

namespace forms {

// Graphic controls are painted by their parent below all windowed siblings; windowed ones
// lie above them; containers are windowed controls that hold children (and clip them).
enum class Family : std::uint8_t { Graphic, Windowed, Container };

// The fields of a layout node (Node in Layout.h) that not every kind takes, one row each:
// X(Name, designators), the Field bit and the designators of the node it stands for. A
// node's name and binding belong to every kind. Layout.h says which members make up each
// field (FieldMembers, where a field without a line fails to compile); the bits, the check of
// what a node sets and the problem that names a foreign field follow from this list.
#define FORMS_LAYOUT_FIELDS(X)               \
  X(Parent, ".parent")                       \
  X(Bounds, ".bounds")                       \
  X(Text, ".text")                           \
  X(Font, ".font")                           \
  X(ParentFont, ".parent_font")              \
  X(Color, ".color")                         \
  X(Transparent, ".transparent")             \
  X(AutoSize, ".auto_size")                  \
  X(WordWrap, ".word_wrap")                  \
  X(Alignment, ".alignment")                 \
  X(Visible, ".visible")                     \
  X(Cursor, ".cursor")                       \
  X(Hint, ".hint")                           \
  X(BevelOuter, ".bevel_outer")              \
  X(BevelInner, ".bevel_inner")              \
  X(BevelWidth, ".bevel_width")              \
  X(Border, ".border")                       \
  X(Bevel, ".bevel")                         \
  X(Shape, ".shape")                         \
  X(Picture, ".picture")                     \
  X(Turned, ".turned")                       \
  X(Description, ".description")             \
  X(Checked, ".checked")                     \
  X(Range, ".min, .max, .step or .position") \
  X(Interval, ".interval")                   \
  X(Enabled, ".enabled")                     \
  X(OnClick, ".on_click")                    \
  X(OnTimer, ".on_timer")                    \
  X(TabStop, ".tab_stop")

namespace detail {
enum class FieldIndex : std::uint8_t {
#define FORMS_FIELD_INDEX(name, designators) name,
  FORMS_LAYOUT_FIELDS(FORMS_FIELD_INDEX)
#undef FORMS_FIELD_INDEX
      Count,
};
static_assert(static_cast<unsigned>(FieldIndex::Count) <= 32, "a Field is 32 bits");
}  // namespace detail

enum class Field : std::uint32_t {
  None = 0,
#define FORMS_FIELD_BIT(name, designators) \
  name = 1U << static_cast<unsigned>(detail::FieldIndex::name),
  FORMS_LAYOUT_FIELDS(FORMS_FIELD_BIT)
#undef FORMS_FIELD_BIT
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

// What a screen reader is told a control is. A kind names two: one for its controls without a
// click handler and one for those with (a label with a handler is a link, a static text a
// button).
enum class Role : std::uint8_t {
  Panel,
  Label,
  Link,
  Image,
  Separator,
  RadioButton,
  ProgressBar,
  PushButton,
};

// What a screen reader may do to a control: nothing, or click it as the mouse does. A control
// with a click handler can always be clicked; the row says whether one without can.
enum class Action : std::uint8_t { None, Click };

// How the focus chain treats a kind's tab stops: each one a stop, or the stops of one parent
// as one group (the checked one, else the first, is the stop; the arrow keys move within and
// check; Return does not activate, Space does).
enum class FocusGroup : std::uint8_t { None, Siblings };

// What a screen reader takes as a control's name: its text, its form's description of it (a
// picture), or nothing (it shows no text of its own).
enum class AccessibleName : std::uint8_t { Text, Description, None };

// What a kind's controls need done before the form's first paint (Control::Prepare): nothing,
// or their pictures decoded and scaled, which needs no fonts and so runs while the font
// configuration may still be being read.
enum class Ready : std::uint8_t { Nothing, Pictures };

// All the library knows about a kind besides its class.
struct KindRow {
  Family family = Family::Windowed;
  Field fields = Field::None;  // the layout fields of its own, besides fields::kControl
  Role role = Role::Panel;
  Role clickable_role = Role::Panel;
  Action action = Action::None;
  AccessibleName accessible_name = AccessibleName::Text;
  FocusGroup focus_group = FocusGroup::None;
  Ready ready = Ready::Nothing;
};

// X(Name, (row)): class forms::Name in forms/controls/Name.h, and its KindRow.
#define FORMS_CONTROL_KINDS(X)                                                                     \
  X(Label, (KindRow{.family = Family::Graphic,                                                     \
                    .fields = fields::kText | Field::Transparent | Field::AutoSize |               \
                              Field::WordWrap | Field::Alignment | Field::TabStop,                 \
                    .role = Role::Label,                                                           \
                    .clickable_role = Role::Link}))                                                \
  X(Image, (KindRow{.family = Family::Graphic,                                                     \
                    .fields = Field::Picture | Field::Turned | Field::Description,                 \
                    .role = Role::Image,                                                           \
                    .clickable_role = Role::Image,                                                 \
                    .accessible_name = AccessibleName::Description,                                \
                    .ready = Ready::Pictures}))                                                    \
  X(Bevel, (KindRow{.family = Family::Graphic,                                                     \
                    .fields = Field::Bevel | Field::Shape,                                         \
                    .role = Role::Separator,                                                       \
                    .clickable_role = Role::Separator}))                                           \
  X(Panel, (KindRow{.family = Family::Container,                                                   \
                    .fields = Field::Font | Field::ParentFont | Field::Color | Field::BevelOuter | \
                              Field::BevelInner | Field::BevelWidth,                               \
                    .accessible_name = AccessibleName::None}))                                     \
  X(GroupBox, (KindRow{.family = Family::Container, .fields = fields::kText}))                     \
  X(RadioButton, (KindRow{.fields = fields::kText | Field::Checked | Field::TabStop,               \
                          .role = Role::RadioButton,                                               \
                          .clickable_role = Role::RadioButton,                                     \
                          .action = Action::Click,                                                 \
                          .focus_group = FocusGroup::Siblings}))                                   \
  X(ProgressBar, (KindRow{.fields = Field::Range,                                                  \
                          .role = Role::ProgressBar,                                               \
                          .clickable_role = Role::ProgressBar,                                     \
                          .accessible_name = AccessibleName::None}))                               \
  X(StaticText,                                                                                    \
    (KindRow{.fields = fields::kText | Field::Alignment | Field::AutoSize | Field::BevelOuter |    \
                       Field::BevelInner | Field::Border | Field::TabStop,                         \
             .role = Role::Label,                                                                  \
             .clickable_role = Role::PushButton}))

}  // namespace forms
