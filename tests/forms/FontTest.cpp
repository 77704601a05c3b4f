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
#include "forms/gfx/FontSetUp.h"
#include "tests/forms/Harness.h"
#include "tests/forms/TextLines.h"

namespace {

constexpr forms::Font kSans19{.family = "MS Sans Serif", .height = 19, .bold = true};
constexpr forms::Font kSerif19{.family = "Times New Roman", .height = 19, .bold = true};

// Each family falls back to its installed twin of the same metrics, then to the faces a program
// carries for either, then to a generic family.
TEST(Fonts, FamiliesFallBackToMetricCompatibleFonts) {
  const struct {
    const char* family;
    const char* bare;     // no faces carried
    const char* carried;  // the faces below carried
  } cases[] = {
      {"MS Sans Serif", "MS Sans Serif,Liberation Sans,DejaVu Sans,sans",
       "MS Sans Serif,Liberation Sans,Own Sans,DejaVu Sans,sans"},
      {"Times New Roman", "Times New Roman,Liberation Serif,serif",
       "Times New Roman,Liberation Serif,Own Serif,serif"},
      {"Arial", "Arial,sans", "Arial,Own Arial,sans"},
      {"Courier New", "Courier New,sans", "Courier New,sans"},
  };
  const unsigned char not_read[] = {0};  // faces join only when a text needs them
  const forms::FontSetUp::Face faces[] = {
      {not_read, "Own Sans", "Liberation Sans"},  // the twin's stand-in
      {not_read, "Own Sans", "Liberation Sans"},  // its bold: listed once
      {not_read, "Own Serif", "Liberation Serif"},
      {not_read, "Own Arial", "Arial"},  // a stand-in for a layout family itself
  };
  forms::FontSetUp bare;
  forms::FontSetUp carrying;
  carrying.AddFaces(faces);
  for (const auto& c : cases) {
    EXPECT_EQ(bare.Families(c.family), c.bare);
    EXPECT_EQ(carrying.Families(c.family), c.carried);
  }

  forms::FontSetUp fonts;
  const std::string sans = forms::ResolvedFamily(fonts, kSans19);
  const std::string serif = forms::ResolvedFamily(fonts, kSerif19);
  std::cout << "MS Sans Serif -> " << sans << "\nTimes New Roman -> " << serif << "\n";
  EXPECT_TRUE(sans == "Liberation Sans" || sans == "MS Sans Serif") << sans;
  EXPECT_TRUE(serif == "Liberation Serif" || serif == "Times New Roman") << serif;
}

TEST(Fonts, TextMeasuresCloseToTheDesignedSizes) {
  forms::FontSetUp fonts;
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
    const forms::Size size = forms::MeasureText(fonts, c.text, c.font);
    std::cout << c.text << ": " << size.width << " x " << size.height << "\n";
    EXPECT_LE(std::abs(size.width - c.designed.width), 10) << c.text << ": " << size.width;
    EXPECT_LE(std::abs(size.height - c.designed.height), 2) << c.text << ": " << size.height;
  }
}

// The width of the widest run of `text` between spaces.
int WidestWord(forms::FontSetUp& fonts, std::string_view text, const forms::Font& font) {
  int widest = 0;
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = std::min(text.find(' ', begin), text.size());
    widest =
        std::max(widest, forms::MeasureText(fonts, text.substr(begin, end - begin), font).width);
    begin = end + 1;
  }
  return widest;
}

constexpr forms::Font kSans13{.family = "MS Sans Serif", .height = 13, .bold = true};

// At every width from the widest word's to the whole text's, each wrapped line ends at a
// space: never after a hyphen, a dash, a slash or an opening quote inside a word.
TEST(Fonts, TextsWrapOnlyAtSpaces) {
  forms::FontSetUp fonts;
  const std::string_view texts[] = {
      "В каком предложении в глаголе нужно писать \"-ться\"?",
      "из-за леса, кое-где, тема - \"Глаголы\", синий/голубой, 1941\u20141945 (не)был",
  };
  for (const std::string_view text : texts) {
    int wraps = 0;
    for (int width = WidestWord(fonts, text, kSans13);
         width <= forms::MeasureText(fonts, text, kSans13).width; ++width) {
      for (const auto& line : forms_test::WrappedLines(fonts, text, kSans13, width)) {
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
  forms::FontSetUp fonts;
  const std::string_view text = "Цвет тёмно-синий/голубой неба";
  const std::string_view word = "тёмно-синий/голубой";
  const std::size_t word_begin = text.find(word);
  const int width = forms::MeasureText(fonts, "тёмно-синий/", kSans13).width;
  ASSERT_LT(width, forms::MeasureText(fonts, word, kSans13).width);
  std::size_t end = 0;
  for (const auto& line : forms_test::WrappedLines(fonts, text, kSans13, width)) {
    end += line.text.size();
    EXPECT_LE(line.width, width) << line.text;
    const bool inside_word = end > word_begin && end < word_begin + word.size();
    if (line.wrapped && !inside_word) {
      EXPECT_TRUE(line.text.ends_with(' ')) << line.text;
    }
  }
  EXPECT_LE(forms::MeasureText(fonts, text, kSans13, width).width, width);
}

}  // namespace
