#pragma once
// What a screen reader is told of the forms, whatever the platform's bridge: each node's role,
// name, states, value and action, which controls it is given and how they nest, where they lie,
// and the order in which a window's texts are read. The bridges (ATK on Linux, MSAA on
// Windows) only say this in their platform's terms, so both trees have the same roles and
// names by construction. All of it follows from the kinds' rows (ControlKinds.h).
//
// The tree: the application; a frame for each shown form (named with the application title,
// or the form's own caption); in it the menu bar with its item, then the form's controls as
// the layout nests them, the options of a group inside its captioned frame; a tooltip while a
// hint shows; a notice of a frame holding its texts to be said.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/gfx/Geometry.h"

namespace forms {

class Application;
class Control;
class Form;

// What a node stands for.
enum class AccessiblePart : std::uint8_t {
  Application,
  Frame,
  Control,
  MenuBar,
  MenuItem,
  Tooltip,
  Notice,  // a frame's texts said once when it is active (the bridge holds the text)
};

// What a screen reader is told a node is.
enum class AccessibleRole : std::uint8_t {
  Application,
  Frame,
  Dialog,  // a modal form: a reader reads a dialog's texts as it opens
  MenuBar,
  MenuItem,
  Tooltip,
  Notification,
  Panel,  // panels; a group box is a panel named by its caption
  Label,
  Link,
  Image,
  Separator,
  RadioButton,
  ProgressBar,
  PushButton,
};

struct AccessibleStates {
  bool showing = false;
  bool sensitive = false;
  bool focused = false;
  bool focusable = false;
  bool checkable = false;
  bool checked = false;
  bool active = false;  // of a frame: its form has the focus
  bool modal = false;
  bool selectable = false;
  bool selected = false;
  bool multi_line = false;
};

struct AccessibleRange {
  int min = 0;
  int max = 0;
  int position = 0;
};

// One node as the forms have it: a form's frame, its menu bar or item, or a control of it.
struct AccessibleSubject {
  AccessiblePart part = AccessiblePart::Application;
  Form* form = nullptr;
  Control* control = nullptr;
};

// An accessible control and the accessible controls under it.
struct AccessibleItem {
  Control* control = nullptr;
  std::vector<AccessibleItem> children;
};

AccessibleRole RoleOf(const AccessibleSubject& subject);
// A notice's name is the text the bridge gave it: none here.
std::string NameOf(const Application& app, const AccessibleSubject& subject);
// A hint, unless it names a control that shows no text of its own.
std::string DescriptionOf(const Control& control);
AccessibleStates StatesOf(const Application& app, const AccessibleSubject& subject);
std::optional<AccessibleRange> RangeOf(const Control& control);  // of a progress bar
// Whether a reader may click it, as the mouse does.
bool Clickable(const AccessibleSubject& subject);
// An option of a group: the focus takes its siblings of the same kind as one stop.
bool IsOption(const Control& control);
// A text a reader says with its window (a label, not a button).
bool IsText(const AccessibleSubject& subject);

// The form's controls a reader is given, as they nest, without what a sighted pupil does not
// read (a repeated pattern, a text under a clickable one of the same words); the options of a
// group lie inside the captioned frame of their parent that holds them.
std::vector<AccessibleItem> AccessibleControls(const Form& form);

// The node's box in device pixels: in the form's window, or on the screen.
Rect ExtentsOf(Application& app, const AccessibleSubject& subject, bool on_screen);

// Reading order: top to bottom, then left to right.
bool ReadsBefore(const Control& a, const Control& b);

// A text as a reader should say it: the carriage return of a result is a line break.
std::string Spoken(std::string_view text);

}  // namespace forms
