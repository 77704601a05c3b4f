#pragma once
// The title screen: the program's main window. Its title fades in from white to green; after
// two and a half seconds the subtitle, two pictures and the start link "Начать!" appear,
// while a text on the program's purpose scrolls through a box at the lower right. The start
// link hides this screen for good and shows the instructions screen.

#include <cstdint>

#include "forms/layout/Layout.h"
#include "screens/Fonts.h"
#include "screens/ScrollingCaption.h"
#include "screens/TitleColor.h"

class TForm1 : public forms::Form {
 public:
  forms::Panel* Panel1 = nullptr;
  forms::Image* Image1 = nullptr;
  forms::Image* Image2 = nullptr;
  forms::Bevel* Bevel1 = nullptr;
  forms::Label* Label1 = nullptr;
  forms::Label* Label2 = nullptr;
  forms::Label* Label4 = nullptr;
  forms::Image* Image3 = nullptr;
  forms::Label* Label5 = nullptr;
  forms::Image* Image4 = nullptr;
  forms::Panel* Panel2 = nullptr;
  forms::Label* Label3 = nullptr;
  forms::Timer* Timer1 = nullptr;
  forms::Timer* Timer2 = nullptr;

  void FormCreate();
  void FormActivate();
  void Timer1Timer(forms::Timer& sender);
  void Timer2Timer(forms::Timer& sender);
  void Label5Click(forms::Control& sender);

  static constexpr int kFadeSteps = 5;  // ticks of Timer1 until everything is shown

  static const forms::FormSpec<TForm1> kForm;
  static const forms::Node<TForm1> kLayout[];

 private:
  ScrollingCaption PurposeText() { return {*Panel2, *Label3}; }
};

extern TForm1* Form1;  // NOLINT(readability-identifier-naming): the title screen

// The system colour the title passes through at the first fade-in tick.
forms::Color AppWorkspaceColor();

// The colours of the title during the fade-in, one per tick.
inline constexpr TitleColor TitleColors[] = {  // NOLINT(readability-identifier-naming)
    forms::kWhite, &AppWorkspaceColor, forms::Color{192, 220, 192}, forms::kGreen, forms::kGreen};

extern std::int32_t ColorStep;  // NOLINT(readability-identifier-naming): fade-in ticks so far

inline constexpr forms::FormSpec<TForm1> TForm1::kForm = {
    .client_size = {545, 378},
    .color = forms::kButtonFace,  // shows only in the row below Panel1
    .title_bar_buttons = true,
    .on_create = &TForm1::FormCreate,
    .on_activate = &TForm1::FormActivate};

inline constexpr forms::Node<TForm1> TForm1::kLayout[] = {
    {.kind = forms::Kind::Panel,
     .name = "Panel1",
     .bounds = {0, 0, 545, 377},
     .color = forms::kWhite,
     .bevel_outer = forms::BevelCut::Lowered,
     .bevel_inner = forms::BevelCut::Raised,
     .bevel_width = 2,
     .bind = forms::Bind<&TForm1::Panel1>},
    // Graphic controls of Panel1, each painted over the ones before it.
    {.kind = forms::Kind::Image,
     .name = "Image1",
     .parent = "Panel1",
     .bounds = {360, 8, 177, 193},
     .picture = "geese.jpg",
     .description = "Гуси на пруду",
     .bind = forms::Bind<&TForm1::Image1>},
    {.kind = forms::Kind::Image,
     .name = "Image2",
     .parent = "Panel1",
     .bounds = {16, 224, 193, 137},
     .picture = "feather.jpg",
     .description = "Синее перо",
     .bind = forms::Bind<&TForm1::Image2>},
    {.kind = forms::Kind::Bevel,
     .name = "Bevel1",
     .parent = "Panel1",
     .bounds = {8, 8, 393, 193},
     .bevel = forms::BevelCut::Lowered,
     .shape = forms::BevelShape::BottomLine,
     .bind = forms::Bind<&TForm1::Bevel1>},
    {.kind = forms::Kind::Label,
     .name = "Label1",
     .parent = "Panel1",
     .bounds = {80, 56, 250, 24},
     .text = "Глаголы в русском языке",
     .font = fonts::Bold(fonts::kSans, 19, forms::kWhite),
     .color = forms::kWhite,
     .auto_size = true,
     .bind = forms::Bind<&TForm1::Label1>},
    {.kind = forms::Kind::Label,
     .name = "Label2",
     .parent = "Panel1",
     .bounds = {112, 96, 189, 22},
     .text = "Проверь свои знания!",
     .font = fonts::Bold(fonts::kSerif, 19, forms::kRed),
     .color = forms::kWhite,
     .auto_size = true,
     .bind = forms::Bind<&TForm1::Label2>},
    // White on white under the start link: it only widens the hand-cursor area below it.
    {.kind = forms::Kind::Label,
     .name = "Label4",
     .parent = "Panel1",
     .bounds = {168, 152, 77, 24},
     .text = "Начать!",
     .font = fonts::Bold(fonts::kSans, 19, forms::kWhite, true),
     .transparent = true,
     .cursor = forms::Cursor::Hand,
     .bind = forms::Bind<&TForm1::Label4>},
    {.kind = forms::Kind::Image,
     .name = "Image3",
     .parent = "Panel1",
     .bounds = {24, 80, 121, 113},
     .picture = "scales.jpg",
     .description = "Весы",
     .bind = forms::Bind<&TForm1::Image3>},
    {.kind = forms::Kind::Label,
     .name = "Label5",
     .parent = "Panel1",
     .bounds = {168, 136, 77, 24},
     .text = "Начать!",
     .font = fonts::Bold(fonts::kSans, 19, forms::kBlue, true),
     .color = forms::kWhite,
     .auto_size = true,
     .cursor = forms::Cursor::Hand,
     .hint = "Начать работу с программой",
     .tab_stop = true,
     .on_click = &TForm1::Label5Click,
     .bind = forms::Bind<&TForm1::Label5>},
    {.kind = forms::Kind::Image,
     .name = "Image4",
     .parent = "Panel1",
     .bounds = {280, 128, 73, 65},
     .picture = "bookworm.jpg",
     .description = "Книжный червь в очках читает книгу",
     .bind = forms::Bind<&TForm1::Image4>},
    // The box of the scrolling purpose text, above everything else on Panel1.
    {.kind = forms::Kind::Panel,
     .name = "Panel2",
     .parent = "Panel1",
     .bounds = {208, 216, 329, 153},
     .color = forms::kWhite,
     .bind = forms::Bind<&TForm1::Panel2>},
    {.kind = forms::Kind::Label,
     .name = "Label3",
     .parent = "Panel2",
     .bounds = {8, 8, 321, 65},
     .text = "Программа создана в целях проверки знаний учащихся 5-х классов по теме "
             "\"Глаголы\" в рамках урока русского языка.",
     .font = fonts::Bold(fonts::kSans, 13, forms::kBlack),
     .color = forms::kWhite,
     .word_wrap = true,
     .bind = forms::Bind<&TForm1::Label3>},
    {.kind = forms::Kind::Timer,
     .name = "Timer1",
     .interval = 500,
     .on_timer = &TForm1::Timer1Timer,
     .bind = forms::Bind<&TForm1::Timer1>},
    {.kind = forms::Kind::Timer,
     .name = "Timer2",
     .interval = ScrollingCaption::kInterval,
     .on_timer = &TForm1::Timer2Timer,
     .bind = forms::Bind<&TForm1::Timer2>},
};
