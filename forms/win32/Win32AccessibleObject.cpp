/*
 * Answers MSAA's IAccessible calls for a tree of nodes, each paired with one COM object. Most
 * calls resolve the child id they get to a node, then work out the answer from the application's
 * state at that moment. A node holds one reference to its object and disconnects it when
 * destroyed, so an object that a client keeps longer finds no node and reports that it is not
 * connected. The order of a node's children gives both their positive ids and the way navigation
 * steps, while negative ids carry the node numbers sent with events.
 */
#include "forms/win32/Win32AccessibleObject.h"

#include <algorithm>

#include "forms/Application.h"
#include "forms/Control.h"
#include "forms/win32/Win32Accessibility.h"

namespace forms {
namespace {

// The word a reader says for a click, in the program's language.
constexpr wchar_t kClickAction[] = L"Нажать";

// Converts in two passes, the first to measure and the second to fill. The length is passed
// explicitly, so size counts no terminator; SysAllocStringLen adds one itself. Four bytes of UTF-8
// holding two Cyrillic letters give a size of 2. Empty input gives an empty string, a failed
// allocation gives null, and the receiver frees the result.
BSTR Text(const std::string& utf8) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(size));
  if (text != nullptr) {
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text, size);
  }
  return text;
}

// Panel leaves the switch and becomes a pane, as would any value without a case. There is no
// default, so a compiler can warn when a new role is missing here.
LONG MsaaRole(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Application:
      return ROLE_SYSTEM_APPLICATION;
    case AccessibleRole::Frame:
      return ROLE_SYSTEM_CLIENT;  // the window's client area; Windows' window object is its parent
    case AccessibleRole::Dialog:
      return ROLE_SYSTEM_DIALOG;
    case AccessibleRole::MenuBar:
      return ROLE_SYSTEM_MENUBAR;
    case AccessibleRole::MenuItem:
      return ROLE_SYSTEM_MENUITEM;
    case AccessibleRole::Tooltip:
      return ROLE_SYSTEM_TOOLTIP;
    case AccessibleRole::Notification:
      return ROLE_SYSTEM_ALERT;
    case AccessibleRole::Label:
      return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::Link:
      return ROLE_SYSTEM_LINK;
    case AccessibleRole::Image:
      return ROLE_SYSTEM_GRAPHIC;
    case AccessibleRole::Separator:
      return ROLE_SYSTEM_SEPARATOR;
    case AccessibleRole::RadioButton:
      return ROLE_SYSTEM_RADIOBUTTON;
    case AccessibleRole::ProgressBar:
      return ROLE_SYSTEM_PROGRESSBAR;
    case AccessibleRole::PushButton:
      return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::Panel:
      break;
  }
  return ROLE_SYSTEM_PANE;
}

// Two flags are inverted, since MSAA marks what is hidden or disabled rather than what is shown or
// enabled. A showing, sensitive control that is focusable and focused gives just the FOCUSED and
// FOCUSABLE bits.
LONG MsaaState(const AccessibleStates& states) {
  LONG state = 0;
  const auto add = [&state](bool on, LONG bit) { state |= on ? bit : 0; };
  add(!states.showing, STATE_SYSTEM_INVISIBLE);
  add(!states.sensitive, STATE_SYSTEM_UNAVAILABLE);
  add(states.focused, STATE_SYSTEM_FOCUSED);
  add(states.focusable, STATE_SYSTEM_FOCUSABLE);
  // A checked flag counts only on something that can be checked.
  add(states.checked && states.checkable, STATE_SYSTEM_CHECKED);
  add(states.selectable, STATE_SYSTEM_SELECTABLE);
  add(states.selected, STATE_SYSTEM_SELECTED);
  return state;
}

// Writes a found node in the three forms MSAA allows: nothing, the asked object itself, or another
// object. Null is tested first, so a caller may pass a null self to get an object for whatever was
// found.
void SetChild(VARIANT* result, Win32AccessibleNode* found, const Win32AccessibleNode* self) {
  if (found == nullptr) {
    result->vt = VT_EMPTY;
  } else if (found == self) {
    result->vt = VT_I4;
    result->lVal = CHILDID_SELF;
  } else {
    result->vt = VT_DISPATCH;
    result->pdispVal = found->object;
    // The VARIANT carries a reference of its own, which the client gives up when it clears it.
    found->object->AddRef();
  }
}

// Searches the node and then its whole subtree, depth first, so an event's id is found at any
// depth below the object asked. A number from elsewhere in the tree gives null.
Win32AccessibleNode* Numbered(Win32AccessibleNode& node, long number) {
  if (node.number == number) {
    return &node;
  }
  for (const auto& child : node.children) {
    if (Win32AccessibleNode* found = Numbered(*child, number)) {
      return found;
    }
  }
  return nullptr;
}

// Reads the current states, not those last reported, so the answer can be ahead of the focus
// event.
Win32AccessibleNode* FocusedIn(Win32AccessibleNode& node, const Application& app) {
  if (StatesOf(app, node.subject).focused) {
    return &node;
  }
  for (const auto& child : node.children) {
    if (Win32AccessibleNode* found = FocusedIn(*child, app)) {
      return found;
    }
  }
  return nullptr;
}

// The right and bottom edges are outside: a box at x 10 with width 5 covers 10 to 14. Boxes that
// touch therefore never both claim a point.
bool Inside(const Rect& box, LONG x, LONG y) {
  return x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height;
}

// The deepest node at the point, as the pointer finds it: windowed controls above graphic ones,
// the later above the earlier.
Win32AccessibleNode* HitIn(Win32AccessibleNode& node, LONG x, LONG y) {
  Application& app = node.bridge.App();
  // The first pass takes the windowed controls and the second the graphic ones, each from the last
  // child to the first. The first match is thus the topmost.
  for (const bool graphic : {false, true}) {
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
      const Control* control = (*it)->subject.control;
      // Nodes without a control, such as the menu bar or a notice, are passed over; a point on
      // them answers with the parent.
      if (control == nullptr || (RowOf(control->GetKind()).family == Family::Graphic) != graphic ||
          !StatesOf(app, (*it)->subject).showing) {
        continue;
      }
      if (Inside(ExtentsOf(app, (*it)->subject, true), x, y)) {
        // The search goes down into this child and does not come back to its siblings, even when
        // nothing deeper matches.
        return HitIn(**it, x, y);
      }
    }
  }
  return &node;
}

}  // namespace

Win32AccessibleNode::Win32AccessibleNode(Win32Accessibility& owner, AccessibleSubject of,
                                         Win32AccessibleNode* parent_node, long node_number)
    : bridge(owner),
      subject(of),
      parent(parent_node),
      number(node_number),
      object(new Win32AccessibleObject(*this)) {}

// The children go first, while their parent still exists. Disconnect must come before Release: a
// client may hold more references, and the object then lives on without its node.
Win32AccessibleNode::~Win32AccessibleNode() {
  children.clear();
  object->Disconnect();
  object->Release();
}

// ---- IUnknown and IDispatch

HRESULT Win32AccessibleObject::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  // All three interfaces are served by one pointer, as IAccessible derives from IDispatch and that
  // from IUnknown. This also keeps the IUnknown pointer the same for each query, which COM
  // requires for comparing identities.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
      IsEqualIID(iid, IID_IAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG Win32AccessibleObject::AddRef() {
  return ++references_;
}

ULONG Win32AccessibleObject::Release() {
  // Kept in a local because the member is gone after delete this.
  const ULONG left = --references_;
  if (left == 0) {
    delete this;
  }
  return left;
}

// No type information is offered, and the name lookup and Invoke below are not implemented, so
// clients must call through the IAccessible interface itself.
HRESULT Win32AccessibleObject::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) {
    return E_POINTER;
  }
  *count = 0;
  return S_OK;
}

HRESULT Win32AccessibleObject::GetTypeInfo(UINT /*index*/, LCID /*locale*/, ITypeInfo** info) {
  if (info != nullptr) {
    *info = nullptr;
  }
  return E_NOTIMPL;
}

HRESULT Win32AccessibleObject::GetIDsOfNames(REFIID /*iid*/, LPOLESTR* /*names*/, UINT /*count*/,
                                             LCID /*locale*/, DISPID* /*ids*/) {
  return E_NOTIMPL;
}

HRESULT Win32AccessibleObject::Invoke(DISPID /*id*/, REFIID /*iid*/, LCID /*locale*/,
                                      WORD /*flags*/, DISPPARAMS* /*params*/, VARIANT* /*result*/,
                                      EXCEPINFO* /*exception*/, UINT* /*argument*/) {
  return E_NOTIMPL;
}

// ---- IAccessible

Win32AccessibleNode* Win32AccessibleObject::Resolve(const VARIANT& child) const {
  // Only integer ids are understood; a VARIANT of another type resolves to nothing.
  if (node_ == nullptr || child.vt != VT_I4) {
    return nullptr;
  }
  if (child.lVal == CHILDID_SELF) {
    return node_;
  }
  // Events send a node's number negated, so id -7 asks for node 7, which may lie deeper than a
  // direct child.
  if (child.lVal < 0) {
    return Numbered(*node_, -child.lVal);
  }
  // Positive ids count direct children from 1. With three children, id 3 gives index 2 and id 4
  // gives index 3, which is out of range and resolves to null.
  const auto index = static_cast<std::size_t>(child.lVal - 1);
  return index < node_->children.size() ? node_->children[index].get() : nullptr;
}

// Declares the resolved node in the calling method, or returns from that method. Out parameters
// must therefore be cleared before it, or a failed call would leave them unset. A lost node and an
// unknown child get different error codes.
#define FORMS_RESOLVE(child, node)            \
  if (node_ == nullptr) {                     \
    return CO_E_OBJNOTCONNECTED;              \
  }                                           \
  Win32AccessibleNode* node = Resolve(child); \
  if (node == nullptr) {                      \
    return E_INVALIDARG;                      \
  }

HRESULT Win32AccessibleObject::get_accParent(IDispatch** parent) {
  if (parent == nullptr) {
    return E_POINTER;
  }
  *parent = nullptr;
  if (node_ == nullptr) {
    return CO_E_OBJNOTCONNECTED;
  }
  if (node_->parent != nullptr) {
    // QueryInterface adds the reference that the caller will release.
    return node_->parent->object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(parent));
  }
  // A form's client area lies in its window, which Windows' own object stands for.
  HWND window = node_->bridge.WindowOf(node_->subject.form);
  // A form without a window has no parent to give, and the result stays null.
  return window != nullptr ? CreateStdAccessibleObject(window, OBJID_WINDOW, IID_IDispatch,
                                                       reinterpret_cast<void**>(parent))
                           : S_FALSE;
}

HRESULT Win32AccessibleObject::get_accChildCount(LONG* count) {
  if (count == nullptr) {
    return E_POINTER;
  }
  *count = node_ != nullptr ? static_cast<LONG>(node_->children.size()) : 0;
  return node_ != nullptr ? S_OK : CO_E_OBJNOTCONNECTED;
}

HRESULT Win32AccessibleObject::get_accChild(VARIANT child, IDispatch** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  FORMS_RESOLVE(child, node)
  if (node == node_) {
    // The id named this object itself, which is not its own child.
    return E_INVALIDARG;
  }
  *object = node->object;
  node->object->AddRef();
  return S_OK;
}

HRESULT Win32AccessibleObject::get_accName(VARIANT child, BSTR* name) {
  if (name == nullptr) {
    return E_POINTER;
  }
  *name = nullptr;
  FORMS_RESOLVE(child, node)
  const std::string text = node->bridge.NameOf(*node);
  // No name is an answer, not an error: S_FALSE with a null string.
  if (text.empty()) {
    return S_FALSE;
  }
  *name = Text(text);
  return S_OK;
}

// A bar's value as Windows' own progress bars give it, a percentage of its range.
HRESULT Win32AccessibleObject::get_accValue(VARIANT child, BSTR* value) {
  if (value == nullptr) {
    return E_POINTER;
  }
  *value = nullptr;
  FORMS_RESOLVE(child, node)
  const auto range = node->subject.control ? RangeOf(*node->subject.control) : std::nullopt;
  // Only a control with a range has a value.
  if (!range) {
    return DISP_E_MEMBERNOTFOUND;
  }
  const int span = range->max - range->min;
  // Multiplied before dividing, since integer division would otherwise drop nearly everything. A
  // range of 10 to 50 at position 20 gives 10 * 100 / 40, or 25. An empty range gives 0 and avoids
  // dividing by zero.
  const int percent = span > 0 ? (range->position - range->min) * 100 / span : 0;
  *value = Text(std::to_string(percent) + "%");
  return S_OK;
}

HRESULT Win32AccessibleObject::get_accDescription(VARIANT child, BSTR* description) {
  if (description == nullptr) {
    return E_POINTER;
  }
  *description = nullptr;
  FORMS_RESOLVE(child, node)
  const std::string text =
      node->subject.control ? DescriptionOf(*node->subject.control) : std::string();
  if (text.empty()) {
    return S_FALSE;
  }
  *description = Text(text);
  return S_OK;
}

HRESULT Win32AccessibleObject::get_accRole(VARIANT child, VARIANT* role) {
  if (role == nullptr) {
    return E_POINTER;
  }
  // Done before the child is resolved, so a failed call still leaves a valid empty VARIANT.
  VariantInit(role);
  FORMS_RESOLVE(child, node)
  role->vt = VT_I4;
  role->lVal = MsaaRole(RoleOf(node->subject));
  return S_OK;
}

HRESULT Win32AccessibleObject::get_accState(VARIANT child, VARIANT* state) {
  if (state == nullptr) {
    return E_POINTER;
  }
  VariantInit(state);
  FORMS_RESOLVE(child, node)
  state->vt = VT_I4;
  state->lVal = MsaaState(StatesOf(node->bridge.App(), node->subject));
  return S_OK;
}

HRESULT Win32AccessibleObject::get_accHelp(VARIANT /*child*/, BSTR* help) {
  if (help != nullptr) {
    *help = nullptr;
  }
  return S_FALSE;
}

HRESULT Win32AccessibleObject::get_accHelpTopic(BSTR* file, VARIANT /*child*/, LONG* topic) {
  if (file != nullptr) {
    *file = nullptr;
  }
  if (topic != nullptr) {
    *topic = 0;
  }
  return S_FALSE;
}

HRESULT Win32AccessibleObject::get_accKeyboardShortcut(VARIANT /*child*/, BSTR* shortcut) {
  if (shortcut != nullptr) {
    *shortcut = nullptr;
  }
  return S_FALSE;
}

HRESULT Win32AccessibleObject::get_accFocus(VARIANT* focus) {
  if (focus == nullptr) {
    return E_POINTER;
  }
  VariantInit(focus);
  if (node_ == nullptr) {
    return CO_E_OBJNOTCONNECTED;
  }
  // Only this node and what lies below it are searched; focus elsewhere in the form comes out as
  // S_FALSE.
  Win32AccessibleNode* focused = FocusedIn(*node_, node_->bridge.App());
  // A frame whose form has the focus but no control of it: the frame itself.
  if (focused == nullptr && StatesOf(node_->bridge.App(), node_->subject).active) {
    focused = node_;
  }
  SetChild(focus, focused, node_);
  return focused != nullptr ? S_OK : S_FALSE;
}

HRESULT Win32AccessibleObject::get_accSelection(VARIANT* selection) {
  if (selection == nullptr) {
    return E_POINTER;
  }
  VariantInit(selection);
  // The selection is left empty even when a child is selected; a client learns of that from the
  // child's state.
  return S_FALSE;
}

HRESULT Win32AccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (action == nullptr) {
    return E_POINTER;
  }
  *action = nullptr;
  FORMS_RESOLVE(child, node)
  if (!Clickable(node->subject)) {
    // The same test and code as in accDoDefaultAction, so an action is named only where a click is
    // accepted.
    return DISP_E_MEMBERNOTFOUND;
  }
  *action = SysAllocString(kClickAction);
  return S_OK;
}

HRESULT Win32AccessibleObject::accSelect(LONG /*flags*/, VARIANT /*child*/) {
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT Win32AccessibleObject::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                           VARIANT child) {
  // All four are checked before any is written, since the zeroing below touches each of them.
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
    return E_POINTER;
  }
  *left = *top = *width = *height = 0;
  FORMS_RESOLVE(child, node)
  const Rect box = ExtentsOf(node->bridge.App(), node->subject, true);
  *left = box.x;
  *top = box.y;
  *width = box.width;
  *height = box.height;
  return S_OK;
}

// Among the children of a node, and among siblings in their order; the spatial directions
// are taken as the reading order (down and right: next).
HRESULT Win32AccessibleObject::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (end == nullptr) {
    return E_POINTER;
  }
  VariantInit(end);
  FORMS_RESOLVE(start, from)
  Win32AccessibleNode* found = nullptr;
  // These two directions look below the start node; the others look beside it, and the root,
  // having no parent, finds nothing there.
  if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
    if (!from->children.empty()) {
      found =
          (direction == NAVDIR_FIRSTCHILD ? from->children.front() : from->children.back()).get();
    }
  } else if (from->parent != nullptr) {
    const auto& siblings = from->parent->children;
    const auto at = std::find_if(siblings.begin(), siblings.end(),
                                 [from](const auto& sibling) { return sibling.get() == from; });
    // Any direction not listed here steps backward, not only previous, up and left.
    const bool next =
        direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT;
    // There is no wrapping: among three siblings, next from the second gives the third, and next
    // from the third gives S_FALSE.
    if (next && at + 1 < siblings.end()) {
      found = (at + 1)->get();
    } else if (!next && at != siblings.begin()) {
      found = (at - 1)->get();
    }
  }
  // With no self to compare, what is found is handed out as an object and never as CHILDID_SELF.
  SetChild(end, found, nullptr);
  return found != nullptr ? S_OK : S_FALSE;
}

HRESULT Win32AccessibleObject::accHitTest(LONG x, LONG y, VARIANT* at) {
  if (at == nullptr) {
    return E_POINTER;
  }
  VariantInit(at);
  if (node_ == nullptr) {
    return CO_E_OBJNOTCONNECTED;
  }
  // HitIn falls back to the node it starts from, so a point outside that node has to be turned
  // away first.
  if (!Inside(ExtentsOf(node_->bridge.App(), node_->subject, true), x, y)) {
    return S_FALSE;
  }
  // When no child is hit, the node found is this one and the client gets CHILDID_SELF.
  SetChild(at, HitIn(*node_, x, y), node_);
  return S_OK;
}

HRESULT Win32AccessibleObject::accDoDefaultAction(VARIANT child) {
  FORMS_RESOLVE(child, node)
  return node->bridge.Click(*node) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

// Clients cannot write names or values; both are only read from the form.
HRESULT Win32AccessibleObject::put_accName(VARIANT /*child*/, BSTR /*name*/) {
  return E_NOTIMPL;
}

HRESULT Win32AccessibleObject::put_accValue(VARIANT /*child*/, BSTR /*value*/) {
  return E_NOTIMPL;
}

}  // namespace forms
