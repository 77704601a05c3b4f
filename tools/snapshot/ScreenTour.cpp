#include "tools/snapshot/ScreenTour.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Quiz.h"
#include "forms/DisplayError.h"
#include "forms/gfx/DeviceScale.h"
#include "screens/ScrollingCaption.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"

namespace {

// The title screen's pictures are taken at 3 s: the fade-in ends at 2.5 s.
constexpr forms::Millis kTitleReadyAt = 3000;
// Twenty ticks of the result caption after its restart: its top is then at 56 in a box of
// 161, so both lines of the result are inside the frame.
constexpr forms::Millis kResultScroll = 20 * ScrollingCaption::kInterval;
// Every attempt draws its questions from a clock seed; the picture restarts the quiz from a
// fixed one so that it shows the same question every time it is made.
constexpr std::uint32_t kQuestionSeed = 5;

forms::Point Center(const forms::Control& control) {
  const forms::Rect r = control.BoundsInClient();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

std::array<forms::RadioButton*, engine::kOptionCount> OptionsOf(const TForm4& screen) {
  return {screen.RadioButton1, screen.RadioButton2, screen.RadioButton3};
}

// The option button that is correct for the question on the screen in use.
forms::RadioButton* CorrectOption() {
  const engine::QuizRecord& quiz = engine::QuizState;
  for (int option = 1; option <= engine::kOptionCount; ++option) {
    if (quiz.OptionCorrect[quiz.CurrentQuestion][option] == 1) {
      return OptionsOf(*Form4)[option - 1];
    }
  }
  return nullptr;
}

// Chooses the correct option as a pupil would: a click on its button.
void ClickCorrectOption(forms::Driver& driver) {
  if (const forms::RadioButton* option = CorrectOption()) {
    driver.ClickNow(*Form4, Center(*option));
  }
}

bool ShowsOnly(const forms::Driver& driver, const forms::Form* form) {
  const std::vector<forms::Form*> visible = driver.VisibleForms();
  return visible.size() == 1 && visible.front() == form;
}

}  // namespace

ScreenTour::ScreenTour(std::string out_dir, double scale)
    : out_dir_(std::move(out_dir)),
      display_(forms::ToDevice(forms::Size{1280, 1024}, scale), scale) {}

std::vector<std::string> ScreenTour::Run() {
  QueueTitleScreen();
  QueueInstructions();
  QueueAttempt();
  QueueResult();
  QueueExit();
  try {
    driver_.Run();  // shows the title screen first, as the program's loop does
  } catch (const forms::DisplayError& error) {
    problems_.emplace_back(std::string("the tour stopped: ") + error.what());
  }
  // The application has released the screens.
  Form1 = nullptr;
  Form3 = nullptr;
  Form4 = nullptr;
  return problems_;
}

void ScreenTour::QueueTitleScreen() {
  driver_.Then([this] {
    Expect(ShowsOnly(driver_, Form1), "the title screen shows alone at start-up");
    Expect(!Form1->Label5->Visible(), "the start link is hidden as the title screen shows");
    Save(*Form1, "title-start.png");
  });
  driver_.Advance(kTitleReadyAt);
  driver_.Then([this] {
    Expect(Form1->Label5->Visible(), "the start link shows once the fade-in is over");
    Save(*Form1, "title-ready.png");
  });
}

void ScreenTour::QueueInstructions() {
  driver_.Then([this] { driver_.ClickNow(*Form1, Center(*Form1->Label5)); });
  driver_.Then([this] {
    Expect(ShowsOnly(driver_, Form3), "the start link leads to the instructions screen");
    Expect(Form3->Label2->Text().empty(), "no result before the first attempt");
    Save(*Form3, "instructions.png");
  });
}

void ScreenTour::QueueAttempt() {
  driver_.Then([this] { driver_.ClickNow(*Form3, Center(*Form3->StaticText1)); });
  // From here the steps run inside the question screen's modal display.
  driver_.Then([this] {
    Expect(Form4 != nullptr && Form4->Visible() && Form4->Modal(),
           "\"Начать !\" opens a question screen");
    if (!Form4->Visible()) {
      return;
    }
    engine::StartQuiz(kQuestionSeed);
    Form4->ShowQuestion();
    ClickCorrectOption(driver_);
  });
  driver_.Then([this] {
    Expect(Form4->Label4->Text() == "Вопрос №  1", "the attempt shows question 1");
    const forms::RadioButton* chosen = CorrectOption();
    Expect(chosen != nullptr && chosen->Checked(), "the clicked option is chosen");
    Save(*Form4, "question.png");
  });
  for (int i = 0; i < engine::kQuestionCount; ++i) {
    driver_.Then([this] {
      ClickCorrectOption(driver_);
      driver_.ClickNow(*Form4, Center(*Form4->StaticText1));
    });
  }
}

void ScreenTour::QueueResult() {
  driver_.Advance(kResultScroll);
  driver_.Then([this] {
    Expect(ShowsOnly(driver_, Form3), "the tenth answer returns to the instructions screen");
    Expect(engine::QuizState.Score == engine::kQuestionCount, "all ten answers were correct");
    Expect(Form3->Label2->Text() == engine::ResultText(), "the result reached its frame");
    const int top = Form3->Label2->Bounds().y;
    Expect(top >= 0 && top + Form3->Label2->Bounds().height <= Form3->Panel2->Bounds().height,
           "the result caption lies inside its box (top " + std::to_string(top) + ")");
    Save(*Form3, "result.png");
  });
}

void ScreenTour::QueueExit() {
  driver_.Then([this] { driver_.ClickMenuNow(*Form3); });
  // Reached only when "Выход" did not end the program.
  driver_.Then([this] {
    problems_.emplace_back("\"Выход\" did not end the program");
    app_.Terminate();
  });
}

void ScreenTour::Expect(bool ok, const std::string& what) {
  if (!ok) {
    problems_.push_back("expected: " + what);
  }
}

void ScreenTour::Save(const forms::Form& form, const std::string& file) {
  const std::string path = out_dir_ + "/" + file;
  if (!driver_.SavePng(form, path)) {
    problems_.push_back("could not write " + path);
  }
}
