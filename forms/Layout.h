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
// fails to compile. So does a table with duplicate names, a missing or late parent or a bind
// to a member of another kind: Create asserts CheckLayout at compile time (call CheckLayout on
// the table, in a test, to see which node it is).
//
// Nodes are applied in order: a parent must come before its children, and the order of the
// nodes of one parent is their layout (paint) order.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "forms/Application.h"
#include "forms/Bevel.h"
#include "forms/Colors.h"
#include "forms/Form.h"
#include "forms/GroupBox.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/Panel.h"
#include "forms/ProgressBar.h"
#include "forms/RadioButton.h"
#include "forms/StaticText.h"
#include "forms/Timer.h"

namespace forms {

// ---- Binding a node to a typed member pointer of the screen

template <class C>
constexpr std::optional<Kind> KindOf() {
  if constexpr (std::is_same_v<C, Label>) {
    return Kind::Label;
  }
  if constexpr (std::is_same_v<C, Image>) {
    return Kind::Image;
  }
  if constexpr (std::is_same_v<C, Bevel>) {
    return Kind::Bevel;
  }
  if constexpr (std::is_same_v<C, Panel>) {
    return Kind::Panel;
  }
  if constexpr (std::is_same_v<C, GroupBox>) {
    return Kind::GroupBox;
  }
  if constexpr (std::is_same_v<C, RadioButton>) {
    return Kind::RadioButton;
  }
  if constexpr (std::is_same_v<C, ProgressBar>) {
    return Kind::ProgressBar;
  }
  if constexpr (std::is_same_v<C, StaticText>) {
    return Kind::StaticText;
  }
  if constexpr (std::is_same_v<C, Timer>) {
    return Kind::Timer;
  }
  return std::nullopt;  // Control: any kind but Timer
}

template <class T>
struct Binding {
  bool bound = false;        // a plain flag: a sanitized build cannot test `assign` at compile time
  std::optional<Kind> kind;  // none: any control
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
}  // namespace detail

// forms::Bind<&Screen::Label1>: after building the node, Label1 points at the new control.
template <auto Member>  // NOLINTNEXTLINE(readability-identifier-naming): reads as a verb
inline constexpr Binding<typename detail::MemberPointer<decltype(Member)>::Form> Bind = [] {
  using Traits = detail::MemberPointer<decltype(Member)>;
  using Target = typename Traits::Target;
  static_assert(std::is_base_of_v<Control, Target> || std::is_same_v<Target, Timer>,
                "Bind needs a member that points at a control or a timer");
  return Binding<typename Traits::Form>{true, KindOf<Target>(),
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
  BevelCut bevel_outer = BevelCut::None;  // panel, static text; a bevel's style
  BevelCut bevel_inner = BevelCut::None;  // panel, static text
  int bevel_width = 1;                    // panel
  bool border = false;                    // static text: a single-line border
  BevelShape shape = BevelShape::Box;     // bevel
  std::string_view picture = {};          // image: the asset name
  bool turned = false;                    // image: turned by 180 degrees
  bool checked = false;                   // radio button
  int min = 0;                            // progress bar
  int max = 100;
  int step = 10;
  int position = 0;
  Millis interval = 1000;  // timer
  bool enabled = true;     // timer
  void (T::*on_click)(Control& sender) = nullptr;
  void (T::*on_timer)(Timer& sender) = nullptr;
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

constexpr bool IsContainerKind(Kind kind) {
  return kind == Kind::Panel || kind == Kind::GroupBox;
}

// The first problem of a layout, or none: empty or duplicate names, a parent that is not an
// earlier panel or group box, a timer with a parent, a bind to a member of another kind, a
// handler on a node that cannot run it.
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
    if (node.kind == Kind::Timer) {
      if (!node.parent.empty()) {
        return LayoutIssue{"a timer has no parent", node.name};
      }
      if (node.on_click) {
        return LayoutIssue{"a timer takes no click handler", node.name};
      }
    } else if (node.kind == Kind::Menu || node.kind == Kind::Client) {
      return LayoutIssue{"not a layout kind", node.name};
    } else if (node.on_timer) {
      return LayoutIssue{"only a timer takes a timer handler", node.name};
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
    }
  }
  return std::nullopt;
}

template <class T, std::size_t N>
constexpr std::optional<LayoutIssue> CheckLayout(const Node<T> (&nodes)[N]) {
  return CheckLayout<T>(std::span<const Node<T>>(nodes, N));
}

// ---- Building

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

#include "forms/LayoutApply.h"
