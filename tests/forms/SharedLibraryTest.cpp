// Libraries loaded at run time, on the platform the tree is built for.

#include <gtest/gtest.h>

#include "forms/SharedLibrary.h"

namespace {

// The C library's mathematics, named as the platform names it (the tree's build says which).
constexpr const char* kMathLibrary = FORMS_TEST_MATH_LIBRARY;

TEST(SharedLibrary, FindsAFunctionOfALibraryThePlatformHasAndCallsIt) {
  const forms::SharedLibrary library(kMathLibrary);
  ASSERT_TRUE(library);
  auto* const cosine = library.Get<double(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  volatile double zero = 0.0;  // the call happens at run time
  EXPECT_EQ(cosine(zero), 1.0);
  EXPECT_EQ(library.Get<void()>("verb_quiz_no_such_function"), nullptr);
}

TEST(SharedLibrary, OneThePlatformLacksIsNoneAndHasNoFunctions) {
  const forms::SharedLibrary missing("verb-quiz-no-such-library");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Get<double(double)>("cos"), nullptr);
}

}  // namespace
