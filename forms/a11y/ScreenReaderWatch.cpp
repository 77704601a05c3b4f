// The watch over org.a11y.Status, on GDBus's asynchronous calls only.
//
// Sections: GIO, loaded when the watch starts; the steps (session bus, the launcher's name,
// its properties, the accessibility bus); the interface.
//
// The steps: connect to the session bus; follow the owner of "org.a11y.Bus" (the launcher)
// and its PropertiesChanged; when the launcher is there, read IsEnabled and
// ScreenReaderEnabled; when either is true, ask the launcher for the accessibility bus's
// address and connect to that bus too. "Wanted" is: enabled, and the accessibility bus has
// answered. Every call has a time limit or is cancelled when the watch ends.

#include "forms/a11y/ScreenReaderWatch.h"

#include <gio/gio.h>

#include <cstdlib>
#include <string_view>

#include "forms/SharedLibrary.h"

namespace forms {
namespace {

constexpr int kCallTimeoutMs = 5000;
constexpr const char* kLauncher = "org.a11y.Bus";
constexpr const char* kLauncherPath = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// ---- GIO, loaded when the watch starts: a program that no screen reader asks for need not map
// it (the bridge brings it anyway when one does).
struct Gio {
  Gio()
      : library("libgio-2.0.so.0"),
        cancellable_new(library.Get<decltype(g_cancellable_new)>("g_cancellable_new")),
        cancel(library.Get<decltype(g_cancellable_cancel)>("g_cancellable_cancel")),
        connect(library.Get<decltype(g_dbus_connection_new_for_address)>(
            "g_dbus_connection_new_for_address")),
        connect_finish(library.Get<decltype(g_dbus_connection_new_for_address_finish)>(
            "g_dbus_connection_new_for_address_finish")),
        subscribe(library.Get<decltype(g_dbus_connection_signal_subscribe)>(
            "g_dbus_connection_signal_subscribe")),
        unsubscribe(library.Get<decltype(g_dbus_connection_signal_unsubscribe)>(
            "g_dbus_connection_signal_unsubscribe")),
        watch_name(library.Get<decltype(g_bus_watch_name_on_connection)>(
            "g_bus_watch_name_on_connection")),
        unwatch_name(library.Get<decltype(g_bus_unwatch_name)>("g_bus_unwatch_name")),
        call(library.Get<decltype(g_dbus_connection_call)>("g_dbus_connection_call")),
        call_finish(
            library.Get<decltype(g_dbus_connection_call_finish)>("g_dbus_connection_call_finish")) {
  }

  bool Complete() const {
    return cancellable_new && cancel && connect && connect_finish && subscribe && unsubscribe &&
           watch_name && unwatch_name && call && call_finish;
  }

  SharedLibrary library;
  decltype(g_cancellable_new)* cancellable_new;
  decltype(g_cancellable_cancel)* cancel;
  decltype(g_dbus_connection_new_for_address)* connect;
  decltype(g_dbus_connection_new_for_address_finish)* connect_finish;
  decltype(g_dbus_connection_signal_subscribe)* subscribe;
  decltype(g_dbus_connection_signal_unsubscribe)* unsubscribe;
  decltype(g_bus_watch_name_on_connection)* watch_name;
  decltype(g_bus_unwatch_name)* unwatch_name;
  decltype(g_dbus_connection_call)* call;
  decltype(g_dbus_connection_call_finish)* call_finish;
};

constexpr auto kBusFlags = static_cast<GDBusConnectionFlags>(
    G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);

}  // namespace

class ScreenReaderWatch::Impl {
 public:
  explicit Impl(std::function<void(bool)> on_change) : on_change_(std::move(on_change)) {}
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  bool Start();
  bool Wanted() const { return reported_; }

 private:
  static void SessionConnected(GObject* source, GAsyncResult* result, gpointer self);
  static void LauncherAppeared(GDBusConnection* bus, const gchar* name, const gchar* owner,
                               gpointer self);
  static void LauncherVanished(GDBusConnection* bus, const gchar* name, gpointer self);
  static void PropertiesChanged(GDBusConnection* bus, const gchar* sender, const gchar* path,
                                const gchar* interface, const gchar* signal, GVariant* parameters,
                                gpointer self);
  static void PropertiesRead(GObject* source, GAsyncResult* result, gpointer self);
  static void AddressRead(GObject* source, GAsyncResult* result, gpointer self);
  static void AccessibilityBusConnected(GObject* source, GAsyncResult* result, gpointer self);

  void TakeStatus(GVariant* properties);  // a{sv}
  void ReachAccessibilityBus();
  void DropAccessibilityBus();
  void Report();

  std::function<void(bool)> on_change_;
  std::unique_ptr<Gio> gio_;
  GCancellable* cancellable_ = nullptr;
  GDBusConnection* session_ = nullptr;
  guint subscription_ = 0;
  guint name_watch_ = 0;
  bool launcher_ = false;
  bool is_enabled_ = false;
  bool screen_reader_enabled_ = false;
  bool reaching_ = false;  // the accessibility bus is being asked
  GDBusConnection* accessibility_bus_ = nullptr;
  bool reported_ = false;
};

// ---- The steps

bool ScreenReaderWatch::Impl::Start() {
  // Without a session bus named there is no screen reader to serve; looking for one elsewhere
  // could start a bus of its own (autolaunch).
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || *address == '\0') {
    return false;
  }
  gio_ = std::make_unique<Gio>();
  if (!gio_->Complete()) {
    gio_.reset();
    return false;
  }
  cancellable_ = gio_->cancellable_new();
  gio_->connect(address, kBusFlags, nullptr, cancellable_, SessionConnected, this);
  return true;
}

void ScreenReaderWatch::Impl::SessionConnected(GObject* /*source*/, GAsyncResult* result,
                                               gpointer self) {
  auto& impl = *static_cast<Impl*>(self);
  impl.session_ = impl.gio_->connect_finish(result, nullptr);
  if (!impl.session_) {
    return;  // no bus: nothing is ever wanted
  }
  impl.subscription_ = impl.gio_->subscribe(
      impl.session_, kLauncher, kProperties, "PropertiesChanged", kLauncherPath, kStatus,
      G_DBUS_SIGNAL_FLAGS_NONE, PropertiesChanged, self, nullptr);
  impl.name_watch_ = impl.gio_->watch_name(impl.session_, kLauncher, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                           LauncherAppeared, LauncherVanished, self, nullptr);
}

void ScreenReaderWatch::Impl::LauncherAppeared(GDBusConnection* bus, const gchar* /*name*/,
                                               const gchar* /*owner*/, gpointer self) {
  auto& impl = *static_cast<Impl*>(self);
  impl.launcher_ = true;
  impl.gio_->call(bus, kLauncher, kLauncherPath, kProperties, "GetAll",
                  g_variant_new("(s)", kStatus), G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE,
                  kCallTimeoutMs, impl.cancellable_, PropertiesRead, self);
}

void ScreenReaderWatch::Impl::LauncherVanished(GDBusConnection* /*bus*/, const gchar* /*name*/,
                                               gpointer self) {
  auto& impl = *static_cast<Impl*>(self);
  impl.launcher_ = false;
  impl.is_enabled_ = false;
  impl.screen_reader_enabled_ = false;
  impl.DropAccessibilityBus();
  impl.Report();
}

void ScreenReaderWatch::Impl::PropertiesChanged(GDBusConnection* /*bus*/, const gchar* /*sender*/,
                                                const gchar* /*path*/, const gchar* /*interface*/,
                                                const gchar* /*signal*/, GVariant* parameters,
                                                gpointer self) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) {
    return;
  }
  GVariant* changed = g_variant_get_child_value(parameters, 1);
  static_cast<Impl*>(self)->TakeStatus(changed);
  g_variant_unref(changed);
}

void ScreenReaderWatch::Impl::PropertiesRead(GObject* source, GAsyncResult* result, gpointer self) {
  auto& impl = *static_cast<Impl*>(self);
  GVariant* reply =
      impl.gio_->call_finish(reinterpret_cast<GDBusConnection*>(source), result, nullptr);
  if (!reply) {
    return;  // no answer in time: the launcher's next change says more
  }
  GVariant* properties = g_variant_get_child_value(reply, 0);
  impl.TakeStatus(properties);
  g_variant_unref(properties);
  g_variant_unref(reply);
}

void ScreenReaderWatch::Impl::TakeStatus(GVariant* properties) {
  gboolean value = FALSE;
  if (g_variant_lookup(properties, "IsEnabled", "b", &value)) {
    is_enabled_ = value != FALSE;
  }
  if (g_variant_lookup(properties, "ScreenReaderEnabled", "b", &value)) {
    screen_reader_enabled_ = value != FALSE;
  }
  if ((is_enabled_ || screen_reader_enabled_) && launcher_) {
    ReachAccessibilityBus();
  }
  Report();
}

void ScreenReaderWatch::Impl::ReachAccessibilityBus() {
  if (reaching_ || accessibility_bus_) {
    return;
  }
  reaching_ = true;
  gio_->call(session_, kLauncher, kLauncherPath, kLauncher, "GetAddress", nullptr,
             G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, cancellable_,
             AddressRead, this);
}

void ScreenReaderWatch::Impl::AddressRead(GObject* source, GAsyncResult* result, gpointer self) {
  auto& impl = *static_cast<Impl*>(self);
  GVariant* reply =
      impl.gio_->call_finish(reinterpret_cast<GDBusConnection*>(source), result, nullptr);
  if (!reply) {
    impl.reaching_ = false;
    return;
  }
  const gchar* address = nullptr;
  g_variant_get(reply, "(&s)", &address);
  impl.gio_->connect(address, kBusFlags, nullptr, impl.cancellable_, AccessibilityBusConnected,
                     self);
  g_variant_unref(reply);
}

void ScreenReaderWatch::Impl::AccessibilityBusConnected(GObject* /*source*/, GAsyncResult* result,
                                                        gpointer self) {
  auto& impl = *static_cast<Impl*>(self);
  impl.reaching_ = false;
  GDBusConnection* bus = impl.gio_->connect_finish(result, nullptr);
  if (!bus) {
    return;
  }
  if (!impl.launcher_) {  // the launcher went while the bus was asked
    g_object_unref(bus);
    return;
  }
  impl.accessibility_bus_ = bus;
  impl.Report();
}

void ScreenReaderWatch::Impl::DropAccessibilityBus() {
  if (accessibility_bus_) {
    g_object_unref(accessibility_bus_);
    accessibility_bus_ = nullptr;
  }
}

void ScreenReaderWatch::Impl::Report() {
  const bool wanted = (is_enabled_ || screen_reader_enabled_) && accessibility_bus_ != nullptr;
  if (wanted != reported_) {
    reported_ = wanted;
    on_change_(wanted);
  }
}

// Every call in flight is cancelled; its callback would come on a later turn of the main
// context, which the owner no longer runs once the watch is gone.
ScreenReaderWatch::Impl::~Impl() {
  if (!gio_) {
    return;
  }
  gio_->cancel(cancellable_);
  if (name_watch_ != 0) {
    gio_->unwatch_name(name_watch_);
  }
  if (subscription_ != 0) {
    gio_->unsubscribe(session_, subscription_);
  }
  DropAccessibilityBus();
  if (session_) {
    g_object_unref(session_);
  }
  g_object_unref(cancellable_);
}

// ---- The interface

ScreenReaderWatch::ScreenReaderWatch(std::function<void(bool)> on_change)
    : impl_(std::make_unique<Impl>(std::move(on_change))) {}

ScreenReaderWatch::~ScreenReaderWatch() = default;

bool ScreenReaderWatch::Start() {
  return impl_->Start();
}

bool ScreenReaderWatch::Wanted() const {
  return impl_->Wanted();
}

}  // namespace forms
