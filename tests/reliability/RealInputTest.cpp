// The real program under openbox, used by a restless pupil: random real clicks (many on the
// controls that matter), double clicks, drags, pointer moves, key presses including Alt+F4,
// and close requests sent as a window manager sends them, with short random pauses.
// Throughout, the program shows a screen while it runs, never two question screens, never an
// unexpected window (an error box), and stays under a memory bound. Whenever it ends, it must
// have ended cleanly (status 0, nothing on stderr), and it is started again. At the end it is
// left through "Выход".
//
// VERBQUIZ_REAL_INPUT_SECONDS sets the duration (15 s by default; the soak run takes 120 s),
// VERBQUIZ_REAL_INPUT_SEED the seed.
//
// Sections: settings and tally; the pupil; the test.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/support/Poll.h"
#include "tests/reliability/RealProgram.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = seconds(10);
// Resident memory allowed to the program (not measured under the sanitizers, whose shadow
// memory and quarantine dwarf it).
constexpr long kRssLimitKib = 60L * 1024;

// ---- Settings and tally

long FromEnvironment(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

struct Tally {
  int actions = 0;
  int programs = 0;
  int question_screens = 0;  // question windows seen coming up
  long peak_rss_kib = 0;
};

// ---- The pupil

class RandomPupil {
 public:
  RandomPupil(RealProgram& session, std::uint32_t seed) : session_(session), random_(seed) {}

  void PlayFor(seconds duration) {
    Start();
    const auto end = Clock::now() + duration;
    while (!::testing::Test::HasFailure() && Clock::now() < end) {
      if (!session_.Program().Running()) {
        ExpectCleanEnd("after random input");
        Start();
        continue;
      }
      const std::vector<ScreenWindow> screens = VisibleScreens();
      if (screens.empty()) {
        continue;  // it ended meanwhile
      }
      Act(screens[static_cast<std::size_t>(Uniform(0, static_cast<int>(screens.size()) - 1))]);
      ++tally_.actions;
      std::this_thread::sleep_for(milliseconds(Uniform(5, 120)));
    }
  }

  // Leaves the program through "Выход" if it still runs: an open attempt is closed first,
  // and the title screen's start link taken.
  // A key sent last may still be on its way (Return on "Начать !" opens an attempt, which
  // disables the menu): then the attempt is closed and "Выход" taken again.
  void Leave() {
    for (int round = 0; round < 3; ++round) {
      if (::testing::Test::HasFailure() || !session_.Program().Running()) {
        break;
      }
      if (const auto question = session_.WaitFor(ScreenKind::Question, milliseconds(300))) {
        session_.X().SendCloseRequest(question->window);
        ASSERT_TRUE(session_.WaitUntilGone(ScreenKind::Question, kPatience));
      }
      if (const auto title = session_.WaitFor(ScreenKind::Title, milliseconds(300))) {
        std::this_thread::sleep_for(milliseconds(2600));  // the link shows after the fade-in
        session_.ClickCentre(*title, ControlRect(ScreenKind::Title, "Label5"));
      }
      const auto instructions = session_.WaitFor(ScreenKind::Instructions, kPatience);
      ASSERT_TRUE(instructions.has_value()) << "the instructions screen does not come up";
      RecordMemory();
      session_.ClickCentre(*instructions, ExitItemRect());
      if (session_.Program().WaitExit(seconds(3))) {
        break;
      }
    }
    ExpectCleanEnd("after \"Выход\"");
  }

  const Tally& Totals() const { return tally_; }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  void Start() {
    session_.Start();
    ++tally_.programs;
    if (session_.X().WaitForWindow(session_.Program().Pid(), kPatience) == 0) {
      ADD_FAILURE() << "the program shows no window after its start: "
                    << session_.Program().Stderr();
    }
  }

  // The screens on show, checked; waits a little for one while the windows change.
  std::vector<ScreenWindow> VisibleScreens() {
    std::vector<ScreenWindow> screens;
    e2e::PollUntil(
        [&] {
          screens = session_.Screens();
          return !screens.empty() || !session_.Program().Running();
        },
        seconds(3), milliseconds(20));
    if (screens.empty() && session_.Program().Running()) {
      ADD_FAILURE() << "the program runs with no screen on show";
    }
    int questions = 0;
    for (const ScreenWindow& screen : screens) {
      if (screen.screen == ScreenKind::Unknown) {
        ADD_FAILURE() << "an unexpected window is on show (" << screen.area.width << " x "
                      << screen.area.height << "): an error box?";
      }
      if (screen.screen == ScreenKind::Question) {
        ++questions;
      }
    }
    if (questions > 1) {
      ADD_FAILURE() << questions << " question screens are on show";
    }
    if (questions == 1 && !question_up_) {
      ++tally_.question_screens;
    }
    question_up_ = questions == 1;
    RecordMemory();
    return screens;
  }

  void RecordMemory() {
    const long rss = session_.RssKib();
    tally_.peak_rss_kib = std::max(tally_.peak_rss_kib, rss);
#ifndef VERBQUIZ_SANITIZED
    if (rss > kRssLimitKib) {
      ADD_FAILURE() << "resident memory " << rss << " KiB";
    }
#endif
  }

  void ExpectCleanEnd(const std::string& when) {
    const auto status = session_.Program().WaitExit(kPatience);
    ASSERT_TRUE(status.has_value()) << "the program does not end " << when;
    EXPECT_EQ(*status, 0) << "the program ended " << when << " with status " << *status
                          << "; stderr:\n"
                          << session_.Program().Stderr();
    EXPECT_EQ(session_.Program().Stderr(), "") << when;
  }

  // A point on a control that matters on this screen, or anywhere on it.
  forms::Point Aimed(const ScreenWindow& target) {
    forms::Rect control;
    switch (target.screen) {
      case ScreenKind::Title:
        control = ControlRect(ScreenKind::Title, "Label5");
        break;
      case ScreenKind::Instructions:
        control =
            Uniform(0, 24) ? ControlRect(ScreenKind::Instructions, "StaticText1") : ExitItemRect();
        break;
      case ScreenKind::Question: {
        static constexpr const char* kNames[] = {"RadioButton1", "RadioButton2", "RadioButton3"};
        control = ControlRect(ScreenKind::Question,
                              Uniform(0, 1) ? "StaticText1" : kNames[Uniform(0, 2)]);
        break;
      }
      case ScreenKind::Unknown:
        return Anywhere(target);
    }
    // Inside the control, off its outer pixels (a sized-to-text control may be a little smaller).
    return {Uniform(control.x + 3, control.Right() - 4),
            Uniform(control.y + 3, control.Bottom() - 4)};
  }

  forms::Point Anywhere(const ScreenWindow& target) {
    return {Uniform(0, target.area.width - 1), Uniform(0, target.area.height - 1)};
  }

  void Act(const ScreenWindow& target) {
    e2e::XClient& x = session_.X();
    const int roll = Uniform(0, 999);
    if (roll < 450) {
      session_.Click(target, Aimed(target));
    } else if (roll < 650) {
      session_.Click(target, Anywhere(target));
    } else if (roll < 750) {
      const forms::Point at = Anywhere(target);
      x.MovePointer(target.area.x + at.x, target.area.y + at.y);
    } else if (roll < 800) {
      const forms::Point at = Uniform(0, 1) ? Aimed(target) : Anywhere(target);
      session_.Click(target, at);
      session_.Click(target, at);
    } else if (roll < 840) {
      const forms::Point from = Anywhere(target);
      const forms::Point to = Anywhere(target);
      x.MovePointer(target.area.x + from.x, target.area.y + from.y);
      x.Button(1, true);
      x.MovePointer(target.area.x + to.x, target.area.y + to.y);
      x.Button(1, false);
    } else if (roll < 994) {
      static constexpr const char* kKeys[] = {"Return", "space", "Escape", "Tab",  "a",
                                              "1",      "F1",    "Up",     "Down", "Alt+Tab"};
      x.Keys(Uniform(0, 39) ? kKeys[Uniform(0, 9)] : "Alt+F4");
    } else {
      x.SendCloseRequest(target.window);
    }
  }

  RealProgram& session_;
  std::mt19937 random_;
  Tally tally_;
  bool question_up_ = false;
};

// ---- The test

TEST(RealInput, RandomInputNeitherCrashesNorLeavesTheProgramWithoutAScreen) {
  const auto duration = seconds(FromEnvironment("VERBQUIZ_REAL_INPUT_SECONDS", 15));
  const auto seed = static_cast<std::uint32_t>(FromEnvironment("VERBQUIZ_REAL_INPUT_SEED", 7));
  RealProgram session;
  RandomPupil pupil(session, seed);
  pupil.PlayFor(duration);
  pupil.Leave();
  const Tally& t = pupil.Totals();
  std::printf("seed %u, %lld s: %d actions, %d programs, %d question screens, peak RSS %ld KiB\n",
              seed, static_cast<long long>(duration.count()), t.actions, t.programs,
              t.question_screens, t.peak_rss_kib);
  EXPECT_GT(t.question_screens, 0) << "the pupil never got to a question";
}

}  // namespace
