#pragma once
// The one command item of a form's menu bar: a caption and a click handler.
// The form paints the menu bar above its client area, kMenuBarHeight pixels high.

#include <functional>
#include <string>

#include "forms/Component.h"

namespace forms {

class MenuItem : public Component {
 public:
  using Handler = std::function<void(MenuItem& sender)>;

  MenuItem(std::string_view name, std::string caption)
      : Component(Kind::Menu, name), caption_(std::move(caption)) {}

  const std::string& Caption() const { return caption_; }
  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  void Click() {
    if (handler_) {
      handler_(*this);
    }
  }

 private:
  std::string caption_;
  Handler handler_;
};

}  // namespace forms
