#pragma once
// Where things lie on a screen, read from the screen's own tables (T::kForm, T::kLayout), so
// that tests, tools and benchmarks never write the numbers again:
//
//   constexpr forms::Size size = screens::WindowSize<TForm3>();         // 673 × 468
//   constexpr forms::Rect start = screens::InWindow<TForm3>("StaticText1");
//
// Client coordinates are the form's client area; window coordinates add the menu bar above
// it, where the form has one (its surface and its X window are that size). A name that no
// node has throws, which fails the compilation in a constant expression.

#include <stdexcept>
#include <string>
#include <string_view>

#include "forms/Form.h"
#include "forms/gfx/Geometry.h"

namespace screens {

// The rectangle of the node `name` in the client area: its bounds plus its parents' offsets.
template <class T>
constexpr forms::Rect InClient(std::string_view name) {
  for (const auto& node : T::kLayout) {
    if (node.name == name) {
      if (node.parent.empty()) {
        return node.bounds;
      }
      const forms::Rect parent = InClient<T>(node.parent);
      return {parent.x + node.bounds.x, parent.y + node.bounds.y, node.bounds.width,
              node.bounds.height};
    }
  }
  throw std::invalid_argument("no node named " + std::string(name) + " in the layout");
}

template <class T>
constexpr int MenuBarHeight() {
  return T::kForm.menu.name.empty() ? 0 : forms::kMenuBarHeight;
}

template <class T>
constexpr forms::Size ClientSize() {
  return T::kForm.client_size;
}

// The size of the form's surface and window: the client area and the menu bar above it.
template <class T>
constexpr forms::Size WindowSize() {
  return {T::kForm.client_size.width, T::kForm.client_size.height + MenuBarHeight<T>()};
}

template <class T>
constexpr forms::Rect InWindow(std::string_view name) {
  const forms::Rect r = InClient<T>(name);
  return {r.x, r.y + MenuBarHeight<T>(), r.width, r.height};
}

constexpr forms::Point Centre(const forms::Rect& r) {
  return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace screens
