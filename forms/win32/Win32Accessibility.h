#pragma once
// The application for Windows' screen readers (Narrator, NVDA, JAWS), through MSAA: each
// shown form's window answers WM_GETOBJECT for its client area (OBJID_CLIENT) with an
// IAccessible tree of the form, the same tree with the same roles and names as on Linux
// (forms/a11y/AccessibleModel.h says what each node is; this says it in MSAA's terms). Before
// each wait of the loop the tree is brought in line with the forms and what changed is told
// with NotifyWinEvent (focus, names, states, values, a window's texts as an alert); a reader's
// "do default action" clicks through the loop, as on Linux.
//
//   forms::Win32Accessibility accessibility(program.App(), *display);
//   program.Run();
//
// Windows' own proxy makes the same tree a UI Automation one for clients that ask UIA.

#include <memory>
#include <string>
#include <vector>

#include "forms/a11y/AccessibleActions.h"
#include "forms/win32/Win32AccessibleObject.h"
#include "forms/win32/Win32AccessibleServer.h"

namespace forms {

class Application;
class Form;
class Win32Display;

class Win32Accessibility final : public Win32AccessibleServer {
 public:
  Win32Accessibility(Application& app, Win32Display& display);
  ~Win32Accessibility();
  Win32Accessibility(const Win32Accessibility&) = delete;
  Win32Accessibility& operator=(const Win32Accessibility&) = delete;

  LRESULT ObjectFor(HWND window, WPARAM wparam, LPARAM lparam) override;
  void BeforeWait() override;

  // ---- For the objects' answers
  Application& App() { return app_; }
  std::string NameOf(const Win32AccessibleNode& node) const;
  HWND WindowOf(const Form* form) const;  // none while it is hidden
  bool Click(const Win32AccessibleNode& node);

 private:
  Win32AccessibleNode& FrameFor(Form& form);
  std::unique_ptr<Win32AccessibleNode> MakeNode(AccessibleSubject subject,
                                                Win32AccessibleNode* parent);
  void AddControls(Win32AccessibleNode& parent, Form& form,
                   const std::vector<AccessibleItem>& items);
  Win32Reported Current(const Win32AccessibleNode& node) const;
  void Sync();
  void SyncNode(Win32AccessibleNode& node);
  static void Unreported(Win32AccessibleNode& node);
  static void CollectTexts(Win32AccessibleNode& frame);
  void Announce(Win32AccessibleNode& frame);
  void Notify(DWORD event, const Win32AccessibleNode& node) const;

  Application& app_;
  Win32Display& display_;
  AccessibleActions actions_;
  bool com_ = false;
  bool asked_ = false;  // a reader has asked for a window's tree
  long next_number_ = 1;
  std::vector<std::unique_ptr<Win32AccessibleNode>> frames_;  // forms seen shown, still alive
};

}  // namespace forms
