// The whole program in a real X server under a window manager, driven by real pointer input:
// it waits for the start link, takes two attempts (all correct, then nothing chosen), and
// leaves through "Выход"; then once more by real key presses alone. What is on screen is read by
// comparing screenshots with headless renders of the same screens, which share the program's
// renderer pixel for pixel. The same on displays of 16 and 30 bits, where the renders are compared
// at the bits the screen keeps, and on desktops with only DejaVu or no font at all, where the
// program brings its own faces. And under window managers that take the question screen away
// (openbox iconifies it, twm raises the screen below over it): it comes back, and the attempt
// goes on.
//
// Sections: what the screens look like; the program on screen; the tests; window managers that
// take the question screen away.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "assets/Assets.h"
#include "engine/Quiz.h"
#include "forms/gfx/FontSetUp.h"
#include "forms/gfx/Style.h"
#include "forms/headless/Driver.h"
#include "screens/ScreenGeometry.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"
#include "tests/e2e/support/FontConfig.h"
#include "tests/e2e/support/Poll.h"
#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/WindowManager.h"
#include "tests/e2e/support/XClient.h"
#include "tests/e2e/support/Xvfb.h"

namespace {

using e2e::Image;
using e2e::PollUntil;
using std::chrono::seconds;

constexpr auto kPatience = seconds(10);
constexpr forms::Size kTitleSize = screens::WindowSize<TForm1>();
constexpr forms::Size kInstructionsSize = screens::WindowSize<TForm3>();
constexpr forms::Size kQuestionSize = screens::WindowSize<TForm4>();
using screens::Centre;

// ---- What the screens look like, rendered headless in this process

// A desktop: its display depth, the red, green and blue bits its pixels keep, its fonts and its
// window manager.
struct Desktop {
  int depth;
  std::array<int, 3> bits;
  e2e::Fonts fonts = e2e::Fonts::System;
  e2e::WindowManager::Kind manager = e2e::WindowManager::Kind::Openbox;
};

class References {
 public:
  explicit References(std::array<int, 3> bits) : bits_(bits) {
    app_.SetPictureSource(&assets::Find);
    title_ = forms::Create<TForm1>(app_);
    instructions_ = forms::Create<TForm3>(app_);
    question_ = forms::Create<TForm4>(app_);
    title_->Show();
    instructions_->Show();
    question_->Show();

    driver_.Advance(2500);
    Capture(*title_, title_->Label5->BoundsInClient(), start_link_);
    Capture(*instructions_,
            {0, 0, instructions_->ClientSize().width, instructions_->ClientSize().height},
            instructions_screen_);
    for (int index = 1; index <= engine::kQuestionCount; ++index) {
      driver_.Then([this, index] {
        question_->Label2->SetText(std::string(engine::QuizState.QuestionText[index]));
        question_->Label4->SetText("Вопрос №  " + std::to_string(index));
      });
      Capture(*question_, question_->Label2->BoundsInClient(), questions_);
      Capture(*question_, question_->Label4->BoundsInClient(), numbers_);
    }
    driver_.RunScript();
  }

  // The result caption's box with `text` at every top of its cycle where the caption lies
  // wholly inside the box, so that the whole text is compared.
  std::vector<Image> ResultPositions(const std::string& text) {
    std::vector<Image> positions;
    const int lowest = instructions_->Panel2->Height() - instructions_->Label2->Height();
    const int restart = instructions_->Panel2->Height() - 5;
    for (int top = restart; top >= 0; top -= ScrollingCaption::kStep) {
      if (top > lowest) {
        continue;
      }
      driver_.Then([this, text, top] {
        instructions_->Label2->SetText(text);
        instructions_->Label2->SetTop(top);
      });
      Capture(*instructions_, ResultBox(), positions);
    }
    driver_.RunScript();
    return positions;
  }

  forms::Rect ResultBox() const { return instructions_->Panel2->BoundsInClient(); }
  const Image& StartLink() const { return start_link_; }
  const Image& InstructionsScreen() const { return instructions_screen_; }  // client area
  const std::vector<Image>& Questions() const { return questions_; }        // by bank index - 1
  const std::vector<Image>& Numbers() const { return numbers_; }            // by number - 1
  const TForm1& Title() const { return *title_; }
  const TForm3& Instructions() const { return *instructions_; }
  const TForm4& Question() const { return *question_; }

 private:
  // A step that copies `area` of the form as painted so far.
  void Capture(const forms::Form& form, forms::Rect area, std::vector<Image>& into) {
    driver_.Then([this, &form, area, &into] { into.push_back(Crop(form, area)); });
  }
  void Capture(const forms::Form& form, forms::Rect area, Image& into) {
    driver_.Then([this, &form, area, &into] { into = Crop(form, area); });
  }
  Image Crop(const forms::Form& form, forms::Rect area) const {
    Image image({area.width, area.height});
    for (int y = 0; y < area.height; ++y) {
      for (int x = 0; x < area.width; ++x) {
        const forms::Color c = driver_.Pixel(form, {area.x + x, area.y + y});
        image.SetPixel(x, y, (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
      }
    }
    image.KeepTopBits(bits_);
    return image;
  }

  std::array<int, 3> bits_;
  forms::HeadlessDisplay display_;
  forms::Application app_{display_};
  forms::Driver driver_{display_, app_};
  TForm1* title_ = nullptr;
  TForm3* instructions_ = nullptr;
  TForm4* question_ = nullptr;
  Image start_link_;
  Image instructions_screen_;
  std::vector<Image> questions_;
  std::vector<Image> numbers_;
};

// ---- The program on screen

// The program: the Linux build; or, built with VERBQUIZ_UNDER_WINE, the Windows build that
// VERBQUIZ_WINDOWS_EXE names, under wine, in the wine prefix the test is run with.
std::vector<std::string> ProgramCommand() {
#ifdef VERBQUIZ_UNDER_WINE
  const char* exe = std::getenv("VERBQUIZ_WINDOWS_EXE");
  return {"wine", exe != nullptr ? exe : "VERBQUIZ_WINDOWS_EXE is not set"};
#else
  return {VERB_QUIZ_PATH};
#endif
}

class Session {
 public:
  explicit Session(const Desktop& desktop)
      : xvfb_(desktop.depth),
        wm_(desktop.manager, xvfb_.Name()),
        program_(ProgramCommand(),
                 {{"DISPLAY", xvfb_.Name()}, e2e::FontConfigEntry(desktop.fonts, E2E_OUTPUT_DIR)}),
        x_(std::make_unique<e2e::XClient>(xvfb_.Name())) {}
  ~Session() { x_.reset(); }  // before the server goes

  e2e::Process& Program() { return program_; }
  const e2e::XClient& X() const { return *x_; }

  // The program's viewable window whose painted area has `size`; 0 if none comes. With
  // `other_than`, a window other than that one.
  ::Window WaitForScreen(forms::Size size, ::Window other_than = 0) {
    return x_->WaitForWindowOfSize(program_.Pid(), size, other_than, kPatience);
  }

  bool Gone(::Window window) {
    return PollUntil([&] { return !x_->Viewable(window); }, kPatience);
  }

  // `area` of a window's painted area, with `dy` for a menu bar above the client area.
  Image Shot(::Window window, forms::Rect area, int dy = 0) const {
    const forms::Rect r = x_->ClientRect(window);
    return x_->Screenshot({r.x + area.x, r.y + area.y + dy, area.width, area.height});
  }
  // Waits until `area` shows one of `candidates`; its index, or none.
  std::optional<std::size_t> WaitForOneOf(::Window window, forms::Rect area,
                                          std::span<const Image> candidates, int dy = 0) {
    std::optional<std::size_t> match;
    PollUntil(
        [&] {
          const Image shot = Shot(window, area, dy);
          for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (Image::CountDifferences(shot, candidates[i]) == 0) {
              match = i;
              return true;
            }
          }
          return false;
        },
        kPatience, std::chrono::milliseconds(20));
    return match;
  }

  void Click(::Window window, forms::Point at, int dy = 0) const {
    const forms::Rect r = x_->ClientRect(window);
    x_->Click(r.x + at.x, r.y + at.y + dy);
  }

 private:
  e2e::Xvfb xvfb_;
  e2e::WindowManager wm_;
  e2e::Process program_;
  std::unique_ptr<e2e::XClient> x_;
};

// Answers the ten questions of the attempt on `screen`: the correct option when `correctly`,
// none otherwise. Each question is recognised on screen among the bank's ten.
void AnswerAll(Session& session, References& refs, ::Window screen, bool correctly) {
  const TForm4& layout = refs.Question();
  const forms::RadioButton* options[] = {layout.RadioButton1, layout.RadioButton2,
                                         layout.RadioButton3};
  std::vector<std::size_t> asked;
  for (int number = 1; number <= engine::kQuestionCount; ++number) {
    SCOPED_TRACE("question " + std::to_string(number));
    const auto shown_number = session.WaitForOneOf(screen, layout.Label4->BoundsInClient(),
                                                   std::span(&refs.Numbers()[number - 1], 1));
    ASSERT_TRUE(shown_number.has_value());
    // The number and the question are presented one after the other: wait for a question
    // other than the one before.
    std::optional<std::size_t> index;
    ASSERT_TRUE(PollUntil(
        [&] {
          index = session.WaitForOneOf(screen, layout.Label2->BoundsInClient(), refs.Questions());
          return index && (asked.empty() || *index != asked.back());
        },
        kPatience));
    asked.push_back(*index);
    if (correctly) {
      const auto& flags = engine::QuizState.OptionCorrect[*index + 1];
      for (int option = 1; option <= 3; ++option) {
        if (flags[option] == 1) {
          // As a pupil would, see the option marked before clicking "ОК".
          const forms::Rect button = options[option - 1]->BoundsInClient();
          const Image unmarked = session.Shot(screen, button);
          session.Click(screen, Centre(button));
          EXPECT_TRUE(PollUntil(
              [&] { return Image::CountDifferences(session.Shot(screen, button), unmarked) > 0; },
              kPatience));
        }
      }
    }
    // Clicks on "ОК" land a little apart, as a pupil's do: two on one spot in quick
    // succession would make a double click, which answers only once.
    forms::Point ok = Centre(layout.StaticText1->BoundsInClient());
    ok.x += number % 2 == 0 ? 8 : -8;
    session.Click(screen, ok);
  }
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(std::unique(asked.begin(), asked.end()), asked.end()) << "a question came twice";
}

// ---- The tests

#ifdef VERBQUIZ_UNDER_WINE
// Under wine the program's own drawing is the same on any depth: the usual desktop alone.
const auto kDesktops = testing::Values(Desktop{24, {8, 8, 8}});
#else
const auto kDesktops = testing::Values(
    Desktop{24, {8, 8, 8}}, Desktop{16, {5, 6, 5}}, Desktop{30, {10, 10, 10}},
    Desktop{24, {8, 8, 8}, e2e::Fonts::DejaVuOnly}, Desktop{24, {8, 8, 8}, e2e::Fonts::NoFont});
#endif

class ProgramFlow : public testing::TestWithParam<Desktop> {};

TEST_P(ProgramFlow, TwoAttemptsThenExit) {
  References refs(GetParam().bits);
  Session session(GetParam());
  ASSERT_EQ(session.X().ChannelBits(), GetParam().bits);
  const ::Window title = session.WaitForScreen(kTitleSize);
  ASSERT_NE(title, 0U);
  const TForm1& title_layout = refs.Title();
  ASSERT_TRUE(session.WaitForOneOf(title, title_layout.Label5->BoundsInClient(),
                                   std::span(&refs.StartLink(), 1)));
  session.Click(title, Centre(title_layout.Label5->BoundsInClient()));

  const ::Window instructions = session.WaitForScreen(kInstructionsSize);
  ASSERT_NE(instructions, 0U);
  EXPECT_TRUE(session.Gone(title));
  const TForm3& layout = refs.Instructions();
  // All of it as rendered, but for the result caption, which scrolls.
  const forms::Rect client{0, 0, refs.InstructionsScreen().Size().width,
                           refs.InstructionsScreen().Size().height};
  EXPECT_TRUE(PollUntil(
      [&] {
        return Image::CountDifferences(session.Shot(instructions, client, forms::kMenuBarHeight),
                                       refs.InstructionsScreen(), refs.ResultBox()) == 0;
      },
      kPatience));
  const forms::Point start = Centre(layout.StaticText1->BoundsInClient());
  const std::string first_result =
      "Вы набрали 10 баллов\rОценка за тестирование по руссокуму языку - Отлично!";
  const std::string second_result =
      "Вы набрали 0 баллов\rОценка за тестирование по руссокуму языку - Неудовлетворительно";

  struct Attempt {
    bool correctly;
    std::string result;
  };
  ::Window previous = 0;
  for (const Attempt& attempt : {Attempt{true, first_result}, Attempt{false, second_result}}) {
    SCOPED_TRACE(attempt.result);
    session.Click(instructions, start, forms::kMenuBarHeight);
    const ::Window question = session.WaitForScreen(kQuestionSize, previous);
    ASSERT_NE(question, 0U);
    AnswerAll(session, refs, question, attempt.correctly);
    if (testing::Test::HasFatalFailure()) {
      return;
    }
    EXPECT_TRUE(session.Gone(question));
    EXPECT_TRUE(session.WaitForOneOf(instructions, refs.ResultBox(),
                                     refs.ResultPositions(attempt.result), forms::kMenuBarHeight))
        << "the result caption shows no position of " << attempt.result;
    previous = question;
  }

  forms::FontSetUp fonts;  // the fonts the program finds on this machine
  const forms::Rect exit_item = forms::MenuItemRect(fonts, TForm3::kForm.menu.caption);
  session.Click(instructions, Centre(exit_item));
  EXPECT_EQ(session.Program().WaitExit(kPatience), 0);
  EXPECT_EQ(session.Program().Stderr(), "");
}

// The same by the keyboard alone, as a pupil who cannot use a mouse takes it: Return on the
// start link, Space on "Начать !", the arrow keys or Space to choose, Tab to "ОК", Return;
// F10 and Return for "Выход". The screenshots with the focus cues are kept for a person.
TEST(ProgramByKeys, AWholeAttemptThenExit) {
  References refs({8, 8, 8});
  Session session(Desktop{24, {8, 8, 8}});
  const e2e::XClient& x = session.X();
  const ::Window title = session.WaitForScreen(kTitleSize);
  ASSERT_NE(title, 0U);
  const TForm1& title_layout = refs.Title();
  ASSERT_TRUE(session.WaitForOneOf(title, title_layout.Label5->BoundsInClient(),
                                   std::span(&refs.StartLink(), 1)));
  ASSERT_TRUE(PollUntil([&] { return x.FocusedWindow() == title; }, kPatience));
  x.Keys("Shift");  // any key shows the focus cue on the link, which has the focus
  const Image& plain_link = refs.StartLink();
  EXPECT_TRUE(PollUntil(
      [&] {
        return Image::CountDifferences(session.Shot(title, title_layout.Label5->BoundsInClient()),
                                       plain_link) > 0;
      },
      kPatience));
  session.Shot(title, {0, 0, kTitleSize.width, kTitleSize.height})
      .WritePng(E2E_OUTPUT_DIR "/keys_title.png");
  x.Keys("Return");

  const ::Window instructions = session.WaitForScreen(kInstructionsSize);
  ASSERT_NE(instructions, 0U);
  ASSERT_TRUE(PollUntil([&] { return x.FocusedWindow() == instructions; }, kPatience));
  x.Keys("space");
  const ::Window question = session.WaitForScreen(kQuestionSize);
  ASSERT_NE(question, 0U);
  ASSERT_TRUE(PollUntil([&] { return x.FocusedWindow() == question; }, kPatience));

  const TForm4& layout = refs.Question();
  auto last_ok = std::chrono::steady_clock::now() - seconds(1);
  for (int number = 1; number <= engine::kQuestionCount; ++number) {
    SCOPED_TRACE("question " + std::to_string(number));
    ASSERT_TRUE(session.WaitForOneOf(question, layout.Label4->BoundsInClient(),
                                     std::span(&refs.Numbers()[number - 1], 1)));
    const auto index =
        session.WaitForOneOf(question, layout.Label2->BoundsInClient(), refs.Questions());
    ASSERT_TRUE(index.has_value());
    const auto& flags = engine::QuizState.OptionCorrect[*index + 1];
    const int correct = flags[1] == 1 ? 1 : flags[2] == 1 ? 2 : 3;
    // The focus is on the group's first button, nothing chosen.
    x.Keys(correct == 1 ? "space" : correct == 2 ? "Down" : "Up");
    x.Keys("Tab");
    if (number == 1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      session.Shot(question, {0, 0, kQuestionSize.width, kQuestionSize.height})
          .WritePng(E2E_OUTPUT_DIR "/keys_question.png");
    }
    // Two activations of "ОК" sooner than a double click's time count once.
    std::this_thread::sleep_until(last_ok + std::chrono::milliseconds(forms::kDoubleClickMs + 50));
    x.Keys("Return");
    last_ok = std::chrono::steady_clock::now();
  }
  EXPECT_TRUE(session.Gone(question));
  const std::string result =
      "Вы набрали 10 баллов\rОценка за тестирование по руссокуму языку - Отлично!";
  EXPECT_TRUE(session.WaitForOneOf(instructions, refs.ResultBox(), refs.ResultPositions(result),
                                   forms::kMenuBarHeight));
  ASSERT_TRUE(PollUntil([&] { return x.FocusedWindow() == instructions; }, kPatience));
  x.Keys("F10");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  session.Shot(instructions, {0, 0, kInstructionsSize.width, kInstructionsSize.height})
      .WritePng(E2E_OUTPUT_DIR "/keys_instructions_menu.png");
  x.Keys("Return");
  EXPECT_EQ(session.Program().WaitExit(kPatience), 0);
  EXPECT_EQ(session.Program().Stderr(), "");
}

// ---- Window managers that take the question screen away

struct AttemptWindows {
  ::Window instructions = 0;
  ::Window question = 0;
};

// From the title screen into an attempt by clicks: the start link, then "Начать !".
AttemptWindows StartAnAttempt(Session& session, References& refs) {
  AttemptWindows windows;
  const ::Window title = session.WaitForScreen(kTitleSize);
  const forms::Rect link = refs.Title().Label5->BoundsInClient();
  if (title == 0 || !session.WaitForOneOf(title, link, std::span(&refs.StartLink(), 1))) {
    return windows;
  }
  session.Click(title, Centre(link));
  windows.instructions = session.WaitForScreen(kInstructionsSize);
  if (windows.instructions != 0) {
    session.Click(windows.instructions, Centre(refs.Instructions().StaticText1->BoundsInClient()),
                  forms::kMenuBarHeight);
    windows.question = session.WaitForScreen(kQuestionSize);
  }
  return windows;
}

// The attempt goes on to its end: ten correct answers, then the result on the instructions
// screen.
void FinishTheAttempt(Session& session, References& refs, const AttemptWindows& windows) {
  AnswerAll(session, refs, windows.question, true);
  EXPECT_TRUE(session.Gone(windows.question));
  EXPECT_TRUE(session.WaitForOneOf(
      windows.instructions, refs.ResultBox(),
      refs.ResultPositions(
          "Вы набрали 10 баллов\rОценка за тестирование по руссокуму языку - Отлично!"),
      forms::kMenuBarHeight));
}

// Waits for the first event of `type` that `matches`, among those the test's client has asked
// for.
template <class Matches>
bool WaitForEvent(const e2e::XClient& x, int type, Matches matches,
                  std::chrono::milliseconds patience = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  XEvent event;
  while (x.NextEvent(event, deadline)) {
    if (event.type == type && matches(event)) {
      return true;
    }
  }
  return false;
}

// Iconifies `window` as its minimise button would, and waits until the window manager unmaps
// it (openbox, which animates the way, may never unmap the frame when the window is back soon).
// A window manager still busy with a window it has just mapped may drop the request: it is
// asked again.
bool Iconify(const e2e::XClient& x, ::Window window) {
  XSelectInput(x.Handle(), window, StructureNotifyMask);
  return PollUntil(
      [&] {
        x.Iconify(window);
        return WaitForEvent(
            x, UnmapNotify, [&](const XEvent& event) { return event.xunmap.window == window; },
            std::chrono::milliseconds(300));
      },
      kPatience);
}

// Whether the question screen is in view with its first question: viewable, in the normal
// state, and showing its number where it should.
bool QuestionInView(Session& session, References& refs, ::Window question) {
  const e2e::XClient& x = session.X();
  const forms::Rect number = refs.Question().Label4->BoundsInClient();
  return x.Viewable(question) && x.WmState(question) == NormalState &&
         Image::CountDifferences(session.Shot(question, number), refs.Numbers()[0]) == 0;
}

// openbox gives the question screen a minimise button whatever its hints say, and iconifies the
// whole window group with it, so no window of the program is left to see (and, without a panel,
// none to bring back). The question screen comes back by itself, and the attempt goes on.
TEST(QuestionScreenInView, IconifiedUnderOpenboxItComesBack) {
  References refs({8, 8, 8});
  Session session(Desktop{24, {8, 8, 8}});
  const AttemptWindows windows = StartAnAttempt(session, refs);
  ASSERT_NE(windows.question, 0U);
  const e2e::XClient& x = session.X();
  ASSERT_TRUE(Iconify(x, windows.question))
      << "openbox did not hide the question screen: nothing was tested";
  const auto hidden_at = std::chrono::steady_clock::now();
  ASSERT_TRUE(PollUntil(
      [&] {
        return QuestionInView(session, refs, windows.question) && x.Viewable(windows.instructions);
      },
      kPatience));
  const auto back_after = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - hidden_at);
  std::printf("back in view %lld ms after it was hidden\n",
              static_cast<long long>(back_after.count()));
  EXPECT_TRUE(PollUntil([&] { return x.FocusedWindow() == windows.question; }, kPatience));
  FinishTheAttempt(session, refs, windows);
}

// twm keeps no dialog above its owner: a click on the instructions screen's title bar raises it
// over the question screen, which would stay covered for good. The question screen rises above
// it again; iconified from twm, it comes back too; and the attempt goes on.
TEST(QuestionScreenInView, UnderTwmItStaysAboveItsOwnerAndComesBack) {
  References refs({8, 8, 8});
  Session session(Desktop{24, {8, 8, 8}, e2e::Fonts::System, e2e::WindowManager::Kind::Twm});
  const AttemptWindows windows = StartAnAttempt(session, refs);
  ASSERT_NE(windows.question, 0U);
  const e2e::XClient& x = session.X();
  const ::Window owner_frame = x.FrameOf(windows.instructions);
  const ::Window question_frame = x.FrameOf(windows.question);
  ASSERT_NE(owner_frame, windows.instructions) << "twm put no frame around it";
  const auto above_its_owner = [&] {
    const auto stack = x.TopLevels();  // bottom first
    const auto question_at = std::find(stack.begin(), stack.end(), question_frame);
    return question_at != stack.end() &&
           std::find(question_at, stack.end(), owner_frame) == stack.end();
  };
  ASSERT_TRUE(PollUntil(above_its_owner, kPatience));

  x.WatchTopLevels();
  const forms::Rect frame = x.FrameRect(windows.instructions);
  const forms::Rect client = x.ClientRect(windows.instructions);
  x.Click(frame.x + frame.width / 2, (frame.y + client.y) / 2);  // on its title bar
  ASSERT_TRUE(WaitForEvent(x, ConfigureNotify, [&](const XEvent& event) {
    return event.xconfigure.window == owner_frame && event.xconfigure.above == question_frame;
  })) << "twm did not raise the instructions screen: nothing was tested";
  EXPECT_TRUE(PollUntil(above_its_owner, kPatience));
  EXPECT_TRUE(
      PollUntil([&] { return QuestionInView(session, refs, windows.question); }, kPatience));

  ASSERT_TRUE(Iconify(x, windows.question))
      << "twm did not iconify the question screen: nothing was tested";
  EXPECT_TRUE(
      PollUntil([&] { return QuestionInView(session, refs, windows.question); }, kPatience));
  FinishTheAttempt(session, refs, windows);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ProgramFlow, kDesktops,
                         [](const testing::TestParamInfo<Desktop>& param) {
                           return std::to_string(param.param.depth) + "Bits" +
                                  e2e::FontsName(param.param.fonts);
                         });

}  // namespace
