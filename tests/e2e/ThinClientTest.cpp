// The program on a display it reaches over TCP, as a thin client's program does: through a
// forwarder that counts the bytes, without shared memory (TCP, and an IPC namespace of its
// own where it can have one), so that every pixel travels over the link. Idle screens carry little,
// and what the window shows is still exactly the headless render, after an Expose too.

#include <gtest/gtest.h>

#include <X11/Xproto.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "screens/ScreenGeometry.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"
#include "tests/e2e/TitleRenders.h"
#include "tests/e2e/support/FontConfig.h"
#include "tests/e2e/support/Image.h"
#include "tests/e2e/support/Poll.h"
#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/XClient.h"
#include "tests/e2e/support/Xvfb.h"

namespace {

using e2e::Image;
using e2e::PollUntil;
using forms::Rect;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto kPatience = seconds(10);
constexpr milliseconds kFadeIn{2500};
// Idle screens may carry at most this much a second (the scrolling captions are copied on the
// server from images sent once: about 70 bytes a tick); two seconds are measured.
constexpr long kIdleBytesPerSecond = 1000;
constexpr auto kIdlePeriod = seconds(2);
// Long enough for a window's first showing to have travelled, on this unshaped link.
constexpr milliseconds kSettle{1000};
// An Expose is answered from the server's copy of the window: no pixel travels again.
constexpr long kExposeBytes = 40000;
constexpr forms::Size kTitleScreen = screens::WindowSize<TForm1>();

std::string OutputPath(const std::string& name) {
  return std::string(E2E_OUTPUT_DIR "/") + name + ".png";
}

Rect Centred(Rect r, int dx = 0) {
  return {r.x + r.width / 2 + dx, r.y + r.height / 2, 1, 1};
}

class OverALink : public testing::Test {
 protected:
  void SetUp() override {
    // An IPC namespace of its own keeps the program from sharing memory with any server;
    // where there is none to be had, TCP alone does it with Xvfb (it attaches no segment of a
    // TCP client), and the first test checks that the pixels travel.
    e2e::Process probe({"unshare", "--map-root-user", "--ipc", "true"});
    std::vector<std::string> command = {VERB_QUIZ_PATH};
    if (probe.WaitExit(kPatience) == 0) {
      command.insert(command.begin(), {"unshare", "--map-root-user", "--ipc"});
    }
    xvfb_ = std::make_unique<e2e::Xvfb>(24, e2e::Xvfb::kWidth, e2e::Xvfb::kHeight, true);
    proxy_ = std::make_unique<e2e::Process>(
        std::vector<std::string>{"python3", X_PROXY_PATH, std::to_string(6000 + xvfb_->Number()),
                                 "--requests", requests_path_});
    ASSERT_TRUE(proxy_->WaitForOutput("\n", kPatience)) << proxy_->Stderr();
    const std::string& said = proxy_->Stdout();
    ASSERT_EQ(said.rfind("display ", 0), 0U) << said << proxy_->Stderr();
    const std::string display = "127.0.0.1:" + said.substr(8, said.find('\n') - 8);
    program_ = std::make_unique<e2e::Process>(
        command,
        e2e::Process::Environment{{"DISPLAY", display},
                                  e2e::FontConfigEntry(e2e::Fonts::System, E2E_OUTPUT_DIR)});
    x_ = std::make_unique<e2e::XClient>(xvfb_->Name());
    title_ = x_->WaitForWindow(program_->Pid(), kPatience);
    ASSERT_NE(title_, 0U) << program_->Stderr();
  }

  void TearDown() override {
    x_.reset();
    program_.reset();
    proxy_.reset();
    xvfb_.reset();
    std::remove(requests_path_.c_str());
  }

  // Bytes carried both ways since the program connected.
  long Bytes() {
    ++asked_;
    const std::string mark = " #" + std::to_string(asked_) + "\n";
    proxy_->Write("\n");
    if (!proxy_->WaitForOutput(mark, kPatience)) {
      ADD_FAILURE() << "the forwarder does not answer";
      return 0;
    }
    const std::string& said = proxy_->Stdout();
    const std::size_t end = said.find(mark);
    const std::size_t start = said.rfind("bytes ", end) + 6;
    return std::stol(said.substr(start, end - start));
  }

  long IdleBytes() {
    const long before = Bytes();
    std::this_thread::sleep_for(kIdlePeriod);
    return Bytes() - before;
  }

  Image Shot(::Window window) const { return x_->Screenshot(x_->ClientRect(window)); }

  // From the title screen to the instructions, by a click; none if they do not show.
  ::Window OpenInstructions() {
    std::this_thread::sleep_for(kFadeIn);
    Click(title_, Centred(screens::InClient<TForm1>("Label5")));
    return x_->WaitForWindowOfSize(program_->Pid(), screens::WindowSize<TForm3>(), title_,
                                   kPatience);
  }

  // From the instructions to the first question, by clicks; none if it does not show.
  ::Window OpenFirstQuestion(::Window instructions) {
    const Rect start = Centred(screens::InClient<TForm3>("StaticText1"));
    ::Window question = 0;
    // The start button, until the first question shows.
    PollUntil(
        [&] {
          Click(instructions, start, forms::kMenuBarHeight);
          question = x_->WaitForWindowOfSize(program_->Pid(), screens::WindowSize<TForm4>(),
                                             instructions, milliseconds(1000));
          return question != 0;
        },
        kPatience);
    return question;
  }

  void Click(::Window window, Rect at, int dy = 0) const {
    const Rect client = x_->ClientRect(window);
    x_->Click(client.x + at.x, client.y + at.y + dy);
  }

  std::unique_ptr<e2e::Xvfb> xvfb_;
  std::unique_ptr<e2e::Process> proxy_;
  std::unique_ptr<e2e::Process> program_;
  std::unique_ptr<e2e::XClient> x_;
  ::Window title_ = 0;
  int asked_ = 0;
  // Every request the program sent, one a line (x_proxy.py --requests).
  const std::string requests_path_ =
      std::string(E2E_OUTPUT_DIR "/requests.") + std::to_string(getpid());
};

// A window manager reads a window's property again at each change, and a thin client's link
// carries each write: every property of the title screen and of its leader is written once
// before the title screen maps.
TEST_F(OverALink, EachPropertyIsWrittenOnceBeforeTheFirstWindowMaps) {
  std::ifstream log(requests_path_);
  std::map<std::pair<unsigned long, unsigned long>, int> writes;  // (window, atom): count
  bool mapped = false;
  int connection = 0;
  int opcode = 0;
  unsigned long first = 0;
  unsigned long second = 0;
  while (!mapped && log >> connection >> opcode >> first >> second) {
    mapped = opcode == X_MapWindow && first == title_;
    if (opcode == X_ChangeProperty) {
      ++writes[{first, second}];
    }
  }
  ASSERT_TRUE(mapped) << "no MapWindow of the title screen in " << requests_path_;
  const unsigned long wm_name = XInternAtom(x_->Handle(), "WM_NAME", False);
  EXPECT_EQ(writes.count({title_, wm_name}), 1U) << "the title screen's name not written";
  for (const auto& [property, count] : writes) {
    char* name = XGetAtomName(x_->Handle(), property.second);
    EXPECT_EQ(count, 1) << name << " of window " << property.first;
    XFree(name);
  }
}

TEST_F(OverALink, TitleScreenIdlesOnLittleAndShowsItsHeadlessRenderAfterAnExpose) {
  const std::vector<Image> expected = e2e::HeadlessTitleScreens(OutputPath("link_title_headless"));
  ASSERT_FALSE(expected.empty());
  const auto shows_a_render = [&] {
    const Image shot = Shot(title_);
    return std::any_of(expected.begin(), expected.end(), [&](const Image& frame) {
      return Image::CountDifferences(shot, frame) == 0;
    });
  };
  ASSERT_TRUE(PollUntil(shows_a_render, kFadeIn + kPatience, milliseconds(20)));
  // The first frame's pixels came over the link, not through shared memory (a byte a pixel is
  // far below what they take even with their plain parts filled, far above what the requests
  // of a shared-memory put take).
  EXPECT_GT(Bytes(), long{kTitleScreen.width} * kTitleScreen.height);

  EXPECT_LE(IdleBytes(), kIdleBytesPerSecond * kIdlePeriod.count());
  // Still the render after some ticks, moved on the server.
  EXPECT_TRUE(PollUntil(shows_a_render, kPatience, milliseconds(20)));
  Shot(title_).WritePng(OutputPath("link_title"));

  // A window over it and gone again: the Expose is answered from the server's copy.
  ::Display* display = x_->Handle();
  const Rect client = x_->ClientRect(title_);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
  const ::Window cover =
      XCreateWindow(display, x_->Root(), client.x, client.y, static_cast<unsigned>(client.width),
                    static_cast<unsigned>(client.height), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, cover);
  XSync(display, False);
  EXPECT_TRUE(PollUntil([&] { return !shows_a_render(); }, kPatience));
  const long before = Bytes();
  XDestroyWindow(display, cover);
  XSync(display, False);
  EXPECT_TRUE(PollUntil(shows_a_render, kPatience, milliseconds(20)));
  EXPECT_LE(Bytes() - before, kExposeBytes);
  Shot(title_).WritePng(OutputPath("link_title_exposed"));
}

TEST_F(OverALink, InstructionsScreenWithAResultIdlesOnLittle) {
  const ::Window instructions = OpenInstructions();
  ASSERT_NE(instructions, 0U);
  const ::Window question = OpenFirstQuestion(instructions);
  ASSERT_NE(question, 0U);
  // Ten times "ОК", a little apart (two clicks on one spot would make a double click).
  const Rect ok = screens::InClient<TForm4>("StaticText1");
  for (int answered = 0; answered < 10; ++answered) {
    Click(question, Centred(ok, answered % 2 == 0 ? -8 : 8));
  }
  ASSERT_TRUE(
      PollUntil([&] { return x_->ViewableWindowsOf(program_->Pid()).size() == 1; }, kPatience));
  // The result scrolls in its box.
  const Rect box = screens::InClient<TForm3>("Panel2").Translated(0, forms::kMenuBarHeight);
  const Image white = [&] {
    Image image({box.width, box.height});
    for (int y = 0; y < box.height; ++y) {
      for (int x = 0; x < box.width; ++x) {
        image.SetPixel(x, y, 0xFFFFFF);
      }
    }
    return image;
  }();
  const Rect client = x_->ClientRect(instructions);
  EXPECT_TRUE(PollUntil(
      [&] {
        return Image::CountDifferences(x_->Screenshot(box.Translated(client.x, client.y)), white) >
               100;
      },
      kPatience));

  EXPECT_LE(IdleBytes(), kIdleBytesPerSecond * kIdlePeriod.count());
  Shot(instructions).WritePng(OutputPath("link_instructions_result"));
}

// The question screen shows the same picture in ten tiles: its pixels travel once, the other
// tiles are copies on the server, and every tile still shows the picture (the golden image's
// tiles; the question itself is random).
TEST_F(OverALink, QuestionScreensTilesTravelOnceAndShowTheirPicture) {
  const Image golden = Image::ReadPng(SCREENS_DIR "/question.png");
  ASSERT_FALSE(golden.Empty());
  const ::Window instructions = OpenInstructions();
  ASSERT_NE(instructions, 0U);
  std::this_thread::sleep_for(kSettle);
  const long before = Bytes();
  const ::Window question = OpenFirstQuestion(instructions);
  ASSERT_NE(question, 0U);
  const Rect left_column =
      screens::InClient<TForm4>("Image1").Union(screens::InClient<TForm4>("Image6"));
  const Rect right_column =
      screens::InClient<TForm4>("Image7").Union(screens::InClient<TForm4>("Image11"));
  const auto tiles_shown = [&] {
    const Image shot = Shot(question);
    for (const Rect& column : {left_column, right_column}) {
      for (int y = column.y; y < column.Bottom(); ++y) {
        for (int x = column.x; x < column.Right(); ++x) {
          if (shot.Pixel(x, y) != golden.Pixel(x, y)) {
            return false;
          }
        }
      }
    }
    return true;
  };
  EXPECT_TRUE(PollUntil(tiles_shown, kPatience, milliseconds(20)));
  // Two bytes a pixel of the window: its plain parts are filled, its tiles but one a column
  // copied (about 310 KB; 610 KB when each tile travelled).
  constexpr forms::Size kQuestionScreen = screens::WindowSize<TForm4>();
  EXPECT_LT(Bytes() - before, 2L * kQuestionScreen.width * kQuestionScreen.height);
  Shot(question).WritePng(OutputPath("link_question"));
}

}  // namespace
