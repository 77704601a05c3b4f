#include "app/Program.h"

#include "assets/Assets.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"

namespace {

// The faces the layouts are measured for, compiled in for desktops without them (Liberation
// Sans and Serif, renamed so that an installed copy still comes first); before the first text
// is laid out.
void AddOwnFaces(forms::FontSetUp& fonts) {
  const forms::FontSetUp::Face faces[] = {
      {assets::Find("VerbQuizSans-Regular.ttf"), "VerbQuiz Sans", "Liberation Sans"},
      {assets::Find("VerbQuizSans-Bold.ttf"), "VerbQuiz Sans", "Liberation Sans"},
      {assets::Find("VerbQuizSerif-Bold.ttf"), "VerbQuiz Serif", "Liberation Serif"},
  };
  fonts.AddFaces(faces);
}

}  // namespace

Program::Program(forms::Display& display)
    : book_({assets::Find("book.png")}),
      globe_({assets::Find("globe_16.png"), assets::Find("globe_24.png"), assets::Find("globe.png"),
              assets::Find("globe_48.png"), assets::Find("globe_64.png")}),
      app_(display) {
  AddOwnFaces(app_.Fonts());
  app_.SetTitle("Тест по глаголам русского языка");
  app_.SetIcon(book_.Image());
  app_.SetFormIcon(globe_.Image());
  app_.SetPictureSource(&assets::Find);

  forms::Create<TForm1>(app_, &Form1);
  forms::Create<TForm3>(app_, &Form3);
  forms::Create<TForm4>(app_, &Form4);
}

Program::~Program() {
  // The screens go with the application (Run releases them, or its destructor does).
  Form1 = nullptr;
  Form3 = nullptr;
  Form4 = nullptr;
}
