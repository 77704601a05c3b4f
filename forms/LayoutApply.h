/*
 * Turns a form's constant tables into live objects: the owner adopts the new form, the form-level
 * properties are applied, then the nodes in table order, and the creation handler runs last. Each
 * node becomes a timer or a control, and its address goes into the member bound to it. Handlers
 * that are members of T are wrapped on the way, since forms, controls and timers take callables
 * that know nothing of T.
 */
#pragma once
// How Create applies a form's properties and its nodes. Included by Layout.h; not for direct use.

#include <string>

#include "forms/Layout.h"

namespace forms {
namespace detail {

template <class T>
void ApplyControl(Control& control, const Node<T>& node) {
  control.SetBounds(node.bounds);
  control.SetConstantText(node.text);
  control.SetConstantFont(node.font);
  control.SetParentFont(node.parent_font);
  if (node.color) {
    control.SetColor(*node.color);
  }
  control.SetVisible(node.visible);
  control.SetCursor(node.cursor);
  control.SetConstantHint(node.hint);
  // The control keeps the node's address, so the node must outlive it; a temporary node would
  // leave the handler dangling.
  if (node.on_click) {
    // The node is constant data, so the handler needs no copy of its own.
    control.SetOnClick({[](const void* data, Control& sender) {
                          const auto& from = *static_cast<const Node<T>*>(data);
                          (static_cast<T&>(*sender.GetForm()).*from.on_click)(sender);
                        },
                        &node});
  }
  // Only the fields of the matching type are read: .checked on a label, for example, has no
  // effect.
  if (auto* label = dynamic_cast<Label*>(&control)) {
    label->SetAutoSize(node.auto_size);
    label->SetWordWrap(node.word_wrap);
    label->SetTransparent(node.transparent);
    label->SetAlignment(node.alignment);
  } else if (auto* image = dynamic_cast<Image*>(&control)) {
    image->SetPicture(node.picture);
    image->SetTurned(node.turned);
  } else if (auto* bevel = dynamic_cast<Bevel*>(&control)) {
    bevel->SetShape(node.shape);
    // A bevel always gets a cut, so a node that leaves bevel_outer at None shows a lowered one.
    bevel->SetStyle(node.bevel_outer == BevelCut::None ? BevelCut::Lowered : node.bevel_outer);
  } else if (auto* panel = dynamic_cast<Panel*>(&control)) {
    panel->SetBevels(node.bevel_outer, node.bevel_inner, node.bevel_width);
  } else if (auto* radio = dynamic_cast<RadioButton*>(&control)) {
    radio->SetChecked(node.checked);
  } else if (auto* bar = dynamic_cast<ProgressBar*>(&control)) {
    bar->SetRange(node.min, node.max);
    bar->SetStep(node.step);
    bar->SetPosition(node.position);
  } else if (auto* text = dynamic_cast<StaticText*>(&control)) {
    text->SetFrame(node.bevel_outer, node.bevel_inner, node.border);
    text->SetAlignment(node.alignment);
    text->SetAutoSize(node.auto_size);
  }
}

template <class T>
void ApplyNode(T& form, const Node<T>& node) {
  Component* built = nullptr;
  if (node.kind == Kind::Timer) {
    Timer& timer = form.AddTimer(node.name);
    timer.SetInterval(node.interval);
    if (node.on_timer) {
      timer.SetHandler(
          [&form, handler = node.on_timer](Timer& sender) { (form.*handler)(sender); });
    }
    // Enabled last, once interval and handler are in place.
    timer.SetEnabled(node.enabled);
    built = &timer;
  } else {
    Control& control = form.AddControl(node.kind, node.name, node.parent);
    ApplyControl(control, node);
    built = &control;
  }
  // Null for a node without .bind, which can then be reached only by its name.
  if (node.bind.assign) {
    node.bind.assign(form, *built);
  }
}

template <class T>
void ApplySpec(T& form, const FormSpec<T>& params) {
  form.Configure(params.client_size, params.color, params.title_bar_buttons, params.icon);
  if (!params.menu.name.empty()) {
    MenuItem& item = form.SetMenu(params.menu.name, std::string(params.menu.caption));
    if (params.menu.on_click) {
      item.SetHandler(
          [&form, handler = params.menu.on_click](MenuItem& sender) { (form.*handler)(sender); });
    }
  }
  // The properties are T's constant kForm, so the thunks need no copy of the handlers.
  if (params.on_create) {
    // A capturing lambda would not convert to the plain function pointer a form takes, so this one
    // reads T::kForm; params must therefore be that same object.
    form.SetOnCreate([](Form& built) { (static_cast<T&>(built).*T::kForm.on_create)(); });
  }
  if (params.on_activate) {
    form.SetOnActivate([](Form& built) { (static_cast<T&>(built).*T::kForm.on_activate)(); });
  }
}

}  // namespace detail

template <class T>
T* Create(Owner& owner, T** reference) {
  static_assert(std::is_base_of_v<Form, T>, "a form type derives from forms::Form");
  static_assert(!CheckLayout(T::kLayout),
                "this form's layout has a problem: forms::CheckLayout names it");
  const std::span<const Node<T>> layout(T::kLayout);
  // Adopted first, because attaching gives the form its application before any node is applied.
  T& form = static_cast<T&>(owner.Adopt(std::make_unique<T>()));
  if (reference) {
    *reference = &form;
  }
  // While the form loads, a label's Refit returns early, so setting its text, font and wrapping
  // one by one does not resize it each time.
  form.SetLoading(true);
  detail::ApplySpec(form, T::kForm);
  for (const Node<T>& node : layout) {
    detail::ApplyNode(form, node);
  }
  form.SetLoading(false);
  // Runs after loading ends, when every bound member is already set.
  form.RunCreateHandler();
  return &form;
}

}  // namespace forms
