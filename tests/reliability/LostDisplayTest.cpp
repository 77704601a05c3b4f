// The X server dies under the running program, in each of its states: the program says so
// in one line and ends at once with status 1, without hanging and without a core dump.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tests/reliability/RealProgram.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto kPatience = seconds(10);
#ifdef VERBQUIZ_SANITIZED
constexpr auto kEndsWithin = seconds(3);  // the sanitizers' exit checks take their time
#else
constexpr auto kEndsWithin = seconds(1);
#endif

// Brings the program to the instructions screen; returns it.
std::optional<ScreenWindow> PastTheTitle(RealProgram& session) {
  const auto title = session.WaitFor(ScreenKind::Title, kPatience);
  if (!title) {
    return std::nullopt;
  }
  std::this_thread::sleep_for(milliseconds(2700));  // the start link shows after the fade-in
  session.ClickCentre(*title, ControlRect(ScreenKind::Title, "Label5"));
  return session.WaitFor(ScreenKind::Instructions, kPatience);
}

std::optional<ScreenWindow> InAnAttempt(RealProgram& session) {
  const auto instructions = PastTheTitle(session);
  if (!instructions) {
    return std::nullopt;
  }
  session.ClickCentre(*instructions, ControlRect(ScreenKind::Instructions, "StaticText1"));
  return session.WaitFor(ScreenKind::Question, kPatience);
}

TEST(LostDisplay, ProgramSaysSoInOneLineAndEndsAtOnce) {
  const struct {
    const char* state;
    std::function<bool(RealProgram&)> reach;
  } cases[] = {
      {"title screen fading in",
       [](RealProgram& s) { return s.WaitFor(ScreenKind::Title, kPatience).has_value(); }},
      {"instructions screen", [](RealProgram& s) { return PastTheTitle(s).has_value(); }},
      {"attempt under way (modal loop)", [](RealProgram& s) { return InAnAttempt(s).has_value(); }},
      {"hint on show over the bar",
       [](RealProgram& s) {
         const auto question = InAnAttempt(s);
         if (!question) {
           return false;
         }
         s.ClickCentre(*question, ControlRect(ScreenKind::Question, "PB1"));
         std::this_thread::sleep_for(milliseconds(800));  // the hint shows after 500 ms
         return true;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    RealProgram session;
    session.Start();
    ASSERT_TRUE(c.reach(session)) << session.Program().Stderr();
    const std::string display = session.DisplayName();
    session.KillServer();
    const auto status = session.Program().WaitExit(kEndsWithin);
    ASSERT_TRUE(status.has_value()) << "the program still runs";
    EXPECT_EQ(*status, 1) << "statuses above 128 are signals (a crash or an abort)";
    EXPECT_EQ(session.Program().Stderr(),
              "verb-quiz: lost the connection to the X display \"" + display + "\"\n");
  }
}

}  // namespace
