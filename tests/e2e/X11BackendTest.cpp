// The X11 backend in a real X server, through a probe program that uses nothing else:
// window properties as window managers read them, placement with and without a window
// manager, pixels on screen, input, close requests, and the ends of a connection.
//
// Sections: one probe on a bare server, shared by the checks that only look; how a run ends;
// showing, hiding, modal windows and popups on a bare server; under real window managers;
// under window managers that let a fixed size go.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "forms/Clock.h"
#include "forms/WaitSource.h"
#include "forms/x11/X11Display.h"
#include "forms/x11/X11Resources.h"
#include "forms/x11/X11TextProperty.h"
#include "forms/x11/X11Window.h"
#include "tests/e2e/probe/ProbePattern.h"
#include "tests/e2e/support/Poll.h"
#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/Session.h"
#include "tests/e2e/support/WindowManager.h"
#include "tests/e2e/support/XClient.h"
#include "tests/e2e/support/Xvfb.h"

#include <X11/Xresource.h>  // after the test headers: Xlib defines None

namespace {

using namespace e2e;  // the support library of these tests
using forms::Rect;
using std::chrono::seconds;

constexpr const char* kTitle = probe::kApplicationTitle;

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".png"))
      .string();
}

// The painted area centred on the 1280 × 1024 screen, as the probe shows it without a frame.
constexpr Rect kCentred{(Xvfb::kWidth - probe::kWindowSize.width) / 2,
                        (Xvfb::kHeight - probe::kWindowSize.height) / 2, probe::kWindowSize.width,
                        probe::kWindowSize.height};

// A running probe on a server of its own, optionally under a window manager.
struct ProbeSession : e2e::Session {
  explicit ProbeSession(std::optional<WindowManager::Kind> manager = std::nullopt,
                        const std::string& png = {})
      : Session({X11_PROBE_PATH},
                png.empty() ? Process::Environment{} : Process::Environment{{"PROBE_PNG", png}},
                manager, kPatience) {}

  // Sends a command and waits until the probe has read it (it answers "position" at once).
  void Command(const std::string& command) {
    program.Write(command + "\nposition\n");
    const std::size_t before = program.Stdout().size();
    PollUntil([&] { return program.Stdout().find("position", before) != std::string::npos; },
              kPatience);
  }

  ::Window Leader() const {
    const auto leader = x->Longs(window, "WM_CLIENT_LEADER");
    return leader.size() == 1 ? static_cast<::Window>(leader[0]) : 0;
  }
};

// Xlib hands 32-bit property values out as longs, sign-extended: compare the 32 bits.
std::vector<std::uint32_t> Low32(const std::vector<long>& values) {
  return {values.begin(), values.end()};
}

std::vector<std::uint32_t> IconCardinals(probe::IconShape shape) {
  std::vector<std::uint32_t> expected = {probe::kIconSide, probe::kIconSide};
  for (const std::uint32_t pixel : probe::IconPixels(shape)) {
    expected.push_back(pixel);
  }
  return expected;
}

// ---------------------------------------------------------------------------------------
// One probe on a bare server, shared by the checks that only look.

class BareServer : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared_png = new std::string(TempPath("x11-probe"));
    shared_session = new ProbeSession(std::nullopt, *shared_png);
  }
  static void TearDownTestSuite() {
    delete shared_session;
    shared_session = nullptr;
    std::filesystem::remove(*shared_png);
    delete shared_png;
  }
  void SetUp() override {
    ASSERT_NE(shared_session, nullptr) << "the server or the probe did not start";
    ASSERT_NE(shared_session->window, 0U) << shared_session->program.Stderr();
  }

  static XClient& X() { return *shared_session->x; }
  static ::Window Window() { return shared_session->window; }

  static ProbeSession* shared_session;
  static std::string* shared_png;
};

ProbeSession* BareServer::shared_session = nullptr;
std::string* BareServer::shared_png = nullptr;

TEST_F(BareServer, WindowIsCentredAtItsExactSize) {
  EXPECT_EQ(X().ClientRect(Window()), kCentred);
  EXPECT_EQ(X().FrameRect(Window()), kCentred) << "no window manager, so no frame";
}

TEST_F(BareServer, FormWindowPropertiesForWindowManagers) {
  XClient& x = X();
  const ::Window w = Window();
  // A normal window without a title of its own is named by the application.
  EXPECT_EQ(x.Names(w), AllNamed(kTitle));
  EXPECT_EQ(x.Class(w), (std::pair<std::string, std::string>{"x11_probe", "VerbQuiz"}));
  EXPECT_EQ(x.Longs(w, "_MOTIF_WM_HINTS"), (std::vector<long>{3, 0x24, 0x1A, 0, 0}));
  EXPECT_EQ(x.AtomNames(w, "_NET_WM_WINDOW_TYPE"),
            std::vector<std::string>{"_NET_WM_WINDOW_TYPE_NORMAL"});
  EXPECT_EQ(x.AtomNames(w, "WM_PROTOCOLS"),
            (std::vector<std::string>{"WM_DELETE_WINDOW", "_NET_WM_PING"}));
  EXPECT_EQ(x.Longs(w, "_NET_WM_PID"), std::vector<long>{shared_session->program.Pid()});
  EXPECT_FALSE(x.Text(w, "WM_CLIENT_MACHINE").value_or("").empty());
  EXPECT_TRUE(x.Text(w, "WM_LOCALE_NAME").has_value());
  EXPECT_EQ(x.TransientFor(w), 0U);

  const auto size = x.NormalHints(w);
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
  EXPECT_EQ(size->min_width, probe::kWindowSize.width);
  EXPECT_EQ(size->max_width, probe::kWindowSize.width);
  EXPECT_EQ(size->min_height, probe::kWindowSize.height);
  EXPECT_EQ(size->max_height, probe::kWindowSize.height);
  EXPECT_TRUE(size->flags & USPosition);
  EXPECT_EQ(size->win_gravity, CenterGravity);
}

// The ICCCM names are made without Xlib's locale database; Xlib reads them back as they were
// meant, and what neither STRING nor COMPOUND_TEXT can carry is left to UTF8_STRING.
TEST_F(BareServer, TextPropertiesReadBackAsTheirUtf8) {
  struct Case {
    std::string_view utf8;
    std::optional<forms::X11TextProperty> encoded;
  };
  const Case cases[] = {
      {"Plain ASCII\tand a tab", forms::X11TextProperty{false, "Plain ASCII\tand a tab"}},
      {"café", forms::X11TextProperty{false, "caf\xe9"}},
      {"Тест", forms::X11TextProperty{true, "\x1b-L\xc2\xd5\xe1\xe2"}},
      {"Ёж № 5 é ё", forms::X11TextProperty{true, "\x1b-L\xa1\xd6 \xf0 5 \x1b-A\xe9 \x1b-L\xf1"}},
      {"", forms::X11TextProperty{false, ""}},
      {"日本", std::nullopt},          // in neither half
      {"bell\a", std::nullopt},        // a control character
      {"\xd0", std::nullopt},          // cut short
      {"\xc0\xae", std::nullopt},      // overlong
      {"\xed\xa0\x80", std::nullopt},  // a surrogate
  };
  ::Display* display = X().Handle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const std::optional<forms::X11TextProperty> encoded = forms::EncodeTextProperty(c.utf8);
    ASSERT_EQ(encoded.has_value(), c.encoded.has_value());
    if (!encoded) {
      continue;
    }
    EXPECT_EQ(encoded->compound, c.encoded->compound);
    EXPECT_EQ(encoded->bytes, c.encoded->bytes);
    XTextProperty property{
        reinterpret_cast<unsigned char*>(const_cast<char*>(encoded->bytes.data())),
        XInternAtom(display, encoded->compound ? "COMPOUND_TEXT" : "STRING", False), 8,
        encoded->bytes.size()};
    char** list = nullptr;
    int count = 0;
    ASSERT_GE(Xutf8TextPropertyToTextList(display, &property, &list, &count), Success);
    EXPECT_EQ(count > 0 ? std::string(list[0]) : std::string(), c.utf8);
    if (list != nullptr) {
      XFreeStringList(list);
    }
  }
}

// The desktop's density is read from the resource string without Xlib's database: it must
// pick the same value the database would, whatever the bindings, classes and order.
TEST(DesktopResources, XftDpiIsTheValueXlibsDatabaseFinds) {
  const char* const cases[] = {
      "",
      "Xft.dpi:\t192\n",
      "Xft.dpi: 144\nXft.dpi: 192\n",         // the later line
      "*dpi: 120\nXft.dpi: 192\n*Dpi: 96\n",  // a full name beats loose ones
      "Xft.Dpi: 120\nXft.dpi:144\n",          // the name beats the class
      "?.dpi: 120\nXft.Dpi: 144\n",           // the class beats "?"
      "Xft*dpi: 120\n*dpi: 144\n",            // a matched level beats a skipped one
      "*.dpi: 120\n",                         // "*." is a loose binding
      "Xft.antialias: 1\n! Xft.dpi: 200\nXcursor.size: 24\n",  // a comment, no dpi
      "Xft.dpi.extra: 200\nOther.Xft.dpi: 120\n",              // longer names match nothing
      "  Xft.dpi  :   168  \n",
      "Xft.dpi\n",   // no colon
      "Xft.dpi:\n",  // an empty value
  };
  XrmInitialize();
  for (const char* resources : cases) {
    SCOPED_TRACE(resources);
    XrmDatabase database = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value{};
    std::optional<std::string> expected;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) == True) {
      std::string text(value.addr);
      text.erase(text.find_last_not_of(" \t") + 1);
      expected = text;
    }
    XrmDestroyDatabase(database);
    const auto found = forms::FindResource(resources, {"Xft", "dpi"}, {"Xft", "Dpi"});
    EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, expected);
  }
}

TEST_F(BareServer, EveryWindowPointsAtAnUnmappedLeaderNamedAfterTheApplication) {
  XClient& x = X();
  const ::Window leader = shared_session->Leader();
  ASSERT_NE(leader, 0U);
  ASSERT_NE(leader, Window());
  const auto hints = x.WmHints(Window());
  ASSERT_TRUE(hints.has_value());
  EXPECT_TRUE(hints->flags & WindowGroupHint);
  EXPECT_EQ(hints->window_group, leader);
  EXPECT_TRUE((hints->flags & InputHint) && hints->input);

  EXPECT_FALSE(x.Viewable(leader));
  EXPECT_EQ(x.Text(leader, "WM_NAME"), kTitle);
  EXPECT_EQ(x.Text(leader, "_NET_WM_NAME"), kTitle);
  EXPECT_EQ(x.Class(leader).second, "VerbQuiz");
  EXPECT_EQ(x.Longs(leader, "WM_CLIENT_LEADER"), std::vector<long>{static_cast<long>(leader)});
  EXPECT_EQ(Low32(x.Longs(leader, "_NET_WM_ICON")), IconCardinals(probe::IconShape::Square));
  EXPECT_EQ(x.ViewableWindowsOf(shared_session->program.Pid()), std::vector<::Window>{Window()});
}

// A normal window is listed on task bars, which show its own icon for the program: it carries
// the application's icon (the square) rather than the window icon it was given (the disc).
TEST_F(BareServer, NormalWindowCarriesTheApplicationIconInBothForms) {
  const auto icon = X().Longs(Window(), "_NET_WM_ICON");
  EXPECT_EQ(icon.size(), 1026U);
  EXPECT_EQ(Low32(icon), IconCardinals(probe::IconShape::Square));

  // The pixmap and its mask for window managers that predate _NET_WM_ICON, set once the
  // window shows its first frame.
  std::optional<XWMHints> hints;
  ASSERT_TRUE(PollUntil(
      [&] {
        hints = X().WmHints(Window());
        return hints &&
               (hints->flags & (IconPixmapHint | IconMaskHint)) == (IconPixmapHint | IconMaskHint);
      },
      kPatience));
  ::Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  ASSERT_TRUE(XGetGeometry(X().Handle(), hints->icon_pixmap, &root, &x, &y, &width, &height,
                           &border, &depth));
  EXPECT_EQ(width, 32U);
  EXPECT_EQ(height, 32U);
  ASSERT_TRUE(XGetGeometry(X().Handle(), hints->icon_mask, &root, &x, &y, &width, &height, &border,
                           &depth));
  EXPECT_EQ(depth, 1U);
  const auto square = probe::IconPixels(probe::IconShape::Square);
  EXPECT_TRUE(X().IconPixmapShows(*hints, {probe::kIconSide, probe::kIconSide, square}));
  const auto leader = X().WmHints(shared_session->Leader());
  ASSERT_TRUE(leader.has_value());
  EXPECT_EQ(leader->icon_pixmap, hints->icon_pixmap) << "one pixmap for the application";
}

TEST_F(BareServer, ScreenShowsExactlyThePaintedPixels) {
  const Image painted = Image::ReadPng(*shared_png);
  ASSERT_EQ(painted.Size(), probe::kWindowSize);
  // The independent check that the picture itself is right (byte order above all).
  for (int i = 0; i < probe::kBlocks.width / probe::kBlockSide; ++i) {
    EXPECT_EQ(painted.Pixel(probe::kBlocks.x + i * probe::kBlockSide + 3, probe::kBlocks.y + 3),
              probe::BlockColor(i));
  }

  const Rect area = X().ClientRect(Window());
  Image shot;
  long differences = -1;
  PollUntil(
      [&] {
        shot = X().Screenshot(area);
        differences = Image::CountDifferences(shot, painted, probe::kMovingStrip);
        return differences == 0;
      },
      kPatience);
  if (differences != 0) {
    shot.WritePng(TempPath("x11-probe-screen"));
  }
  EXPECT_EQ(differences, 0);

  // The timer's Present reaches the screen: the strip changes from one tick to another.
  const Rect strip = probe::kMovingStrip.Translated(area.x, area.y);
  const Image before = X().Screenshot(strip);
  EXPECT_TRUE(PollUntil([&] { return Image::CountDifferences(X().Screenshot(strip), before) > 0; },
                        kPatience));
}

TEST_F(BareServer, PointerAndFocusAreReportedInWindowCoordinates) {
  XClient& x = X();
  Process& probe = shared_session->program;
  // Without a window manager the probe takes the focus itself once it sees its window mapped,
  // which may come a little after the window is viewable.
  EXPECT_TRUE(PollUntil([&] { return x.FocusedWindow() == Window(); }, kPatience));
  EXPECT_TRUE(probe.WaitForOutput("main focus\n", kPatience));

  const Rect area = x.ClientRect(Window());
  x.MovePointer(area.x + 10, area.y + 20);
  EXPECT_TRUE(probe.WaitForOutput("main move 10 20\n", kPatience));
  x.Click(area.x + 30, area.y + 40);
  EXPECT_TRUE(probe.WaitForOutput("main button 30 40 1\nmain button 30 40 0\n", kPatience));
  // Only the primary button counts.
  x.Button(3, true);
  x.Button(3, false);
  x.MovePointer(area.x + 31, area.y + 41);
  EXPECT_TRUE(probe.WaitForOutput("main move 31 41\n", kPatience));
  EXPECT_EQ(probe.Stdout().find("main button 31"), std::string::npos);
  x.MovePointer(area.Right() + 20, area.y);
  EXPECT_TRUE(probe.WaitForOutput("main leave\n", kPatience));
}

TEST_F(BareServer, CursorFollowsTheRequestedShape) {
  XClient& x = X();
  const Rect area = x.ClientRect(Window());
  x.MovePointer(area.x + 100, area.y + 100);
  shared_session->Command("hand");
  const auto hand = [&] {
    const std::string name = x.CursorName();
    return name == "pointer" || name == "hand2";
  };
  EXPECT_TRUE(PollUntil(hand, kPatience)) << x.CursorName();
  shared_session->Command("arrow");
  EXPECT_TRUE(PollUntil([&] { return !hand(); }, kPatience)) << x.CursorName();
}

TEST_F(BareServer, AnswersWindowManagerPings) {
  EXPECT_TRUE(X().Ping(Window(), kPatience));
}

// ---------------------------------------------------------------------------------------
// How a run ends.

TEST(ProbeEnds, CloseRequestEndsWithStatusZero) {
  ProbeSession session;
  ASSERT_NE(session.window, 0U);
  session.x->SendCloseRequest(session.window);
  EXPECT_EQ(session.program.WaitExit(kPatience), 0);
  EXPECT_NE(session.program.Stdout().find("main close\n"), std::string::npos);
  EXPECT_EQ(session.program.Stderr(), "");
}

// A display number no server listens on.
std::string UnusedDisplay() {
  for (int number = 900;; ++number) {
    const std::string digits = std::to_string(number);
    struct stat socket_file {};
    if (stat(("/tmp/.X11-unix/X" + digits).c_str(), &socket_file) != 0) {
      std::string name = ":";
      name += digits;
      return name;
    }
  }
}

TEST(ProbeEnds, WithoutADisplayOneLineAndStatusOne) {
  const std::string unused = UnusedDisplay();
  const struct {
    std::optional<std::string> display;
    std::string message;
  } cases[] = {
      {std::nullopt, "x11_probe: cannot open X display: DISPLAY is not set\n"},
      {"", "x11_probe: cannot open X display: DISPLAY is not set\n"},
      {unused, "x11_probe: cannot open X display \"" + unused + "\"\n"},
  };
  for (const auto& c : cases) {
    Process probe({X11_PROBE_PATH}, {{"DISPLAY", c.display}});
    EXPECT_EQ(probe.WaitExit(kPatience), 1) << c.display.value_or("(unset)");
    EXPECT_EQ(probe.Stderr(), c.message);
  }
}

TEST(ProbeEnds, ServerThatDiesEndsTheProgramAtOnce) {
  ProbeSession session;
  ASSERT_NE(session.window, 0U);
  session.x.reset();  // the test's own connection would die with the server too
  session.xvfb.Kill();
  EXPECT_EQ(session.program.WaitExit(seconds(1)), 1);
  EXPECT_EQ(session.program.Stderr(),
            "x11_probe: lost the connection to the X display \"" + session.xvfb.Name() + "\"\n");
}

// ---------------------------------------------------------------------------------------
// Showing, hiding, modal windows and popups on a bare server.

TEST(BareServerWindows, HiddenWindowIsWithdrawnAndComesBackInPlace) {
  ProbeSession session;
  ASSERT_NE(session.window, 0U);
  XClient& x = *session.x;
  session.Command("hide");
  EXPECT_TRUE(PollUntil([&] { return !x.Viewable(session.window); }, kPatience));
  session.Command("show");
  EXPECT_TRUE(PollUntil([&] { return x.Viewable(session.window); }, kPatience));
  EXPECT_EQ(x.ClientRect(session.window), kCentred);
  EXPECT_TRUE(PollUntil([&] { return x.FocusedWindow() == session.window; }, kPatience));
}

TEST(BareServerWindows, ModalAndPopupWindows) {
  ProbeSession session;
  ASSERT_NE(session.window, 0U);
  XClient& x = *session.x;
  const pid_t pid = session.program.Pid();

  session.Command("modal");
  const auto two = x.WaitForWindows(pid, 2, kPatience);
  ASSERT_EQ(two.size(), 2U);
  const ::Window modal = two[0] == session.window ? two[1] : two[0];
  EXPECT_EQ(x.TransientFor(modal), session.window);
  EXPECT_EQ(x.AtomNames(modal, "_NET_WM_WINDOW_TYPE"),
            std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
  EXPECT_EQ(x.AtomNames(modal, "_NET_WM_STATE"),
            (std::vector<std::string>{"_NET_WM_STATE_MODAL", "_NET_WM_STATE_SKIP_TASKBAR"}));
  EXPECT_EQ(x.Longs(modal, "_MOTIF_WM_HINTS"), (std::vector<long>{3, 0x04, 0x0A, 0, 0}));
  EXPECT_EQ(x.Text(modal, "WM_NAME"), kTitle);
  EXPECT_EQ(x.Text(modal, "_NET_WM_NAME"), kTitle);
  // Off the task bar, a modal window keeps its own icon.
  EXPECT_EQ(Low32(x.Longs(modal, "_NET_WM_ICON")), IconCardinals(probe::IconShape::Disc));
  EXPECT_EQ(x.ClientRect(modal), (Rect{(Xvfb::kWidth - probe::kModalSize.width) / 2,
                                       (Xvfb::kHeight - probe::kModalSize.height) / 2,
                                       probe::kModalSize.width, probe::kModalSize.height}));
  EXPECT_TRUE(PollUntil([&] { return x.FocusedWindow() == modal; }, kPatience));

  session.Command("popup");
  const auto three = x.WaitForWindows(pid, 3, kPatience);
  ASSERT_EQ(three.size(), 3U);
  const ::Window popup = three[2];  // the latest mapped is on top
  EXPECT_TRUE(x.Attributes(popup).override_redirect);
  EXPECT_EQ(x.AtomNames(popup, "_NET_WM_WINDOW_TYPE"),
            std::vector<std::string>{"_NET_WM_WINDOW_TYPE_TOOLTIP"});
  EXPECT_EQ(x.ClientRect(popup),
            (Rect{kCentred.x + probe::kPopupOffset.x, kCentred.y + probe::kPopupOffset.y,
                  probe::kPopupSize.width, probe::kPopupSize.height}));
  EXPECT_EQ(x.FocusedWindow(), modal) << "a popup takes no focus";

  x.SendCloseRequest(modal);
  EXPECT_TRUE(session.program.WaitForOutput("modal close\n", kPatience));
  EXPECT_EQ(session.program.Stdout().find("main close"), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Under real window managers.

// Managed: in a frame of the window manager, in the normal state.
bool Managed(const XClient& x, ::Window window) {
  return x.Viewable(window) && x.WmState(window) == NormalState &&
         x.FrameRect(window) != x.ClientRect(window);
}

// Each test starts once the probe's window is in a frame of the window manager.
class UnderWindowManager : public testing::TestWithParam<WindowManager::Kind> {
 protected:
  void SetUp() override {
    ASSERT_NE(session_.window, 0U);
    ASSERT_TRUE(PollUntil([&] { return Managed(x_, session_.window); }, kPatience));
  }

  ProbeSession session_{GetParam()};
  XClient& x_ = *session_.x;
};

std::string ManagerName(const testing::TestParamInfo<WindowManager::Kind>& manager) {
  return e2e::NameOf(manager.param);
}

INSTANTIATE_TEST_SUITE_P(, UnderWindowManager,
                         testing::Values(WindowManager::Kind::Openbox, WindowManager::Kind::Xfwm4),
                         ManagerName);

TEST_P(UnderWindowManager, FixedSizeFrameCentredOnTheScreen) {
  const Rect client = x_.ClientRect(session_.window);
  const Rect frame = x_.FrameRect(session_.window);
  EXPECT_EQ(client.width, probe::kWindowSize.width);
  EXPECT_EQ(client.height, probe::kWindowSize.height);
  EXPECT_NEAR(frame.x + frame.width / 2.0, Xvfb::kWidth / 2.0, 1.0) << "frame " << frame.x;
  EXPECT_NEAR(frame.y + frame.height / 2.0, Xvfb::kHeight / 2.0, 1.0) << "frame " << frame.y;
  // The window manager's focus reaches the library (its activation rule depends on it).
  EXPECT_TRUE(session_.program.WaitForOutput("main focus\n", kPatience));

  const auto actions = x_.AtomNames(session_.window, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_NE(std::find(actions.begin(), actions.end(), "_NET_WM_ACTION_CLOSE"), actions.end());
  EXPECT_EQ(std::find(actions.begin(), actions.end(), "_NET_WM_ACTION_RESIZE"), actions.end());
  EXPECT_EQ(std::find(actions.begin(), actions.end(), "_NET_WM_ACTION_MAXIMIZE_HORZ"),
            actions.end());
}

TEST_P(UnderWindowManager, AltF4EndsWithStatusZero) {
  ASSERT_TRUE(PollUntil([&] { return x_.FocusedWindow() == session_.window; }, kPatience));
  x_.Keys("Alt+F4");
  EXPECT_EQ(session_.program.WaitExit(kPatience), 0);
  EXPECT_NE(session_.program.Stdout().find("main close\n"), std::string::npos);
}

// A window manager still busy with a window it has just mapped may drop the request (xfwm4
// on a loaded machine): ask again until it is done.
bool Iconify(const XClient& x, ::Window window) {
  return PollUntil(
      [&] {
        x.Iconify(window);
        return PollUntil([&] { return x.WmState(window) == IconicState; }, milliseconds(300));
      },
      kPatience);
}

// Show brings an iconified window back with the focus; Raise brings it back too.
TEST_P(UnderWindowManager, IconifiedWindowComesBackOnShowAndRaise) {
  const Rect before = x_.ClientRect(session_.window);

  for (const char* command : {"show", "raise"}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(Iconify(x_, session_.window));
    session_.Command(command);
    EXPECT_TRUE(PollUntil([&] { return Managed(x_, session_.window); }, kPatience));
    // Window managers may animate the way back: wait for the end of it.
    EXPECT_TRUE(PollUntil([&] { return x_.ClientRect(session_.window) == before; }, kPatience))
        << "at " << x_.ClientRect(session_.window).x << ", " << x_.ClientRect(session_.window).y;
  }
  session_.Command("activate");
  EXPECT_TRUE(PollUntil([&] { return x_.FocusedWindow() == session_.window; }, kPatience));
}

// A modal window's frame is centred too, whatever its decorations, and lies above its owner;
// a popup sits at its offset from the owner's painted area inside the owner's frame.
TEST_P(UnderWindowManager, ModalAndPopupOverTheirOwner) {
  session_.Command("modal");
  ::Window modal = 0;
  ASSERT_TRUE(PollUntil(
      [&] {
        const auto windows = x_.ViewableWindowsOf(session_.program.Pid());
        modal = windows.size() == 2 ? windows.back() : 0;  // stacking order: the top one last
        return modal != 0 && modal != session_.window && Managed(x_, modal);
      },
      kPatience));
  const Rect frame = x_.FrameRect(modal);
  EXPECT_EQ(x_.ClientRect(modal).width, probe::kModalSize.width);
  EXPECT_NEAR(frame.x + frame.width / 2.0, Xvfb::kWidth / 2.0, 1.0) << "frame " << frame.x;
  EXPECT_NEAR(frame.y + frame.height / 2.0, Xvfb::kHeight / 2.0, 1.0) << "frame " << frame.y;
  EXPECT_TRUE(PollUntil([&] { return x_.FocusedWindow() == modal; }, kPatience));

  session_.Command("popup");
  const Rect owner = x_.ClientRect(session_.window);
  const auto popup_at = Rect{owner.x + probe::kPopupOffset.x, owner.y + probe::kPopupOffset.y,
                             probe::kPopupSize.width, probe::kPopupSize.height};
  EXPECT_TRUE(PollUntil(
      [&] {
        const auto windows = x_.ViewableWindowsOf(session_.program.Pid());
        return windows.size() == 3 && x_.ClientRect(windows.back()) == popup_at;
      },
      kPatience));
}

TEST_P(UnderWindowManager, RecreatedWindowTakesThePlaceOfTheOldOne) {
  const Rect client = x_.ClientRect(session_.window);
  const Rect frame = x_.FrameRect(session_.window);

  session_.Command("recreate");
  ::Window again = 0;
  ASSERT_TRUE(PollUntil(
      [&] {
        again = x_.WaitForWindow(session_.program.Pid(), milliseconds(0));
        return again != 0 && again != session_.window && Managed(x_, again);
      },
      kPatience));
  EXPECT_EQ(x_.ClientRect(again), client);
  EXPECT_EQ(x_.FrameRect(again), frame);
}

// ---------------------------------------------------------------------------------------
// Under window managers that let a fixed size go (twm and fluxbox resize a window of a fixed
// size when another client asks; fluxbox also maximises it and makes it fullscreen).

class LenientWindowManager : public UnderWindowManager {
 protected:
  forms::Size ShownSize() const {
    const Rect client = x_.ClientRect(session_.window);
    return {client.width, client.height};
  }

  // Asks the window manager to add or remove states of the window, as a pager or a keyboard
  // binding does.
  void RequestStates(bool add, const std::vector<const char*>& states) const {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = session_.window;
    request.xclient.message_type = x_.AtomFor("_NET_WM_STATE");
    request.xclient.format = 32;
    request.xclient.data.l[0] = add ? 1 : 0;
    for (std::size_t i = 0; i < states.size() && i < 2; ++i) {
      request.xclient.data.l[1 + i] = static_cast<long>(x_.AtomFor(states[i]));
    }
    request.xclient.data.l[3] = 2;  // from a pager
    XSendEvent(x_.Handle(), x_.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    x_.Sync();
  }
};

INSTANTIATE_TEST_SUITE_P(, LenientWindowManager,
                         testing::Values(WindowManager::Kind::Twm, WindowManager::Kind::Fluxbox),
                         ManagerName);

// The window manager grants another client's resize; the window then asks for its own size
// again. The test's own configure events show the foreign size was really there.
TEST_P(LenientWindowManager, AForeignSizeGivesWayToTheFixedOne) {
  XSelectInput(x_.Handle(), session_.window, StructureNotifyMask);
  XResizeWindow(x_.Handle(), session_.window, 900, 700);
  x_.Sync();
  bool foreign_seen = false;
  bool fixed_again = false;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  XEvent event;
  while (!fixed_again && x_.NextEvent(event, deadline)) {
    if (event.type != ConfigureNotify || event.xconfigure.window != session_.window) {
      continue;
    }
    const forms::Size size{event.xconfigure.width, event.xconfigure.height};
    foreign_seen = foreign_seen || size == forms::Size{900, 700};
    fixed_again = foreign_seen && size == probe::kWindowSize;
  }
  EXPECT_TRUE(foreign_seen) << "the window manager kept the size: nothing was tested";
  EXPECT_TRUE(fixed_again);
  EXPECT_EQ(ShownSize(), probe::kWindowSize);
}

// Of those, the ones that know window states (twm does not).
class LenientWindowManagerWithStates : public LenientWindowManager {};

INSTANTIATE_TEST_SUITE_P(, LenientWindowManagerWithStates,
                         testing::Values(WindowManager::Kind::Fluxbox), ManagerName);

// While the window manager holds the window maximised or fullscreen, the window lets it be; once
// that state is let go, the fixed size is back.
TEST_P(LenientWindowManagerWithStates, MaximisedOrFullscreenUntilTheStateIsLetGo) {
  const std::vector<std::vector<const char*>> held = {
      {"_NET_WM_STATE_FULLSCREEN"},
      {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}};
  for (const auto& states : held) {
    SCOPED_TRACE(states[0]);
    RequestStates(true, states);
    ASSERT_TRUE(PollUntil([&] { return ShownSize().width > probe::kWindowSize.width; }, kPatience));
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_GT(ShownSize().width, probe::kWindowSize.width) << "the window fought the state";
    RequestStates(false, states);
    EXPECT_TRUE(PollUntil([&] { return ShownSize() == probe::kWindowSize; }, kPatience))
        << ShownSize().width << " x " << ShownSize().height;
  }
}

// The start-up id is for this program alone: opening the display takes it out of the
// environment, so that nothing the program starts inherits it.
TEST(StartupSequence, TheIdIsTakenOutOfTheEnvironment) {
  Xvfb xvfb;
  setenv("DISPLAY", xvfb.Name().c_str(), 1);
  setenv("DESKTOP_STARTUP_ID", "e2e-launch-2_TIME7", 1);
  forms::SystemClock clock;
  std::string error;
  auto display = forms::X11Display::Open(clock, error);
  ASSERT_NE(display, nullptr) << error;
  EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr);
}

// A wait that also watches descriptors of a wait source (the screen reader's bridge) still
// hands over an event that Xlib had already read when the wait began.
TEST(Wait, WithAWaitSourceDeliversAnEventAlreadyRead) {
  Xvfb xvfb;
  setenv("DISPLAY", xvfb.Name().c_str(), 1);
  forms::SystemClock clock;
  std::string error;
  auto display = forms::X11Display::Open(clock, error);
  ASSERT_NE(display, nullptr) << error;

  struct Quiet final : forms::WaitSource {  // a descriptor on which nothing ever comes
    int pipe_ends[2] = {-1, -1};
    Quiet() { EXPECT_EQ(pipe(pipe_ends), 0); }
    ~Quiet() {
      close(pipe_ends[0]);
      close(pipe_ends[1]);
    }
    void Prepare(std::vector<forms::WaitObject>& objects, int& /*timeout_ms*/) override {
      objects.push_back({.native = pipe_ends[0], .watch = forms::WaitObject::kReadable});
    }
    void Dispatch(std::span<const forms::WaitObject> /*objects*/) override {}
  } quiet;
  display->SetWaitSource(&quiet);

  struct Client final : forms::WindowClient {
    int close_requests = 0;
    void OnPointerMove(forms::Point /*where*/) override {}
    void OnPointerLeave() override {}
    void OnButton(forms::Point /*where*/, bool /*pressed*/) override {}
    void OnCloseRequest() override { ++close_requests; }
    void OnFocusIn() override {}
    void OnKey(const forms::KeyEvent& /*key*/) override {}
  } client;
  forms::WindowSpec params;
  params.size = {40, 30};
  auto window = display->CreateWindow(params, client);
  const auto* x11_window = dynamic_cast<forms::X11Window*>(window.get());
  ASSERT_NE(x11_window, nullptr);
  display->Wait(clock.Now());  // the window reaches the server

  // The close request is on the display's socket before the wait starts, so the wait's first
  // look reads it into Xlib's queue and the poll that follows finds nothing more to read.
  ::Display* other = XOpenDisplay(xvfb.Name().c_str());
  ASSERT_NE(other, nullptr);
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = x11_window->Handle();
  close.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
  XSendEvent(other, x11_window->Handle(), False, NoEventMask, &close);
  XSync(other, False);
  XCloseDisplay(other);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // on the display's socket now
  display->Wait(clock.Now() + 20);
  display->Wait(clock.Now() + 20);
  EXPECT_EQ(client.close_requests, 1);
  display->SetWaitSource(nullptr);
}

// A wait source is told what came on each of its objects, in the order it gave them, and
// with its own deadline the wait ends even though nothing comes on the display.
TEST(Wait, TellsAWaitSourceWhatCameOnEachOfItsObjects) {
  Xvfb xvfb;
  setenv("DISPLAY", xvfb.Name().c_str(), 1);
  forms::SystemClock clock;
  std::string error;
  auto display = forms::X11Display::Open(clock, error);
  ASSERT_NE(display, nullptr) << error;

  struct Pipes final : forms::WaitSource {
    int written[2] = {-1, -1};  // a byte waits to be read
    int quiet[2] = {-1, -1};    // nothing ever comes
    int closed = -1;            // no longer an open descriptor
    std::vector<unsigned short> came;
    Pipes() {
      EXPECT_EQ(pipe(written), 0);
      EXPECT_EQ(pipe(quiet), 0);
      EXPECT_EQ(write(written[1], "x", 1), 1);
      int ends[2] = {-1, -1};
      EXPECT_EQ(pipe(ends), 0);
      close(ends[0]);
      close(ends[1]);
      closed = ends[0];
    }
    ~Pipes() {
      for (const int fd : {written[0], written[1], quiet[0], quiet[1]}) {
        close(fd);
      }
    }
    void Prepare(std::vector<forms::WaitObject>& objects, int& timeout_ms) override {
      constexpr unsigned short kRead = forms::WaitObject::kReadable;
      objects.push_back({.native = quiet[0], .watch = kRead});
      objects.push_back({.native = written[0], .watch = kRead});
      objects.push_back({.native = written[1], .watch = forms::WaitObject::kWritable});
      objects.push_back({.native = closed, .watch = kRead});
      timeout_ms = 0;
    }
    void Dispatch(std::span<const forms::WaitObject> objects) override {
      came.clear();
      for (const forms::WaitObject& object : objects) {
        came.push_back(object.came);
      }
    }
  } pipes;
  display->SetWaitSource(&pipes);
  display->Wait(std::nullopt);  // no deadline of the display's: the source's alone ends it
  display->SetWaitSource(nullptr);
  const std::vector<unsigned short> expected = {
      0, forms::WaitObject::kReadable, forms::WaitObject::kWritable, forms::WaitObject::kInvalid};
  EXPECT_EQ(pipes.came, expected);
}

}  // namespace
