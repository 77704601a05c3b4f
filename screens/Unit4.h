/*
 * Describes a screen as two constant tables plus the handlers they point to: kForm names
 * FormCreate as the creation hook, and kLayout gives each control its box, its style and the
 * member that refers to it. Text that depends on the question is absent from the tables;
 * ShowQuestion fills it in from the engine's quiz state, so the class has no question counter of
 * its own. Options gathers the separate button members into an array, which lets ShowQuestion
 * write and ChosenOption read them by option number.
 */
#pragma once
// The question screen of one attempt: the question number, the question, its three options
// as radio buttons and the "ОК" text that commits the chosen one; a vertical bar counts the
// correct answers. After the tenth answer it hands the result to the instructions screen and
// closes. Every question screen starts a new quiz when it is built.

#include <array>
#include <optional>

#include "engine/Quiz.h"
#include "forms/layout/Layout.h"
#include "screens/Fonts.h"

class TForm4 : public forms::Form {
 public:
  // Each control pointer starts null and is named in the bind of one kLayout entry. FormCreate
  // reaches the labels and option buttons through ShowQuestion, so they must be bound before it
  // runs.
  forms::Panel* Panel1 = nullptr;
  forms::Label* Label1 = nullptr;
  forms::Label* Label2 = nullptr;
  forms::Image* Image1 = nullptr;
  forms::Image* Image2 = nullptr;
  forms::Image* Image4 = nullptr;
  forms::Image* Image5 = nullptr;
  forms::Image* Image6 = nullptr;
  forms::Image* Image7 = nullptr;
  forms::Image* Image8 = nullptr;
  forms::Image* Image9 = nullptr;
  forms::Image* Image10 = nullptr;
  forms::Image* Image11 = nullptr;
  forms::Image* Image3 = nullptr;
  forms::Image* Image12 = nullptr;
  forms::Image* Image13 = nullptr;
  forms::Label* Label4 = nullptr;
  // Moves one step for each answer that AnswerQuestion reports as true; with a range of 0 to
  // kQuestionCount it is full only when all of them were.
  forms::ProgressBar* PB1 = nullptr;
  // Only a frame: the option buttons are children of Panel1, not of this box, and their bounds are
  // given in Panel1's coordinates.
  forms::GroupBox* RadioGroup1 = nullptr;
  forms::RadioButton* RadioButton1 = nullptr;
  forms::RadioButton* RadioButton2 = nullptr;
  forms::RadioButton* RadioButton3 = nullptr;
  forms::StaticText* StaticText1 = nullptr;

  void FormCreate();
  // Submits whatever ChosenOption returns, including no choice at all, and leaves the handling of
  // that case to the engine.
  void StaticText1Click(forms::Control& sender);
  // Puts the current question of the quiz state on the screen, no option chosen.
  void ShowQuestion();

  static const forms::FormSpec<TForm4> kForm;
  // The bound is left open here and follows from the initializer below, so adding a control needs
  // no count to be updated.
  static const forms::Node<TForm4> kLayout[];

 private:
  // The option buttons from the top: option number i is element i - 1.
  std::array<forms::RadioButton*, engine::kOptionCount> Options() const {
    // The list must match kOptionCount: a smaller count would not compile, while a larger one
    // would leave null pointers at the end, which ShowQuestion and ChosenOption dereference.
    return {RadioButton1, RadioButton2, RadioButton3};
  }
  // Gives the number of the first checked button, counted from 1, or nullopt when none is checked;
  // with only RadioButton2 checked it returns 2.
  std::optional<int> ChosenOption() const;
};

// StaticText1Click closes the screen through this pointer rather than through this, so it has to
// refer to the screen that was clicked.
extern TForm4* Form4;  // NOLINT(readability-identifier-naming): the question screen in use

inline constexpr forms::Font kQuestionFont = fonts::Bold(fonts::kSans, 13, forms::kBlack);

inline constexpr forms::FormSpec<TForm4> TForm4::kForm = {.client_size = {610, 440},
                                                          .color = forms::kWhite,
                                                          .title_bar_buttons = false,
                                                          .on_create = &TForm4::FormCreate};

// A tile of the two edge columns: an 89 × 89 box overlapping the one above it by a row.
constexpr forms::Node<TForm4> PlaidTile(std::string_view name, forms::Binding<TForm4> bind,
                                        int left, int top) {
  // Tops go up in steps of 88, one less than the height, so a tile at 0 covers rows 0 to 88 and
  // the next starts on row 88. Five tiles reach 352 + 89 = 441, just past the panel's height of
  // 440. The name and bind passed in must belong to the same member.
  return {.kind = forms::Kind::Image,
          .name = name,
          .parent = "Panel1",
          .bounds = {left, top, 89, 89},
          .picture = "plaid.jpg",
          .description = "Клетчатый узор",
          .bind = bind};
}

// Panel1 comes first and every later entry names it as parent. Order matters where boxes overlap:
// Image12 covers the lower right corner of Label2, and RadioGroup1, filled white, has to precede
// the buttons lying inside it. Label2, Label4 and the three buttons have no text here because
// ShowQuestion sets it before each answer.
inline constexpr forms::Node<TForm4> TForm4::kLayout[] = {
    {.kind = forms::Kind::Panel,
     .name = "Panel1",
     .bounds = {0, 0, 610, 440},
     .color = forms::kWhite,
     .bind = forms::Bind<&TForm4::Panel1>},
    // Graphic controls of Panel1, each painted over the ones before it.
    {.kind = forms::Kind::Label,
     .name = "Label1",
     .parent = "Panel1",
     .bounds = {152, 8, 361, 41},
     .text = "Выберите правильный ответ и нажмите кнопку \"ОК\"",
     .font = fonts::Bold(fonts::kSans, 16, forms::kBlue),
     .transparent = true,
     .word_wrap = true,
     .alignment = forms::Alignment::Center,
     .bind = forms::Bind<&TForm4::Label1>},
    {.kind = forms::Kind::Label,
     .name = "Label2",
     .parent = "Panel1",
     .bounds = {160, 88, 337, 105},
     .font = kQuestionFont,
     .transparent = true,
     .word_wrap = true,
     .alignment = forms::Alignment::Center,
     .bind = forms::Bind<&TForm4::Label2>},
    PlaidTile("Image1", forms::Bind<&TForm4::Image1>, 0, 0),
    PlaidTile("Image2", forms::Bind<&TForm4::Image2>, 0, 88),
    PlaidTile("Image4", forms::Bind<&TForm4::Image4>, 0, 176),
    PlaidTile("Image5", forms::Bind<&TForm4::Image5>, 0, 264),
    PlaidTile("Image6", forms::Bind<&TForm4::Image6>, 0, 352),
    PlaidTile("Image7", forms::Bind<&TForm4::Image7>, 520, 0),
    PlaidTile("Image8", forms::Bind<&TForm4::Image8>, 520, 88),
    PlaidTile("Image9", forms::Bind<&TForm4::Image9>, 520, 176),
    PlaidTile("Image10", forms::Bind<&TForm4::Image10>, 520, 264),
    PlaidTile("Image11", forms::Bind<&TForm4::Image11>, 520, 352),
    {.kind = forms::Kind::Image,
     .name = "Image3",
     .parent = "Panel1",
     .bounds = {88, 8, 65, 57},
     .picture = "owl.jpg",
     .description = "Золотая сова на ветке",
     .bind = forms::Bind<&TForm4::Image3>},
    {.kind = forms::Kind::Image,
     .name = "Image12",
     .parent = "Panel1",
     .bounds = {448, 152, 57, 57},
     .picture = "dove.jpg",
     .description = "Золотой голубь",
     .bind = forms::Bind<&TForm4::Image12>},
    {.kind = forms::Kind::Image,
     .name = "Image13",
     .parent = "Panel1",
     .bounds = {352, 368, 73, 65},
     .picture = "owl_glasses.jpg",
     .description = "Золотая сова в очках",
     .bind = forms::Bind<&TForm4::Image13>},
    {.kind = forms::Kind::Label,
     .name = "Label4",
     .parent = "Panel1",
     .bounds = {160, 56, 337, 16},
     .font = fonts::Bold(fonts::kSans, 13, forms::kWindowText),
     .color = forms::kWhite,
     .alignment = forms::Alignment::Center,
     .bind = forms::Bind<&TForm4::Label4>},
    // Windowed controls, above every label and picture; the options above their frame.
    {.kind = forms::Kind::ProgressBar,
     .name = "PB1",
     .parent = "Panel1",
     .bounds = {112, 72, 17, 136},
     .hint = "Количество верных ответов",
     .min = 0,
     .max = engine::kQuestionCount,
     .step = 1,
     .position = 0,
     .bind = forms::Bind<&TForm4::PB1>},
    {.kind = forms::Kind::GroupBox,
     .name = "RadioGroup1",
     .parent = "Panel1",
     .bounds = {96, 208, 417, 153},
     .text = "Варианты ответов:",
     .font = fonts::Bold(fonts::kSans, 13, forms::kRed),
     .color = forms::kWhite,
     .bind = forms::Bind<&TForm4::RadioGroup1>},
    {.kind = forms::Kind::RadioButton,
     .name = "RadioButton1",
     .parent = "Panel1",
     .bounds = {104, 232, 401, 33},
     .font = kQuestionFont,
     .color = forms::kWhite,
     .tab_stop = true,
     .bind = forms::Bind<&TForm4::RadioButton1>},
    {.kind = forms::Kind::RadioButton,
     .name = "RadioButton2",
     .parent = "Panel1",
     .bounds = {104, 280, 401, 25},
     .font = kQuestionFont,
     .color = forms::kWhite,
     .tab_stop = true,
     .bind = forms::Bind<&TForm4::RadioButton2>},
    {.kind = forms::Kind::RadioButton,
     .name = "RadioButton3",
     .parent = "Panel1",
     .bounds = {104, 320, 401, 33},
     .font = kQuestionFont,
     .color = forms::kWhite,
     .tab_stop = true,
     .bind = forms::Bind<&TForm4::RadioButton3>},
    {.kind = forms::Kind::StaticText,
     .name = "StaticText1",
     .parent = "Panel1",
     .bounds = {432, 384, 73, 33},
     .text = "ОК",
     .font = fonts::Bold(fonts::kSerif, 16, forms::kBlue, true),
     .color = forms::kWhite,
     .alignment = forms::Alignment::Center,
     .cursor = forms::Cursor::Hand,
     .bevel_outer = forms::BevelCut::Raised,
     .bevel_inner = forms::BevelCut::Lowered,
     .border = true,
     .tab_stop = true,
     .on_click = &TForm4::StaticText1Click,
     .bind = forms::Bind<&TForm4::StaticText1>},
};
