// The program's accessible tree as Windows' screen readers get it: through oleacc
// (AccessibleObjectFromWindow, AccessibleChildren) from the real windows of the Windows
// backend, on an X server of the test's own under wine. Every screen's tree has the roles and
// names the shared model gives it, said in MSAA's terms (the model is what the Linux tree is
// made of), and a reader's default action walks the program from the title to a question.

#include <gtest/gtest.h>

#include "forms/win32/Windows.h"

#include <ole2.h>
#include <oleacc.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Program.h"
#include "forms/Clock.h"
#include "forms/Form.h"
#include "forms/MenuItem.h"
#include "forms/Timer.h"
#include "forms/a11y/AccessibleModel.h"
#include "forms/gfx/FontSetUp.h"
#include "forms/win32/Win32Accessibility.h"
#include "forms/win32/Win32Display.h"
#include "forms/win32/Win32Window.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"

namespace {

// A node as a reader reads it: role, name, and the same of its children.
struct Read {
  LONG role = 0;
  std::string name;
  std::vector<Read> children;
};

std::string Utf8(BSTR text) {
  if (text == nullptr) {
    return {};
  }
  const int length = static_cast<int>(SysStringLen(text));
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
  SysFreeString(text);
  return utf8;
}

VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

std::vector<IAccessible*> ChildrenOf(IAccessible* object) {
  LONG count = 0;
  object->get_accChildCount(&count);
  if (count == 0) {
    return {};
  }
  std::vector<VARIANT> found(static_cast<std::size_t>(count));
  LONG obtained = 0;
  EXPECT_EQ(AccessibleChildren(object, 0, count, found.data(), &obtained), S_OK);
  std::vector<IAccessible*> children;
  for (LONG i = 0; i < obtained; ++i) {
    VARIANT& child = found[static_cast<std::size_t>(i)];
    EXPECT_EQ(child.vt, VT_DISPATCH) << "every node is an object of its own";
    IAccessible* accessible = nullptr;
    if (child.vt == VT_DISPATCH && child.pdispVal != nullptr &&
        SUCCEEDED(child.pdispVal->QueryInterface(IID_IAccessible,
                                                 reinterpret_cast<void**>(&accessible)))) {
      children.push_back(accessible);
    }
    VariantClear(&child);
  }
  return children;
}

Read ReadTree(IAccessible* object) {
  Read node;
  VARIANT role;
  VariantInit(&role);
  object->get_accRole(Self(), &role);
  node.role = role.lVal;
  BSTR name = nullptr;
  object->get_accName(Self(), &name);
  node.name = Utf8(name);
  for (IAccessible* child : ChildrenOf(object)) {
    node.children.push_back(ReadTree(child));
    child->Release();
  }
  return node;
}

// The roles as Windows' own controls have them, written out here apart from the bridge.
LONG MsaaRoleOf(forms::AccessibleRole role) {
  using forms::AccessibleRole;
  static const std::map<AccessibleRole, LONG> kRoles = {
      {AccessibleRole::Frame, ROLE_SYSTEM_CLIENT},
      {AccessibleRole::Dialog, ROLE_SYSTEM_DIALOG},
      {AccessibleRole::MenuBar, ROLE_SYSTEM_MENUBAR},
      {AccessibleRole::MenuItem, ROLE_SYSTEM_MENUITEM},
      {AccessibleRole::Panel, ROLE_SYSTEM_PANE},
      {AccessibleRole::Label, ROLE_SYSTEM_STATICTEXT},
      {AccessibleRole::Link, ROLE_SYSTEM_LINK},
      {AccessibleRole::Image, ROLE_SYSTEM_GRAPHIC},
      {AccessibleRole::Separator, ROLE_SYSTEM_SEPARATOR},
      {AccessibleRole::RadioButton, ROLE_SYSTEM_RADIOBUTTON},
      {AccessibleRole::ProgressBar, ROLE_SYSTEM_PROGRESSBAR},
      {AccessibleRole::PushButton, ROLE_SYSTEM_PUSHBUTTON},
  };
  return kRoles.at(role);
}

Read FromModel(const forms::Application& app, const forms::AccessibleSubject& subject,
               const std::vector<forms::AccessibleItem>& items) {
  Read node{MsaaRoleOf(forms::RoleOf(subject)), forms::NameOf(app, subject), {}};
  for (const forms::AccessibleItem& item : items) {
    node.children.push_back(FromModel(
        app, {forms::AccessiblePart::Control, subject.form, item.control}, item.children));
  }
  return node;
}

// What the model says the form's tree is: the frame, its menu bar and item, its controls.
Read Expected(const forms::Application& app, forms::Form& form) {
  Read frame = FromModel(app, {forms::AccessiblePart::Frame, &form, nullptr},
                         forms::AccessibleControls(form));
  if (form.Menu() != nullptr) {
    Read bar = FromModel(app, {forms::AccessiblePart::MenuBar, &form, nullptr}, {});
    bar.children.push_back(FromModel(app, {forms::AccessiblePart::MenuItem, &form, nullptr}, {}));
    frame.children.insert(frame.children.begin(), bar);
  }
  return frame;
}

std::string Print(const Read& node, int depth = 0) {
  std::string text = std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                     std::to_string(node.role) + " \"" + node.name + "\"\n";
  for (const Read& child : node.children) {
    text += Print(child, depth + 1);
  }
  return text;
}

// The depth-first first object under `object` with `role` and `name`; null if none.
IAccessible* Find(IAccessible* object, LONG role, const std::string& name) {
  for (IAccessible* child : ChildrenOf(object)) {
    VARIANT child_role;
    VariantInit(&child_role);
    child->get_accRole(Self(), &child_role);
    BSTR child_name = nullptr;
    child->get_accName(Self(), &child_name);
    if (child_role.lVal == role && Utf8(child_name) == name) {
      return child;
    }
    IAccessible* found = Find(child, role, name);
    child->Release();
    if (found != nullptr) {
      return found;
    }
  }
  return nullptr;
}

LONG StateOf(IAccessible* object) {
  VARIANT state;
  VariantInit(&state);
  object->get_accState(Self(), &state);
  return state.lVal;
}

// What a reader hears, as it hears it: each event of the program's windows with the role and
// name of the object it names (AccessibleObjectFromEvent), a line each.
class Events {
 public:
  Events() {
    Listening() = this;
    hook_ = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &Events::Heard, GetCurrentProcessId(), 0,
                            WINEVENT_OUTOFCONTEXT);
  }
  ~Events() {
    UnhookWinEvent(hook_);
    Listening() = nullptr;
  }
  Events(const Events&) = delete;
  Events& operator=(const Events&) = delete;

  bool Hooked() const { return hook_ != nullptr; }
  bool Heard(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
  }
  // The name of the first event of kind `event` on an object of `role`; none if none came.
  std::optional<std::string> NameHeard(DWORD event, LONG role) const {
    const std::string prefix = std::to_string(event) + " " + std::to_string(role) + " \"";
    for (const std::string& line : lines_) {
      if (line.starts_with(prefix)) {
        return line.substr(prefix.size(), line.size() - prefix.size() - 1);
      }
    }
    return std::nullopt;
  }
  std::string All() const {
    std::string all;
    for (const std::string& line : lines_) {
      all += line + "\n";
    }
    return all;
  }

  static std::string Line(DWORD event, LONG role, const std::string& name) {
    return std::to_string(event) + " " + std::to_string(role) + " \"" + name + "\"";
  }

 private:
  static Events*& Listening() {
    static Events* listening = nullptr;
    return listening;
  }
  static void CALLBACK Heard(HWINEVENTHOOK /*hook*/, DWORD event, HWND window, LONG object,
                             LONG child, DWORD /*thread*/, DWORD /*time*/) {
    if (Listening() == nullptr || object != OBJID_CLIENT || window == nullptr) {
      return;
    }
    IAccessible* accessible = nullptr;
    VARIANT id;
    VariantInit(&id);
    if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                         static_cast<DWORD>(child), &accessible, &id))) {
      return;
    }
    VARIANT role;
    VariantInit(&role);
    accessible->get_accRole(id, &role);
    BSTR name = nullptr;
    accessible->get_accName(id, &name);
    Listening()->lines_.push_back(Line(event, role.lVal, Utf8(name)));
    accessible->Release();
  }

  HWINEVENTHOOK hook_;
  std::vector<std::string> lines_;
};

class Accessibility : public testing::Test {
 protected:
  void SetUp() override {
    forms::FontSetUp::StartReading();
    std::string error;
    display_ = forms::Win32Display::Open(clock_, error);
    ASSERT_NE(display_, nullptr) << error << " (is DISPLAY an X server wine can use?)";
    program_ = std::make_unique<Program>(*display_);
    bridge_ = std::make_unique<forms::Win32Accessibility>(program_->App(), *display_);
  }
  void TearDown() override {
    bridge_.reset();
    program_.reset();
    display_.reset();
  }

  forms::Application& App() { return program_->App(); }

  void RunUntil(const std::function<bool()>& done) {
    const forms::Millis give_up = clock_.Now() + 10000;
    App().RunUntil([&] { return done() || clock_.Now() > give_up; });
    ASSERT_TRUE(done()) << "not within 10 s";
  }

  // The form's client object, as a reader gets it from its window.
  IAccessible* ClientOf(const forms::Form& form) {
    const auto* window = dynamic_cast<const forms::Win32Window*>(form.Window());
    EXPECT_NE(window, nullptr);
    IAccessible* object = nullptr;
    EXPECT_EQ(AccessibleObjectFromWindow(window ? window->Handle() : nullptr,
                                         static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(&object)),
              S_OK);
    return object;
  }

  // The tree read through oleacc equals the model's, besides the alert that says the
  // window's texts, which is the frame's last child while it is the latest.
  void ExpectTreeOf(forms::Form& form) {
    IAccessible* client = ClientOf(form);
    ASSERT_NE(client, nullptr);
    Read read = ReadTree(client);
    client->Release();
    if (!read.children.empty() && read.children.back().role == ROLE_SYSTEM_ALERT) {
      read.children.pop_back();
    }
    EXPECT_EQ(Print(read), Print(Expected(App(), form)));
  }

  void ReadQuestionScreen(IAccessible* instructions);

  forms::SystemClock clock_;
  Events events_;
  std::unique_ptr<forms::Win32Display> display_;
  std::unique_ptr<Program> program_;
  std::unique_ptr<forms::Win32Accessibility> bridge_;
};

// A dialog, over the instructions, which say they are unavailable under it; an option is
// checked by the reader; the bar counts from nothing.
void Accessibility::ReadQuestionScreen(IAccessible* instructions) {
  EXPECT_NE(StateOf(instructions) & STATE_SYSTEM_UNAVAILABLE, 0);
  ExpectTreeOf(*Form4);
  IAccessible* question = ClientOf(*Form4);
  ASSERT_NE(question, nullptr);
  VARIANT role;
  VariantInit(&role);
  question->get_accRole(Self(), &role);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_DIALOG);
  const Read tree = ReadTree(question);
  std::string first_option;
  std::string bar;
  const std::function<void(const Read&)> find = [&](const Read& node) {
    if (first_option.empty() && node.role == ROLE_SYSTEM_RADIOBUTTON) {
      first_option = node.name;
    }
    if (node.role == ROLE_SYSTEM_PROGRESSBAR) {
      bar = node.name;
    }
    for (const Read& child : node.children) {
      find(child);
    }
  };
  find(tree);
  IAccessible* progress = Find(question, ROLE_SYSTEM_PROGRESSBAR, bar);
  ASSERT_NE(progress, nullptr) << Print(tree);
  BSTR value = nullptr;
  EXPECT_EQ(progress->get_accValue(Self(), &value), S_OK);
  EXPECT_EQ(Utf8(value), "0%");
  progress->Release();
  IAccessible* option = Find(question, ROLE_SYSTEM_RADIOBUTTON, first_option);
  ASSERT_NE(option, nullptr) << Print(tree);
  EXPECT_NE(StateOf(option) & STATE_SYSTEM_FOCUSABLE, 0);
  EXPECT_EQ(StateOf(option) & STATE_SYSTEM_CHECKED, 0);
  EXPECT_EQ(option->accDoDefaultAction(Self()), S_OK);
  // The click runs from the loop, as a click's handler does: not yet.
  EXPECT_EQ(StateOf(option) & STATE_SYSTEM_CHECKED, 0);
  const forms::Millis give_up = clock_.Now() + 10000;
  App().RunUntil(
      [&] { return (StateOf(option) & STATE_SYSTEM_CHECKED) != 0 || clock_.Now() > give_up; });
  EXPECT_NE(StateOf(option) & STATE_SYSTEM_CHECKED, 0);
  // The change is told before the loop's next wait, and heard after it.
  const std::string checked =
      Events::Line(EVENT_OBJECT_STATECHANGE, ROLE_SYSTEM_RADIOBUTTON, first_option);
  const forms::Millis patience = clock_.Now() + 3000;
  App().RunUntil([&] { return events_.Heard(checked) || clock_.Now() > patience; });
  EXPECT_TRUE(events_.Heard(checked)) << events_.All();
  option->Release();
  question->Release();
}

TEST_F(Accessibility, EveryScreenAsTheModelSaysAndTheDefaultActionsWalkIt) {
  Form1->Show();
  RunUntil([] { return Form1->Visible() && Form1->Window() != nullptr; });
  ExpectTreeOf(*Form1);

  // The title's start link, clicked by the reader, leads to the instructions.
  IAccessible* title = ClientOf(*Form1);
  ASSERT_NE(title, nullptr);
  IAccessible* link = Find(title, ROLE_SYSTEM_LINK, "Начать!");
  ASSERT_NE(link, nullptr) << Print(ReadTree(title));
  RunUntil([&] { return (StateOf(link) & STATE_SYSTEM_INVISIBLE) == 0; });  // the fade-in
  EXPECT_EQ(link->accDoDefaultAction(Self()), S_OK);
  link->Release();
  title->Release();
  RunUntil([] { return Form3->Visible() && !Form1->Visible(); });
  ExpectTreeOf(*Form3);

  // "Начать !" opens a question screen, a dialog.
  IAccessible* instructions = ClientOf(*Form3);
  ASSERT_NE(instructions, nullptr);
  IAccessible* start = Find(instructions, ROLE_SYSTEM_PUSHBUTTON, "Начать !");
  ASSERT_NE(start, nullptr) << Print(ReadTree(instructions));
  BSTR action = nullptr;
  EXPECT_EQ(start->get_accDefaultAction(Self(), &action), S_OK);
  EXPECT_EQ(Utf8(action), "Нажать");
  EXPECT_EQ(start->accDoDefaultAction(Self()), S_OK);
  start->Release();
  // The question screen runs its own loop while it is up: it is read from a timer of that loop.
  bool read = false;
  forms::Timer reader(App().Timers(), "reader");
  reader.SetInterval(100);
  reader.SetHandler([&](forms::Timer&) {
    if (Form4 != nullptr && Form4->Visible() && Form4->Modal()) {
      reader.SetEnabled(false);
      ReadQuestionScreen(instructions);
      read = true;
      App().Terminate();
    }
  });
  reader.SetEnabled(true);
  RunUntil([&] { return read; });
  instructions->Release();

  // What a reader heard on the way: the start link's focus, the title's texts said as an
  // alert as the window came, "Начать !" and the question's option focused in turn.
  ASSERT_TRUE(events_.Hooked());
  EXPECT_TRUE(events_.Heard(Events::Line(EVENT_OBJECT_FOCUS, ROLE_SYSTEM_LINK, "Начать!")))
      << events_.All();
  const auto alert = events_.NameHeard(EVENT_SYSTEM_ALERT, ROLE_SYSTEM_ALERT);
  ASSERT_TRUE(alert.has_value()) << events_.All();
  EXPECT_TRUE(alert->starts_with("Глаголы в русском языке")) << *alert;
  EXPECT_TRUE(events_.NameHeard(EVENT_OBJECT_FOCUS, ROLE_SYSTEM_RADIOBUTTON).has_value())
      << events_.All();
}

}  // namespace
