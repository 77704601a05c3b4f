// Random input on the headless program, as a class of children would give it: a seeded stream
// of pointer moves, clicks anywhere on every visible screen (a good share aimed at the
// controls that matter: the start link, "Начать !", the options, "ОК", "Выход"), drags, double
// clicks, focus changes, close requests and jumps of the clock. After every event the program
// must be consistent:
//   - a screen is visible until the program ends, and a screen that waits for input is enabled;
//   - no window other than the three kinds of screen opens (an error box would be a fault);
//   - at most one question screen is open, it is Form4, and its bar shows the score;
//   - within an attempt the question numbers run 1 to 10 in order;
//   - the result caption holds nothing or one of the eleven result texts: the new one after a
//     finished attempt, the old one after an abandoned attempt;
//   - the title screen never comes back once left;
//   - every so often, a full repaint of every visible screen gives the pixels that the
//     piecemeal repaints had left (no stale or corrupt pixels);
//   - the program ends only through "Выход", a close request on the instructions screen, or
//     closing the title screen.
// When a program ends, a fresh one starts, until the event budget is spent.
//
// VERBQUIZ_MONKEY_SEED=N replays one seed in every case; VERBQUIZ_MONKEY_EVENTS=N sets the
// budget of each case.
//
// Sections: expected texts and the tally; the monkey; the test.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/Quiz.h"
#include "forms/DisplayError.h"
#include "forms/Form.h"
#include "tests/reliability/HeadlessProgram.h"

namespace {

using forms::Form;
using forms::Point;

constexpr long kDefaultEvents = 35000;  // per seed: three seeds make 105,000 events
constexpr std::size_t kRecentKept = 12;
constexpr long kRepaintCheckEvery = 50;  // events

// ---- Expected texts and the tally

std::optional<long> FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) {
    return std::nullopt;
  }
  return std::strtol(value, nullptr, 10);
}

// The result text for a score, written out here rather than taken from the engine.
std::string ExpectedResult(int score) {
  const char* grade = score > 8    ? "Отлично!"
                      : score >= 7 ? "Хорошо"
                      : score >= 5 ? "Удовлетворительно"
                                   : "Неудовлетворительно";
  return "Вы набрали " + std::to_string(score) +
         " баллов\rОценка за тестирование по руссокуму языку - " + grade;
}

bool IsResultText(const std::string& text) {
  if (text.empty()) {
    return true;
  }
  for (int score = 0; score <= engine::kQuestionCount; ++score) {
    if (text == ExpectedResult(score)) {
      return true;
    }
  }
  return false;
}

struct Tally {
  long events = 0;
  int programs = 0;
  int attempts = 0;
  int finished = 0;
  int abandoned = 0;
  int ended_from_title = 0;
  int ended_from_instructions = 0;
};

// ---- The monkey

class Monkey {
 public:
  Monkey(std::uint32_t seed, long budget) : seed_(seed), random_(seed), budget_(budget) {}

  // Runs programs one after another until the budget is spent or a check fails.
  void Run() {
    while (!failed_ && tally_.events < budget_) {
      RunProgram();
    }
  }
  const Tally& Totals() const { return tally_; }

 private:
  // ---- One program, from start-up to its end
  void RunProgram() {
    HeadlessProgram program;
    program_ = &program;
    ++tally_.programs;
    attempt_ = nullptr;
    question_number_ = 0;
    title_left_ = false;
    result_ = "";
    may_end_ = false;
    end_kind_ = "";
    program.display.Queue([this] { Step(); });
    try {
      program.Run();
    } catch (const forms::DisplayError& error) {
      Fail(std::string("the event loop stopped: ") + error.what());
    }
    program_ = nullptr;
    if (failed_ || tally_.events >= budget_) {
      return;
    }
    if (!may_end_) {
      Fail("the program ended after an event that must not end it");
    } else if (end_kind_ == "title") {
      ++tally_.ended_from_title;
    } else {
      ++tally_.ended_from_instructions;
    }
  }

  // Runs whenever the loop waits: checks what the last event did, sends the next one, and
  // comes back after it.
  void Step() {
    if (failed_) {
      return;
    }
    Check();
    if (failed_) {
      return;
    }
    if (tally_.events >= budget_) {
      program_->app.Terminate();
      return;
    }
    if (tally_.events % kRepaintCheckEvery == 0 && !repainting_) {
      RequestFullRepaint();
      return;
    }
    repainting_ = false;
    ++tally_.events;
    Act();
    program_->display.Queue([this] { Step(); });
  }

  // ---- Full repaints: what was painted piecemeal, then the whole client area at once. No
  // time passes in between, so nothing may differ.
  void RequestFullRepaint() {
    repainting_ = true;
    shots_.clear();
    for (Form* form : program_->app.VisibleForms()) {
      shots_.push_back({form, Pixels(*form)});
      const forms::Size client = form->ClientSize();
      form->InvalidateClient({0, 0, client.width, client.height});
    }
    program_->display.Queue([this] {
      for (const auto& [form, pixels] : shots_) {
        if (form->Visible() && Pixels(*form) != pixels) {
          return Fail(NameOf(*form) + ": a full repaint changes what was on show");
        }
      }
      Step();
    });
  }

  static std::vector<unsigned char> Pixels(Form& form) {
    cairo_surface_t* surface = form.Window()->Surface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto size = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                      static_cast<std::size_t>(cairo_image_surface_get_height(surface));
    return {data, data + size};
  }

  // ---- The checks
  void Check() {
    const std::vector<Form*> visible = program_->app.VisibleForms();
    if (visible.empty()) {
      return Fail("no screen is visible while the program runs");
    }
    TForm4* open = nullptr;
    int questions_open = 0;
    for (Form* form : visible) {
      auto* window = dynamic_cast<forms::HeadlessWindow*>(form->Window());
      if (!window || !window->Mapped()) {
        return Fail("a visible screen has no window on show");
      }
      if (form == Form1 || form == Form3) {
        continue;
      }
      if (auto* question = dynamic_cast<TForm4*>(form)) {
        open = question;
        ++questions_open;
        continue;
      }
      return Fail("an unexpected window opened (an error box?)");
    }
    if (questions_open > 1) {
      return Fail("two question screens are open");
    }
    if (Form1->Visible() && Form3->Visible()) {
      return Fail("title and instructions both show");
    }
    if (Form3->Visible()) {
      title_left_ = true;
    }
    if (title_left_ && Form1->Visible()) {
      return Fail("the title screen came back");
    }
    if (!open) {
      for (Form* form : visible) {
        if (!form->Enabled()) {
          return Fail("no question is open, yet a screen takes no input");
        }
      }
    }
    CheckAttempt(open);
    const std::string& result = Form3->Label2->Text();
    if (!IsResultText(result)) {
      return Fail("the result caption holds \"" + result + "\"");
    }
    if (!open) {
      result_ = result;
    }
  }

  void CheckAttempt(TForm4* open) {
    const engine::QuizRecord& quiz = engine::QuizState;
    if (attempt_ && open != attempt_) {
      // The attempt seen at the last check has closed: finished or abandoned.
      const std::string& result = Form3->Label2->Text();
      if (quiz.QuestionNumber > engine::kQuestionCount) {
        ++tally_.finished;
        if (question_number_ + clicks_ <= engine::kQuestionCount) {
          return Fail("an attempt finished before its tenth answer");
        }
        if (result != ExpectedResult(quiz.Score)) {
          return Fail("after an attempt the result caption holds \"" + result + "\"");
        }
      } else {
        ++tally_.abandoned;
        if (result != result_) {
          return Fail("an abandoned attempt changed the result caption");
        }
      }
      attempt_ = nullptr;
    }
    if (!open) {
      return;
    }
    if (open != Form4) {
      return Fail("the open question screen is not Form4");
    }
    if (!open->Modal()) {
      return Fail("the question screen is not modal");
    }
    const int number = quiz.QuestionNumber;
    if (open != attempt_) {
      ++tally_.attempts;
      if (number != 1) {
        return Fail("a new attempt starts at question " + std::to_string(number));
      }
      attempt_ = open;
    } else if (number < question_number_ || number > question_number_ + clicks_) {
      // Each click answers at most one question: a double click on "ОК" may answer two.
      return Fail("question " + std::to_string(number) + " follows question " +
                  std::to_string(question_number_) + " after " + std::to_string(clicks_) +
                  " clicks");
    }
    question_number_ = number;
    if (open->Label4->Text() != "Вопрос №  " + std::to_string(number)) {
      return Fail("the question line reads \"" + open->Label4->Text() + "\"");
    }
    if (open->PB1->Position() != quiz.Score) {
      return Fail("the bar shows " + std::to_string(open->PB1->Position()) + ", the score is " +
                  std::to_string(quiz.Score));
    }
    if (quiz.Score > number - 1) {
      return Fail("more points than answers");
    }
  }

  // ---- The events
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  void Act() {
    may_end_ = false;
    clicks_ = 0;
    const std::vector<Form*> visible = program_->app.VisibleForms();
    Form& form =
        *visible[static_cast<std::size_t>(Uniform(0, static_cast<int>(visible.size()) - 1))];
    const int roll = Uniform(0, 999);
    if (roll < 300) {
      AimedClick(form);
    } else if (roll < 520) {
      const Point at = AnyPoint(form);
      Note(form, "click", at);
      Press(form, at);
      Release(form, at);
    } else if (roll < 650) {
      const Point at = AnyPoint(form);
      Note(form, "move", at);
      Client(form).OnPointerMove(at);
    } else if (roll < 690) {
      const Point from = AnyPoint(form);
      const Point to = AnyPoint(form);
      Note(form, "drag from", from);
      Press(form, from);
      Client(form).OnPointerMove(to);
      Release(form, to);
    } else if (roll < 720) {
      const Point at = Uniform(0, 1) ? AnyPoint(form) : AimedPoint(form);
      Note(form, "double click", at);
      for (int i = 0; i < 2; ++i) {
        Press(form, at);
        Release(form, at);
      }
    } else if (roll < 740) {
      Note(form, "pointer leaves");
      Client(form).OnPointerLeave();
    } else if (roll < 770) {
      Note(form, "focus enters");
      Client(form).OnFocusIn();
    } else if (roll < 780) {
      Note(form, "close request");
      if (&form == Form1 || &form == Form3) {
        MayEnd(form);
      }
      Client(form).OnCloseRequest();
    } else if (roll < 960) {
      const int ms = Uniform(1, 1500);
      Note("time passes, ms", ms);
      program_->display.Advance(ms);
    } else {
      const int ms = Uniform(1, 5000);
      Note("the clock jumps, ms", ms);
      program_->display.Stall(ms);
    }
  }

  // A click on a control that matters on this screen; on the instructions screen now and
  // then on the menu item "Выход".
  void AimedClick(Form& form) {
    if (&form == Form3 && Uniform(0, 99) < 4) {
      Note(form, "menu item");
      MayEnd(form);
      program_->driver.ClickMenuNow(form);
      return;
    }
    const Point at = AimedPoint(form);
    Note(form, "aimed click", at);
    Press(form, at);
    Release(form, at);
  }

  Point AimedPoint(Form& form) {
    const forms::Control* target = nullptr;
    if (&form == Form1) {
      target = Form1->Label5;
    } else if (&form == Form3) {
      target = Uniform(0, 9) ? static_cast<forms::Control*>(Form3->StaticText1) : Form3->GroupBox1;
    } else if (auto* question = dynamic_cast<TForm4*>(&form)) {
      const forms::Control* options[] = {question->RadioButton1, question->RadioButton2,
                                         question->RadioButton3};
      target = Uniform(0, 1) ? question->StaticText1 : options[Uniform(0, 2)];
    }
    if (!target) {
      return AnyPoint(form);
    }
    const forms::Rect r = target->BoundsInClient();
    const Point origin = form.ClientOrigin();
    return {origin.x + Uniform(r.x, r.Right() - 1), origin.y + Uniform(r.y, r.Bottom() - 1)};
  }

  // Anywhere on the window's surface, menu bar included, and a little beyond its edges, as a
  // pointer that holds the button and leaves the window reports.
  Point AnyPoint(Form& form) {
    constexpr int kMargin = 20;
    const forms::Size size = form.SurfaceSize();
    return {Uniform(-kMargin, size.width + kMargin), Uniform(-kMargin, size.height + kMargin)};
  }

  static forms::WindowClient& Client(Form& form) {
    return dynamic_cast<forms::HeadlessWindow&>(*form.Window()).Client();
  }
  void Press(Form& form, Point at) {
    if (&form == Form3 && at.y < forms::kMenuBarHeight) {
      MayEnd(form);
    }
    Client(form).OnPointerMove(at);
    Client(form).OnButton(at, true);
    ++clicks_;
  }
  void Release(Form& form, Point at) {
    if (&form == Form3 && at.y < forms::kMenuBarHeight) {
      MayEnd(form);
    }
    Client(form).OnButton(at, false);
  }
  // The event just sent may end the program, if the screen takes input.
  void MayEnd(Form& form) {
    if (!form.Enabled()) {
      return;
    }
    may_end_ = true;
    end_kind_ = &form == Form1 ? "title" : "instructions";
  }

  // ---- Diagnosis
  std::string NameOf(const Form& form) const {
    if (&form == Form1) {
      return "title screen";
    }
    if (&form == Form3) {
      return "instructions screen";
    }
    return "question screen";
  }
  void Note(const Form& form, const std::string& what, std::optional<Point> at = std::nullopt) {
    std::string line = NameOf(form) + ": " + what;
    if (at) {
      line += " (" + std::to_string(at->x) + ", " + std::to_string(at->y) + ")";
    }
    Remember(line);
  }
  void Note(const std::string& what, int value) { Remember(what + " " + std::to_string(value)); }
  void Remember(std::string line) {
    recent_.push_back("event " + std::to_string(tally_.events) + ": " + std::move(line));
    if (recent_.size() > kRecentKept) {
      recent_.pop_front();
    }
  }

  void Fail(const std::string& what) {
    if (failed_) {
      return;
    }
    failed_ = true;
    std::string message =
        what + "\nseed " + std::to_string(seed_) + ", program " + std::to_string(tally_.programs) +
        ", after event " + std::to_string(tally_.events) +
        " (replay with VERBQUIZ_MONKEY_SEED=" + std::to_string(seed_) + "); the last events:\n";
    for (const std::string& line : recent_) {
      message += "  " + line + "\n";
    }
    ADD_FAILURE() << message;
    if (program_) {
      program_->app.Terminate();
    }
  }

  const std::uint32_t seed_;
  std::mt19937 random_;
  const long budget_;
  Tally tally_;
  bool failed_ = false;
  std::deque<std::string> recent_;
  HeadlessProgram* program_ = nullptr;

  // What the checks remember from one event to the next.
  TForm4* attempt_ = nullptr;  // the question screen open at the last check
  int question_number_ = 0;    // the question it showed
  std::string result_;         // the result caption while no attempt was open
  bool title_left_ = false;
  bool repainting_ = false;  // a full repaint is under way
  std::vector<std::pair<Form*, std::vector<unsigned char>>> shots_;
  int clicks_ = 0;        // button presses in the last event
  bool may_end_ = false;  // the last event may end the program
  std::string end_kind_;
};

// ---- The test

class MonkeyTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MonkeyTest, RandomInputLeavesTheProgramConsistent) {
  const auto seed =
      static_cast<std::uint32_t>(FromEnvironment("VERBQUIZ_MONKEY_SEED").value_or(GetParam()));
  const long budget = FromEnvironment("VERBQUIZ_MONKEY_EVENTS").value_or(kDefaultEvents);
  Monkey monkey(seed, budget);
  monkey.Run();
  const Tally& t = monkey.Totals();
  std::printf(
      "seed %u: %ld events, %d programs (%d ended from the title screen, %d from the "
      "instructions screen), %d attempts (%d finished, %d abandoned)\n",
      seed, t.events, t.programs, t.ended_from_title, t.ended_from_instructions, t.attempts,
      t.finished, t.abandoned);
  // A monkey that never got past the title screen would have checked little.
  EXPECT_GT(t.finished, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Values(1u, 20261220u, 424242u));

}  // namespace
