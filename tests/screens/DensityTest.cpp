// The screens at the densities a desktop may ask for (1.25, 1.5, 2 device pixels per layout
// pixel): hit tests, clicks and scrolling stay in layout pixels, and every text wraps at the
// same words and stands at the same place as at scale 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/Quiz.h"
#include "forms/gfx/DeviceScale.h"
#include "forms/gfx/PictureFit.h"
#include "forms/headless/Driver.h"
#include "screens/ScrollingCaption.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"

namespace {

constexpr forms::Millis kFadeIn = 2500;
constexpr std::array kScales{1.0, 1.25, 1.5, 2.0};

// The program as main() builds it, on a headless display at `scale`.
struct ScaledProgram {
  explicit ScaledProgram(double scale)
      : display(forms::ToDevice(forms::Size{1280, 1024}, scale), scale) {}
  ~ScaledProgram() {
    Form1 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
  }
  forms::HeadlessDisplay display;
  Program program{display};
  forms::Application& app = program.App();
  forms::Driver driver{display, app};
};

forms::HeadlessWindow& WindowOf(const forms::Form& form) {
  return dynamic_cast<forms::HeadlessWindow&>(*form.Window());
}

// The device pixel at the centre of a control, and the first device pixel of a client point.
forms::Point DeviceOf(const forms::Form& form, forms::Point client, double scale) {
  const forms::Point origin = form.ClientOrigin();
  return forms::ToDevice(forms::Point{client.x + origin.x, client.y + origin.y}, scale);
}

void MoveDevice(const forms::Form& form, forms::Point device) {
  WindowOf(form).Client().OnPointerMove(device);
}

void ClickDevice(const forms::Form& form, forms::Point device) {
  WindowOf(form).Client().OnPointerMove(device);
  WindowOf(form).Client().OnButton(device, true);
  WindowOf(form).Client().OnButton(device, false);
}

forms::Point Center(const forms::Control& control) {
  const forms::Rect r = control.BoundsInClient();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// ---- Hit tests and clicks at 1.5

// Device pixels on both sides of the edges of the start link's dead strip (layout x 168 to
// 244, y 160 to 175): the last device pixel of a layout pixel belongs to it, the next one to
// its neighbour.
TEST(Density, HitTestsAtOneAndAHalfFollowTheLayoutPixels) {
  constexpr double kScale = 1.5;
  ScaledProgram p(kScale);
  auto last_of = [](int layout) { return forms::ToDevice(layout + 1, kScale) - 1; };
  p.driver.Advance(kFadeIn);
  struct Case {
    forms::Point device;
    forms::Cursor cursor;
  };
  std::vector<Case> cases;
  p.driver.Then([&] {
    const forms::Point origin = Form1->ClientOrigin();
    const int strip_right = last_of(244 + origin.x);
    const int strip_bottom = last_of(175 + origin.y);
    cases = {
        {DeviceOf(*Form1, Center(*Form1->Label5), kScale), forms::Cursor::Hand},
        {DeviceOf(*Form1, {168, 160}, kScale), forms::Cursor::Hand},
        {{strip_right, strip_bottom}, forms::Cursor::Hand},
        {{strip_right + 1, strip_bottom}, forms::Cursor::Arrow},
        {{forms::ToDevice(206 + origin.x, kScale), strip_bottom + 1}, forms::Cursor::Arrow},
        {{forms::ToDevice(168 + origin.x, kScale) - 1, strip_bottom}, forms::Cursor::Arrow},
    };
  });
  for (std::size_t i = 0; i < 6; ++i) {
    p.driver.Then([&, i] { MoveDevice(*Form1, cases[i].device); });
    p.driver.Then([&, i] {
      EXPECT_EQ(p.driver.CursorOver(*Form1), cases[i].cursor)
          << "device " << cases[i].device.x << ", " << cases[i].device.y;
    });
  }
  // A click on the strip does nothing; one on the link opens the instructions.
  p.driver.Then([&] { ClickDevice(*Form1, DeviceOf(*Form1, {206, 170}, kScale)); });
  p.driver.Then([&] {
    EXPECT_TRUE(Form1->Visible());
    ClickDevice(*Form1, DeviceOf(*Form1, Center(*Form1->Label5), kScale));
  });
  p.driver.Then([&] {
    ASSERT_TRUE(Form3->Visible());
    ClickDevice(*Form3, DeviceOf(*Form3, Center(*Form3->StaticText1), kScale));
  });
  p.driver.Advance(600);
  p.driver.Then([&] {
    ASSERT_TRUE(Form4 != nullptr && Form4->Visible());
    ClickDevice(*Form4, DeviceOf(*Form4, Center(*Form4->RadioButton2), kScale));
  });
  p.driver.Then([&] {
    EXPECT_TRUE(Form4->RadioButton2->Checked());
    EXPECT_FALSE(Form4->RadioButton1->Checked());
    ClickDevice(*Form4, DeviceOf(*Form4, Center(*Form4->StaticText1), kScale));
  });
  p.driver.Then([&] {
    EXPECT_EQ(Form4->Label4->Text(), "Вопрос №  2");
    p.app.Terminate();
  });
  Form1->Show();
  p.driver.RunScript();
}

// ---- Scrolling

// The purpose text climbs 5 layout pixels a tick at every scale; at a whole scale its pixels
// move by exactly 5 x scale device rows.
TEST(Density, ScrollStepsAreFiveLayoutPixelsAtEveryScale) {
  for (const double scale : kScales) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    ScaledProgram p(scale);
    std::vector<forms::Color> before;
    forms::Rect box;
    int top = 0;
    p.driver.Advance(kFadeIn);
    p.driver.Then([&] {
      const forms::Rect panel = Form1->Panel2->BoundsInClient();
      const forms::Point origin = Form1->ClientOrigin();
      box = forms::ToDevice(panel.Translated(origin.x, origin.y), scale);
      top = Form1->Label3->Top();
      for (int y = box.y; y < box.Bottom(); ++y) {
        before.push_back(WindowOf(*Form1).PixelAt({box.x + box.width / 2, y}));
      }
    });
    p.driver.Advance(ScrollingCaption::kInterval);
    p.driver.Then([&] {
      EXPECT_EQ(Form1->Label3->Top(), top - ScrollingCaption::kStep);
      const int shift = ScrollingCaption::kStep * static_cast<int>(scale);
      if (scale != static_cast<int>(scale)) {
        return;
      }
      int compared = 0;
      for (int y = box.y; y + shift < box.Bottom(); ++y) {
        EXPECT_EQ(WindowOf(*Form1).PixelAt({box.x + box.width / 2, y}),
                  before[static_cast<std::size_t>(y + shift - box.y)])
            << "device row " << y;
        ++compared;
      }
      EXPECT_GT(compared, 0);
      p.app.Terminate();
    });
    Form1->Show();
    p.driver.RunScript();
  }
}

// ---- Picture edges

// The geese are drawn on white, their vignette white to the picture's edge: at every scale the
// outermost device pixels of the drawn picture stay white (no faint frame, levels 238 to 249,
// from the picture or from its scaling; the compression leaves a level or three).
TEST(Density, TheGeeseStayWhiteToTheEdgeOfTheirPicture) {
  for (const double scale : kScales) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    ScaledProgram p(scale);
    p.driver.Advance(kFadeIn);
    p.driver.Then([&] {
      const forms::Image& image = *Form1->Image1;
      const forms::Point origin = Form1->ClientOrigin();
      const forms::Rect box = image.BoundsInClient().Translated(origin.x, origin.y);
      const forms::Point at = forms::ToDevice(forms::Point{box.x, box.y}, scale);
      const forms::Size drawn =
          forms::ToDevice(forms::FitPicture({596, 563}, {box.width, box.height}), scale);
      const forms::Rect rect{at.x, at.y, drawn.width, drawn.height};
      int grey = 0;
      const auto probe = [&](int x, int y) {
        const forms::Color c = WindowOf(*Form1).PixelAt({x, y});
        if (std::min({c.r, c.g, c.b}) < 250 && grey++ == 0) {
          ADD_FAILURE() << "first grey edge pixel at device " << x << ", " << y << ": " << int{c.r}
                        << ", " << int{c.g} << ", " << int{c.b};
        }
      };
      for (int x = rect.x; x < rect.Right(); ++x) {
        probe(x, rect.y);
        probe(x, rect.Bottom() - 1);
      }
      for (int y = rect.y; y < rect.Bottom(); ++y) {
        probe(rect.x, y);
        probe(rect.Right() - 1, y);
      }
      EXPECT_EQ(grey, 0);
      // The picture itself is there: its middle is not white.
      EXPECT_NE(WindowOf(*Form1).PixelAt({rect.x + rect.width / 2, rect.y + rect.height / 2}),
                forms::kWhite);
      p.app.Terminate();
    });
    Form1->Show();
    p.driver.RunScript();
  }
}

// ---- Focus cues

// The device pixels of `control` (its bounds in the window), row by row.
struct DevicePixels {
  forms::Rect rect;
  std::vector<forms::Color> colors;
  forms::Color At(int x, int y) const {
    return colors[static_cast<std::size_t>((y - rect.y) * rect.width + (x - rect.x))];
  }
};

DevicePixels PixelsOf(const forms::Form& form, const forms::Control& control, double scale) {
  const forms::Point origin = form.ClientOrigin();
  DevicePixels pixels{
      forms::ToDevice(control.BoundsInClient().Translated(origin.x, origin.y), scale), {}};
  for (int y = pixels.rect.y; y < pixels.rect.Bottom(); ++y) {
    for (int x = pixels.rect.x; x < pixels.rect.Right(); ++x) {
      pixels.colors.push_back(WindowOf(form).PixelAt({x, y}));
    }
  }
  return pixels;
}

bool Dark(forms::Color c) {
  return c.r * 299 + c.g * 587 + c.b * 114 < 128 * 1000;
}

// The cue is what changes when it shows. None of its pixels may touch (side or corner) a dark
// pixel of the control without it: its black border, its text, the text's underline.
void ExpectCueClearOfInk(const DevicePixels& plain, const DevicePixels& cued,
                         const std::string& png) {
  int cue = 0;
  int touching = 0;
  std::string first;
  const forms::Rect r = plain.rect;
  const auto touches_ink = [&](int x, int y) {
    for (int ny = std::max(y - 1, r.y); ny <= std::min(y + 1, r.Bottom() - 1); ++ny) {
      for (int nx = std::max(x - 1, r.x); nx <= std::min(x + 1, r.Right() - 1); ++nx) {
        if (Dark(plain.At(nx, ny))) {
          return true;
        }
      }
    }
    return false;
  };
  for (int y = r.y; y < r.Bottom(); ++y) {
    for (int x = r.x; x < r.Right(); ++x) {
      if (cued.At(x, y) == plain.At(x, y)) {
        continue;
      }
      ++cue;
      if (touches_ink(x, y) && touching++ == 0) {
        first = std::to_string(x) + ", " + std::to_string(y);
      }
    }
  }
  EXPECT_GT(cue, 0) << png;
  EXPECT_EQ(touching, 0) << png << ": of " << cue << " cue pixels, the first touching ink is at "
                         << "device " << first;
}

// Where a picture of the screen with the cue on `name` goes, for a person to look at.
std::string CuePng(const std::string& name, double scale) {
  std::string path = SCREENS_TEST_OUTPUT_DIR "/cue_";
  path += name;
  path += '@';
  path += std::to_string(static_cast<int>(scale * 100));
  path += ".png";
  return path;
}

// The two buttons with a black border and an underlined caption, "Начать !" (whose caption
// fills its frame) and "ОК", with the cue shown by a first key.
TEST(Density, FocusCuesOfTheButtonsTouchNeitherTheirBorderNorTheirText) {
  for (const double scale : kScales) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    ScaledProgram p(scale);
    DevicePixels plain;
    p.driver.Advance(kFadeIn);
    p.driver.Then([&] { Form1->Label5->Click(); });
    p.driver.Then([&] {
      plain = PixelsOf(*Form3, *Form3->StaticText1, scale);
      p.driver.KeyNow(*Form3, forms::Key::Other, forms::kShiftKey);
    });
    p.driver.Then([&] {
      ExpectCueClearOfInk(plain, PixelsOf(*Form3, *Form3->StaticText1, scale),
                          CuePng("start", scale));
      p.driver.SavePng(*Form3, CuePng("start", scale));
      Form3->StaticText1->Click();
    });
    p.driver.Then([&] {
      plain = PixelsOf(*Form4, *Form4->StaticText1, scale);
      p.driver.KeyNow(*Form4, forms::Key::Tab);
    });
    p.driver.Then([&] {
      ExpectCueClearOfInk(plain, PixelsOf(*Form4, *Form4->StaticText1, scale), CuePng("ok", scale));
      p.driver.SavePng(*Form4, CuePng("ok", scale));
      p.app.Terminate();
    });
    Form1->Show();
    p.driver.RunScript();
  }
}

// ---- Line breaks

// Where the ink of a text lies, row by row of layout pixels: the first and last layout column
// with a pixel unlike the background, or -1.
struct InkRow {
  int left = -1;
  int right = -1;
};

std::vector<InkRow> InkOf(const forms::Form& form, const forms::Control& label, double scale) {
  const forms::Point origin = form.ClientOrigin();
  const forms::Rect layout = label.BoundsInClient().Translated(origin.x, origin.y);
  const forms::Rect device = forms::ToDevice(layout, scale);
  const forms::Color background = WindowOf(form).PixelAt({device.x, device.y});
  // Only where the label is the top-most control: a picture may lie over part of its box.
  const forms::Rect client = label.BoundsInClient();
  std::vector<bool> own(static_cast<std::size_t>(client.width) * client.height);
  for (int y = 0; y < client.height; ++y) {
    for (int x = 0; x < client.width; ++x) {
      own[static_cast<std::size_t>(y) * client.width + x] =
          form.ControlAt({client.x + x, client.y + y}) == &label;
    }
  }
  std::vector<InkRow> rows(static_cast<std::size_t>(layout.height));
  for (int y = device.y; y < device.Bottom(); ++y) {
    const int line = forms::ToLayout(y, scale) - layout.y;
    InkRow& row = rows[static_cast<std::size_t>(line)];
    for (int x = device.x; x < device.Right(); ++x) {
      const int column = forms::ToLayout(x, scale) - layout.x;
      if (own[static_cast<std::size_t>(line) * client.width + column] &&
          WindowOf(form).PixelAt({x, y}) != background) {
        row.left = row.left < 0 ? column : std::min(row.left, column);
        row.right = std::max(row.right, column);
      }
    }
  }
  return rows;
}

// The lines of a text as its ink shows them: runs of layout rows with ink, each with the
// first and last inked column over the run.
struct InkLine {
  int top = 0;
  int bottom = 0;  // past the last row
  int left = 0;
  int right = 0;
};

std::vector<InkLine> LinesOf(const std::vector<InkRow>& rows) {
  std::vector<InkLine> lines;
  bool in_line = false;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const InkRow& row = rows[y];
    if (row.right < 0) {
      in_line = false;
      continue;
    }
    if (!in_line) {
      lines.push_back({static_cast<int>(y), static_cast<int>(y), row.left, row.right});
      in_line = true;
    }
    InkLine& line = lines.back();
    line.bottom = static_cast<int>(y) + 1;
    line.left = std::min(line.left, row.left);
    line.right = std::max(line.right, row.right);
  }
  return lines;
}

// The same lines at `scale` as at scale 1: as many, each within 2 layout pixels of where it
// is at scale 1 (glyph edges fall a little differently at each size). A word wrapped
// elsewhere moves a line end by a word's width.
void ExpectSameLines(const std::vector<InkRow>& one, const std::vector<InkRow>& scaled) {
  const std::vector<InkLine> expected = LinesOf(one);
  const std::vector<InkLine> got = LinesOf(scaled);
  ASSERT_FALSE(expected.empty());
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    EXPECT_NEAR(got[i].top, expected[i].top, 2);
    EXPECT_NEAR(got[i].bottom, expected[i].bottom, 2);
    EXPECT_NEAR(got[i].left, expected[i].left, 2);
    EXPECT_NEAR(got[i].right, expected[i].right, 2);
  }
}

// Every question of the bank on the question screen, and the result of every score in its
// frame, rendered at each scale and compared with scale 1.
TEST(Density, TextsWrapAtTheSameWordsAtEveryScale) {
  std::vector<std::vector<InkRow>> reference;
  for (const double scale : kScales) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    ScaledProgram p(scale);
    std::vector<std::vector<InkRow>> inks;
    p.driver.Advance(kFadeIn);
    p.driver.Then([&] { Form1->Label5->Click(); });
    p.driver.Then([&] { Form3->StaticText1->Click(); });
    for (int question = 1; question <= engine::kQuestionCount; ++question) {
      p.driver.Then([&, question] {
        engine::QuizState.CurrentQuestion = question;
        Form4->ShowQuestion();
      });
      p.driver.Then([&] { inks.push_back(InkOf(*Form4, *Form4->Label2, scale)); });
    }
    p.driver.Then([&] { Form4->Close(); });
    for (const int score : {0, 5, 7, 10}) {
      p.driver.Then([&, score] {
        Form3->Timer1->SetEnabled(false);
        engine::QuizState.Score = score;
        Form3->Label2->SetText(engine::ResultText());
        Form3->Label2->SetBounds(
            {Form3->Label2->Left(), 8, Form3->Label2->Width(), Form3->Label2->Height()});
      });
      p.driver.Then([&] { inks.push_back(InkOf(*Form3, *Form3->Label2, scale)); });
    }
    p.driver.Then([&] { p.app.Terminate(); });
    Form1->Show();
    p.driver.RunScript();
    if (reference.empty()) {
      reference = inks;
      continue;
    }
    ASSERT_EQ(inks.size(), reference.size());
    for (std::size_t i = 0; i < inks.size(); ++i) {
      SCOPED_TRACE("text " + std::to_string(i));
      ExpectSameLines(reference[i], inks[i]);
    }
  }
}

}  // namespace
