// The timer schedule: first tick one interval after enabling, restart on re-enabling, no
// drift when the loop wakes up late, late ticks not made up, and ticks only from the loop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/forms/Harness.h"

namespace {

class Ticking : public forms::Form {
 public:
  std::vector<forms::Millis> ticks;
  forms::Timer* timer = nullptr;
  void TimerTick(forms::Timer&) { ticks.push_back(App().GetClock().Now()); }
  static const forms::FormSpec<Ticking> kForm;
  static const forms::Node<Ticking> kLayout[];
};
inline constexpr forms::FormSpec<Ticking> Ticking::kForm = {.client_size = {50, 50}};
inline constexpr forms::Node<Ticking> Ticking::kLayout[] = {
    {.kind = forms::Kind::Timer,
     .name = "timer",
     .interval = 100,
     .on_timer = &Ticking::TimerTick,
     .bind = forms::Bind<&Ticking::timer>},
};

using Ticks = std::vector<forms::Millis>;

TEST(Timers, TickFromTheFormsCreationShownOrNotButOnlyFromTheLoop) {
  forms_test::Harness h;
  auto* form = forms::Create<Ticking>(h.app);  // hidden
  h.display.GetClock().Advance(250);           // time passes before the loop runs
  EXPECT_TRUE(form->ticks.empty());
  h.driver.Advance(100);
  h.driver.RunScript();
  // The tick due at 100 comes late, once, at 250; the next is due one interval later.
  EXPECT_EQ(form->ticks, (Ticks{250, 350}));
}

TEST(Timers, DisablingAndEnablingRestartsThePeriod) {
  forms_test::Harness h;
  auto* form = forms::Create<Ticking>(h.app);
  h.driver.Advance(150);
  h.driver.Then([&] {
    form->timer->SetEnabled(false);
    form->timer->SetEnabled(true);
  });
  h.driver.Advance(300);
  h.driver.Then([&] { form->timer->SetInterval(40); });  // a new interval restarts it too
  h.driver.Advance(100);
  h.driver.RunScript();
  EXPECT_EQ(form->ticks, (Ticks{100, 250, 350, 450, 490, 530}));
}

TEST(Timers, ALateTickIsNotMadeUp) {
  forms_test::Harness h;
  auto* form = forms::Create<Ticking>(h.app);
  h.driver.Advance(100);
  h.driver.Stall(350);  // the loop is busy for 3.5 intervals
  h.driver.Advance(200);
  h.driver.RunScript();
  EXPECT_EQ(form->ticks, (Ticks{100, 450, 550, 650}));
}

// The loop wakes up late on a busy machine; the ticks must not drift by as much each time.
TEST(Timers, KeepTheirScheduleWhenTheLoopWakesUpLate) {
  for (const forms::Millis late : {0, 1, 7}) {
    SCOPED_TRACE(late);
    forms_test::Harness h;
    h.display.SetLateWakeUps(late);
    auto* form = forms::Create<Ticking>(h.app);
    form->timer->SetInterval(120);
    h.driver.Advance(501 * 120 + late);
    h.driver.RunScript();
    ASSERT_EQ(form->ticks.size(), 501u);
    const double mean = static_cast<double>(form->ticks.back() - form->ticks.front()) / 500;
    EXPECT_NEAR(mean, 120.0, 0.12);
    EXPECT_EQ(form->ticks.back(), 501 * 120 + late);
  }
}

TEST(Timers, AfterAStallTheScheduleStartsAgainFromTheLateTick) {
  forms_test::Harness h;
  h.display.SetLateWakeUps(1);
  auto* form = forms::Create<Ticking>(h.app);
  form->timer->SetInterval(120);
  h.driver.Advance(250 * 120 + 1);
  h.driver.Stall(350);  // a handler keeps the loop busy for nearly three intervals
  h.driver.Advance(250 * 120 - 10);
  h.driver.RunScript();
  ASSERT_EQ(form->ticks.size(), 500u);
  EXPECT_EQ(form->ticks[249], 250 * 120 + 1);
  // One late tick when the loop is free again, no burst of the ticks missed, and from there
  // the schedule of the late tick, one interval apart.
  const forms::Millis late = 250 * 120 + 1 + 350;
  EXPECT_EQ(form->ticks[250], late);
  for (std::size_t i = 251; i < form->ticks.size(); ++i) {
    EXPECT_EQ(form->ticks[i], late + static_cast<forms::Millis>(i - 250) * 120 + 1) << i;
  }
}

// Three timers fall due in one turn after a stall; the first tick may stop another.
class Three : public forms::Form {
 public:
  std::vector<std::string> ticks;
  bool first_stops_slow = false;
  forms::Timer* slow = nullptr;
  void Tick(forms::Timer& sender) {
    ticks.emplace_back(sender.Name());
    if (first_stops_slow && ticks.size() == 1) {
      slow->SetEnabled(false);
    }
  }
  static const forms::FormSpec<Three> kForm;
  static const forms::Node<Three> kLayout[];
};
inline constexpr forms::FormSpec<Three> Three::kForm = {.client_size = {50, 50}};
inline constexpr forms::Node<Three> Three::kLayout[] = {
    {.kind = forms::Kind::Timer,
     .name = "slow",
     .interval = 100,
     .on_timer = &Three::Tick,
     .bind = forms::Bind<&Three::slow>},
    {.kind = forms::Kind::Timer, .name = "fast", .interval = 30, .on_timer = &Three::Tick},
    {.kind = forms::Kind::Timer, .name = "tie", .interval = 30, .on_timer = &Three::Tick},
    {.kind = forms::Kind::Timer, .name = "middle", .interval = 70, .on_timer = &Three::Tick},
};

TEST(Timers, ThoseDueInOneTurnTickOnceEachInDeadlineOrder) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    forms_test::Harness h;
    auto* form = forms::Create<Three>(h.app);
    form->first_stops_slow = stop;
    h.driver.Stall(350);  // all four are due, the fast ones many times over
    h.driver.RunScript();
    using Names = std::vector<std::string>;
    EXPECT_EQ(form->ticks,
              stop ? (Names{"fast", "tie", "middle"}) : (Names{"fast", "tie", "middle", "slow"}));
  }
}

TEST(Timers, ATimerReleasedWithItsFormNeverTicks) {
  forms_test::Harness h;
  auto* form = forms::Create<Ticking>(h.app);
  auto released = h.app.Disown(form);
  released.reset();
  EXPECT_FALSE(h.app.Timers().NextDue().has_value());
}

}  // namespace
