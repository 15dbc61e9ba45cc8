#pragma once

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "testsupport/ServicesRequired.h"

// A message bus of one test's own (a dbus-daemon through GIO's GTestDBus). Header-only, so the
// platform's tests can use it too.
class PrivateBus {
 public:
  PrivateBus() : bus_(g_test_dbus_new(G_TEST_DBUS_NONE)) {
    g_test_dbus_up(bus_);
    if (const char* address = g_test_dbus_get_bus_address(bus_)) address_ = address;
  }
  ~PrivateBus() {
    if (!address_.empty()) g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Empty when no bus could be started.
  const std::string& address() const { return address_; }

 private:
  GTestDBus* bus_;
  std::string address_;
};

// Ends the test unless the bus runs: a failure where the services are required, else a skip.
#define CORVIX_REQUIRE_PRIVATE_BUS(bus)                                                    \
  CORVIX_REQUIRE_SERVICE_OR_SAY(!(bus).address().empty(), "no dbus-daemon for a private bus", \
                                "no dbus-daemon for a private bus (run scripts/install-deps.sh)")

// A service that owns a well-known name on a bus and answers the methods of one interface at one
// path, on a thread of its own; it emits signals as that name's owner.
class FakeBusService {
 public:
  // The reply (a tuple) of a method, or null for an error reply.
  using Answer = std::function<GVariant*(const std::string& method, GVariant* parameters)>;

  FakeBusService(const std::string& address, const std::string& name, const std::string& path,
                 const std::string& interfaceXML, Answer answer)
      : answer_(std::move(answer)) {
    thread_ = std::thread([=, this] { run(address, name, path, interfaceXML); });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return state_ != State::starting; });
  }
  ~FakeBusService() {
    // Handed to the service's own context, so the quit cannot come before its loop runs.
    if (ready())
      g_main_context_invoke(
          context_,
          [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
          },
          loop_);
    thread_.join();
  }
  FakeBusService(const FakeBusService&) = delete;
  FakeBusService& operator=(const FakeBusService&) = delete;

  bool ready() const { return state_ == State::ready; }

  // Emits a broadcast signal as the name's owner; the parameters are consumed.
  void emit(const std::string& path, const std::string& interface, const std::string& member, GVariant* parameters) {
    emitOn(connection_, path, interface, member, parameters);
  }

  // Emits the same from a connection of its own that owns nothing, sent to every listener.
  static void emitAsAnotherPeer(const std::string& address, const std::string& path, const std::string& interface,
                                const std::string& member, GVariant* parameters) {
    GDBusConnection* other = connect(address);
    if (!other) return;
    emitOn(other, path, interface, member, parameters);
    g_dbus_connection_close_sync(other, nullptr, nullptr);
    g_object_unref(other);
  }

 private:
  enum class State { starting, ready, failed };

  static GDBusConnection* connect(const std::string& address) {
    return g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
  }

  static void emitOn(GDBusConnection* connection, const std::string& path, const std::string& interface,
                     const std::string& member, GVariant* parameters) {
    g_dbus_connection_emit_signal(connection, nullptr, path.c_str(), interface.c_str(), member.c_str(), parameters,
                                  nullptr);
    g_dbus_connection_flush_sync(connection, nullptr, nullptr);
  }

  void run(const std::string& address, const std::string& name, const std::string& path, const std::string& xml) {
    GMainContext* context = g_main_context_new();
    context_ = context;
    g_main_context_push_thread_default(context);
    connection_ = connect(address);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(("<node>" + xml + "</node>").c_str(), nullptr);
    static const GDBusInterfaceVTable vtable{&FakeBusService::call, nullptr, nullptr, {}};
    bool owned = false;
    if (connection_ && node &&
        g_dbus_connection_register_object(connection_, path.c_str(), node->interfaces[0], &vtable, this, nullptr,
                                          nullptr) > 0) {
      GVariant* reply = g_dbus_connection_call_sync(
          connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
          g_variant_new("(su)", name.c_str(), 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
          nullptr);
      if (reply) {
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        owned = result == 1;
        g_variant_unref(reply);
      }
    }
    loop_ = g_main_loop_new(context, FALSE);
    {
      std::lock_guard lock(mutex_);
      state_ = owned ? State::ready : State::failed;
    }
    changed_.notify_all();
    if (owned) g_main_loop_run(loop_);
    if (node) g_dbus_node_info_unref(node);
    if (connection_) {
      g_dbus_connection_close_sync(connection_, nullptr, nullptr);
      g_object_unref(connection_);
    }
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    auto* service = static_cast<FakeBusService*>(self);
    if (GVariant* reply = service->answer_(method, parameters))
      g_dbus_method_invocation_return_value(invocation, reply);
    else
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed", "refused");
  }

  Answer answer_;
  std::thread thread_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::starting;
};
