// The layouts' font families resolve to metric-compatible fonts on this system
// (fonts-liberation2), and text measures as the layouts were designed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "forms/gfx/Canvas.h"
#include "tests/forms/Harness.h"

namespace {

constexpr forms::Font kSans19{.family = "MS Sans Serif", .height = 19, .bold = true};
constexpr forms::Font kSerif19{.family = "Times New Roman", .height = 19, .bold = true};

TEST(Fonts, FamiliesFallBackToMetricCompatibleFonts) {
  EXPECT_EQ(forms::FontFamilies("MS Sans Serif"),
            "MS Sans Serif,Liberation Sans,VerbQuiz Sans,DejaVu Sans,sans");
  EXPECT_EQ(forms::FontFamilies("Times New Roman"),
            "Times New Roman,Liberation Serif,VerbQuiz Serif,serif");
  const std::string sans = forms::ResolvedFamily(kSans19);
  const std::string serif = forms::ResolvedFamily(kSerif19);
  std::cout << "MS Sans Serif -> " << sans << "\nTimes New Roman -> " << serif << "\n";
  EXPECT_TRUE(sans == "Liberation Sans" || sans == "MS Sans Serif") << sans;
  EXPECT_TRUE(serif == "Liberation Serif" || serif == "Times New Roman") << serif;
}

TEST(Fonts, TextMeasuresCloseToTheDesignedSizes) {
  const struct {
    const char* text = nullptr;
    forms::Font font;
    forms::Size designed;
  } cases[] = {
      {"Глаголы в русском языке", kSans19, {250, 24}},  // DejaVu Sans would give 282
      {"Проверь свои знания!", kSerif19, {189, 22}},    // a family parsed as a style: wider
      {"Начать !", kSerif19, {74, 22}},
  };
  for (const auto& c : cases) {
    const forms::Size size = forms::MeasureText(c.text, c.font);
    std::cout << c.text << ": " << size.width << " x " << size.height << "\n";
    EXPECT_LE(std::abs(size.width - c.designed.width), 10) << c.text << ": " << size.width;
    EXPECT_LE(std::abs(size.height - c.designed.height), 2) << c.text << ": " << size.height;
  }
}

}  // namespace
