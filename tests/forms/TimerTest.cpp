// The timer schedule: first tick one interval after enabling, restart on re-enabling, late
// ticks not made up, and ticks only from the loop.

#include <gtest/gtest.h>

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

TEST(Timers, ATimerReleasedWithItsFormNeverTicks) {
  forms_test::Harness h;
  auto* form = forms::Create<Ticking>(h.app);
  auto released = h.app.Disown(form);
  released.reset();
  EXPECT_FALSE(h.app.Timers().NextDue().has_value());
}

}  // namespace
