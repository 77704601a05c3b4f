#include "screens/Unit1.h"

#include "forms/gfx/Colors.h"
#include "screens/Unit3.h"

TForm1* Form1 = nullptr;     // NOLINT(readability-identifier-naming)
std::int32_t ColorStep = 0;  // NOLINT(readability-identifier-naming)

forms::Color AppWorkspaceColor() {
  return forms::kAppWorkspace;
}

void TForm1::FormCreate() {
  // However long building the screen took, the first fade-in tick comes one interval from now.
  Timer1->SetEnabled(false);
  Timer1->SetEnabled(true);
  Label2->Hide();
  Image3->Hide();
  Image4->Hide();
  Label4->Hide();
  Label5->Hide();
  ColorStep = 0;
  Label1->SetFontColor(TitleColors[0].Get());
}

void TForm1::Timer1Timer(forms::Timer& /*sender*/) {
  ++ColorStep;
  if (ColorStep < kFadeSteps) {
    Label1->SetFontColor(TitleColors[ColorStep].Get());
    return;
  }
  // The last step: everything else comes into view in this one tick, and the fade-in ends.
  Timer1->SetEnabled(false);
  Label2->Show();
  Image3->Show();
  Label4->Show();
  Image4->Show();
  Label5->Show();
}

void TForm1::FormActivate() {
  PurposeText().Restart();
}

void TForm1::Timer2Timer(forms::Timer& /*sender*/) {
  PurposeText().Tick();
}

void TForm1::Label5Click(forms::Control& /*sender*/) {
  Hide();
  Form3->Show();
}
