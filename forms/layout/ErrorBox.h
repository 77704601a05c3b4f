#pragma once
// The error box: a small modal form the loop shows when a handler throws. Captioned with the
// application title; the message, and an OK button that closes it.

#include <string>

#include "forms/layout/Layout.h"

namespace forms {

class ErrorBox final : public Form {
 public:
  // Sets the caption and the message, and sizes the box to them.
  void Fit(const std::string& title, const std::string& error);

  void OkClick(Control& sender);

  Label* message = nullptr;
  StaticText* ok = nullptr;

  static const FormSpec<ErrorBox> kForm;
  static const Node<ErrorBox> kLayout[];
};

inline constexpr FormSpec<ErrorBox> ErrorBox::kForm = {
    .client_size = {240, 96}, .color = kButtonFace, .title_bar_buttons = true};

inline constexpr Node<ErrorBox> ErrorBox::kLayout[] = {
    {.kind = Kind::Label,
     .name = "message",
     .bounds = {16, 16, 208, 16},
     .word_wrap = true,
     .bind = Bind<&ErrorBox::message>},
    {.kind = Kind::StaticText,
     .name = "ok",
     .bounds = {82, 56, 75, 23},
     .text = "OK",
     .alignment = Alignment::Center,
     .bevel_outer = BevelCut::Raised,
     .bevel_inner = BevelCut::Raised,
     .on_click = &ErrorBox::OkClick,
     .bind = Bind<&ErrorBox::ok>},
};

}  // namespace forms
