#pragma once
// One node of the accessible tree as Windows' screen readers (MSAA) have it: an IAccessible
// object, written out without ATL. Its answers come from the forms as they are now, through
// the shared model (forms/a11y/AccessibleModel.h); a node that has gone leaves its object
// answering that it is no longer there.
//
// Every node is an object of its own: a child is given as its IDispatch, by its index (1 on)
// or by its node's number negated, the child id events name it by (OBJID_CLIENT of its window).

#include "forms/win32/Windows.h"

#include <ole2.h>
#include <oleacc.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/a11y/AccessibleModel.h"

namespace forms {

class Win32Accessibility;
class Win32AccessibleObject;

// What was last told of a node, to see what changed.
struct Win32Reported {
  std::string name;
  AccessibleStates states;
  int value = 0;
};

struct Win32AccessibleNode {
  Win32AccessibleNode(Win32Accessibility& bridge, AccessibleSubject subject,
                      Win32AccessibleNode* parent, long number);
  ~Win32AccessibleNode();
  Win32AccessibleNode(const Win32AccessibleNode&) = delete;
  Win32AccessibleNode& operator=(const Win32AccessibleNode&) = delete;

  Win32Accessibility& bridge;
  AccessibleSubject subject;
  Win32AccessibleNode* parent;
  long number;                       // unique while the program runs: the child id -number names it
  std::string notice;                // of a notice: the texts it says
  std::vector<std::string> unheard;  // of a frame: texts to be said when it is active
  std::vector<std::unique_ptr<Win32AccessibleNode>> children;
  Win32Reported reported;
  Win32AccessibleObject* object;
};

// A COM object is released through its own Release, never deleted through an interface: COM's
// interfaces have no virtual destructor, and need none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class Win32AccessibleObject final : public IAccessible {
 public:
  explicit Win32AccessibleObject(Win32AccessibleNode& node) : node_(&node) {}
  Win32AccessibleObject(const Win32AccessibleObject&) = delete;
  Win32AccessibleObject& operator=(const Win32AccessibleObject&) = delete;

  void Disconnect() { node_ = nullptr; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch: no type information; clients call IAccessible itself.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argument) override;
  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* at) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

 private:
  ~Win32AccessibleObject() = default;
  // The node `child` names: this one (CHILDID_SELF), a child by index, a node by number.
  Win32AccessibleNode* Resolve(const VARIANT& child) const;

  ULONG references_ = 1;
  Win32AccessibleNode* node_;
};
#pragma GCC diagnostic pop

}  // namespace forms
