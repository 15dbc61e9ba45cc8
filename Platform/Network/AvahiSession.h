#pragma once

#include <avahi-client/client.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace ns {

// The calling thread's connection to the Avahi daemon, on that thread's run loop.
class AvahiSession {
 public:
  static AvahiSession& current();
  AvahiSession() = default;
  AvahiSession(const AvahiSession&) = delete;
  AvahiSession& operator=(const AvahiSession&) = delete;

  // The client, made on first use; nullptr when the daemon cannot be reached (error: Avahi's code).
  AvahiClient* client(int& error);
  // Called when the daemon goes away: each user frees what it made of the client, which then goes.
  std::uint64_t addFailureListener(std::function<void()> listener);
  void removeFailureListener(std::uint64_t token);

 private:
  static void stateChanged(AvahiClient* client, AvahiClientState state, void* userdata);

  AvahiClient* client_ = nullptr;
  bool failing_ = false;
  std::uint64_t nextToken_ = 1;
  std::map<std::uint64_t, std::function<void()>> listeners_;
};

// The platform's error information for a search or resolve that failed: NSNetServicesErrorCode and
// NSNetServicesErrorDomain (10).
enum class NetServicesError : std::int64_t { unknown = -72000, activityInProgress = -72003, badArgument = -72004,
                                             timeout = -72007 };

}  // namespace ns
