// Twenty attempts taken by real clicks. Every finished question screen drops its window and
// pixmaps, so what the program holds on the X server after them is what it held after the
// first attempt (which made the cursors and the first windows of their kinds).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "tests/reliability/RealProgram.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto kPatience = seconds(10);
constexpr int kAttempts = 20;
constexpr auto kBetweenClicks = milliseconds(60);

// Clicks "Начать !", then "ОК" ten times, and waits until the question screen has gone.
void TakeAttempt(RealProgram& session, const ScreenWindow& instructions) {
  session.ClickCentre(instructions, ControlRect(ScreenKind::Instructions, "StaticText1"));
  const auto question = session.WaitFor(ScreenKind::Question, kPatience);
  ASSERT_TRUE(question.has_value()) << "no question screen comes up";
  for (int answer = 0; answer < 10; ++answer) {
    // A little apart from the click before: one spot twice in quick succession would make a
    // double click, which answers only once.
    const forms::Rect ok = ControlRect(ScreenKind::Question, "StaticText1");
    session.Click(*question,
                  {ok.x + ok.width / 2 + (answer % 2 == 0 ? 8 : -8), ok.y + ok.height / 2});
    // At a pupil's pace: openbox drops some of the clicks that XTest sends a few
    // milliseconds apart (without a window manager all of them arrive).
    std::this_thread::sleep_for(kBetweenClicks);
  }
  ASSERT_TRUE(session.WaitUntilGone(ScreenKind::Question, kPatience));
}

long Count(const std::map<std::string, long>& resources, const std::string& type) {
  const auto it = resources.find(type);
  return it == resources.end() ? 0 : it->second;
}

TEST(XResources, ManyAttemptsLeaveTheProgramsServerResourcesAsTheyWere) {
  RealProgram session;
  session.Start();
  const auto title = session.WaitFor(ScreenKind::Title, kPatience);
  ASSERT_TRUE(title.has_value()) << session.Program().Stderr();
  std::this_thread::sleep_for(milliseconds(2700));  // the start link shows after the fade-in
  session.ClickCentre(*title, ControlRect(ScreenKind::Title, "Label5"));
  const auto instructions = session.WaitFor(ScreenKind::Instructions, kPatience);
  ASSERT_TRUE(instructions.has_value());

  TakeAttempt(session, *instructions);
  const std::map<std::string, long> before = session.XResources();
  const long rss_before = session.RssKib();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt + 2));
    ASSERT_NO_FATAL_FAILURE(TakeAttempt(session, *instructions));
  }
  const std::map<std::string, long> after = session.XResources();
  std::printf(
      "after 1 and %d more attempts: %ld / %ld windows, %ld / %ld pixmaps; RSS %ld / %ld KiB\n",
      kAttempts, Count(before, "WINDOW"), Count(after, "WINDOW"), Count(before, "PIXMAP"),
      Count(after, "PIXMAP"), rss_before, session.RssKib());
  EXPECT_GT(Count(before, "WINDOW"), 0) << "the program's resources were not found";
  EXPECT_EQ(after, before);

  session.ClickCentre(*instructions, ExitItemRect());
  EXPECT_EQ(session.Program().WaitExit(kPatience), 0);
  EXPECT_EQ(session.Program().Stderr(), "");
}

}  // namespace
