// The accessible tree on ATK and the bridge that puts it on the AT-SPI bus.
//
// Sections: whether to start, the nodes, the GObject types and their ATK callbacks, keeping
// the tree in line with the forms, actions, the main context.
//
// The tree: the application; a frame for each shown form (named with the application title,
// or the form's own caption); in it the menu bar with its item, then the form's controls as
// the layout nests them; a tooltip under the application while a hint shows. What an AT asks
// is answered from the forms at once; what changed is found by comparing with what was last
// reported, once per loop turn.

#include "forms/a11y/Accessibility.h"

#include <atk/atk.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/SharedLibrary.h"
#include "forms/a11y/AccessibleActions.h"
#include "forms/a11y/AccessibleModel.h"
#include "forms/a11y/ScreenReaderWatch.h"
#include "forms/controls/Controls.h"

namespace forms {
namespace {

// ---- The bridge

// The ATK bridge, loaded only when it is started, as GTK loads it: it brings the AT-SPI
// client library and GIO, which a program without a screen reader need not load at all.
class Bridge {
 public:
  Bridge()
      : library_("libatk-bridge-2.0.so.0"),
        init_(library_.Get<int(int*, char***)>("atk_bridge_adaptor_init")),
        cleanup_(library_.Get<void()>("atk_bridge_adaptor_cleanup")) {}
  ~Bridge() {
    if (started_) {
      cleanup_();
    }
  }
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  bool Start() {
    started_ = init_ && cleanup_ && init_(nullptr, nullptr) == 0;
    return started_;
  }

 private:
  SharedLibrary library_;  // stays loaded: GLib keeps the types it registered
  int (*init_)(int*, char***);
  void (*cleanup_)();
  bool started_ = false;
};

// ---- The nodes

struct Node;

struct AccessibleObject {
  AtkObject parent;
  Node* node;  // none once the node is gone: the object answers as defunct
};

struct AccessibleClass {
  AtkObjectClass parent;
};

// A notice: texts of a form said once when it is active: those it shows when it first
// shows, those that come into view while it is active, and those that changed while another
// form had the focus (a result written as a dialog closes).
using Part = AccessiblePart;

// What was last reported of a node.
struct Reported {
  std::string name;
  bool showing = false;
  bool sensitive = false;
  bool focused = false;
  bool checked = false;
  bool active = false;
  int value = 0;
};

struct Node {
  Node(Part part_of, Accessibility::Impl& owner) : part(part_of), impl(owner) {}
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Part part;
  Accessibility::Impl& impl;
  Form* form = nullptr;
  Control* control = nullptr;
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  AtkObject* object = nullptr;
  Reported reported;
  std::vector<std::string> unheard;  // of a frame: texts changed while it was not active
  std::vector<AtkObject*> labels;    // of a group of options: the texts that label it

  AccessibleSubject Subject() const { return {part, form, control}; }
};

Node* NodeOf(gpointer object) {
  return reinterpret_cast<AccessibleObject*>(object)->node;
}

Node& FrameNodeOf(Node& node) {
  Node* frame = &node;
  while (frame->part != Part::Frame) {
    frame = frame->parent;
  }
  return *frame;
}

Node::~Node() {
  children.clear();
  if (object) {
    reinterpret_cast<AccessibleObject*>(object)->node = nullptr;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(object);
  }
}

}  // namespace

// ---- The tree and its owner

class Accessibility::Impl {
 public:
  explicit Impl(Application& app)
      : app_(app), watch_([this](bool wanted) { Serve(wanted); }), actions_(app) {}
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Prepare(std::vector<WaitObject>& objects, int& timeout_ms);
  void Dispatch(std::span<const WaitObject> objects);
  bool Active() const { return bridge_ != nullptr; }

  // ---- Answers to the AT, from the forms as they are now
  int ChildCount(const Node& node) const;
  Node* Child(const Node& node, int index) const;
  int IndexInParent(const Node& node) const;
  AtkStateSet* States(const Node& node) const;
  Rect Extents(const Node& node, AtkCoordType coords) const;
  bool Click(Node& node);
  Application& App() const { return app_; }

 private:
  void Serve(bool wanted);
  bool Start();
  void Stop();
  std::unique_ptr<Node> MakeNode(Part part, Node* parent, Form* form, Control* control);
  std::unique_ptr<Node> BuildFrame(Form& form);
  void AddControls(Node& parent, Form& form, const std::vector<AccessibleItem>& items);
  Node* FrameOf(const Form* form) const;
  void Sync();
  void SyncNode(Node& node);
  void Unreported(Node& node);
  static gboolean AnnounceAgain(gpointer self);
  void Announce(Node& frame);
  void CollectTexts(Node& frame);
  void LabelGroups();
  Reported Current(const Node& node) const;

  Application& app_;
  ScreenReaderWatch watch_;
  bool watch_started_ = false;
  bool watching_ = false;  // the watch runs: GLib's main context is dispatched from the wait
  std::unique_ptr<Node> root_;
  std::vector<std::unique_ptr<Node>> frames_;  // every form seen shown and still alive
  std::vector<Node*> shown_;                   // the application's children as last reported
  std::unique_ptr<Node> tooltip_;
  AccessibleActions actions_;
  std::unique_ptr<Bridge> bridge_;
  std::vector<GPollFD> glib_fds_;
  gint max_priority_ = 0;
  bool prepared_ = false;
  guint announce_again_ = 0;           // the GLib source that announces the active form again
  std::vector<Node*> changed_labels_;  // in this turn's Sync
  std::vector<Node*> changed_groups_;  // groups of options whose texts changed in it
};

namespace {

// AtkUtil's root has no user data: the bridge asks this, once it is started.
AtkObject*& RootObject() {
  static AtkObject* root = nullptr;
  return root;
}

// ---- The GObject types and their ATK callbacks

gint NChildren(AtkObject* object) {
  const Node* node = NodeOf(object);
  return node ? node->impl.ChildCount(*node) : 0;
}

AtkObject* RefChild(AtkObject* object, gint index) {
  const Node* node = NodeOf(object);
  Node* child = node ? node->impl.Child(*node, index) : nullptr;
  return child ? ATK_OBJECT(g_object_ref(child->object)) : nullptr;
}

gint IndexInParent(AtkObject* object) {
  const Node* node = NodeOf(object);
  return node ? node->impl.IndexInParent(*node) : -1;
}

AtkStateSet* RefStateSet(AtkObject* object) {
  const Node* node = NodeOf(object);
  if (!node) {
    AtkStateSet* states = atk_state_set_new();
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  return node->impl.States(*node);
}

void ObjectClassInit(gpointer klass, gpointer /*data*/) {
  AtkObjectClass* object_class = ATK_OBJECT_CLASS(klass);
  object_class->get_n_children = NChildren;
  object_class->ref_child = RefChild;
  object_class->get_index_in_parent = IndexInParent;
  object_class->ref_state_set = RefStateSet;
}

gboolean DoAction(AtkAction* action, gint index) {
  Node* node = NodeOf(action);
  return index == 0 && node && node->impl.Click(*node) ? TRUE : FALSE;
}
gint NActions(AtkAction* /*action*/) {
  return 1;
}
const gchar* ActionName(AtkAction* /*action*/, gint index) {
  return index == 0 ? "click" : nullptr;
}

void ActionInit(gpointer iface, gpointer /*data*/) {
  auto* action = static_cast<AtkActionIface*>(iface);
  action->do_action = DoAction;
  action->get_n_actions = NActions;
  action->get_name = ActionName;
}

AccessibleRange ValueRange(AtkValue* value) {
  const Node* node = NodeOf(value);
  return node && node->control ? RangeOf(*node->control).value_or(AccessibleRange{})
                               : AccessibleRange{};
}
void SetDouble(GValue* value, double number) {
  g_value_init(value, G_TYPE_DOUBLE);
  g_value_set_double(value, number);
}
void CurrentValue(AtkValue* value, GValue* out) {
  SetDouble(out, ValueRange(value).position);
}
void MinimumValue(AtkValue* value, GValue* out) {
  SetDouble(out, ValueRange(value).min);
}
void MaximumValue(AtkValue* value, GValue* out) {
  SetDouble(out, ValueRange(value).max);
}
void ValueAndText(AtkValue* value, gdouble* number, gchar** text) {
  *number = ValueRange(value).position;
  if (text) {
    *text = nullptr;
  }
}
AtkRange* Range(AtkValue* value) {
  const AccessibleRange range = ValueRange(value);
  return atk_range_new(range.min, range.max, nullptr);
}

void ValueInit(gpointer iface, gpointer /*data*/) {
  auto* value = static_cast<AtkValueIface*>(iface);
  value->get_current_value = CurrentValue;
  value->get_maximum_value = MaximumValue;
  value->get_minimum_value = MinimumValue;
  value->get_value_and_text = ValueAndText;
  value->get_range = Range;
}

void Extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
             AtkCoordType coords) {
  const Node* node = NodeOf(component);
  const Rect box = node ? node->impl.Extents(*node, coords) : Rect{};
  *x = box.x;
  *y = box.y;
  *width = box.width;
  *height = box.height;
}

void ComponentInit(gpointer iface, gpointer /*data*/) {
  static_cast<AtkComponentIface*>(iface)->get_extents = Extents;
}

// Text: a label's text as a reader walks it (flat review, a braille display), by character,
// word, or line; the label's box stands for the place of any part of it.
std::string TextOf(gpointer text) {
  const Node* node = NodeOf(text);
  return node ? node->reported.name : std::string();
}
gchar* Characters(const std::string& text, gint start, gint end) {
  const glong count = g_utf8_strlen(text.c_str(), -1);
  const glong from = std::clamp<glong>(start, 0, count);
  const glong to = end < 0 ? count : std::clamp<glong>(end, from, count);
  const gchar* first = g_utf8_offset_to_pointer(text.c_str(), from);
  return g_strndup(first, static_cast<gsize>(g_utf8_offset_to_pointer(text.c_str(), to) - first));
}
gchar* GetText(AtkText* text, gint start, gint end) {
  return Characters(TextOf(text), start, end);
}
gint CharacterCount(AtkText* text) {
  return static_cast<gint>(g_utf8_strlen(TextOf(text).c_str(), -1));
}
gunichar CharacterAt(AtkText* text, gint offset) {
  const std::string all = TextOf(text);
  return offset >= 0 && offset < CharacterCount(text)
             ? g_utf8_get_char(g_utf8_offset_to_pointer(all.c_str(), offset))
             : 0;
}
gint CaretOffset(AtkText* /*text*/) {
  return -1;  // a label has no caret
}
// The piece of `granularity` around `offset`: words end at spaces, lines at line breaks, and
// a sentence or a paragraph is taken as its line.
gchar* StringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start,
                gint* end) {
  const std::string all = TextOf(text);
  const gint count = CharacterCount(text);
  const gint at = std::clamp(offset, 0, count);
  const auto breaks = [&](gint i) {
    const gunichar c = CharacterAt(text, i);
    return granularity == ATK_TEXT_GRANULARITY_WORD ? g_unichar_isspace(c) : c == '\n';
  };
  *start = at;
  *end = std::min(at + 1, count);
  if (granularity != ATK_TEXT_GRANULARITY_CHAR) {
    while (*start > 0 && !breaks(*start - 1)) {
      --*start;
    }
    *end = at;
    while (*end < count && !breaks(*end)) {
      ++*end;
    }
  }
  return Characters(all, *start, *end);
}
gchar* TextAt(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  AtkTextGranularity granularity = ATK_TEXT_GRANULARITY_LINE;
  if (boundary == ATK_TEXT_BOUNDARY_CHAR) {
    granularity = ATK_TEXT_GRANULARITY_CHAR;
  } else if (boundary == ATK_TEXT_BOUNDARY_WORD_START || boundary == ATK_TEXT_BOUNDARY_WORD_END) {
    granularity = ATK_TEXT_GRANULARITY_WORD;
  }
  return StringAt(text, offset, granularity, start, end);
}
void CharacterExtents(AtkText* text, gint /*offset*/, gint* x, gint* y, gint* width, gint* height,
                      AtkCoordType coords) {
  Extents(ATK_COMPONENT(text), x, y, width, height, coords);
}
void RangeExtents(AtkText* text, gint /*start*/, gint /*end*/, AtkCoordType coords,
                  AtkTextRectangle* rect) {
  Extents(ATK_COMPONENT(text), &rect->x, &rect->y, &rect->width, &rect->height, coords);
}

void TextInit(gpointer iface, gpointer /*data*/) {
  auto* text = static_cast<AtkTextIface*>(iface);
  text->get_text = GetText;
  text->get_character_count = CharacterCount;
  text->get_character_at_offset = CharacterAt;
  text->get_caret_offset = CaretOffset;
  text->get_text_at_offset = TextAt;
  text->get_string_at_offset = StringAt;
  text->get_character_extents = CharacterExtents;
  text->get_range_extents = RangeExtents;
}

// Image: a picture's description and its place, for a reader and a magnifier.
const gchar* ImageDescription(AtkImage* image) {
  return atk_object_get_name(ATK_OBJECT(image));
}
void ImagePosition(AtkImage* image, gint* x, gint* y, AtkCoordType coords) {
  gint width = 0;
  gint height = 0;
  Extents(ATK_COMPONENT(image), x, y, &width, &height, coords);
}
void ImageSize(AtkImage* image, gint* width, gint* height) {
  gint x = 0;
  gint y = 0;
  Extents(ATK_COMPONENT(image), &x, &y, width, height, ATK_XY_WINDOW);
}

void ImageInit(gpointer iface, gpointer /*data*/) {
  auto* image = static_cast<AtkImageIface*>(iface);
  image->get_image_description = ImageDescription;
  image->get_image_position = ImagePosition;
  image->get_image_size = ImageSize;
}

void NoMethods(gpointer /*iface*/, gpointer /*data*/) {}

GType RegisterType(const char* name, GType parent, GInterfaceInitFunc interface_init,
                   GType interface) {
  const GTypeInfo info = {sizeof(AccessibleClass),
                          nullptr,
                          nullptr,
                          parent == ATK_TYPE_OBJECT ? ObjectClassInit : nullptr,
                          nullptr,
                          nullptr,
                          sizeof(AccessibleObject),
                          0,
                          nullptr,
                          nullptr};
  const GType type = g_type_register_static(parent, name, &info, GTypeFlags{});
  if (interface_init) {
    const GInterfaceInfo implementation = {interface_init, nullptr, nullptr};
    g_type_add_interface_static(type, interface, &implementation);
  }
  return type;
}

GType PlainType() {
  static const GType type =
      RegisterType("FormsAccessible", ATK_TYPE_OBJECT, ComponentInit, ATK_TYPE_COMPONENT);
  return type;
}
GType ActionType() {
  static const GType type =
      RegisterType("FormsAccessibleAction", PlainType(), ActionInit, ATK_TYPE_ACTION);
  return type;
}
GType ValueType() {
  static const GType type =
      RegisterType("FormsAccessibleValue", PlainType(), ValueInit, ATK_TYPE_VALUE);
  return type;
}
GType TextType() {
  static const GType type =
      RegisterType("FormsAccessibleText", PlainType(), TextInit, ATK_TYPE_TEXT);
  return type;
}
GType ImageType() {
  static const GType type =
      RegisterType("FormsAccessibleImage", PlainType(), ImageInit, ATK_TYPE_IMAGE);
  return type;
}
GType WindowType() {
  static const GType type =
      RegisterType("FormsAccessibleWindow", PlainType(), NoMethods, ATK_TYPE_WINDOW);
  return type;
}

const gchar* ToolkitName() {
  return "forms";
}
const gchar* ToolkitVersion() {
  return "1";
}
AtkObject* GetRoot() {
  return RootObject();
}

// ---- What a node is

AtkRole AtkRoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Application:
      return ATK_ROLE_APPLICATION;
    case AccessibleRole::Frame:
      return ATK_ROLE_FRAME;
    case AccessibleRole::Dialog:
      return ATK_ROLE_DIALOG;
    case AccessibleRole::MenuBar:
      return ATK_ROLE_MENU_BAR;
    case AccessibleRole::MenuItem:
      return ATK_ROLE_MENU_ITEM;
    case AccessibleRole::Tooltip:
      return ATK_ROLE_TOOL_TIP;
    case AccessibleRole::Notification:
      return ATK_ROLE_NOTIFICATION;
    case AccessibleRole::Label:
      return ATK_ROLE_LABEL;
    case AccessibleRole::Link:
      return ATK_ROLE_LINK;
    case AccessibleRole::Image:
      return ATK_ROLE_IMAGE;
    case AccessibleRole::Separator:
      return ATK_ROLE_SEPARATOR;
    case AccessibleRole::RadioButton:
      return ATK_ROLE_RADIO_BUTTON;
    case AccessibleRole::ProgressBar:
      return ATK_ROLE_PROGRESS_BAR;
    case AccessibleRole::PushButton:
      return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::Panel:
      break;
  }
  return ATK_ROLE_PANEL;
}

GType TypeOf(const AccessibleSubject& subject) {
  if (subject.part == Part::Frame) {
    return WindowType();
  }
  if (Clickable(subject)) {
    return ActionType();
  }
  const Control* control = subject.control;
  if (control && RangeOf(*control)) {
    return ValueType();
  }
  if (control && RowOf(control->GetKind()).role == Role::Label) {
    return TextType();
  }
  if (control && RowOf(control->GetKind()).role == Role::Image) {
    return ImageType();
  }
  return PlainType();
}

}  // namespace

// ---- Building

std::unique_ptr<Node> Accessibility::Impl::MakeNode(Part part, Node* parent, Form* form,
                                                    Control* control) {
  auto node = std::make_unique<Node>(part, *this);
  node->form = form;
  node->control = control;
  node->parent = parent;
  node->object = ATK_OBJECT(g_object_new(TypeOf(node->Subject()), nullptr));
  reinterpret_cast<AccessibleObject*>(node->object)->node = node.get();
  atk_object_set_role(node->object, AtkRoleOf(RoleOf(node->Subject())));
  if (parent) {
    atk_object_set_parent(node->object, parent->object);
  }
  if (const std::string description = control ? DescriptionOf(*control) : std::string();
      !description.empty()) {
    atk_object_set_description(node->object, description.c_str());
  }
  node->reported = Current(*node);
  atk_object_set_name(node->object, node->reported.name.c_str());
  return node;
}

// Options that form one group (siblings whose kind the focus takes as one stop) are members
// of each other, as a toolkit's radio group is.
void Accessibility::Impl::AddControls(Node& parent, Form& form,
                                      const std::vector<AccessibleItem>& items) {
  for (const AccessibleItem& item : items) {
    parent.children.push_back(MakeNode(Part::Control, &parent, &form, item.control));
    AddControls(*parent.children.back(), form, item.children);
  }
  std::vector<Node*> options;
  for (const auto& child : parent.children) {
    if (child->control && IsOption(*child->control)) {  // a frame's first may be its menu bar
      options.push_back(child.get());
    }
  }
  for (Node* option : options) {
    for (Node* other : options) {
      atk_object_add_relationship(option->object, ATK_RELATION_MEMBER_OF, other->object);
    }
  }
}

std::unique_ptr<Node> Accessibility::Impl::BuildFrame(Form& form) {
  auto frame = MakeNode(Part::Frame, root_.get(), &form, nullptr);
  if (form.Menu()) {
    frame->children.push_back(MakeNode(Part::MenuBar, frame.get(), &form, nullptr));
    Node& bar = *frame->children.back();
    bar.children.push_back(MakeNode(Part::MenuItem, &bar, &form, nullptr));
  }
  AddControls(*frame, form, AccessibleControls(form));
  return frame;
}

Node* Accessibility::Impl::FrameOf(const Form* form) const {
  const auto it = std::find_if(frames_.begin(), frames_.end(),
                               [form](const auto& frame) { return frame->form == form; });
  return it == frames_.end() ? nullptr : it->get();
}

// ---- Answers

int Accessibility::Impl::ChildCount(const Node& node) const {
  if (node.part == Part::Application) {
    return static_cast<int>(shown_.size()) + (tooltip_ ? 1 : 0);
  }
  return static_cast<int>(node.children.size());
}

Node* Accessibility::Impl::Child(const Node& node, int index) const {
  if (index < 0) {
    return nullptr;
  }
  const auto at = static_cast<std::size_t>(index);
  if (node.part == Part::Application) {
    if (at < shown_.size()) {
      return shown_[at];
    }
    return at == shown_.size() ? tooltip_.get() : nullptr;
  }
  return at < node.children.size() ? node.children[at].get() : nullptr;
}

int Accessibility::Impl::IndexInParent(const Node& node) const {
  if (node.part == Part::Application) {
    return -1;
  }
  if (node.part == Part::Tooltip) {
    return static_cast<int>(shown_.size());
  }
  if (node.part == Part::Frame) {
    const auto it = std::find(shown_.begin(), shown_.end(), &node);
    return it == shown_.end() ? -1 : static_cast<int>(it - shown_.begin());
  }
  const auto& siblings = node.parent->children;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == &node) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

Reported Accessibility::Impl::Current(const Node& node) const {
  const AccessibleStates states = StatesOf(app_, node.Subject());
  Reported now;
  now.name = node.part == Part::Notice ? node.reported.name : NameOf(app_, node.Subject());
  now.showing = states.showing;
  now.sensitive = states.sensitive;
  now.focused = states.focused;
  now.checked = states.checked;
  now.active = states.active;
  if (const auto range = node.control ? RangeOf(*node.control) : std::nullopt) {
    now.value = range->position;
  }
  return now;
}

AtkStateSet* Accessibility::Impl::States(const Node& node) const {
  const AccessibleStates now = StatesOf(app_, node.Subject());
  AtkStateSet* states = atk_state_set_new();
  const auto add = [states](bool on, AtkStateType state) {
    if (on) {
      atk_state_set_add_state(states, state);
    }
  };
  if (node.part == Part::Application) {
    return states;
  }
  add(now.showing, ATK_STATE_VISIBLE);
  add(now.showing, ATK_STATE_SHOWING);
  add(now.sensitive, ATK_STATE_ENABLED);
  add(now.sensitive, ATK_STATE_SENSITIVE);
  add(now.focused, ATK_STATE_FOCUSED);
  add(now.active, ATK_STATE_ACTIVE);
  add(now.modal, ATK_STATE_MODAL);
  add(now.focusable, ATK_STATE_FOCUSABLE);
  add(now.selectable, ATK_STATE_SELECTABLE);
  add(now.selected, ATK_STATE_SELECTED);
  add(now.checkable, ATK_STATE_CHECKABLE);
  add(now.checked && now.checkable, ATK_STATE_CHECKED);
  add(now.multi_line, ATK_STATE_MULTI_LINE);
  return states;
}

Rect Accessibility::Impl::Extents(const Node& node, AtkCoordType coords) const {
  return ExtentsOf(app_, node.Subject(), coords == ATK_XY_SCREEN);
}

// ---- Keeping the tree in line with the forms

void Accessibility::Impl::Sync() {
  const auto forms = app_.Forms();
  // Forms released since the last turn: their nodes go (the AT then sees defunct objects).
  std::vector<Node*> shown;
  for (auto it = frames_.begin(); it != frames_.end();) {
    if (std::find(forms.begin(), forms.end(), (*it)->form) == forms.end()) {
      const auto at = std::find(shown_.begin(), shown_.end(), it->get());
      if (at != shown_.end()) {
        g_signal_emit_by_name(root_->object, "children-changed::remove",
                              static_cast<guint>(at - shown_.begin()), (*it)->object);
        shown_.erase(at);
      }
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
  for (Form* form : forms) {
    if (!form->Visible()) {
      continue;
    }
    Node* frame = FrameOf(form);
    if (!frame) {
      frames_.push_back(BuildFrame(*form));
      frame = frames_.back().get();
      Unreported(*frame);  // so that its activation, texts and focus are announced
      CollectTexts(*frame);
    }
    shown.push_back(frame);
  }
  // Frames that went, then frames that came, each with its index.
  for (std::size_t i = shown_.size(); i-- > 0;) {
    if (std::find(shown.begin(), shown.end(), shown_[i]) == shown.end()) {
      Node* gone = shown_[i];
      shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(i));
      g_signal_emit_by_name(root_->object, "children-changed::remove", static_cast<guint>(i),
                            gone->object);
      SyncNode(*gone);  // no longer showing
    }
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (std::find(shown_.begin(), shown_.end(), shown[i]) == shown_.end()) {
      shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(std::min(i, shown_.size())),
                    shown[i]);
      g_signal_emit_by_name(root_->object, "children-changed::add", static_cast<guint>(i),
                            shown[i]->object);
      g_signal_emit_by_name(shown[i]->object, "create");
    }
  }
  shown_ = shown;
  // The hint popup, as a tooltip of the application.
  if (app_.HintShowing() != (tooltip_ != nullptr)) {
    if (app_.HintShowing()) {
      tooltip_ = MakeNode(Part::Tooltip, root_.get(), nullptr, nullptr);
      g_signal_emit_by_name(root_->object, "children-changed::add",
                            static_cast<guint>(shown_.size()), tooltip_->object);
    } else {
      g_signal_emit_by_name(root_->object, "children-changed::remove",
                            static_cast<guint>(shown_.size()), tooltip_->object);
      tooltip_.reset();
    }
  }
  // Focus leaves before it enters: report every frame's losses first.
  for (Node* frame : shown_) {
    SyncNode(*frame);
  }
  for (Node* frame : shown_) {
    if (frame->reported.active && !frame->unheard.empty()) {
      Announce(*frame);
    }
  }
  LabelGroups();
}

// Texts that change with a group's options (a question's number and text, put with its
// options) label the group: a reader says them with the group's caption as the focus enters
// it, so a new question is heard as it replaces the last.
void Accessibility::Impl::LabelGroups() {
  std::sort(changed_groups_.begin(), changed_groups_.end());
  changed_groups_.erase(std::unique(changed_groups_.begin(), changed_groups_.end()),
                        changed_groups_.end());
  // In reading order: top to bottom, then left to right.
  std::sort(changed_labels_.begin(), changed_labels_.end(),
            [](const Node* a, const Node* b) { return ReadsBefore(*a->control, *b->control); });
  for (Node* group : changed_groups_) {
    for (AtkObject* label : group->labels) {
      atk_object_remove_relationship(group->object, ATK_RELATION_LABELLED_BY, label);
      atk_object_remove_relationship(label, ATK_RELATION_LABEL_FOR, group->object);
    }
    group->labels.clear();
    for (Node* label : changed_labels_) {
      if (&FrameNodeOf(*label) == &FrameNodeOf(*group) && label->parent != group) {
        atk_object_add_relationship(group->object, ATK_RELATION_LABELLED_BY, label->object);
        atk_object_add_relationship(label->object, ATK_RELATION_LABEL_FOR, group->object);
        group->labels.push_back(label->object);
      }
    }
  }
  changed_groups_.clear();
  changed_labels_.clear();
}

// The texts as one notice, the last child of the frame while it is the latest.
void Accessibility::Impl::Announce(Node& frame) {
  std::string text;
  for (const std::string& line : frame.unheard) {
    text += (text.empty() ? "" : "\n") + line;
  }
  frame.unheard.clear();
  auto& children = frame.children;
  if (!children.empty() && children.back()->part == Part::Notice) {
    g_signal_emit_by_name(frame.object, "children-changed::remove",
                          static_cast<guint>(children.size() - 1), children.back()->object);
    children.pop_back();
  }
  children.push_back(MakeNode(Part::Notice, &frame, frame.form, nullptr));
  Node& notice = *children.back();
  notice.reported.name = text;
  atk_object_set_name(notice.object, text.c_str());
  g_signal_emit_by_name(frame.object, "children-changed::add",
                        static_cast<guint>(children.size() - 1), notice.object);
  atk_object_notify_state_change(notice.object, ATK_STATE_SHOWING, TRUE);
}

void Accessibility::Impl::Unreported(Node& node) {
  node.reported.active = false;
  node.reported.focused = false;
  for (const auto& child : node.children) {
    Unreported(*child);
  }
}

// The texts a form shows, in reading order (top to bottom, then left to right), to be said
// when it is active: a reader says a dialog's texts as it opens, but of any other window only
// its name and its focus. A dialog's are left to the reader.
void Accessibility::Impl::CollectTexts(Node& frame) {
  if (frame.form->Modal()) {
    return;
  }
  std::vector<const Node*> labels;
  const auto collect = [&labels](const Node& node, const auto& self) -> void {
    if (node.part == Part::Control && atk_object_get_role(node.object) == ATK_ROLE_LABEL &&
        node.reported.showing && !node.reported.name.empty()) {
      labels.push_back(&node);
    }
    for (const auto& child : node.children) {
      self(*child, self);
    }
  };
  collect(frame, collect);
  std::stable_sort(labels.begin(), labels.end(), [](const Node* a, const Node* b) {
    return ReadsBefore(*a->control, *b->control);
  });
  frame.unheard.clear();
  for (const Node* label : labels) {
    frame.unheard.push_back(label->reported.name);
  }
}

void Accessibility::Impl::SyncNode(Node& node) {
  const Reported now = Current(node);
  Reported& was = node.reported;
  AtkObject* object = node.object;
  if (now.name != was.name) {
    atk_object_set_name(object, now.name.c_str());
    Node& frame = FrameNodeOf(node);
    const bool label = node.part == Part::Control && atk_object_get_role(object) == ATK_ROLE_LABEL;
    if (label && !now.name.empty() && !frame.reported.active && !node.form->Modal()) {
      frame.unheard.push_back(now.name);
    }
    if (label) {
      changed_labels_.push_back(&node);
    } else if (node.part == Part::Control && node.parent->control && IsOption(*node.control) &&
               node.parent->control->GetKind() == Kind::GroupBox) {
      changed_groups_.push_back(node.parent);
    }
  }
  if (now.showing != was.showing) {
    atk_object_notify_state_change(object, ATK_STATE_VISIBLE, now.showing);
    atk_object_notify_state_change(object, ATK_STATE_SHOWING, now.showing);
    // A text that comes into view in the active window (the title's subtitle) is said too.
    if (now.showing && !now.name.empty() && node.part == Part::Control &&
        atk_object_get_role(object) == ATK_ROLE_LABEL && !node.form->Modal() &&
        app_.FocusedForm() == node.form) {
      FrameNodeOf(node).unheard.push_back(now.name);
    }
  }
  if (now.sensitive != was.sensitive) {
    atk_object_notify_state_change(object, ATK_STATE_ENABLED, now.sensitive);
    atk_object_notify_state_change(object, ATK_STATE_SENSITIVE, now.sensitive);
  }
  if (now.checked != was.checked) {
    atk_object_notify_state_change(object, ATK_STATE_CHECKED, now.checked);
  }
  if (now.value != was.value) {
    g_object_notify(G_OBJECT(object), "accessible-value");
  }
  if (now.active != was.active) {
    atk_object_notify_state_change(object, ATK_STATE_ACTIVE, now.active);
    g_signal_emit_by_name(object, now.active ? "activate" : "deactivate");
  }
  if (node.part == Part::Frame && now.active && !node.unheard.empty()) {
    Announce(node);  // the window's texts before its focus, as a dialog's are read
  }
  const bool lost_focus = was.focused && !now.focused;
  if (lost_focus) {
    atk_object_notify_state_change(object, ATK_STATE_FOCUSED, FALSE);
  }
  for (const auto& child : node.children) {
    SyncNode(*child);
  }
  if (now.focused && !was.focused) {
    atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
  }
  was = now;
}

// ---- Actions: run from the loop, as a click's handler runs

bool Accessibility::Impl::Click(Node& node) {
  if (!node.form || !Clickable(node.Subject())) {
    return false;
  }
  actions_.Click(node.form, node.control);
  return true;
}

// ---- The main context

// Called from the main context's dispatch whenever the watch's answer changes.
void Accessibility::Impl::Serve(bool wanted) {
  if (wanted && !bridge_) {
    Start();
  } else if (!wanted && bridge_) {
    Stop();
  }
}

bool Accessibility::Impl::Start() {
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = GetRoot;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
  root_ = MakeNode(Part::Application, nullptr, nullptr, nullptr);
  RootObject() = root_->object;
  bridge_ = std::make_unique<Bridge>();
  if (!bridge_->Start()) {
    Stop();
    return false;
  }
  Sync();  // the shown forms come, with their activation and focus, once the bridge is up
  // The bridge learns who listens from the registry's answer, which comes later: what it was
  // given before is lost. So the active form and its focus are announced once more then.
  constexpr guint kListenersKnownMs = 500;
  announce_again_ = g_timeout_add(kListenersKnownMs, AnnounceAgain, this);
  return true;
}

// The bridge leaves the bus first, then the tree goes: no node answers from the forms while
// it leaves, and the forms may be gone already.
gboolean Accessibility::Impl::AnnounceAgain(gpointer self) {
  auto& impl = *static_cast<Impl*>(self);
  impl.announce_again_ = 0;
  for (Node* frame : impl.shown_) {
    impl.Unreported(*frame);
    impl.CollectTexts(*frame);
  }
  return G_SOURCE_REMOVE;
}

void Accessibility::Impl::Stop() {
  if (announce_again_ != 0) {
    g_source_remove(announce_again_);
    announce_again_ = 0;
  }
  // The forms' nodes go first: at the end of the run the forms are already released, and the
  // bridge's clean-up asks the windows it knows for their state. Gone, they answer as defunct.
  shown_.clear();
  frames_.clear();
  bridge_.reset();
  tooltip_.reset();
  actions_.Clear();
  RootObject() = nullptr;
  root_.reset();
}

Accessibility::Impl::~Impl() {
  Stop();
}

namespace {

// What GLib's main context waits for on a descriptor, as the display's wait names it.
constexpr std::pair<gushort, unsigned short> kWaitEvents[] = {
    {G_IO_IN, WaitObject::kReadable}, {G_IO_OUT, WaitObject::kWritable},
    {G_IO_PRI, WaitObject::kUrgent},  {G_IO_ERR, WaitObject::kError},
    {G_IO_HUP, WaitObject::kHangUp},  {G_IO_NVAL, WaitObject::kInvalid},
};

unsigned short WaitEvents(gushort glib_events) {
  unsigned short events = 0;
  for (const auto& [glib, wait] : kWaitEvents) {
    events = static_cast<unsigned short>(events | ((glib_events & glib) != 0 ? wait : 0));
  }
  return events;
}

gushort GlibEvents(unsigned short events) {
  gushort glib_events = 0;
  for (const auto& [glib, wait] : kWaitEvents) {
    glib_events = static_cast<gushort>(glib_events | ((events & wait) != 0 ? glib : 0));
  }
  return glib_events;
}

}  // namespace

void Accessibility::Impl::Prepare(std::vector<WaitObject>& objects, int& timeout_ms) {
  if (!watch_started_) {
    watch_started_ = true;
    watching_ = watch_.Start();
  }
  if (!watching_) {
    return;
  }
  if (bridge_) {
    Sync();
  }
  GMainContext* context = g_main_context_default();
  if (!g_main_context_acquire(context)) {
    return;
  }
  g_main_context_prepare(context, &max_priority_);
  gint glib_timeout = -1;
  glib_fds_.resize(8);
  for (;;) {
    const gint count = g_main_context_query(context, max_priority_, &glib_timeout, glib_fds_.data(),
                                            static_cast<gint>(glib_fds_.size()));
    if (count <= static_cast<gint>(glib_fds_.size())) {
      glib_fds_.resize(static_cast<std::size_t>(count));
      break;
    }
    glib_fds_.resize(static_cast<std::size_t>(count));
  }
  for (const GPollFD& fd : glib_fds_) {
    objects.push_back({.native = fd.fd, .watch = WaitEvents(fd.events)});
  }
  if (glib_timeout >= 0 && (timeout_ms < 0 || glib_timeout < timeout_ms)) {
    timeout_ms = glib_timeout;
  }
  prepared_ = true;
}

void Accessibility::Impl::Dispatch(std::span<const WaitObject> objects) {
  if (!prepared_) {
    return;
  }
  prepared_ = false;
  for (std::size_t i = 0; i < glib_fds_.size() && i < objects.size(); ++i) {
    glib_fds_[i].revents = GlibEvents(objects[i].came);
  }
  GMainContext* context = g_main_context_default();
  if (g_main_context_check(context, max_priority_, glib_fds_.data(),
                           static_cast<gint>(glib_fds_.size()))) {
    g_main_context_dispatch(context);
  }
  g_main_context_release(context);
}

// ---- The interface

Accessibility::Accessibility(Application& app) : impl_(std::make_unique<Impl>(app)) {}

Accessibility::~Accessibility() = default;

void Accessibility::Prepare(std::vector<WaitObject>& objects, int& timeout_ms) {
  impl_->Prepare(objects, timeout_ms);
}

void Accessibility::Dispatch(std::span<const WaitObject> objects) {
  impl_->Dispatch(objects);
}

bool Accessibility::Active() const {
  return impl_->Active();
}

}  // namespace forms
