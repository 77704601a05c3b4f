// verb-quiz on Windows: the same program on Windows windows (forms/win32).
//
// A program of the windows subsystem has no console: a desktop it cannot use is said in a
// message box, and the exit status is 1.

#include "forms/win32/Windows.h"

#include <cstdlib>
#include <string>

#include "app/Program.h"
#include "forms/Clock.h"
#include "forms/gfx/FontSetUp.h"
#include "forms/win32/Win32Accessibility.h"
#include "forms/win32/Win32Display.h"

namespace {

void ShowError(const std::string& error) {
  const std::string text = "verb-quiz: " + error;
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  MessageBoxW(nullptr, wide.c_str(), L"verb-quiz", MB_OK | MB_ICONERROR);
}

}  // namespace

int main() {
  // pango's fontconfig font map (FreeType, the program's fontconfig rules), not its Windows one:
  // the same faces are then drawn to the same pixels as on Linux.
  _putenv_s("PANGOCAIRO_BACKEND", "fc");
  forms::FontSetUp::StartReading();
  forms::SystemClock clock;
  std::string error;
  const auto display = forms::Win32Display::Open(clock, error);
  if (!display) {
    ShowError(error);
    return 1;
  }
  Program program(*display);
  // Screen readers: the windows answer them from the first one shown.
  forms::Win32Accessibility accessibility(program.App(), *display);
  program.Run();
  return 0;
}
