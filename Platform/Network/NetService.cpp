/*
 * Resolves a named service to its host name and port through Avahi and tells the delegate how it
 * ended. resolveWithTimeout() sets a deadline timer and a daemon failure listener, then issue()
 * starts an Avahi resolver whose events arrive in resolved(). An event other than a find issues a
 * new resolver, while the deadline keeps running from the first call. Success, failure, stop() and
 * destruction all pass through endResolve(), which releases the three together.
 */
#include "Platform/Network/NetService.h"

#include <functional>
#include <utility>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Network/AvahiSession.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// Avahi writes names without the trailing dot that the platform's names carry.
std::string withoutDot(const std::string& name) {
  return !name.empty() && name.back() == '.' ? name.substr(0, name.size() - 1) : name;
}

}  // namespace

OBJC_CLASS(NetService, "NSNetService",
           .alloc = objc::allocate<NetService>,
           .instanceMethods = {
                objc::unavailableInit(),
                {"initWithDomain:type:name:", &NetService::initWithDomain},
                {"name", &NetService::name},
                {"type", &NetService::type},
                {"domain", &NetService::domain},
                {"hostName", [](const NetService& self) { return self.hostName(); }},
                {"port", &NetService::port},
                {"resolveWithTimeout:", &NetService::resolveWithTimeout},
                {"stop", &NetService::stop},
            });

NetService::NetService(std::string domain, std::string type, std::string name)
    : domain_(std::move(domain)), type_(std::move(type)), name_(std::move(name)) {}

// The resolver holds a raw pointer to this object, so it must be freed before the object goes.
NetService::~NetService() { endResolve(); }

void NetService::initWithDomain(std::string domain, std::string type, std::string name) {
  domain_ = std::move(domain);
  type_ = std::move(type);
  name_ = std::move(name);
}

bool NetService::isEqual(const objc::Value& other) const {
  const auto* object = other.object();
  const auto* service = object ? dynamic_cast<const NetService*>(object->get()) : nullptr;
  return service && service->name_ == name_ && service->type_ == type_ && service->domain_ == domain_;
}

// Built from the same three strings as isEqual(), so equal services hash alike. The zero bytes
// keep "ab" + "c" apart from "a" + "bc".
std::uint64_t NetService::hash() const { return std::hash<std::string>()(name_ + '\0' + type_ + '\0' + domain_); }

void NetService::resolveWithTimeout(double seconds) {
  // A resolve already under way is dropped without a word to the delegate.
  endResolve();
  // The timer and the listener hold the service weakly, so a pending resolve does not keep it
  // alive.
  const objc::Weak<NetService> weak = std::static_pointer_cast<NetService>(self());
  // A negative time counts as zero.
  deadline_ = Timer::make(std::max(seconds, 0.0), false, [weak](const TimerRef&) {
    if (const auto service = weak.lock()) service->failed(static_cast<std::int64_t>(NetServicesError::timeout));
  });
  RunLoop::current().addTimer(deadline_, RunLoop::defaultMode);
  failureListener_ = AvahiSession::current().addFailureListener([weak] {
    if (const auto service = weak.lock()) service->failed(static_cast<std::int64_t>(NetServicesError::unknown));
  });
  // Comes last, so that the deadline already stands when a failure to start is reported: failed()
  // ignores calls without one.
  issue();
}

void NetService::issue() {
  int error = 0;
  AvahiClient* client = AvahiSession::current().client(error);
  if (client)
    resolver_ = avahi_service_resolver_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, name_.c_str(),
                                           withoutDot(type_).c_str(), withoutDot(domain_).c_str(), AVAHI_PROTO_UNSPEC,
                                           static_cast<AvahiLookupFlags>(0), &resolved, this);
  if (resolver_) return;
  // Told on the run loop, as a resolve that fails later would be.
  const objc::Weak<NetService> weak = std::static_pointer_cast<NetService>(self());
  // With a client at hand, a refused resolver is put down to the arguments; without one, the
  // daemon could not be used.
  const auto code = client ? NetServicesError::badArgument : NetServicesError::unknown;
  RunLoop::current().perform(
      [weak, code] {
        if (const auto service = weak.lock()) service->failed(static_cast<std::int64_t>(code));
      },
      {RunLoop::defaultMode});
}

void NetService::resolved(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                          const char*, const char*, const char*, const char* hostName, const AvahiAddress*,
                          std::uint16_t port, AvahiStringList*, AvahiLookupResultFlags, void* userdata) {
  auto* service = static_cast<NetService*>(userdata);
  // Drops events of a resolver that is not the current one.
  if (resolver != service->resolver_) return;
  // Holds the service for the rest of the call, as the delegate may let go of the last other
  // reference.
  const auto keep = std::static_pointer_cast<NetService>(service->self());
  if (event == AVAHI_RESOLVER_FOUND) {
    // Avahi's "host.local" becomes "host.local.", the form the platform uses.
    service->hostName_ = std::string(hostName ? hostName : "") + ".";
    service->port_ = port;
    // Ended before the delegate is told, so a new resolve started from the delegate is left alone.
    service->endResolve();
    if (const auto delegate = service->delegate()) delegate->netServiceDidResolveAddress(keep);
    return;
  }
  // Avahi's own time-out: ask again while the caller's time lasts.
  avahi_service_resolver_free(std::exchange(service->resolver_, nullptr));
  service->issue();
}

// Safe to repeat: each member is cleared as it is released, and a cleared one is skipped.
void NetService::endResolve() {
  if (resolver_) avahi_service_resolver_free(std::exchange(resolver_, nullptr));
  if (deadline_) std::exchange(deadline_, nullptr)->invalidate();
  if (failureListener_) AvahiSession::current().removeFailureListener(std::exchange(failureListener_, 0));
}

void NetService::failed(std::int64_t code) {
  // deadline_ doubles as the mark of a resolve in progress. A failure still queued by issue() when
  // stop() has ended the resolve finds it null and goes no further.
  if (!deadline_) return;
  const auto keep = std::static_pointer_cast<NetService>(self());
  endResolve();
  if (const auto delegate = this->delegate()) delegate->netServiceDidNotResolve(keep, netServicesErrorInfo(code));
}

void NetService::stop() {
  // Read first, since endResolve() clears it. Without a resolve under way the delegate hears
  // nothing.
  const bool resolving = deadline_ != nullptr;
  endResolve();
  if (!resolving) return;
  const auto keep = std::static_pointer_cast<NetService>(self());
  if (const auto delegate = this->delegate()) delegate->netServiceDidStop(keep);
}

}  // namespace ns
