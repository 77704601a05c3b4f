// The program as a screen reader meets it: on a session bus of its own with the AT-SPI bus
// launcher, a pyatspi client (a11y/screen_reader_client.py) finds the program by its name,
// takes a whole attempt through the accessible tree's actions and reads the result; it sees
// the focus move when a real Tab is pressed. The trees it prints are kept in the test's log.
// Also: assistive technology turned on (and off, and on) while the program runs; and a
// session bus that takes the connection and never answers, which must hold nothing up.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/Quiz.h"
#include "screens/ScreenGeometry.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "tests/e2e/support/Poll.h"
#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/Session.h"
#include "tests/e2e/support/WindowManager.h"
#include "tests/e2e/support/Xvfb.h"

namespace {

// Each question of the bank with its right option, a line each.
std::string Answers() {
  engine::StartQuiz();
  const auto& quiz = engine::QuizState;
  std::string lines;
  for (int index = 1; index <= engine::kQuestionCount; ++index) {
    for (int option = 1; option <= engine::kOptionCount; ++option) {
      if (quiz.OptionCorrect[index][option] == 1) {
        lines += std::string(quiz.QuestionText[index]) + "\t" +
                 std::string(quiz.OptionText[index][option]) + "\n";
      }
    }
  }
  return lines;
}

// The client under a session bus of its own; its output is kept in `log`.
void RunClient(const std::vector<std::string>& arguments, const std::string& log) {
  const std::string answers = E2E_OUTPUT_DIR "/screen_reader_answers.txt";
  std::ofstream(answers) << Answers();
  e2e::Xvfb xvfb(24);
  e2e::WindowManager wm(e2e::WindowManager::Kind::Openbox, xvfb.Name());
  std::vector<std::string> command = {"dbus-run-session", "--", "/usr/bin/python3",
                                      SCREEN_READER_CLIENT};
  command.insert(command.end(), arguments.begin(), arguments.end());
  command.insert(command.end(), {VERB_QUIZ_PATH, answers});
  e2e::Process client(command, {{"DISPLAY", xvfb.Name()}});
  const auto status = client.WaitExit(std::chrono::seconds(60));
  std::ofstream(log) << client.Stdout();
  EXPECT_EQ(status, 0) << client.Stdout() << client.Stderr();
  EXPECT_NE(client.Stdout().find("\nok\n"), std::string::npos) << client.Stdout();
}

TEST(ScreenReader, TakesAWholeAttemptThroughTheAccessibleTree) {
  RunClient({}, E2E_OUTPUT_DIR "/screen_reader_tree.txt");
}

// Turned on 3 s after the start, off, and on again: the program comes, goes and comes back.
TEST(ScreenReader, IsServedWhenStartedAfterTheProgram) {
  RunClient({"--late"}, E2E_OUTPUT_DIR "/screen_reader_late.txt");
}

// A unix socket that takes connections (the kernel completes them in the backlog) and never
// says a word: a session bus that has stopped.
class SilentBus {
 public:
  SilentBus()
      : directory_(std::filesystem::temp_directory_path() /
                   ("verb-quiz-silent-bus-" + std::to_string(getpid()))),
        socket_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    std::filesystem::create_directories(directory_);
    const std::string path = (directory_ / "bus").string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(socket_, 16) != 0) {
      throw std::runtime_error("cannot listen on " + path);
    }
    address_ = "unix:path=" + path;
  }
  ~SilentBus() {
    close(socket_);
    std::filesystem::remove_all(directory_);
  }
  SilentBus(const SilentBus&) = delete;
  SilentBus& operator=(const SilentBus&) = delete;

  const std::string& Address() const { return address_; }

 private:
  std::filesystem::path directory_;
  int socket_;
  std::string address_;
};

bool Painted(const e2e::Session& session, forms::Rect area, std::uint32_t color) {
  const forms::Rect client = session.x->ClientRect(session.window);
  const e2e::Image shot =
      session.x->Screenshot({client.x + area.x, client.y + area.y, area.width, area.height});
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      if (shot.Pixel(x, y) == color) {
        return true;
      }
    }
  }
  return false;
}

TEST(ScreenReader, ASessionBusThatNeverAnswersHoldsNothingUp) {
  const SilentBus bus;
  e2e::Session session({VERB_QUIZ_PATH}, {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}},
                       e2e::WindowManager::Kind::Openbox);
  ASSERT_NE(session.window, 0U);
  // The title screen painted (its white panel, not a black window), then the start link
  // (blue) once the fade-in has ended.
  constexpr std::uint32_t kWhite = 0xFFFFFF;
  constexpr std::uint32_t kBlue = 0x0000FF;
  constexpr forms::Rect below_rule = {350, 205, 4, 4};  // between the rule and the text box
  EXPECT_TRUE(e2e::PollUntil([&] { return Painted(session, below_rule, kWhite); },
                             std::chrono::seconds(2)));
  constexpr forms::Rect link = screens::InWindow<TForm1>("Label5");
  ASSERT_TRUE(e2e::PollUntil([&] { return Painted(session, link, kBlue); }, e2e::kPatience));
  const forms::Rect client = session.x->ClientRect(session.window);
  const forms::Point centre = screens::Centre(link);
  session.x->Click(client.x + centre.x, client.y + centre.y);
  EXPECT_NE(session.x->WaitForWindowOfSize(session.program.Pid(), screens::WindowSize<TForm3>(),
                                           session.window, std::chrono::seconds(2)),
            0U);
}

}  // namespace
