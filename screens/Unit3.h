#pragma once
// The instructions and result screen: two paragraphs on the test, the start button
// "Начать !", the menu item "Выход", and the frame "Твой результат:" where the result of the
// latest attempt scrolls endlessly. Each attempt runs on a fresh question screen owned by this
// screen and shown modally over it.

#include "forms/layout/Layout.h"
#include "screens/Fonts.h"
#include "screens/ScrollingCaption.h"

class TForm3 : public forms::Form {
 public:
  forms::Panel* Panel1 = nullptr;
  forms::Bevel* Bevel1 = nullptr;
  forms::Image* Image1 = nullptr;
  forms::Image* Image2 = nullptr;
  forms::Panel* Panel3 = nullptr;
  forms::Image* Image4 = nullptr;
  forms::Image* Image3 = nullptr;
  forms::Image* Image5 = nullptr;
  forms::Image* Image6 = nullptr;
  forms::Label* Label3 = nullptr;
  forms::Label* Label1 = nullptr;
  forms::StaticText* StaticText1 = nullptr;
  forms::GroupBox* GroupBox1 = nullptr;
  forms::Panel* Panel2 = nullptr;
  forms::Label* Label2 = nullptr;
  forms::Timer* Timer1 = nullptr;

  void StaticText1Click(forms::Control& sender);
  void N2Click(forms::MenuItem& sender);
  void Timer1Timer(forms::Timer& sender);
  void FormActivate();

  // The window has no close button; a close request that comes all the same (a keyboard
  // shortcut of the window manager) leaves the program as "Выход" does, so the program is
  // never left running without a window.
  void OnCloseRequest() override;

  static const forms::FormSpec<TForm3> kForm;
  static const forms::Node<TForm3> kLayout[];

 private:
  ScrollingCaption Result() { return {*Panel2, *Label2}; }
};

extern TForm3* Form3;  // NOLINT(readability-identifier-naming): the instructions screen

inline constexpr forms::Font kParagraphFont = fonts::Bold(fonts::kSans, 13, forms::kWindowText);

inline constexpr forms::FormSpec<TForm3> TForm3::kForm = {
    .client_size = {673, 449},
    .color = forms::kWhite,
    .title_bar_buttons = false,
    .menu = {.name = "N2", .caption = "Выход", .on_click = &TForm3::N2Click},
    .on_activate = &TForm3::FormActivate};

inline constexpr forms::Node<TForm3> TForm3::kLayout[] = {
    {.kind = forms::Kind::Panel,
     .name = "Panel1",
     .bounds = {0, 0, 673, 449},
     .color = forms::kWhite,
     .bevel_inner = forms::BevelCut::Lowered,
     .bevel_width = 2,
     .bind = forms::Bind<&TForm3::Panel1>},
    // The left strip: a rule along its right side, under two copies of the floral pattern.
    {.kind = forms::Kind::Bevel,
     .name = "Bevel1",
     .parent = "Panel1",
     .bounds = {0, 0, 121, 449},
     .bevel = forms::BevelCut::Lowered,
     .shape = forms::BevelShape::RightLine,
     .bind = forms::Bind<&TForm3::Bevel1>},
    {.kind = forms::Kind::Image,
     .name = "Image1",
     .parent = "Panel1",
     .bounds = {0, 0, 121, 225},
     .picture = "wallpaper.jpg",
     .description = "Цветочный узор",
     .bind = forms::Bind<&TForm3::Image1>},
    {.kind = forms::Kind::Image,
     .name = "Image2",
     .parent = "Panel1",
     .bounds = {0, 224, 121, 225},
     .picture = "wallpaper.jpg",
     .description = "Цветочный узор",
     .bind = forms::Bind<&TForm3::Image2>},
    {.kind = forms::Kind::Panel,
     .name = "Panel3",
     .parent = "Panel1",
     .bounds = {120, 0, 553, 449},
     .color = forms::kWhite,
     .bevel_outer = forms::BevelCut::Raised,
     .bevel_width = 1,
     .bind = forms::Bind<&TForm3::Panel3>},
    {.kind = forms::Kind::Image,
     .name = "Image4",
     .parent = "Panel3",
     .bounds = {8, 368, 73, 73},
     .picture = "flowers.jpg",
     .description = "Веточка голубых цветов",
     .bind = forms::Bind<&TForm3::Image4>},
    {.kind = forms::Kind::Image,
     .name = "Image3",
     .parent = "Panel3",
     .bounds = {8, 72, 73, 65},
     .picture = "quill_inkwell.jpg",
     .description = "Перо в чернильнице и открытая книга",
     .bind = forms::Bind<&TForm3::Image3>},
    {.kind = forms::Kind::Image,
     .name = "Image5",
     .parent = "Panel3",
     .bounds = {472, 248, 73, 73},
     .picture = "flowers.jpg",
     .turned = true,
     .description = "Веточка голубых цветов",
     .bind = forms::Bind<&TForm3::Image5>},
    {.kind = forms::Kind::Image,
     .name = "Image6",
     .parent = "Panel3",
     .bounds = {8, 0, 185, 65},
     .picture = "welcome.jpg",
     .description = "Надпись WELCOME и две розы",
     .bind = forms::Bind<&TForm3::Image6>},
    {.kind = forms::Kind::Label,
     .name = "Label3",
     .parent = "Panel3",
     .bounds = {80, 72, 409, 81},
     .text = "Сейчас Вам предстоит ответить на 10 вопросов из курса русского языка, тема - "
             "\"Глаголы\". Внимательно читайте вопрос, затем выбирайте тот вариант ответа, "
             "который кажется Вам правильным, и нажимайте кнопку \"ОК\". ",
     .font = kParagraphFont,
     .color = forms::kWhite,
     .word_wrap = true,
     .bind = forms::Bind<&TForm3::Label3>},
    {.kind = forms::Kind::Label,
     .name = "Label1",
     .parent = "Panel3",
     .bounds = {80, 152, 409, 65},
     .text = "После того, как Вы ответите на все вопросы, программа автоматически вернет Вас в "
             "это же окно, где ниже будет прокручиваться результат тестирования. Успехов!",
     .font = kParagraphFont,
     .color = forms::kWhite,
     .word_wrap = true,
     .bind = forms::Bind<&TForm3::Label1>},
    {.kind = forms::Kind::StaticText,
     .name = "StaticText1",
     .parent = "Panel3",
     .bounds = {408, 208, 78, 26},
     .text = "Начать !",
     .font = fonts::Bold(fonts::kSerif, 19, forms::kBlack, true),
     .color = forms::kWhite,
     .auto_size = true,
     .cursor = forms::Cursor::Hand,
     .bevel_outer = forms::BevelCut::Raised,
     .bevel_inner = forms::BevelCut::Lowered,
     .border = true,
     .tab_stop = true,
     .on_click = &TForm3::StaticText1Click,
     .bind = forms::Bind<&TForm3::StaticText1>},
    // The result frame lies above Panel3, over the blank sides of the two flower sprays.
    {.kind = forms::Kind::GroupBox,
     .name = "GroupBox1",
     .parent = "Panel1",
     .bounds = {184, 240, 425, 193},
     .text = "Твой результат:",
     .font = fonts::Bold(fonts::kSans, 13, forms::kBlue),
     .color = forms::kWhite,
     .bind = forms::Bind<&TForm3::GroupBox1>},
    {.kind = forms::Kind::Panel,
     .name = "Panel2",
     .parent = "GroupBox1",
     .bounds = {8, 24, 409, 161},
     .parent_font = true,
     .color = forms::kWhite,
     .bind = forms::Bind<&TForm3::Panel2>},
    {.kind = forms::Kind::Label,
     .name = "Label2",
     .parent = "Panel2",
     .bounds = {16, 8, 377, 57},
     .parent_font = true,
     .color = forms::kWhite,
     .word_wrap = true,
     .bind = forms::Bind<&TForm3::Label2>},
    {.kind = forms::Kind::Timer,
     .name = "Timer1",
     .interval = ScrollingCaption::kInterval,
     .on_timer = &TForm3::Timer1Timer,
     .bind = forms::Bind<&TForm3::Timer1>},
};
