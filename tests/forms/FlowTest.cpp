// Showing, hiding, closing, modal display, the activation rule, the error box and release.
//
// Sections: two forms; showing and modal display; handlers that throw or give up their form.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/forms/Harness.h"

namespace {

using forms::Kind;

// ---- Two forms

class Dialog : public forms::Form {
 public:
  int activations = 0;
  bool* left = nullptr;  // set by LeaveClick
  std::vector<std::string>* released = nullptr;
  ~Dialog() override {
    if (released) {
      released->push_back("dialog");
    }
  }
  void FormActivate() { ++activations; }
  void LeaveClick(forms::Control&) {
    App().ReleaseLater(*this);
    *left = Find("Leave") != nullptr;  // still whole: released at the start of the next turn
  }
  void DoneClick(forms::Control&) { Close(); }
  void QuitClick(forms::Control&) { App().Terminate(); }
  void ThrowClick(forms::Control&) { throw std::runtime_error("broken handler"); }
  static const forms::FormSpec<Dialog> kForm;
  static const forms::Node<Dialog> kLayout[];
};
inline constexpr forms::FormSpec<Dialog> Dialog::kForm = {.client_size = {100, 100},
                                                          .on_activate = &Dialog::FormActivate};
inline constexpr forms::Node<Dialog> Dialog::kLayout[] = {
    {.kind = Kind::Label, .name = "Done", .bounds = {0, 0, 50, 50}, .on_click = &Dialog::DoneClick},
    {.kind = Kind::Label,
     .name = "Quit",
     .bounds = {50, 0, 50, 50},
     .on_click = &Dialog::QuitClick},
    {.kind = Kind::Label,
     .name = "Throw",
     .bounds = {0, 50, 50, 50},
     .on_click = &Dialog::ThrowClick},
    {.kind = Kind::Label,
     .name = "Leave",
     .bounds = {50, 50, 50, 50},
     .on_click = &Dialog::LeaveClick},
};

class Main : public forms::Form {
 public:
  int activations = 0;
  int clicks = 0;
  int ticks = 0;
  bool returned = false;
  Dialog* dialog = nullptr;
  std::vector<std::string>* released = nullptr;
  ~Main() override {
    if (released) {
      released->push_back("main");
    }
  }
  void FormActivate() { ++activations; }
  void Tick(forms::Timer&) { ++ticks; }
  void StartClick(forms::Control&) {
    ++clicks;
    dialog = forms::Create<Dialog>(*this);
    dialog->ShowModal();
    returned = true;
  }
  static const forms::FormSpec<Main> kForm;
  static const forms::Node<Main> kLayout[];
};
inline constexpr forms::FormSpec<Main> Main::kForm = {
    .client_size = {200, 100}, .title_bar_buttons = true, .on_activate = &Main::FormActivate};
inline constexpr forms::Node<Main> Main::kLayout[] = {
    {.kind = Kind::Label,
     .name = "Start",
     .bounds = {0, 0, 100, 100},
     .on_click = &Main::StartClick},
    {.kind = Kind::Label,
     .name = "Link",
     .bounds = {100, 0, 100, 100},
     .cursor = forms::Cursor::Hand,
     .hint = "Over here"},
    {.kind = Kind::Timer, .name = "Timer1", .interval = 120, .on_timer = &Main::Tick},
};

// What only the event loop calls (dispatch, painting, modal steps) is out of a screen's reach;
// what screens call is not.
template <class F>
constexpr bool kPaintsPending = requires(F& form) {
  form.PaintPending();
};
template <class F>
constexpr bool kTakesPointer = requires(F& form) {
  form.PointerMove(forms::Point{});
};
template <class A, class F>
constexpr bool kRunsModal = requires(A& app, F& form) {
  app.RunModal(form);
};
template <class F>
constexpr bool kShows = requires(F& form) {
  form.Show();
};
static_assert(!kPaintsPending<forms::Form> && !kTakesPointer<forms::Form>);
static_assert(!kRunsModal<forms::Application, forms::Form>);
static_assert(kShows<forms::Form>);

// ---- Showing and modal display

struct FlowTest : ::testing::Test {
  FlowTest() {
    h.app.SetTitle("The quiz");
    main = forms::Create<Main>(h.app);
    other = forms::Create<Dialog>(h.app);
  }
  forms_test::Harness h;
  Main* main = nullptr;
  Dialog* other = nullptr;
};

TEST_F(FlowTest, RunShowsTheMainWindowCentredAndAClosedMainWindowEndsIt) {
  std::vector<std::string> released;
  main->released = &released;
  h.driver.Then([&] {
    EXPECT_EQ(h.driver.VisibleForms(), std::vector<forms::Form*>{main});
    EXPECT_EQ(h.driver.FocusedForm(), main);
    EXPECT_EQ(main->activations, 1);
    const forms::HeadlessWindow& window = *h.display.Windows().back();
    EXPECT_FALSE(window.Spec().position.has_value());  // the backend centres it
    EXPECT_EQ(window.Position(), (forms::Point{(1280 - 200) / 2, (1024 - 100) / 2}));
    EXPECT_TRUE(window.Spec().title.empty());
    EXPECT_EQ(h.display.AppTitle(), "The quiz");
  });
  h.driver.RequestClose(*main);
  h.driver.Run();
  EXPECT_TRUE(h.app.Terminated());
  EXPECT_EQ(released, std::vector<std::string>{"main"});
  EXPECT_TRUE(h.app.Forms().empty());
  EXPECT_TRUE(h.display.Windows().empty());
}

TEST_F(FlowTest, ModalDisplayDisablesTheOthersRunsANestedLoopAndRestoresFocus) {
  h.driver.Click(*main, {10, 10});
  h.driver.Advance(360);
  h.driver.Then([&] {
    ASSERT_NE(main->dialog, nullptr);
    EXPECT_FALSE(main->returned);  // still inside ShowModal
    EXPECT_FALSE(main->Enabled());
    EXPECT_TRUE(main->dialog->Modal());
    EXPECT_EQ(h.driver.FocusedForm(), main->dialog);
    EXPECT_EQ(main->dialog->activations, 1);
    EXPECT_EQ(main->ticks, 3);  // the disabled form goes on ticking
    EXPECT_EQ(h.display.Windows().back()->Spec().kind, forms::WindowKind::Modal);
    main->Window()->Raise();             // as a window manager would on a click
    h.driver.ClickNow(*main, {10, 10});  // a disabled form takes no click ...
    h.driver.CloseNow(*main);            // ... and no close request
  });
  h.driver.Then([&] {
    EXPECT_EQ(main->clicks, 1);
    EXPECT_EQ(h.display.Windows().back(), main->dialog->Window());  // the press raised it
    EXPECT_TRUE(main->Visible());
    h.driver.ClickNow(*main->dialog, {10, 10});  // "Done"
  });
  h.driver.Then([&] {
    EXPECT_TRUE(main->returned);
    EXPECT_TRUE(main->Enabled());
    EXPECT_FALSE(main->dialog->Visible());  // hidden, still owned by main
    EXPECT_EQ(main->OwnedForms().size(), 1u);
    EXPECT_EQ(h.driver.FocusedForm(), main);
    EXPECT_EQ(h.display.FocusedWindow(), main->Window());
  });
  h.driver.Advance(1000);  // focus-in reports of the re-activated window have come and gone
  h.driver.RequestClose(*main);
  h.driver.Run();
}

// Under a modal form the pointer shows no hand cursor and no hint; once the modal form is
// closed, the same place does.
TEST_F(FlowTest, ThePointerOverADisabledFormFindsNoHandAndNoHint) {
  h.driver.Click(*main, {10, 10});
  h.driver.MoveTo(*main, {150, 50});
  h.driver.Advance(3000);
  h.driver.Then([&] {
    ASSERT_NE(main->dialog, nullptr);
    EXPECT_EQ(h.driver.CursorOver(*main), forms::Cursor::Arrow);
    EXPECT_EQ(h.driver.LastHint(), "");
    h.driver.ClickNow(*main->dialog, {10, 10});  // "Done"
  });
  h.driver.MoveTo(*main, {160, 50});
  h.driver.Advance(3000);
  h.driver.Then([&] {
    EXPECT_EQ(h.driver.CursorOver(*main), forms::Cursor::Hand);
    EXPECT_EQ(h.driver.LastHint(), "Over here");
  });
  h.driver.RequestClose(*main);
  h.driver.Run();
}

TEST_F(FlowTest, ADoubleClickOpensOneModalFormAndTheSecondClickIsDropped) {
  h.driver.Then([&] {
    h.driver.ClickNow(*main, {10, 10});
    h.driver.ClickNow(*main, {10, 10});
  });
  h.driver.Then([&] {
    EXPECT_EQ(main->clicks, 1);
    EXPECT_EQ(main->OwnedForms().size(), 1u);
    // The same on the modal form: the first click closes it, the second finds it hidden.
    h.driver.ClickNow(*main->dialog, {10, 10});
    h.driver.ClickNow(*main->dialog, {10, 10});
  });
  h.driver.Advance(100);
  h.driver.Then([&] {
    EXPECT_EQ(main->clicks, 1);
    EXPECT_TRUE(main->returned);
    EXPECT_TRUE(main->Enabled());
    h.app.Terminate();
  });
  h.driver.Run();
}

TEST_F(FlowTest, ReturningFromAModalFormRunsNoActivationHandler) {
  int activations_after_return = -1;
  h.driver.Click(*main, {10, 10});
  h.driver.Then([&] { h.driver.ClickNow(*main->dialog, {10, 10}); });
  h.driver.Advance(100);
  h.driver.Then([&] {
    activations_after_return = main->activations;
    // Switching away and back: the focus enters again, the record already names the form.
    main->Window()->Activate();
  });
  h.driver.Advance(100);
  h.driver.Then([&] { EXPECT_EQ(main->activations, 1); });
  h.driver.Then([&] { h.app.Terminate(); });
  h.driver.Run();
  EXPECT_EQ(activations_after_return, 1);
}

TEST_F(FlowTest, ActivationRunsWhenTheFocusPassesFromAnotherForm) {
  h.driver.Then([&] {
    main->Hide();
    other->Show();
    EXPECT_EQ(other->activations, 1);
    other->Show();  // already visible: only brought to the front
    EXPECT_EQ(other->activations, 1);
    EXPECT_EQ(h.display.WindowsCreated(), 2);
    main->Show();  // the focus passes back
    EXPECT_EQ(main->activations, 2);
    h.app.Terminate();
  });
  h.driver.Run();
}

TEST_F(FlowTest, CloseEndsAModalDisplayEndsTheProgramOrHides) {
  // Another form: hidden.
  h.driver.Then([&] {
    other->Show();
    other->Close();
    EXPECT_FALSE(other->Visible());
    EXPECT_FALSE(h.app.Terminated());
  });
  // A modal form: the modal display ends, the form is hidden, the program goes on.
  h.driver.Click(*main, {10, 10});
  h.driver.Then([&] { main->dialog->Close(); });
  h.driver.Then([&] {
    EXPECT_TRUE(main->returned);
    EXPECT_FALSE(main->dialog->Visible());
    EXPECT_FALSE(h.app.Terminated());
    main->Close();  // the main window: the end
  });
  h.driver.Run();
  EXPECT_TRUE(h.app.Terminated());
}

TEST_F(FlowTest, TheEndRequestedInsideAModalDisplayEndsBothLoops) {
  h.driver.Click(*main, {10, 10});
  h.driver.Then([&] { h.driver.ClickNow(*main->dialog, {60, 10}); });  // "Quit"
  h.driver.Run();
  EXPECT_TRUE(h.app.Terminated());
}

TEST_F(FlowTest, AHiddenFormIsShownAgainWhereItWas) {
  h.driver.Then([&] {
    other->Show();
    const forms::Point first = *other->Position();
    other->Hide();
    EXPECT_EQ(other->Window(), nullptr);
    other->Show();
    const auto& params = dynamic_cast<forms::HeadlessWindow*>(other->Window())->Spec();
    EXPECT_EQ(params.position, first);
    h.app.Terminate();
  });
  h.driver.Run();
}

// ---- Handlers that throw or give up their form

TEST_F(FlowTest, AThrowingHandlerShowsTheErrorBoxAndTheLoopGoesOn) {
  h.driver.Then([&] { other->Show(); });
  h.driver.Click(*other, {10, 60});  // "Throw"
  h.driver.Then([&] {
    const std::vector<forms::Form*> visible = h.driver.VisibleForms();
    ASSERT_EQ(visible.size(), 3u);
    forms::Form* box = visible.back();
    EXPECT_TRUE(box->Modal());
    EXPECT_EQ(box->Caption(), "The quiz");
    EXPECT_EQ(box->Find<forms::Label>("message")->Text(), "broken handler");
    EXPECT_FALSE(other->Enabled());
    const forms::Control* ok = box->Find("ok");
    h.driver.ClickNow(*box, {ok->Left() + 5, ok->Top() + 5});
  });
  h.driver.Then([&] {
    EXPECT_EQ(h.driver.VisibleForms().size(), 2u);
    EXPECT_TRUE(other->Enabled());
    EXPECT_EQ(h.driver.FocusedForm(), other);
  });
  h.driver.Then([&] { EXPECT_EQ(h.app.Forms().size(), 2u); });  // the box is released
  const int ticks_before = main->ticks;
  h.driver.Advance(240);
  h.driver.Then([&] {
    EXPECT_GE(main->ticks, ticks_before + 2);
    h.app.Terminate();
  });
  h.driver.Run();
}

TEST_F(FlowTest, AFormGivenUpByItsOwnHandlerGoesAtTheNextTurn) {
  std::vector<std::string> released;
  bool whole_in_handler = false;
  other->released = &released;
  other->left = &whole_in_handler;
  h.driver.Then([&] { other->Show(); });
  h.driver.Click(*other, {75, 75});  // "Leave"
  h.driver.Then([&] {
    EXPECT_TRUE(whole_in_handler);
    EXPECT_TRUE(released.empty());  // until the next turn begins
  });
  h.driver.Then([&] {
    EXPECT_EQ(released, std::vector<std::string>{"dialog"});
    EXPECT_EQ(h.app.Forms().size(), 1u);
    EXPECT_EQ(h.driver.VisibleForms(), std::vector<forms::Form*>{main});
    h.app.Terminate();
  });
  h.driver.Run();
}

class BrokenCreate : public forms::Form {
 public:
  void FormCreate() { throw std::runtime_error("cannot start"); }
  static const forms::FormSpec<BrokenCreate> kForm;
  static const forms::Node<BrokenCreate> kLayout[];
};
inline constexpr forms::FormSpec<BrokenCreate> BrokenCreate::kForm = {
    .client_size = {10, 10}, .on_create = &BrokenCreate::FormCreate};
inline constexpr forms::Node<BrokenCreate> BrokenCreate::kLayout[] = {
    {.kind = Kind::Label, .name = "Label1"}};

TEST_F(FlowTest, AThrowingCreationHandlerIsShownAndTheFormStillExists) {
  std::string shown;
  h.driver.Then([&] {
    // The error box's own loop runs this step: close the box.
    forms::Form* box = h.driver.VisibleForms().back();
    shown = box->Find<forms::Label>("message")->Text();
    h.driver.CloseNow(*box);
  });
  auto* broken = forms::Create<BrokenCreate>(h.app);
  EXPECT_EQ(shown, "cannot start");
  EXPECT_FALSE(broken->Visible());
  EXPECT_EQ(h.app.MainForm(), main);  // the error box never became the main window
}

}  // namespace
