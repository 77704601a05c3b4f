// The layouts' font families resolve to metric-compatible fonts on this system
// (fonts-liberation2), text measures as the layouts were designed, and wraps at spaces.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "forms/gfx/Canvas.h"
#include "tests/forms/Harness.h"
#include "tests/forms/TextLines.h"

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

// The width of the widest run of `text` between spaces.
int WidestWord(std::string_view text, const forms::Font& font) {
  int widest = 0;
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = std::min(text.find(' ', begin), text.size());
    widest = std::max(widest, forms::MeasureText(text.substr(begin, end - begin), font).width);
    begin = end + 1;
  }
  return widest;
}

constexpr forms::Font kSans13{.family = "MS Sans Serif", .height = 13, .bold = true};

// At every width from the widest word's to the whole text's, each wrapped line ends at a
// space: never after a hyphen, a dash, a slash or an opening quote inside a word.
TEST(Fonts, TextsWrapOnlyAtSpaces) {
  const std::string_view texts[] = {
      "В каком предложении в глаголе нужно писать \"-ться\"?",
      "из-за леса, кое-где, тема - \"Глаголы\", синий/голубой, 1941\u20141945 (не)был",
  };
  for (const std::string_view text : texts) {
    int wraps = 0;
    for (int width = WidestWord(text, kSans13); width <= forms::MeasureText(text, kSans13).width;
         ++width) {
      for (const auto& line : forms_test::WrappedLines(text, kSans13, width)) {
        if (line.wrapped) {
          ++wraps;
          EXPECT_TRUE(line.text.ends_with(' ')) << width << " px: \"" << line.text << "\"";
        }
      }
    }
    EXPECT_GT(wraps, 0) << text;
  }
}

// A word wider than the line is the one that breaks elsewhere, where pango finds a place
// (after its hyphen and its slash): every line then fits, and every other break is at a space.
TEST(Fonts, AWordWiderThanItsLineIsLeftToPango) {
  const std::string_view text = "Цвет тёмно-синий/голубой неба";
  const std::string_view word = "тёмно-синий/голубой";
  const std::size_t word_begin = text.find(word);
  const int width = forms::MeasureText("тёмно-синий/", kSans13).width;
  ASSERT_LT(width, forms::MeasureText(word, kSans13).width);
  std::size_t end = 0;
  for (const auto& line : forms_test::WrappedLines(text, kSans13, width)) {
    end += line.text.size();
    EXPECT_LE(line.width, width) << line.text;
    const bool inside_word = end > word_begin && end < word_begin + word.size();
    if (line.wrapped && !inside_word) {
      EXPECT_TRUE(line.text.ends_with(' ')) << line.text;
    }
  }
  EXPECT_LE(forms::MeasureText(text, kSans13, width).width, width);
}

}  // namespace
