// The headless display fails a test loudly instead of hanging it.

#include <gtest/gtest.h>

#include "forms/DisplayError.h"
#include "tests/forms/Harness.h"

namespace {

// A lone label and no timer, so the loop has no future event to wait for.
class Quiet : public forms::Form {
 public:
  static const forms::FormSpec<Quiet> kForm;
  static const forms::Node<Quiet> kLayout[];
};
inline constexpr forms::FormSpec<Quiet> Quiet::kForm = {.client_size = {20, 20}};
inline constexpr forms::Node<Quiet> Quiet::kLayout[] = {
    {.kind = forms::Kind::Label, .name = "Label1"}};

// Its 120 ms timer keeps giving the loop something to wait for, so the run ends only through the
// idle limit.
class Busy : public forms::Form {
 public:
  static const forms::FormSpec<Busy> kForm;
  static const forms::Node<Busy> kLayout[];
};
inline constexpr forms::FormSpec<Busy> Busy::kForm = {.client_size = {20, 20}};
inline constexpr forms::Node<Busy> Busy::kLayout[] = {
    {.kind = forms::Kind::Timer, .name = "Timer1", .interval = 120}};

TEST(Headless, ALoopWithNothingToWaitForFails) {
  forms_test::Harness h;
  forms::Create<Quiet>(h.app);
  EXPECT_THROW(h.driver.Run(), forms::DisplayError);  // no timer, no step, no end
}

TEST(Headless, ALoopThatNeverEndsFailsAfterTheIdleLimit) {
  forms_test::Harness h;
  forms::Create<Busy>(h.app);
  h.display.SetIdleLimit(60'000);
  EXPECT_THROW(h.driver.Run(), forms::DisplayError);
  // Both tests expect the same exception type; the clock shows that this run lasted until the
  // limit instead of failing at once.
  EXPECT_GE(h.display.GetClock().Now(), 60'000);
  // The overshoot may be one timer interval at most, so the accepted range is 60,000 to 60,120.
  EXPECT_LE(h.display.GetClock().Now(), 60'000 + 120);
}

}  // namespace
