#include "forms/win32/Win32Accessibility.h"

#include <algorithm>

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/win32/Win32Display.h"
#include "forms/win32/Win32Window.h"

namespace forms {

Win32Accessibility::Win32Accessibility(Application& app, Win32Display& display)
    : app_(app), display_(display), actions_(app) {
  // The objects are handed out through COM (LresultFromObject): this thread is an apartment.
  com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  display_.SetAccessibleServer(this);
}

Win32Accessibility::~Win32Accessibility() {
  display_.SetAccessibleServer(nullptr);
  frames_.clear();  // what a reader still holds answers that it is gone
  if (com_) {
    CoUninitialize();
  }
}

// ---- Answers

LRESULT Win32Accessibility::ObjectFor(HWND window, WPARAM wparam, LPARAM lparam) {
  if (static_cast<LONG>(lparam) != OBJID_CLIENT) {
    return 0;
  }
  for (Form* form : app_.Forms()) {
    if (WindowOf(form) == window) {
      asked_ = true;
      return LresultFromObject(IID_IAccessible, wparam, FrameFor(*form).object);
    }
  }
  return 0;
}

std::string Win32Accessibility::NameOf(const Win32AccessibleNode& node) const {
  return node.subject.part == AccessiblePart::Notice ? node.notice
                                                     : forms::NameOf(app_, node.subject);
}

HWND Win32Accessibility::WindowOf(const Form* form) const {
  const auto* window = form ? dynamic_cast<const Win32Window*>(form->Window()) : nullptr;
  return window ? window->Handle() : nullptr;
}

bool Win32Accessibility::Click(const Win32AccessibleNode& node) {
  if (!node.subject.form || !Clickable(node.subject)) {
    return false;
  }
  actions_.Click(node.subject.form, node.subject.control);
  return true;
}

// ---- Building

Win32AccessibleNode& Win32Accessibility::FrameFor(Form& form) {
  const auto it = std::find_if(frames_.begin(), frames_.end(),
                               [&form](const auto& frame) { return frame->subject.form == &form; });
  if (it != frames_.end()) {
    return **it;
  }
  auto frame = MakeNode({AccessiblePart::Frame, &form, nullptr}, nullptr);
  if (form.Menu()) {
    frame->children.push_back(MakeNode({AccessiblePart::MenuBar, &form, nullptr}, frame.get()));
    Win32AccessibleNode& bar = *frame->children.back();
    bar.children.push_back(MakeNode({AccessiblePart::MenuItem, &form, nullptr}, &bar));
  }
  AddControls(*frame, form, AccessibleControls(form));
  Unreported(*frame);  // so that its focus is told
  CollectTexts(*frame);
  frames_.push_back(std::move(frame));
  return *frames_.back();
}

std::unique_ptr<Win32AccessibleNode> Win32Accessibility::MakeNode(AccessibleSubject subject,
                                                                  Win32AccessibleNode* parent) {
  auto node = std::make_unique<Win32AccessibleNode>(*this, subject, parent, next_number_++);
  node->reported = Current(*node);
  return node;
}

void Win32Accessibility::AddControls(Win32AccessibleNode& parent, Form& form,
                                     const std::vector<AccessibleItem>& items) {
  for (const AccessibleItem& item : items) {
    parent.children.push_back(MakeNode({AccessiblePart::Control, &form, item.control}, &parent));
    AddControls(*parent.children.back(), form, item.children);
  }
}

Win32Reported Win32Accessibility::Current(const Win32AccessibleNode& node) const {
  Win32Reported now;
  now.name = NameOf(node);
  now.states = StatesOf(app_, node.subject);
  if (const auto range = node.subject.control ? RangeOf(*node.subject.control) : std::nullopt) {
    now.value = range->position;
  }
  return now;
}

// ---- Keeping the tree in line with the forms

// Nothing to keep in line until a reader has asked for a window's tree: a program without one
// walks no tree in its waits.
void Win32Accessibility::BeforeWait() {
  if (asked_) {
    Sync();
  }
}

void Win32Accessibility::Sync() {
  const auto forms = app_.Forms();
  // Forms released since the last turn: their nodes go (a reader then finds them gone).
  std::erase_if(frames_, [&forms](const auto& frame) {
    return std::find(forms.begin(), forms.end(), frame->subject.form) == forms.end();
  });
  for (Form* form : forms) {
    if (form->Visible()) {
      FrameFor(*form);
    }
  }
  for (const auto& frame : frames_) {
    SyncNode(*frame);
  }
}

void Win32Accessibility::Unreported(Win32AccessibleNode& node) {
  node.reported.states.active = false;
  node.reported.states.focused = false;
  for (const auto& child : node.children) {
    Unreported(*child);
  }
}

// The texts a form shows, in reading order, to be said when it is active: a reader says a
// dialog's texts as it opens, but of any other window only its name and its focus. A dialog's
// are left to the reader.
void Win32Accessibility::CollectTexts(Win32AccessibleNode& frame) {
  frame.unheard.clear();
  if (frame.subject.form->Modal()) {
    return;
  }
  std::vector<const Win32AccessibleNode*> texts;
  const auto collect = [&texts](const Win32AccessibleNode& node, const auto& self) -> void {
    if (IsText(node.subject) && node.reported.states.showing && !node.reported.name.empty()) {
      texts.push_back(&node);
    }
    for (const auto& child : node.children) {
      self(*child, self);
    }
  };
  collect(frame, collect);
  std::stable_sort(texts.begin(), texts.end(), [](const auto* a, const auto* b) {
    return ReadsBefore(*a->subject.control, *b->subject.control);
  });
  for (const Win32AccessibleNode* text : texts) {
    frame.unheard.push_back(text->reported.name);
  }
}

void Win32Accessibility::SyncNode(Win32AccessibleNode& node) {
  const Win32Reported now = Current(node);
  Win32Reported& was = node.reported;
  Win32AccessibleNode* frame = &node;
  while (frame->parent) {
    frame = frame->parent;
  }
  const Form& form = *node.subject.form;
  const bool text = IsText(node.subject) && !form.Modal();
  if (now.name != was.name) {
    Notify(EVENT_OBJECT_NAMECHANGE, node);
    // A text changed while another form had the focus (a result written as a dialog closes).
    if (text && !now.name.empty() && !frame->reported.states.active) {
      frame->unheard.push_back(now.name);
    }
  }
  if (now.states.showing != was.states.showing) {
    Notify(now.states.showing ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, node);
    // A text that comes into view in the active window (the title's subtitle) is said too.
    if (text && now.states.showing && !now.name.empty() && app_.FocusedForm() == &form) {
      frame->unheard.push_back(now.name);
    }
  }
  if (now.states.sensitive != was.states.sensitive || now.states.checked != was.states.checked ||
      now.states.selected != was.states.selected) {
    Notify(EVENT_OBJECT_STATECHANGE, node);
  }
  if (now.value != was.value) {
    Notify(EVENT_OBJECT_VALUECHANGE, node);
  }
  if (node.subject.part == AccessiblePart::Frame && now.states.active && !node.unheard.empty()) {
    Announce(node);  // the window's texts before its focus, as a dialog's are read
  }
  for (const auto& child : node.children) {
    SyncNode(*child);
  }
  if (now.states.focused && !was.states.focused) {
    Notify(EVENT_OBJECT_FOCUS, node);
  }
  was = now;
}

// The texts as one alert, the last child of the frame while it is the latest.
void Win32Accessibility::Announce(Win32AccessibleNode& frame) {
  std::string text;
  for (const std::string& line : frame.unheard) {
    text += (text.empty() ? "" : "\n") + line;
  }
  frame.unheard.clear();
  auto& children = frame.children;
  if (!children.empty() && children.back()->subject.part == AccessiblePart::Notice) {
    Notify(EVENT_OBJECT_DESTROY, *children.back());
    children.pop_back();
  }
  children.push_back(MakeNode({AccessiblePart::Notice, frame.subject.form, nullptr}, &frame));
  Win32AccessibleNode& notice = *children.back();
  notice.notice = text;
  notice.reported = Current(notice);
  Notify(EVENT_OBJECT_CREATE, notice);
  Notify(EVENT_SYSTEM_ALERT, notice);
}

void Win32Accessibility::Notify(DWORD event, const Win32AccessibleNode& node) const {
  HWND window = WindowOf(node.subject.form);
  if (window == nullptr) {
    return;
  }
  NotifyWinEvent(event, window, OBJID_CLIENT, node.parent ? -node.number : CHILDID_SELF);
}

}  // namespace forms
