// The program as a screen reader meets it: on a session bus of its own with the AT-SPI bus
// launcher, a pyatspi client (a11y/screen_reader_client.py) finds the program by its name,
// takes a whole attempt through the accessible tree's actions and reads the result; it sees
// the focus move when a real Tab is pressed. The trees it prints are kept in the test's log.
// Also: assistive technology turned on (and off, and on) while the program runs; a session
// bus that takes the connection and never answers, which must hold nothing up; and Orca itself
// over a whole attempt by keys (a11y/orca_session.py), checked step by step against what a
// sighted pupil reads there.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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
  constexpr forms::Rect kBelowRule = {350, 205, 4, 4};  // between the rule and the text box
  EXPECT_TRUE(e2e::PollUntil([&] { return Painted(session, kBelowRule, kWhite); },
                             std::chrono::seconds(2)));
  constexpr forms::Rect kLink = screens::InWindow<TForm1>("Label5");
  ASSERT_TRUE(e2e::PollUntil([&] { return Painted(session, kLink, kBlue); }, e2e::kPatience));
  const forms::Rect client = session.x->ClientRect(session.window);
  const forms::Point centre = screens::Centre(kLink);
  session.x->Click(client.x + centre.x, client.y + centre.y);
  EXPECT_NE(session.x->WaitForWindowOfSize(session.program.Pid(), screens::WindowSize<TForm3>(),
                                           session.window, std::chrono::seconds(2)),
            0U);
}

// ---- Orca

// A text as speech-dispatcher's generic module writes it: "№" spelt "No", no double quotes;
// line breaks (which it writes as new lines) and runs of spaces as one space.
std::string AsSpoken(std::string_view text) {
  std::string spoken;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
    if (text.substr(i, 3) == "№") {
      spoken += "No";
      i += 2;
    } else if (c == '"' || (c == ' ' && !spoken.empty() && spoken.back() == ' ')) {
      continue;
    } else {
      spoken += c;
    }
  }
  return spoken;
}

// What the session printed: each step's name with everything Orca said in it, one text.
std::map<std::string, std::string> Steps(const std::string& output) {
  std::map<std::string, std::string> steps;
  std::istringstream lines(output);
  std::string line;
  std::string step;
  while (std::getline(lines, line)) {
    if (line.rfind("== ", 0) == 0) {
      step = line.substr(3);
      steps[step];
    } else if (!step.empty()) {
      steps[step] = AsSpoken(steps[step] + line + "\n");
    }
  }
  return steps;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

struct Said {
  std::string step;
  std::vector<std::string> must;      // each said in this step
  std::vector<std::string> must_not;  // none said in it
};

TEST(ScreenReader, OrcaReadsAWholeAttemptByKeys) {
  // A folder of this run's own (two runs of the suite may share a build), kept when it fails.
  const std::filesystem::path workdir =
      std::filesystem::path(E2E_OUTPUT_DIR) / ("orca-" + std::to_string(getpid()));
  std::filesystem::remove_all(workdir);
  std::filesystem::create_directories(workdir);
  e2e::Xvfb xvfb(24);
  e2e::WindowManager wm(e2e::WindowManager::Kind::Openbox, xvfb.Name());
  e2e::Process session({"/usr/bin/python3", ORCA_SESSION, VERB_QUIZ_PATH, workdir.string()},
                       {{"DISPLAY", xvfb.Name()}});
  const auto status = session.WaitExit(std::chrono::seconds(150));
  std::ofstream(E2E_OUTPUT_DIR "/orca_speech.txt") << session.Stdout();  // the last run's
  ASSERT_EQ(status, 0) << session.Stdout() << session.Stderr();
  EXPECT_NE(session.Stdout().find("\nexit 0\n"), std::string::npos) << session.Stdout();
  auto steps = Steps(session.Stdout());

  const std::vector<std::string> decoration = {"Клетчатый узор", "Цветочный узор", "GTK", "image"};
  std::vector<Said> table = {
      {"title",
       {"Тест по глаголам русского языка frame", "Глаголы в русском языке",
        "Программа создана в целях проверки знаний", "Проверь свои знания!", "Начать! link",
        "Начать работу с программой"},
       decoration},
      {"instructions",
       {"Тест по глаголам русского языка frame", "Сейчас Вам предстоит ответить на 10 вопросов",
        "После того, как Вы ответите на все вопросы", "Начать ! push button"},
       {"Клетчатый узор", "Цветочный узор", "GTK", "image", "Глаголы в русском языке"}},
      {"question 1",
       {"dialog", "Выберите правильный ответ и нажмите кнопку ОК", "Вопрос No 1 ",
        "Варианты ответов:", "not selected radio button"},
       decoration},
      {"result",
       {"Тест по глаголам русского языка frame", "Начать ! push button", "Вы набрали",
        "Оценка за тестирование"},
       {"dialog", "Вопрос No", "Сейчас Вам предстоит"}},
      {"menu", {"Выход"}, {}},
  };
  for (int number = 1; number <= engine::kQuestionCount; ++number) {
    const std::string n = std::to_string(number);
    if (number > 1) {
      table.push_back({"question " + n,
                       {"Вопрос No " + n + " ", "Варианты ответов:", "not selected radio button"},
                       decoration});
    }
    table.push_back({"option " + n, {"selected radio button"}, {"not selected"}});
    table.push_back({"ok " + n, {"ОК push button"}, {}});
  }
  for (const Said& row : table) {
    const std::string& said = steps[row.step];
    for (const std::string& text : row.must) {
      EXPECT_NE(said.find(text), std::string::npos)
          << row.step << ": not said: " << text << "\nsaid:\n"
          << said;
    }
    for (const std::string& text : row.must_not) {
      EXPECT_EQ(said.find(text), std::string::npos) << row.step << ": said: " << text << "\nsaid:\n"
                                                    << said;
    }
  }
  // Each text once: the start link, and each question of the bank in one question's step.
  EXPECT_EQ(Count(steps["title"], "Начать!"), 1U) << steps["title"];
  engine::StartQuiz();
  for (int index = 1; index <= engine::kQuestionCount; ++index) {
    const std::string question = AsSpoken(engine::QuizState.QuestionText[index]);
    int times = 0;
    for (int number = 1; number <= engine::kQuestionCount; ++number) {
      times += static_cast<int>(Count(steps["question " + std::to_string(number)], question));
    }
    EXPECT_EQ(times, 1) << "question read " << times << " times: " << question;
  }
  if (!testing::Test::HasFailure()) {
    std::filesystem::remove_all(workdir);
  }
}

}  // namespace
