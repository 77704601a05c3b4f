#include "screens/Unit3.h"

#include "screens/Unit4.h"

TForm3* Form3 = nullptr;  // NOLINT(readability-identifier-naming)

void TForm3::StaticText1Click(forms::Control& /*sender*/) {
  // The new screen starts its quiz while it is built; only then does Form4 name it.
  auto* attempt = forms::Create<TForm4>(*this);
  Form4 = attempt;
  Form4->ShowModal();
}

void TForm3::N2Click(forms::MenuItem& /*sender*/) {
  Close();
  App().Terminate();
}

void TForm3::OnCloseRequest() {
  N2Click(*Menu());
}

void TForm3::Timer1Timer(forms::Timer& /*sender*/) {
  Result().Tick();
}

void TForm3::FormActivate() {
  Result().Restart();
}
