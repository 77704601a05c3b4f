#pragma once
// Layouts as data, and the factory that builds a form from them.
//
// A screen declares two static members, defined as constexpr after the class:
//
//   class TForm9 : public forms::Form {
//    public:
//     forms::Label* Label1 = nullptr;
//     forms::Timer* Timer1 = nullptr;
//     void FormCreate();
//     void Label1Click(forms::Control& sender);
//     void Timer1Timer(forms::Timer& sender);
//     void N2Click(forms::MenuItem& sender);
//     static const forms::FormSpec<TForm9> kForm;
//     static const forms::Node<TForm9> kLayout[];
//   };
//   inline constexpr forms::FormSpec<TForm9> TForm9::kForm = {
//       .client_size = {300, 200}, .color = forms::kWhite,
//       .menu = {.name = "N2", .caption = "Exit", .on_click = &TForm9::N2Click},
//       .on_create = &TForm9::FormCreate};
//   inline constexpr forms::Node<TForm9> TForm9::kLayout[] = {
//       {.kind = forms::Kind::Label, .name = "Label1", .bounds = {8, 8, 100, 16},
//        .text = "Hello", .on_click = &TForm9::Label1Click,
//        .bind = forms::Bind<&TForm9::Label1>},
//       {.kind = forms::Kind::Timer, .name = "Timer1", .interval = 120,
//        .on_timer = &TForm9::Timer1Timer, .bind = forms::Bind<&TForm9::Timer1>},
//   };
//
//   TForm9* form = forms::Create<TForm9>(app);   // or Create<TForm9>(app, &Form9)
//
// Designated initialisers must follow the declaration order of the fields below. A misspelled
// handler, a handler of the wrong signature or a bind to a member that is no control pointer
// fails to compile. So does a table with duplicate names, a missing or late parent, a field
// that the node's kind does not take (ControlKinds.h lists each kind's), or a bind to a member
// of another kind or of another name than the node's: Create asserts CheckLayout at compile
// time (call CheckLayout on the table, in a test, to see which node it is).
//
// Nodes are applied in order: a parent must come before its children, and the order of the
// nodes of one parent is their layout (paint) order.
//
// Sections: binding a node to a member, the node, form-level properties, the generic check,
// building.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/Timer.h"
#include "forms/controls/Controls.h"
#include "forms/gfx/Colors.h"

namespace forms {

// ---- Binding a node to a typed member pointer of the screen

// The kind a member of type C* must be built as; none for Control* (any control).
template <class C>
constexpr std::optional<Kind> KindOf() {
#define FORMS_KIND_OF(name, row)           \
  if constexpr (std::is_same_v<C, name>) { \
    return Kind::name;                     \
  }
  FORMS_CONTROL_KINDS(FORMS_KIND_OF)
#undef FORMS_KIND_OF
  if constexpr (std::is_same_v<C, Timer>) {
    return Kind::Timer;
  }
  return std::nullopt;
}

// A node's handler: a member function of the screen, with a plain flag that says it is set (a
// sanitized build cannot compare a member function pointer with null at compile time).
template <class T, class Sender>
struct NodeHandler {
  void (T::*run)(Sender& sender) = nullptr;
  bool set = false;
  constexpr NodeHandler() = default;
  constexpr NodeHandler(std::nullptr_t /*none*/) {}          // NOLINT(google-explicit-constructor)
  constexpr NodeHandler(void (T::*handler)(Sender& sender))  // NOLINT(google-explicit-constructor)
      : run(handler), set(true) {}
  constexpr explicit operator bool() const { return set; }
};

template <class T>
struct Binding {
  bool bound = false;        // a plain flag: a sanitized build cannot test `assign` at compile time
  std::optional<Kind> kind;  // none: any control
  std::string_view member;   // the member's name, which must be the node's
  void (*assign)(T& form, Component& built) = nullptr;
};

namespace detail {
template <class M>
struct MemberPointer;
template <class T, class C>
struct MemberPointer<C * T::*> {
  using Form = T;
  using Target = C;
};

// The name of the member `Member` points at, read from the compiler's spelling of this
// function ("[with auto Member = &TForm1::Label1; ...]" with GCC, "[Member = &TForm1::Label1]"
// with clang).
template <auto Member>
constexpr std::string_view MemberName() {
  constexpr std::string_view kSignature = __PRETTY_FUNCTION__;
  constexpr std::size_t kStart = kSignature.find("Member = ");
  constexpr std::size_t kEnd = kSignature.find_first_of(";]", kStart);
  constexpr std::size_t kBegin = kSignature.rfind("::", kEnd) + 2;
  static_assert(kStart != std::string_view::npos && kEnd != std::string_view::npos);
  return kSignature.substr(kBegin, kEnd - kBegin);
}
}  // namespace detail

// forms::Bind<&Screen::Label1>: after building the node, Label1 points at the new control.
// The node must be named after the member.
template <auto Member>  // NOLINTNEXTLINE(readability-identifier-naming): reads as a verb
inline constexpr Binding<typename detail::MemberPointer<decltype(Member)>::Form> Bind = [] {
  using Traits = detail::MemberPointer<decltype(Member)>;
  using Target = typename Traits::Target;
  static_assert(std::is_base_of_v<Control, Target> || std::is_same_v<Target, Timer>,
                "Bind needs a member that points at a control or a timer");
  return Binding<typename Traits::Form>{true, KindOf<Target>(), detail::MemberName<Member>(),
                                        [](typename Traits::Form& form, Component& built) {
                                          form.*Member = static_cast<Target*>(&built);
                                        }};
}();

// ---- The node: one control or timer of a layout. Keep designators in this order.

template <class T>
struct Node {
  Kind kind = Kind::Label;
  std::string_view name = {};
  std::string_view parent = {};  // empty: the form's client area (always so for timers)
  Rect bounds = {};              // relative to the parent
  std::string_view text = {};    // text or caption
  Font font = {};
  bool parent_font = false;               // take the parent's font instead of `font`
  std::optional<Color> color = {};        // background; none: the parent's (panels: button face)
  bool transparent = false;               // label
  bool auto_size = false;                 // label, static text (see Label.h)
  bool word_wrap = false;                 // label
  Alignment alignment = Alignment::Left;  // label, static text
  bool visible = true;
  Cursor cursor = Cursor::Arrow;
  std::string_view hint = {};
  BevelCut bevel_outer = BevelCut::None;  // panel, static text
  BevelCut bevel_inner = BevelCut::None;  // panel, static text
  int bevel_width = 1;                    // panel
  bool border = false;                    // static text: a single-line border
  BevelCut bevel = BevelCut::Lowered;     // bevel: its rule, raised or lowered
  BevelShape shape = BevelShape::Box;     // bevel
  std::string_view picture = {};          // image: the asset name
  bool turned = false;                    // image: turned by 180 degrees
  std::string_view description = {};      // image: what it shows, for screen readers
  bool checked = false;                   // radio button
  int min = 0;                            // progress bar
  int max = 100;
  int step = 10;
  int position = 0;
  Millis interval = 1000;  // timer
  bool enabled = true;     // timer
  bool tab_stop = false;   // label, radio button, static text: takes the keyboard focus
  NodeHandler<T, Control> on_click = {};
  NodeHandler<T, Timer> on_timer = {};
  Binding<T> bind = {};
};

// ---- Form-level properties

template <class T>
struct MenuSpec {
  std::string_view name = {};  // empty: no menu bar
  std::string_view caption = {};
  void (T::*on_click)(MenuItem& sender) = nullptr;
};

template <class T>
struct FormSpec {
  Size client_size = {};
  Color color = kButtonFace;
  bool title_bar_buttons = false;   // window menu and close button; else none at all
  const IconImage* icon = nullptr;  // none: the application's form icon
  MenuSpec<T> menu = {};
  void (T::*on_create)() = nullptr;
  void (T::*on_activate)() = nullptr;
};

// ---- The generic check

struct LayoutIssue {
  std::string_view problem;
  std::string_view name;  // the node it concerns
  friend constexpr bool operator==(const LayoutIssue&, const LayoutIssue&) = default;
};

namespace detail {

// The members of a node that make up each field of FORMS_LAYOUT_FIELDS, one line a field: a
// field without a line fails to compile where FieldsSet asks for it, a line for no field here.
template <Field F>
struct FieldMembers;
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are member expressions of `node`
#define FORMS_FIELD_MEMBERS(field, ...)       \
  template <>                                 \
  struct FieldMembers<Field::field> {         \
    template <class N>                        \
    static constexpr auto Of(const N& node) { \
      return std::tie(__VA_ARGS__);           \
    }                                         \
  };
FORMS_FIELD_MEMBERS(Parent, node.parent)
FORMS_FIELD_MEMBERS(Bounds, node.bounds)
FORMS_FIELD_MEMBERS(Text, node.text)
FORMS_FIELD_MEMBERS(Font, node.font)
FORMS_FIELD_MEMBERS(ParentFont, node.parent_font)
FORMS_FIELD_MEMBERS(Color, node.color)
FORMS_FIELD_MEMBERS(Transparent, node.transparent)
FORMS_FIELD_MEMBERS(AutoSize, node.auto_size)
FORMS_FIELD_MEMBERS(WordWrap, node.word_wrap)
FORMS_FIELD_MEMBERS(Alignment, node.alignment)
FORMS_FIELD_MEMBERS(Visible, node.visible)
FORMS_FIELD_MEMBERS(Cursor, node.cursor)
FORMS_FIELD_MEMBERS(Hint, node.hint)
FORMS_FIELD_MEMBERS(BevelOuter, node.bevel_outer)
FORMS_FIELD_MEMBERS(BevelInner, node.bevel_inner)
FORMS_FIELD_MEMBERS(BevelWidth, node.bevel_width)
FORMS_FIELD_MEMBERS(Border, node.border)
FORMS_FIELD_MEMBERS(Bevel, node.bevel)
FORMS_FIELD_MEMBERS(Shape, node.shape)
FORMS_FIELD_MEMBERS(Picture, node.picture)
FORMS_FIELD_MEMBERS(Turned, node.turned)
FORMS_FIELD_MEMBERS(Description, node.description)
FORMS_FIELD_MEMBERS(Checked, node.checked)
FORMS_FIELD_MEMBERS(Range, node.min, node.max, node.step, node.position)
FORMS_FIELD_MEMBERS(Interval, node.interval)
FORMS_FIELD_MEMBERS(Enabled, node.enabled)
FORMS_FIELD_MEMBERS(OnClick, node.on_click.set)
FORMS_FIELD_MEMBERS(OnTimer, node.on_timer.set)
FORMS_FIELD_MEMBERS(TabStop, node.tab_stop)
#undef FORMS_FIELD_MEMBERS
// NOLINTEND(bugprone-macro-parentheses)

// The fields a node sets: those whose members differ from a node that sets nothing.
template <class T>
constexpr Field FieldsSet(const Node<T>& node) {
  const Node<T> unset{};
  Field set = Field::None;
#define FORMS_NOTE_FIELD(name, designators)                                          \
  if (FieldMembers<Field::name>::Of(node) != FieldMembers<Field::name>::Of(unset)) { \
    set = set | Field::name;                                                         \
  }
  FORMS_LAYOUT_FIELDS(FORMS_NOTE_FIELD)
#undef FORMS_NOTE_FIELD
  return set;
}

struct FieldProblem {
  Field field;
  std::string_view problem;
};

inline constexpr FieldProblem kFieldProblems[] = {
#define FORMS_FIELD_PROBLEM(name, designators) {Field::name, "its kind takes no " designators},
    FORMS_LAYOUT_FIELDS(FORMS_FIELD_PROBLEM)
#undef FORMS_FIELD_PROBLEM
};

// The first field `node` sets that its kind does not take, if any.
template <class T>
constexpr std::optional<std::string_view> ForeignField(const Node<T>& node) {
  const Field foreign = FieldsSet(node) & ~FieldsOf(node.kind);
  for (const FieldProblem& entry : kFieldProblems) {
    if ((foreign & entry.field) != Field::None) {
      return entry.problem;
    }
  }
  return std::nullopt;
}

}  // namespace detail

// The first problem of a layout, or none: empty or duplicate names, a node of no layout kind,
// a field its kind does not take, a parent that is not an earlier container, a bevel line
// neither raised nor lowered, a bind to a member of another kind or of another name.
template <class T>
constexpr std::optional<LayoutIssue> CheckLayout(std::span<const Node<T>> nodes) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node<T>& node = nodes[i];
    if (node.name.empty()) {
      return LayoutIssue{"empty name", node.name};
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (nodes[j].name == node.name) {
        return LayoutIssue{"duplicate name", node.name};
      }
    }
    if (!IsControlKind(node.kind) && node.kind != Kind::Timer) {
      return LayoutIssue{"not a layout kind", node.name};
    }
    if (const auto foreign = detail::ForeignField(node)) {
      return LayoutIssue{*foreign, node.name};
    }
    if (node.kind == Kind::Bevel && node.bevel == BevelCut::None) {
      return LayoutIssue{"a bevel line is raised or lowered", node.name};
    }
    if (!node.parent.empty()) {
      bool found = false;
      for (std::size_t j = 0; j < i; ++j) {
        if (nodes[j].name == node.parent) {
          if (!IsContainerKind(nodes[j].kind)) {
            return LayoutIssue{"parent is no container", node.name};
          }
          found = true;
        }
      }
      if (!found) {
        return LayoutIssue{"parent missing or declared later", node.name};
      }
    }
    if (node.bind.bound) {
      const bool any_control = !node.bind.kind && node.kind != Kind::Timer;
      if (!any_control && node.bind.kind != node.kind) {
        return LayoutIssue{"bound member is of another kind", node.name};
      }
      if (node.bind.member != node.name) {
        return LayoutIssue{"bound member is named otherwise", node.name};
      }
    }
  }
  return std::nullopt;
}

template <class T, std::size_t N>
constexpr std::optional<LayoutIssue> CheckLayout(const Node<T> (&nodes)[N]) {
  return CheckLayout<T>(std::span<const Node<T>>(nodes, N));
}

// ---- Building

// The error box (ErrorBox.h), made for Application::SetErrorForm.
Form& MakeErrorBox(Application& app, const std::string& title, const std::string& message);

// Creates a form of type T owned by `owner`: the form-level properties and the layout are applied,
// then the creation handler runs (an exception it throws is shown in the error box). `*reference`,
// if given, is set before the layout is applied, so that it already names the new form while
// its creation handler runs. The new form is hidden.
template <class T>
T* Create(Owner& owner, T** reference);
template <class T>
T* Create(Owner& owner) {
  return Create<T>(owner, static_cast<T**>(nullptr));
}

}  // namespace forms

#include "forms/layout/LayoutApply.h"
