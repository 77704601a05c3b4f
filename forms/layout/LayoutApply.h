/*
 * Turns a form type's constant layout into a live form. Create checks the layout at compile time,
 * hands a new form to its owner, applies the form's own properties and then its nodes in layout
 * order, and runs the create handler last. Each node passes through ApplyNode, which builds a
 * timer or a control and then binds it to the form. Click handlers keep a pointer to their node,
 * so the layout must outlive the controls built from it.
 */
#pragma once
// How Create applies a form's properties and its nodes. Included by Layout.h; not for direct use.

#include <memory>
#include <stdexcept>
#include <string>

#include "forms/layout/Layout.h"

namespace forms {
namespace detail {

// What every control takes from its node; its kind's own fields go to its ApplyLayout.
template <class T>
void ApplyControl(Control& control, const Node<T>& node) {
  control.SetBounds(node.bounds);
  control.SetConstantText(node.text);
  control.SetConstantFont(node.font);
  control.SetParentFont(node.parent_font);
  // Without a color in the node the control keeps the one it already has.
  if (node.color) {
    control.SetColor(*node.color);
  }
  control.SetVisible(node.visible);
  control.SetCursor(node.cursor);
  control.SetConstantHint(node.hint);
  control.SetTabStop(node.tab_stop);
  if (node.on_click) {
    // The node is constant data, so the handler needs no copy of its own.
    control.SetOnClick({[](const void* data, Control& sender) {
                          const auto& from = *static_cast<const Node<T>*>(data);
                          (static_cast<T&>(*sender.GetForm()).*from.on_click.run)(sender);
                        },
                        &node});
  }
}

template <class C, class T>
Control& BuildControl(T& form, const Node<T>& node) {
  auto built = std::make_unique<C>(node.name);
  // Taken before the move below, after which built no longer points to the control.
  C& control = *built;
  form.AddControl(std::move(built), node.parent);
  // The common properties go first, so the kind's own step finds them set and has the last word.
  ApplyControl(control, node);
  control.ApplyLayout(node);
  return control;
}

// Turns the run-time kind into a control class: the macro list makes one case per kind, each
// calling the overload above. A kind outside the list throws with the node's name.
template <class T>
Control& BuildControl(T& form, const Node<T>& node) {
  switch (node.kind) {
#define FORMS_BUILD_KIND(name, row) \
  case Kind::name:                  \
    return BuildControl<name>(form, node);
    FORMS_CONTROL_KINDS(FORMS_BUILD_KIND)
#undef FORMS_BUILD_KIND
    default:
      throw std::logic_error("control \"" + std::string(node.name) + "\": not a control kind");
  }
}

template <class T>
Timer& BuildTimer(T& form, const Node<T>& node) {
  Timer& timer = form.AddTimer(node.name);
  timer.SetInterval(node.interval);
  if (node.on_timer) {
    timer.SetHandler(
        [&form, handler = node.on_timer.run](Timer& sender) { (form.*handler)(sender); });
  }
  // Enabled last, so the timer already has its interval and handler when it may start.
  timer.SetEnabled(node.enabled);
  return timer;
}

template <class T>
void ApplyNode(T& form, const Node<T>& node) {
  Component& built = node.kind == Kind::Timer ? static_cast<Component&>(BuildTimer(form, node))
                                              : BuildControl(form, node);
  if (node.bind.assign) {
    node.bind.assign(form, built);
  }
}

template <class T>
void ApplySpec(T& form, const FormSpec<T>& params) {
  form.Configure(params.client_size, params.color, params.title_bar_buttons, params.icon);
  // An empty menu name means the form has no menu.
  if (!params.menu.name.empty()) {
    MenuItem& item = form.SetMenu(params.menu.name, std::string(params.menu.caption));
    if (params.menu.on_click) {
      item.SetHandler(
          [&form, handler = params.menu.on_click](MenuItem& sender) { (form.*handler)(sender); });
    }
  }
  // The properties are T's constant kForm, so the thunks need no copy of the handlers.
  if (params.on_create) {
    form.SetOnCreate([](Form& built) { (static_cast<T&>(built).*T::kForm.on_create)(); });
  }
  if (params.on_activate) {
    form.SetOnActivate([](Form& built) { (static_cast<T&>(built).*T::kForm.on_activate)(); });
  }
  // The first node with the name wins; an unknown name gives an empty view.
  form.SetDescriber([](std::string_view name) {
    for (const Node<T>& node : T::kLayout) {
      if (node.name == name) {
        return node.description;
      }
    }
    return std::string_view();
  });
}

}  // namespace detail

template <class T>
T* Create(Owner& owner, T** reference) {
  static_assert(std::is_base_of_v<Form, T>, "a form type derives from forms::Form");
  static_assert(!CheckLayout(T::kLayout),
                "this form's layout has a problem: forms::CheckLayout names it");
  const std::span<const Node<T>> layout(T::kLayout);
  T& form = static_cast<T&>(owner.Adopt(std::make_unique<T>()));
  if (!form.App().HasErrorForm()) {
    form.App().SetErrorForm(&MakeErrorBox);  // a program of layout forms shows its errors so
  }
  // Set before any node is built, so code that runs during the build or in the create handler can
  // already use the caller's pointer.
  if (reference) {
    *reference = &form;
  }
  form.SetLoading(true);
  detail::ApplySpec(form, T::kForm);
  for (const Node<T>& node : layout) {
    detail::ApplyNode(form, node);
  }
  form.SetLoading(false);
  // Runs after loading has ended and the nodes are bound, so the handler finds its controls in
  // place.
  form.RunCreateHandler();
  return &form;
}

}  // namespace forms
