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

// The fields a node sets: those that differ from a node that sets nothing.
template <class T>
constexpr Field FieldsSet(const Node<T>& node) {
  const Node<T> unset{};
  Field set = Field::None;
  const auto note = [&set](bool differs, Field field) {
    if (differs) {
      set = set | field;
    }
  };
  note(node.parent != unset.parent, Field::Parent);
  note(node.bounds != unset.bounds, Field::Bounds);
  note(node.text != unset.text, Field::Text);
  note(node.font != unset.font, Field::Font);
  note(node.parent_font != unset.parent_font, Field::ParentFont);
  note(node.color != unset.color, Field::Color);
  note(node.transparent != unset.transparent, Field::Transparent);
  note(node.auto_size != unset.auto_size, Field::AutoSize);
  note(node.word_wrap != unset.word_wrap, Field::WordWrap);
  note(node.alignment != unset.alignment, Field::Alignment);
  note(node.visible != unset.visible, Field::Visible);
  note(node.cursor != unset.cursor, Field::Cursor);
  note(node.hint != unset.hint, Field::Hint);
  note(node.bevel_outer != unset.bevel_outer, Field::BevelOuter);
  note(node.bevel_inner != unset.bevel_inner, Field::BevelInner);
  note(node.bevel_width != unset.bevel_width, Field::BevelWidth);
  note(node.border != unset.border, Field::Border);
  note(node.bevel != unset.bevel, Field::Bevel);
  note(node.shape != unset.shape, Field::Shape);
  note(node.picture != unset.picture, Field::Picture);
  note(node.turned != unset.turned, Field::Turned);
  note(node.description != unset.description, Field::Description);
  note(node.checked != unset.checked, Field::Checked);
  note(node.min != unset.min || node.max != unset.max || node.step != unset.step ||
           node.position != unset.position,
       Field::Range);
  note(node.interval != unset.interval, Field::Interval);
  note(node.enabled != unset.enabled, Field::Enabled);
  note(node.on_click.set, Field::OnClick);
  note(node.on_timer.set, Field::OnTimer);
  note(node.tab_stop != unset.tab_stop, Field::TabStop);
  return set;
}

struct FieldProblem {
  Field field;
  std::string_view problem;
};

inline constexpr FieldProblem kFieldProblems[] = {
    {Field::Parent, "its kind takes no .parent"},
    {Field::Bounds, "its kind takes no .bounds"},
    {Field::Text, "its kind takes no .text"},
    {Field::Font, "its kind takes no .font"},
    {Field::ParentFont, "its kind takes no .parent_font"},
    {Field::Color, "its kind takes no .color"},
    {Field::Transparent, "its kind takes no .transparent"},
    {Field::AutoSize, "its kind takes no .auto_size"},
    {Field::WordWrap, "its kind takes no .word_wrap"},
    {Field::Alignment, "its kind takes no .alignment"},
    {Field::Visible, "its kind takes no .visible"},
    {Field::Cursor, "its kind takes no .cursor"},
    {Field::Hint, "its kind takes no .hint"},
    {Field::BevelOuter, "its kind takes no .bevel_outer"},
    {Field::BevelInner, "its kind takes no .bevel_inner"},
    {Field::BevelWidth, "its kind takes no .bevel_width"},
    {Field::Border, "its kind takes no .border"},
    {Field::Bevel, "its kind takes no .bevel"},
    {Field::Shape, "its kind takes no .shape"},
    {Field::Picture, "its kind takes no .picture"},
    {Field::Turned, "its kind takes no .turned"},
    {Field::Description, "its kind takes no .description"},
    {Field::Checked, "its kind takes no .checked"},
    {Field::Range, "its kind takes no .min, .max, .step or .position"},
    {Field::Interval, "its kind takes no .interval"},
    {Field::Enabled, "its kind takes no .enabled"},
    {Field::OnClick, "its kind takes no .on_click"},
    {Field::OnTimer, "its kind takes no .on_timer"},
    {Field::TabStop, "its kind takes no .tab_stop"},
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
