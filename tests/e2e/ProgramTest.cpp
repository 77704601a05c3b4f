// The real program in a real X server: the title screen's window as window managers see it,
// its pixels against the headless render of the same screen, and the ends of a run.
//
// Sections: the session and the headless renders; the window for window managers and task bars;
// start-up feedback; pixels and the ends of a run.

#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "assets/Assets.h"
#include "forms/Application.h"
#include "forms/gfx/Colors.h"
#include "forms/gfx/PngIcon.h"
#include "forms/headless/Driver.h"
#include "screens/ScreenGeometry.h"
#include "screens/ScrollingCaption.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"
#include "tests/e2e/TitleRenders.h"
#include "tests/e2e/support/FontConfig.h"
#include "tests/e2e/support/Image.h"
#include "tests/e2e/support/Poll.h"
#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/Session.h"
#include "tests/e2e/support/WindowManager.h"
#include "tests/e2e/support/XClient.h"
#include "tests/e2e/support/Xvfb.h"

namespace {

using namespace e2e;  // the support library of these tests
using forms::Rect;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kTitle = e2e::kProgramTitle;
constexpr forms::Size kTitleScreen = screens::WindowSize<TForm1>();
constexpr Rect kPurposeBox = screens::InClient<TForm1>("Panel2");  // where the purpose text scrolls
constexpr forms::Millis kFadeIn = 2500;

// ---- The session and the headless renders

std::string OutputPath(const std::string& name) {
  return std::string(E2E_OUTPUT_DIR "/") + name + ".png";
}

std::vector<Image> HeadlessTitleScreens(const std::string& name) {
  return e2e::HeadlessTitleScreens(OutputPath(name));
}

// The program on a server of its own, optionally under a window manager.
struct ProgramSession : e2e::Session {
  explicit ProgramSession(std::optional<WindowManager::Kind> manager = std::nullopt,
                          e2e::Fonts fonts = e2e::Fonts::System)
      : Session({VERB_QUIZ_PATH}, {e2e::FontConfigEntry(fonts, E2E_OUTPUT_DIR)}, manager) {}
};

// The sides of the square pictures in a _NET_WM_ICON value, in order; a size that is not
// square or runs past the end gives -1 and stops the list.
std::vector<int> IconSizes(const std::vector<long>& icon) {
  std::vector<int> sides;
  for (std::size_t at = 0; at + 2 <= icon.size();) {
    const long width = icon[at];
    const long height = icon[at + 1];
    const auto pixels = static_cast<std::size_t>(width * height);
    if (width != height || width <= 0 || at + 2 + pixels > icon.size()) {
      sides.push_back(-1);
      break;
    }
    sides.push_back(static_cast<int>(width));
    at += 2 + pixels;
  }
  return sides;
}

// ---- The window for window managers and task bars

// Xlib hands 32-bit property values out as longs, sign-extended: compare the 32 bits.
std::vector<std::uint32_t> Low32(const std::vector<long>& values) {
  return {values.begin(), values.end()};
}

const forms::IconPicture& Book() {
  static const forms::PngIcon book({assets::Find("book.png")});
  return book.Image()->sizes[0];
}

// The book as _NET_WM_ICON carries it: width, height, then its pixels.
std::vector<std::uint32_t> BookCardinals() {
  std::vector<std::uint32_t> cardinals = {static_cast<std::uint32_t>(Book().width),
                                          static_cast<std::uint32_t>(Book().height)};
  cardinals.insert(cardinals.end(), Book().argb.begin(), Book().argb.end());
  return cardinals;
}

// Whether `window` carries the book as its _NET_WM_ICON and, once its first frame is up, as
// its WM_HINTS icon, for window managers that read only that.
bool CarriesTheBook(const XClient& x, ::Window window) {
  std::optional<XWMHints> hints;
  const bool has_pixmap = PollUntil(
      [&] {
        hints = x.WmHints(window);
        return hints &&
               (hints->flags & (IconPixmapHint | IconMaskHint)) == (IconPixmapHint | IconMaskHint);
      },
      kPatience);
  return Low32(x.Longs(window, "_NET_WM_ICON")) == BookCardinals() && has_pixmap &&
         x.IconPixmapShows(*hints, Book());
}

TEST(Program, TitleScreenWindowForWindowManagers) {
  ProgramSession session;
  ASSERT_NE(session.window, 0U) << session.program.Stderr();
  XClient& x = *session.x;
  const ::Window w = session.window;

  EXPECT_EQ(x.ClientRect(w), (Rect{(Xvfb::kWidth - kTitleScreen.width) / 2,
                                   (Xvfb::kHeight - kTitleScreen.height) / 2, kTitleScreen.width,
                                   kTitleScreen.height}));
  EXPECT_EQ(x.Names(w), AllNamed(kTitle));
  EXPECT_EQ(x.Class(w), (std::pair<std::string, std::string>{"verb-quiz", "VerbQuiz"}));
  EXPECT_EQ(x.Longs(w, "_MOTIF_WM_HINTS"), (std::vector<long>{3, 0x24, 0x1A, 0, 0}));
  const auto size = x.NormalHints(w);
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
  EXPECT_EQ((forms::Size{size->min_width, size->min_height}), kTitleScreen);
  EXPECT_EQ((forms::Size{size->max_width, size->max_height}), kTitleScreen);

  // Listed on the task bar, the title screen carries the book, the application icon, in both
  // forms, as the leader that stands for the program does.
  EXPECT_TRUE(CarriesTheBook(x, w));
  const auto leader = x.Longs(w, "WM_CLIENT_LEADER");
  ASSERT_EQ(leader.size(), 1U);
  const auto leader_window = static_cast<::Window>(leader[0]);
  EXPECT_FALSE(x.Viewable(leader_window));
  EXPECT_EQ(x.Text(leader_window, "WM_NAME"), kTitle);
  EXPECT_EQ(Low32(x.Longs(leader_window, "_NET_WM_ICON")), BookCardinals());
  EXPECT_EQ(x.ViewableWindowsOf(session.program.Pid()), std::vector<::Window>{w})
      << "only the title screen is shown at start-up";
}

// The windows a task list such as tint2's shows for the program: the clients the window manager
// lists that are not kept off the task bar (by their state, or by a kind no task bar lists).
std::vector<::Window> ListedWindows(const XClient& x, pid_t pid) {
  const std::vector<std::string> unlisted_kinds = {
      "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_TOOLBAR",
      "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_SPLASH",  "_NET_WM_WINDOW_TYPE_TOOLTIP"};
  std::vector<::Window> listed;
  for (const long client : x.Longs(x.Root(), "_NET_CLIENT_LIST")) {
    const auto window = static_cast<::Window>(client);
    if (x.Longs(window, "_NET_WM_PID") != std::vector<long>{pid}) {
      continue;
    }
    const auto state = x.AtomNames(window, "_NET_WM_STATE");
    const auto kinds = x.AtomNames(window, "_NET_WM_WINDOW_TYPE");
    const auto unlisted = [&](const std::string& kind) {
      return std::find(unlisted_kinds.begin(), unlisted_kinds.end(), kind) != unlisted_kinds.end();
    };
    if (std::find(state.begin(), state.end(), "_NET_WM_STATE_SKIP_TASKBAR") != state.end() ||
        std::any_of(kinds.begin(), kinds.end(), unlisted)) {
      continue;
    }
    listed.push_back(window);
  }
  return listed;
}

// What such a task list shows: each listed window by its name.
std::vector<std::string> TaskList(const XClient& x, pid_t pid) {
  std::vector<std::string> names;
  for (const ::Window window : ListedWindows(x, pid)) {
    names.push_back(
        x.Text(window, "_NET_WM_NAME").value_or(x.Text(window, "WM_NAME").value_or("")));
  }
  return names;
}

// Whether every window the task list shows carries the book.
bool ListedWithTheBook(const XClient& x, pid_t pid) {
  const auto listed = ListedWindows(x, pid);
  return !listed.empty() && std::all_of(listed.begin(), listed.end(),
                                        [&](::Window window) { return CarriesTheBook(x, window); });
}

// Under openbox with the tint2 panel, the program is listed once, by its title and with the
// book: on the title screen, on the instructions screen, and during an attempt, whose dialog
// stays off the list and keeps the globe, its window icon.
TEST(Program, TheTaskBarListsTheProgramOnceByItsTitle) {
  forms::HeadlessDisplay display;
  forms::Application app(display);
  app.SetPictureSource(&assets::Find);
  TForm1* title_layout = forms::Create<TForm1>(app);
  TForm3* instructions_layout = forms::Create<TForm3>(app);
  const Rect start_link = title_layout->Label5->BoundsInClient();
  const Rect start_button = instructions_layout->StaticText1->BoundsInClient();

  ProgramSession session(WindowManager::Kind::Openbox);
  ASSERT_NE(session.window, 0U) << session.program.Stderr();
  const std::string config = std::string(E2E_OUTPUT_DIR) + "/tint2-config";
  std::filesystem::create_directories(config);
  Process panel({"tint2"}, {{"DISPLAY", session.xvfb.Name()}, {"XDG_CONFIG_HOME", config}});
  XClient& x = *session.x;
  const pid_t pid = session.program.Pid();
  const std::vector<std::string> once{kTitle};
  EXPECT_TRUE(PollUntil([&] { return TaskList(x, pid) == once; }, kPatience)) << "title screen";
  EXPECT_TRUE(ListedWithTheBook(x, pid)) << "title screen";

  // Past the fade-in the start link takes the click that leads to the instructions screen.
  const ::Window title = session.window;
  ASSERT_TRUE(PollUntil(
      [&] {
        const Rect r = x.ClientRect(title);
        x.Click(r.x + start_link.x + start_link.width / 2,
                r.y + start_link.y + start_link.height / 2);
        return !x.Viewable(title);
      },
      milliseconds(kFadeIn) + kPatience, milliseconds(200)));
  const ::Window instructions = x.WaitForWindow(pid, kPatience);
  ASSERT_NE(instructions, 0U);
  EXPECT_TRUE(PollUntil([&] { return TaskList(x, pid) == once; }, kPatience)) << "instructions";
  EXPECT_TRUE(ListedWithTheBook(x, pid)) << "instructions";

  const Rect r = x.ClientRect(instructions);
  x.Click(r.x + start_button.x + start_button.width / 2,
          r.y + forms::kMenuBarHeight + start_button.y + start_button.height / 2);
  const auto both = x.WaitForWindows(pid, 2, kPatience);
  ASSERT_EQ(both.size(), 2U);
  const ::Window question = both[0] == instructions ? both[1] : both[0];
  EXPECT_EQ(x.Text(question, "_NET_WM_NAME"), "");
  EXPECT_TRUE(PollUntil([&] { return TaskList(x, pid) == once; }, kPatience))
      << "during an attempt";
  EXPECT_TRUE(ListedWithTheBook(x, pid)) << "during an attempt";
  EXPECT_EQ(IconSizes(x.Longs(question, "_NET_WM_ICON")), (std::vector<int>{16, 24, 32, 48, 64}))
      << "the globe";
  ASSERT_TRUE(panel.Running()) << panel.Stderr();
  x.Screenshot({0, 0, Xvfb::kWidth, Xvfb::kHeight}).WritePng(OutputPath("task_bar_tint2"));
}

// ---- Start-up feedback

// The start-up messages sent to the root window: each arrives in pieces of 20 bytes, the
// first as _NET_STARTUP_INFO_BEGIN, and ends at its first NUL.
class StartupMessages {
 public:
  explicit StartupMessages(const XClient& x)
      : x_(x), begin_(x.AtomFor("_NET_STARTUP_INFO_BEGIN")), more_(x.AtomFor("_NET_STARTUP_INFO")) {
    XSelectInput(x.Handle(), x.Root(), PropertyChangeMask);
    x.Sync();
  }

  // Reads what has come; the messages completed so far.
  const std::vector<std::string>& Read() {
    while (XPending(x_.Handle()) > 0) {
      XEvent event;
      XNextEvent(x_.Handle(), &event);
      if (event.type != ClientMessage || event.xclient.format != 8 ||
          (event.xclient.message_type != begin_ && event.xclient.message_type != more_)) {
        continue;
      }
      if (event.xclient.message_type == begin_) {
        partial_.clear();
      }
      const std::string_view piece(event.xclient.data.b, sizeof event.xclient.data.b);
      const std::size_t end = piece.find('\0');
      partial_ += piece.substr(0, end);
      if (end != std::string_view::npos) {
        complete_.push_back(partial_);
        partial_.clear();
      }
    }
    return complete_;
  }

 private:
  const XClient& x_;
  Atom begin_;
  Atom more_;
  std::string partial_;
  std::vector<std::string> complete_;
};

// Launched with a start-up id, the program names its first window with it and ends the
// sequence once that window is on screen, so a launcher's busy feedback stops.
TEST(Program, CompletesTheStartupSequenceItIsLaunchedWith) {
  Xvfb xvfb;
  XClient x(xvfb.Name());
  StartupMessages messages(x);
  const std::string id = "e2e-launch-1_TIME4242";
  Process program({VERB_QUIZ_PATH}, {{"DISPLAY", xvfb.Name()}, {"DESKTOP_STARTUP_ID", id}});
  const std::vector<std::string> remove{"remove: ID=" + id};
  // The server handles a client's requests in order: once the remove message is seen, a map
  // request sent before it has taken effect.
  bool shown_first = true;
  EXPECT_TRUE(PollUntil(
      [&] {
        if (messages.Read().empty()) {
          return false;
        }
        shown_first = !x.ViewableWindowsOf(program.Pid()).empty();
        return true;
      },
      kPatience))
      << program.Stderr();
  EXPECT_EQ(messages.Read(), remove);
  EXPECT_TRUE(shown_first) << "the sequence ended before the title screen was shown";
  const ::Window title = x.WaitForWindow(program.Pid(), kPatience);
  ASSERT_NE(title, 0U);
  EXPECT_EQ(x.Text(title, "_NET_STARTUP_ID"), id);
  x.SendCloseRequest(title);
  EXPECT_EQ(program.WaitExit(kPatience), 0);
  EXPECT_EQ(messages.Read(), remove) << "one remove message, not a second at exit";
}

// ---- Pixels and the ends of a run

TEST(Program, CloseRequestDuringTheFadeInEndsWithStatusZero) {
  ProgramSession session;
  ASSERT_NE(session.window, 0U) << session.program.Stderr();
  session.x->SendCloseRequest(session.window);
  EXPECT_EQ(session.program.WaitExit(kPatience), 0);
  EXPECT_EQ(session.program.Stderr(), "");
}

// The same pixels whatever fonts the desktop has: where it lacks the faces the layouts are
// measured for, the program brings its own.
class TitleScreenOnScreen : public testing::TestWithParam<e2e::Fonts> {};

TEST_P(TitleScreenOnScreen, EqualsItsHeadlessRender) {
  const std::string fonts = e2e::FontsName(GetParam());
  const std::vector<Image> expected = HeadlessTitleScreens("title_headless_" + fonts);
  ASSERT_FALSE(expected.empty());
  ASSERT_EQ(expected[0].Size(), kTitleScreen);

  ProgramSession session(WindowManager::Kind::Openbox, GetParam());
  ASSERT_NE(session.window, 0U) << session.program.Stderr();
  XClient& x = *session.x;
  ASSERT_TRUE(PollUntil([&] { return x.WmState(session.window) == NormalState; }, kPatience));

  // Once the fade-in is over the screen shows one of the headless pictures, pixel for pixel.
  Image shot;
  long still_differences = -1;
  const auto matches = [&] {
    shot = x.Screenshot(x.ClientRect(session.window));
    still_differences = Image::CountDifferences(shot, expected[0], kPurposeBox);
    return still_differences == 0 &&
           std::any_of(expected.begin(), expected.end(), [&](const Image& frame) {
             return Image::CountDifferences(shot, frame) == 0;
           });
  };
  const bool matched = PollUntil(matches, milliseconds(kFadeIn) + kPatience, milliseconds(50));
  shot.WritePng(OutputPath("title_screen_" + fonts));
  EXPECT_TRUE(matched) << still_differences << " pixels outside the purpose box differ; see "
                       << OutputPath("title_screen_" + fonts) << " and "
                       << OutputPath("title_headless_" + fonts);

  // The purpose text moves on screen, tick after tick.
  const Rect box =
      kPurposeBox.Translated(x.ClientRect(session.window).x, x.ClientRect(session.window).y);
  const Image before = x.Screenshot(box);
  EXPECT_TRUE(
      PollUntil([&] { return Image::CountDifferences(x.Screenshot(box), before) > 0; }, kPatience));

  // Closed after the fade-in, from the keyboard.
  ASSERT_TRUE(PollUntil([&] { return x.FocusedWindow() == session.window; }, kPatience));
  x.Keys("Alt+F4");
  EXPECT_EQ(session.program.WaitExit(kPatience), 0);
  EXPECT_EQ(session.program.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Fonts, TitleScreenOnScreen,
                         testing::Values(e2e::Fonts::System, e2e::Fonts::DejaVuOnly,
                                         e2e::Fonts::NoFont, e2e::Fonts::SansOnly),
                         [](const testing::TestParamInfo<e2e::Fonts>& param) {
                           return std::string(e2e::FontsName(param.param));
                         });

// A teacher's PC with a projector beside its screen: two RandR monitors on one wide screen.
// Each screen is centred on the monitor that has the pointer, and the question screen on the
// monitor of the instructions screen below it, wherever the pointer is by then.
// `area` of `window`'s client area, in root coordinates.
Rect OnScreen(const XClient& x, ::Window window, Rect area) {
  const Rect client = x.ClientRect(window);
  return {client.x + area.x, client.y + area.y, area.width, area.height};
}

// Whether `shot` has a pixel of the start link's blue text.
bool ShowsBlueInk(const e2e::Image& shot) {
  for (int y = 0; y < shot.Size().height; ++y) {
    for (int x = 0; x < shot.Size().width; ++x) {
      const std::uint32_t rgb = shot.Pixel(x, y);
      if ((rgb & 0xFF) > 0xC0 && (rgb >> 16) < 0x40) {
        return true;
      }
    }
  }
  return false;
}

TEST(Program, CentredOnTheMonitorWithThePointer) {
  forms::HeadlessDisplay display;
  forms::Application app(display);
  app.SetPictureSource(&assets::Find);
  const Rect link = forms::Create<TForm1>(app)->Label5->BoundsInClient();
  Xvfb xvfb(24, 2304, 1024);
  const Rect left{0, 0, 1280, 1024};
  const Rect right{1280, 0, 1024, 768};
  for (const std::vector<std::string>& monitor :
       {std::vector<std::string>{"xrandr", "--setmonitor", "Left", "1280/339x1024/271+0+0",
                                 "screen"},
        std::vector<std::string>{"xrandr", "--setmonitor", "Right", "1024/271x768/203+1280+0",
                                 "none"}}) {
    Process xrandr(monitor, {{"DISPLAY", xvfb.Name()}});
    ASSERT_EQ(xrandr.WaitExit(kPatience), 0) << xrandr.Stderr();
  }
  auto x = std::make_unique<XClient>(xvfb.Name());
  x->MovePointer(right.x + 500, right.y + 300);
  Process program({VERB_QUIZ_PATH}, {{"DISPLAY", xvfb.Name()}});
  const auto centred = [&](forms::Size size, const Rect& monitor) {
    return Rect{monitor.x + (monitor.width - size.width) / 2,
                monitor.y + (monitor.height - size.height) / 2, size.width, size.height};
  };
  const ::Window title = x->WaitForWindow(program.Pid(), kPatience);
  ASSERT_NE(title, 0U) << program.Stderr();
  EXPECT_EQ(x->ClientRect(title), centred(kTitleScreen, right));

  // Return on the start link once it shows (it has the focus then), once: a Return repeated
  // before the instructions screen appears could reach its "Начать !" and open a question.
  // The pointer has gone to the other monitor meanwhile: the instructions screen follows it
  // (where the pointer is is asked again, not kept from the start). Then Space on
  // "Начать !" with the pointer back on the first monitor.
  ASSERT_TRUE(PollUntil([&] { return ShowsBlueInk(x->Screenshot(OnScreen(*x, title, link))); },
                        milliseconds(kFadeIn) + kPatience, milliseconds(50)));
  x->MovePointer(100, 100);
  x->Keys("Return");
  std::vector<::Window> shown;
  ASSERT_TRUE(PollUntil(
      [&] {
        shown = x->ViewableWindowsOf(program.Pid());
        return shown.size() == 1 && shown[0] != title;
      },
      kPatience));
  const ::Window instructions = shown[0];
  EXPECT_EQ(x->ClientRect(instructions), centred(screens::WindowSize<TForm3>(), left));
  x->MovePointer(right.x + 500, right.y + 300);
  ASSERT_TRUE(PollUntil([&] { return x->FocusedWindow() == instructions; }, kPatience));
  x->Keys("space");
  ASSERT_TRUE(
      PollUntil([&] { return x->ViewableWindowsOf(program.Pid()).size() == 2; }, kPatience));
  for (const ::Window window : x->ViewableWindowsOf(program.Pid())) {
    if (window != instructions) {
      EXPECT_EQ(x->ClientRect(window), centred(screens::WindowSize<TForm4>(), left));
    }
  }
  x.reset();
}

// A window manager may make the fixed-size window fill the screen all the same (xfwm4 does
// on a fullscreen request): the layout stays at the top-left, the rest shows the form's
// colour, never black or stale pixels.
TEST(Program, AWindowMadeLargerShowsTheFormsColourBeyondItsLayout) {
  ProgramSession session(WindowManager::Kind::Xfwm4);
  ASSERT_NE(session.window, 0U) << session.program.Stderr();
  XClient& x = *session.x;
  const ::Window w = session.window;
  ASSERT_TRUE(PollUntil([&] { return x.WmState(w) == NormalState; }, kPatience));
  std::this_thread::sleep_for(milliseconds(kFadeIn + 300));  // the title no longer changes
  const Rect placed = x.ClientRect(w);
  const Image before = x.Screenshot(placed);

  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = w;
  request.xclient.message_type = x.AtomFor("_NET_WM_STATE");
  request.xclient.format = 32;
  request.xclient.data.l[0] = 1;  // add
  request.xclient.data.l[1] = static_cast<long>(x.AtomFor("_NET_WM_STATE_FULLSCREEN"));
  request.xclient.data.l[3] = 1;  // from an application
  XSendEvent(x.Handle(), x.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &request);
  XFlush(x.Handle());
  ASSERT_TRUE(PollUntil([&] { return x.ClientRect(w).width > kTitleScreen.width; }, kPatience));

  const Rect grown = x.ClientRect(w);
  const std::uint32_t colour = (std::uint32_t{forms::kButtonFace.r} << 16) |
                               (std::uint32_t{forms::kButtonFace.g} << 8) | forms::kButtonFace.b;
  const auto surplus_painted = [&] {
    const Image shot = x.Screenshot(grown);
    for (int y = 0; y < grown.height; ++y) {
      for (int px = 0; px < grown.width; ++px) {
        if ((px >= kTitleScreen.width || y >= kTitleScreen.height) && shot.Pixel(px, y) != colour) {
          return false;
        }
      }
    }
    return true;
  };
  EXPECT_TRUE(PollUntil(surplus_painted, kPatience));
  const Image top_left = x.Screenshot({grown.x, grown.y, kTitleScreen.width, kTitleScreen.height});
  EXPECT_EQ(Image::CountDifferences(top_left, before, kPurposeBox), 0);
}

// The screen changes under the program (a projector that mirrors at a smaller size, then a
// panel that takes room: the work area the window manager would publish): a window no longer
// inside moves back inside; one the pupil moved that is still inside stays where it is.
TEST(Program, AScreenChangeKeepsTheWindowInsideItsWorkArea) {
  ProgramSession session;
  ASSERT_NE(session.window, 0U) << session.program.Stderr();
  XClient& x = *session.x;
  const ::Window w = session.window;
  const auto set_work_area = [&](Rect area) {
    const long values[4] = {area.x, area.y, area.width, area.height};
    XChangeProperty(x.Handle(), x.Root(), x.AtomFor("_NET_WORKAREA"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(values), 4);
    XFlush(x.Handle());
  };
  const auto at = [&](int left, int top) {
    return PollUntil(
        [&] {
          return x.ClientRect(w) == Rect{left, top, kTitleScreen.width, kTitleScreen.height};
        },
        kPatience);
  };
  // Xvfb takes the new size although its one output keeps its mode, which xrandr reports.
  Process xrandr({"xrandr", "--fb", "800x600"}, {{"DISPLAY", session.xvfb.Name()}});
  xrandr.WaitExit(kPatience);
  ASSERT_EQ(x.Attributes(x.Root()).width, 800) << xrandr.Stderr();
  EXPECT_TRUE(at(800 - kTitleScreen.width, 600 - kTitleScreen.height));

  XMoveWindow(x.Handle(), w, 10, 20);  // as the pupil would, by its title bar
  ASSERT_TRUE(at(10, 20));
  set_work_area({0, 0, 700, 500});
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(x.ClientRect(w), (Rect{10, 20, kTitleScreen.width, kTitleScreen.height}));
  set_work_area({100, 0, 700, 500});
  EXPECT_TRUE(at(100, 20));
}

TEST(Program, WithoutADisplayOneLineAndStatusOne) {
  Process program({VERB_QUIZ_PATH}, {{"DISPLAY", std::nullopt}});
  EXPECT_EQ(program.WaitExit(kPatience), 1);
  EXPECT_EQ(program.Stderr(), "verb-quiz: cannot open X display: DISPLAY is not set\n");
}

TEST(Program, OnAnEightBitDisplayOneLineAndStatusOne) {
  Xvfb xvfb(8);
  Process program({VERB_QUIZ_PATH}, {{"DISPLAY", xvfb.Name()}});
  EXPECT_EQ(program.WaitExit(kPatience), 1);
  EXPECT_EQ(program.Stderr(), "verb-quiz: the X display \"" + xvfb.Name() +
                                  "\" has no true-colour visual of 15 to 30 bits\n");
}

TEST(Program, ServerThatDiesEndsTheProgramAtOnce) {
  ProgramSession session;
  ASSERT_NE(session.window, 0U) << session.program.Stderr();
  session.x.reset();
  session.xvfb.Kill();
  EXPECT_EQ(session.program.WaitExit(seconds(1)), 1);
  EXPECT_EQ(session.program.Stderr(),
            "verb-quiz: lost the connection to the X display \"" + session.xvfb.Name() + "\"\n");
}

}  // namespace
