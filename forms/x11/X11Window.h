#pragma once
// One form's X window: its properties for the window manager, its placement, its pixels, and
// the events it reports to the library.

#include <X11/Xlib.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "forms/Display.h"
#include "forms/x11/X11Backing.h"
#include "forms/x11/X11Icon.h"
#include "forms/x11/X11Image.h"

namespace forms {

class X11Connection;

class X11Window final : public NativeWindow {
 public:
  X11Window(X11Connection& connection, const WindowSpec& params, WindowClient& client);
  ~X11Window() override;
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  cairo_surface_t* Surface() override { return image_.Surface(); }
  void Present(const Presentation& changes) override;
  bool TakesMoves() const override { return backing_ != nullptr; }
  void Show() override;
  void Hide() override;
  void Raise() override;
  void Activate() override;
  void SetCursor(Cursor cursor) override;
  Point Position() const override;

  ::Window Handle() const { return window_; }
  // Takes the application's title and icon again, after a change of them.
  void FollowApplication();

  // Handles one event addressed to this window. It may report to the client last of all, and
  // the client may destroy this window there.
  void HandleEvent(const XEvent& event);
  // After a change of the monitors or the work area: a shown window that is no longer
  // wholly inside the work area of its monitor moves back inside; one inside stays.
  void KeepOnMonitor();

 private:
  void SetProperties(const WindowSpec& params);
  void SetNames(std::string_view application_title);
  X11Icon* Icon() const;
  void PutIcon();
  void SetNormalHints(std::optional<Point> placed_at, int gravity);
  void PlaceForFirstShow();
  std::optional<Point> OwnerCentre() const;
  void AskFrameExtents();
  std::array<long, 4> FrameExtents();
  void PlacePopup();
  void RequestFocus();
  void AskToActivate();  // through the window manager
  bool Iconic() const;
  void FinishCopies() const;
  void FirstFrameShown();
  void FillBeyondImage(Rect area) const;
  void HandleClientMessage(const XClientMessageEvent& message);
  void HandleKey(const XKeyEvent& key);
  void HandlePropertyChange(const XPropertyEvent& change);
  static bool IsRealFocusIn(const XFocusChangeEvent& focus);
  void ComeBackFromIcon();
  void KeepAboveOwner();
  void KeepFixedSize();
  bool HeldAtForeignSize() const;

  X11Connection& connection_;
  ::Display* display_;
  WindowClient& client_;
  WindowKind kind_;
  std::string title_;  // the form's own title-bar text, often empty
  Size size_;
  std::optional<Point> position_;
  ::Window owner_ = 0;  // the window below a modal one, or a popup's owner
  X11Image image_;
  unsigned long color_pixel_;          // the form's colour
  std::unique_ptr<X11Icon> own_icon_;  // the form's window icon, if it has one
  ::Window window_ = 0;
  GC gc_ = nullptr;
  std::unique_ptr<X11Backing> backing_;  // without shared memory: the pixels on the server
  Cursor cursor_ = Cursor::Arrow;
  bool first_frame_shown_ = false;  // and its cursor defined (FirstFrameShown)
  XWMHints hints_{};
  std::string named_for_;              // the application title the names were written for
  const X11Icon* icon_put_ = nullptr;  // the icon the window carries
  bool icon_put_once_ = false;
  bool placed_ = false;
  bool frame_extents_asked_ = false;  // and not yet read
  bool mapped_ = false;
  bool shown_ = false;                // between Show and Hide: meant to be in view
  Size configured_size_;              // as the window manager last made it
  std::optional<Size> resized_from_;  // the foreign size a request for our own was made against
  bool focus_on_map_ = false;
  bool activate_after_first_frame_ = false;  // shown, the window manager not yet asked
  unsigned repeating_keycode_ = 0;           // the key whose auto-repeat is under way
};

}  // namespace forms
