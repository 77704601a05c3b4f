// verbquiz_geometry: the geometry of the quiz's screens, read from their layout tables, for
// scripts (bench/run.sh, the snapshot check) that must not write the numbers again. One line
// each, in layout pixels:
//
//   screen SCREEN CLIENT_WIDTH CLIENT_HEIGHT WINDOW_WIDTH WINDOW_HEIGHT
//   control SCREEN NAME X Y WIDTH HEIGHT      the control's rectangle in the client area
//   menu SCREEN NAME X Y WIDTH HEIGHT         a menu item's rectangle in the window
//
// SCREEN is title, instructions or question. The window is the client area with the menu bar
// above it, where the screen has one.

#include <cstdio>
#include <string_view>

#include "forms/gfx/FontSetUp.h"
#include "forms/gfx/Style.h"
#include "screens/ScreenGeometry.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"

namespace {

void Print(std::string_view what, std::string_view screen, std::string_view name,
           const forms::Rect& r) {
  std::printf("%.*s %.*s %.*s %d %d %d %d\n", static_cast<int>(what.size()), what.data(),
              static_cast<int>(screen.size()), screen.data(), static_cast<int>(name.size()),
              name.data(), r.x, r.y, r.width, r.height);
}

template <class T>
void PrintScreen(forms::FontSetUp& fonts, std::string_view screen) {
  const forms::Size client = screens::ClientSize<T>();
  const forms::Size window = screens::WindowSize<T>();
  std::printf("screen %.*s %d %d %d %d\n", static_cast<int>(screen.size()), screen.data(),
              client.width, client.height, window.width, window.height);
  for (const auto& node : T::kLayout) {
    if (forms::IsControlKind(node.kind)) {
      Print("control", screen, node.name, screens::InClient<T>(node.name));
    }
  }
  if (!T::kForm.menu.name.empty()) {
    Print("menu", screen, T::kForm.menu.name, forms::MenuItemRect(fonts, T::kForm.menu.caption));
  }
}

}  // namespace

int main(int argc, char** /*argv*/) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: verbquiz_geometry (no arguments)\n");
    return 2;
  }
  forms::FontSetUp fonts;  // the fonts the program finds on this machine
  PrintScreen<TForm1>(fonts, "title");
  PrintScreen<TForm3>(fonts, "instructions");
  PrintScreen<TForm4>(fonts, "question");
  return 0;
}
