/*
 * Sizes an error box around its measured message, placing the button and the form's edges from the
 * result.
 */
#include "forms/layout/ErrorBox.h"

#include <algorithm>

#include "forms/gfx/Canvas.h"

namespace forms {

namespace {
constexpr int kMargin = 16;
constexpr int kMinTextWidth = 200;
constexpr int kMaxTextWidth = 480;
constexpr int kGap = 16;
}  // namespace

void ErrorBox::Fit(const std::string& title, const std::string& error) {
  SetCaption(title);
  const Font& font = message->GetFont();
  const int one_line = MeasureText(App().Fonts(), error, font).width;
  // A message 90 wide still gets 200; one of 700 is held to 480, and measuring again gives the
  // height of its wrapped lines.
  const int text_width = std::clamp(one_line, kMinTextWidth, kMaxTextWidth);
  const Size text = MeasureText(App().Fonts(), error, font, text_width);
  const int width = text_width + 2 * kMargin;
  const int button_top = kMargin + text.height + kGap;
  message->SetText(error);
  message->SetBounds({kMargin, kMargin, text_width, text.height});
  ok->SetBounds({(width - ok->Width()) / 2, button_top, ok->Width(), ok->Height()});
  Configure({width, button_top + ok->Height() + kMargin - 4}, GetColor(), true, nullptr);
}

Form& MakeErrorBox(Application& app, const std::string& title, const std::string& message) {
  ErrorBox& box = *Create<ErrorBox>(app);
  // Create must come first, as it binds the message and ok pointers that Fit uses.
  box.Fit(title, message);
  return box;
}

void ErrorBox::OkClick(Control& /*sender*/) {
  Close();
}

}  // namespace forms
