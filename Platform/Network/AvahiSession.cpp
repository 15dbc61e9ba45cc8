#include "Platform/Network/AvahiSession.h"

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Network/AvahiRunLoopPoll.h"

#include <utility>

namespace ns {
namespace {

thread_local std::unique_ptr<AvahiSession> currentSession;

}  // namespace

AvahiSession& AvahiSession::current() {
  if (!currentSession) currentSession = std::make_unique<AvahiSession>();
  return *currentSession;
}

AvahiClient* AvahiSession::client(int& error) {
  error = 0;
  if (client_) return client_;
  failing_ = false;
  client_ = avahi_client_new(AvahiRunLoopPoll::current().api(), static_cast<AvahiClientFlags>(0), &stateChanged, this,
                             &error);
  return client_;
}

std::uint64_t AvahiSession::addFailureListener(std::function<void()> listener) {
  listeners_[nextToken_] = std::move(listener);
  return nextToken_++;
}

void AvahiSession::removeFailureListener(std::uint64_t token) { listeners_.erase(token); }

void AvahiSession::stateChanged(AvahiClient* client, AvahiClientState state, void* userdata) {
  auto* session = static_cast<AvahiSession*>(userdata);
  if (state != AVAHI_CLIENT_FAILURE || session->failing_ || (session->client_ && session->client_ != client)) return;
  // During avahi_client_new the client is not stored yet; its failure is that call's result.
  if (!session->client_) return;
  session->failing_ = true;
  const auto listeners = session->listeners_;
  for (const auto& [token, listener] : listeners) listener();
  // The client goes once its own callback has returned; later users get a new one.
  AvahiClient* failed = std::exchange(session->client_, nullptr);
  RunLoop::current().perform([failed] { avahi_client_free(failed); }, {RunLoop::defaultMode});
}

}  // namespace ns
