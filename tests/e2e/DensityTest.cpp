// The real program on a desktop set to 192 dpi (Xft.dpi in the X resources, set by xrdb as
// desktops do): every window twice its layout's size, fixed and centred, and a whole attempt
// by real clicks at the doubled places.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

#include "forms/gfx/FontSetUp.h"
#include "forms/gfx/Style.h"
#include "screens/ScreenGeometry.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"
#include "tests/e2e/support/Image.h"
#include "tests/e2e/support/Poll.h"
#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/XClient.h"
#include "tests/e2e/support/Xvfb.h"

namespace {

using e2e::Image;
using e2e::PollUntil;
using forms::Rect;
using std::chrono::seconds;

// X counts 96 dpi as normal size, so 192 dpi gives 192 / 96 = 2 screen pixels for each layout
// pixel.
constexpr int kScale = 2;
constexpr auto kPatience = seconds(10);
// A screen that holds the largest window at 2, as a 4K panel at 192 dpi does.
constexpr forms::Size kScreen{2560, 1440};

constexpr forms::Size Twice(forms::Size size) {
  return {size.width * kScale, size.height * kScale};
}
// Scales the position along with the size, so a rectangle in layout coordinates lands on the same
// control in the doubled window: {10, 20, 30, 40} becomes {20, 40, 60, 80}.
constexpr Rect Twice(Rect r) {
  return {r.x * kScale, r.y * kScale, r.width * kScale, r.height * kScale};
}

constexpr forms::Size kTitle = Twice(screens::WindowSize<TForm1>());
constexpr forms::Size kInstructions = Twice(screens::WindowSize<TForm3>());
constexpr forms::Size kQuestion = Twice(screens::WindowSize<TForm4>());
// The instructions window has its menu bar inside the client area, above the layout. Its control
// rectangles are therefore shifted down by this height, through the `dy` of Shot and Click.
constexpr int kMenuBar = forms::kMenuBarHeight * kScale;

// Whether `shot` has a pixel within 40 of `rgb` in every channel.
bool Shows(const Image& shot, std::uint32_t rgb) {
  const forms::Size size = shot.Size();
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const std::uint32_t p = shot.Pixel(x, y);
      bool near = true;
      for (const int shift : {16, 8, 0}) {
        const int a = static_cast<int>((p >> shift) & 0xFFU);
        const int b = static_cast<int>((rgb >> shift) & 0xFFU);
        // The tolerance lets softened text edges count as ink. For 0x0000FF a pixel passes with
        // red and green up to 40 and blue from 215.
        near = near && std::abs(a - b) <= 40;
      }
      if (near) {
        return true;
      }
    }
  }
  return false;
}

// Owns the server, the program under test and a separate client connection that looks and clicks.
// Callers work in window coordinates; Shot and Click turn them into root coordinates.
class DensitySession {
 public:
  DensitySession() {
    // The process id in the name keeps test processes running at the same time off each other's
    // file.
    const std::string resources =
        std::string(E2E_OUTPUT_DIR "/density-resources-") + std::to_string(getpid());
    // The temporary stream closes at the end of this statement, so the text is on disk before xrdb
    // reads it.
    std::ofstream(resources) << "Xft.dpi: 192\n";
    e2e::Process xrdb({"xrdb", "-merge", resources}, {{"DISPLAY", xvfb_.Name()}});
    // The program starts only after this wait, so the density is already in the server's
    // resources. Without an exit status the value is -1, which the test's check for 0 rejects.
    xrdb_status_ = xrdb.WaitExit(kPatience).value_or(-1);
    std::remove(resources.c_str());
    program_ = std::make_unique<e2e::Process>(std::vector<std::string>{VERB_QUIZ_PATH},
                                              e2e::Process::Environment{{"DISPLAY", xvfb_.Name()}});
    x_ = std::make_unique<e2e::XClient>(xvfb_.Name());
  }
  // The client connection closes first; the members then go in reverse order, the program before
  // its server.
  ~DensitySession() { x_.reset(); }

  int XrdbStatus() const { return xrdb_status_; }
  e2e::Process& Program() { return *program_; }
  const e2e::XClient& X() const { return *x_; }

  ::Window WaitForScreen(forms::Size size, ::Window other_than = 0) const {
    // The screens are told apart by their doubled sizes, so a window drawn at the wrong scale is
    // not found and the caller gets 0.
    return x_->WaitForWindowOfSize(program_->Pid(), size, other_than, kPatience);
  }
  Image Shot(::Window window, Rect area, int dy = 0) const {
    // The window's place is asked for at each call. With the title at (735, 342), an area at (10,
    // 20) is read from (745, 362).
    const Rect r = x_->ClientRect(window);
    return x_->Screenshot({r.x + area.x, r.y + area.y + dy, area.width, area.height});
  }
  void Click(::Window window, forms::Point at, int dy = 0) const {
    const Rect r = x_->ClientRect(window);
    x_->Click(r.x + at.x, r.y + at.y + dy);
  }

 private:
  // Declared first because the constructor body needs its display name, and so that it outlives
  // the program and the client.
  e2e::Xvfb xvfb_{24, kScreen.width, kScreen.height};
  int xrdb_status_ = -1;
  std::unique_ptr<e2e::Process> program_;
  std::unique_ptr<e2e::XClient> x_;
};

TEST(ProgramAt192Dpi, TwiceTheSizeCentredAndAWholeAttemptByClicks) {
  DensitySession session;
  ASSERT_EQ(session.XrdbStatus(), 0) << "xrdb could not set Xft.dpi";
  const e2e::XClient& x = session.X();

  const ::Window title = session.WaitForScreen(kTitle);
  ASSERT_NE(title, 0U) << session.Program().Stderr();
  // A literal check on the computed constant: the layout is 545 by 378, and twice that is 1090 by
  // 756.
  EXPECT_EQ(kTitle, (forms::Size{1090, 756}));
  EXPECT_EQ(x.ClientRect(title),
            (Rect{(kScreen.width - kTitle.width) / 2, (kScreen.height - kTitle.height) / 2,
                  kTitle.width, kTitle.height}));
  const auto hints = x.NormalHints(title);
  ASSERT_TRUE(hints.has_value());
  // Equal minimum and maximum sizes tell a window manager that the window cannot be resized.
  EXPECT_EQ(hints->flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
  EXPECT_EQ((forms::Size{hints->min_width, hints->min_height}), kTitle);
  EXPECT_EQ((forms::Size{hints->max_width, hints->max_height}), kTitle);

  // The start link appears in blue once the fade-in is over.
  const Rect link = Twice(screens::InClient<TForm1>("Label5"));
  ASSERT_TRUE(PollUntil([&] { return Shows(session.Shot(title, link), 0x0000FF); }, kPatience));
  session.Shot(title, {0, 0, kTitle.width, kTitle.height})
      .WritePng(E2E_OUTPUT_DIR "/density_title.png");
  session.Click(title, screens::Centre(link));

  const ::Window instructions = session.WaitForScreen(kInstructions);
  ASSERT_NE(instructions, 0U);
  EXPECT_EQ(x.ClientRect(instructions), (Rect{(kScreen.width - kInstructions.width) / 2,
                                              (kScreen.height - kInstructions.height) / 2,
                                              kInstructions.width, kInstructions.height}));
  const Rect result_box = Twice(screens::InClient<TForm3>("Panel2"));
  // Blue must be absent now, or finding it in the same box after the attempt would prove nothing.
  EXPECT_FALSE(Shows(session.Shot(instructions, result_box, kMenuBar), 0x0000FF))
      << "no result before the attempt";
  session.Shot(instructions, {0, 0, kInstructions.width, kInstructions.height})
      .WritePng(E2E_OUTPUT_DIR "/density_instructions.png");
  session.Click(instructions, screens::Centre(Twice(screens::InClient<TForm3>("StaticText1"))),
                kMenuBar);

  const ::Window question = session.WaitForScreen(kQuestion);
  ASSERT_NE(question, 0U);
  EXPECT_EQ(x.ClientRect(question),
            (Rect{(kScreen.width - kQuestion.width) / 2, (kScreen.height - kQuestion.height) / 2,
                  kQuestion.width, kQuestion.height}));
  const Rect number = Twice(screens::InClient<TForm4>("Label4"));
  const Rect option = Twice(screens::InClient<TForm4>("RadioButton1"));
  const Rect ok = Twice(screens::InClient<TForm4>("StaticText1"));
  for (int asked = 1; asked <= 10; ++asked) {
    SCOPED_TRACE("question " + std::to_string(asked));
    // Both pictures are taken before the click: one shows later that the question changed, the
    // other that the option took its mark.
    const Image before = session.Shot(question, number);
    const Image unmarked = session.Shot(question, option);
    session.Click(question, screens::Centre(option));
    // "ОК" is clicked only once the mark is visible, so the answer is known to have registered.
    ASSERT_TRUE(PollUntil(
        [&] { return Image::CountDifferences(session.Shot(question, option), unmarked) > 0; },
        kPatience))
        << "the option shows no mark";
    if (asked == 1) {
      session.Shot(question, {0, 0, kQuestion.width, kQuestion.height})
          .WritePng(E2E_OUTPUT_DIR "/density_question.png");
    }
    // Clicks on "ОК" land a little apart, as a pupil's do, so no two make a double click.
    forms::Point at = screens::Centre(ok);
    // Odd questions click 16 pixels left of the centre and even ones 16 right, so clicks in a row
    // are 32 pixels apart.
    at.x += asked % 2 == 0 ? 16 : -16;
    session.Click(question, at);
    // The tenth "ОК" has no next question; the checks after the loop cover it. Earlier rounds wait
    // for the number to change, or the next click could land on the old question.
    if (asked < 10) {
      ASSERT_TRUE(PollUntil(
          [&] { return Image::CountDifferences(session.Shot(question, number), before) > 0; },
          kPatience))
          << "\"ОК\" did not lead to the next question";
    }
  }
  EXPECT_TRUE(PollUntil([&] { return !x.Viewable(question); }, kPatience));
  EXPECT_TRUE(PollUntil(
      [&] { return Shows(session.Shot(instructions, result_box, kMenuBar), 0x0000FF); }, kPatience))
      << "the result does not show";
  session.Shot(instructions, {0, 0, kInstructions.width, kInstructions.height})
      .WritePng(E2E_OUTPUT_DIR "/density_result.png");

  forms::FontSetUp fonts;  // the fonts the program finds on this machine
  // No `dy` here: the menu item lies in the menu bar itself, so its rectangle already counts from
  // the top of the client area.
  session.Click(instructions,
                screens::Centre(Twice(forms::MenuItemRect(fonts, TForm3::kForm.menu.caption))));
  // The click on the menu item must end the program by itself, with status 0 and nothing written
  // to stderr.
  EXPECT_EQ(session.Program().WaitExit(kPatience), 0);
  EXPECT_EQ(session.Program().Stderr(), "");
}

}  // namespace
