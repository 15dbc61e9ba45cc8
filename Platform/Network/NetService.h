#pragma once

#include <avahi-client/lookup.h>

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Dispatch/Timer.h"
#include "Platform/Network/NetServiceDelegate.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// A service found over DNS service discovery (NSNetService): its name, type and domain, and once
// resolved its host name and port. Types, domains and host names end in a dot. Two services are
// equal when name, type and domain are. Resolving runs on Avahi on the calling thread's run loop;
// Avahi gives up after a few seconds, so the resolve is re-issued until the caller's time is spent.
class NetService final : public objc::Object {
 public:
  NetService() = default;
  NetService(std::string domain, std::string type, std::string name);
  ~NetService() override;
  static objc::Ref<NetService> make(std::string domain, std::string type, std::string name) {
    return std::make_shared<NetService>(std::move(domain), std::move(type), std::move(name));
  }
  OBJC_OBJECT
  // The runtime's initWithDomain:type:name: on an allocated instance.
  void initWithDomain(std::string domain, std::string type, std::string name);
  bool isEqual(const objc::Value& other) const override;
  std::uint64_t hash() const override;

  const std::string& name() const { return name_; }
  const std::string& type() const { return type_; }
  const std::string& domain() const { return domain_; }
  const std::optional<std::string>& hostName() const { return hostName_; }
  // -1 until resolved.
  std::int64_t port() const { return port_; }
  objc::Ref<NetServiceDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<NetServiceDelegate>& delegate) { delegate_ = delegate; }

  void resolveWithTimeout(double seconds);
  void stop();

 private:
  static void resolved(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol protocol,
                       AvahiResolverEvent event, const char* name, const char* type, const char* domain,
                       const char* hostName, const AvahiAddress* address, std::uint16_t port, AvahiStringList* text,
                       AvahiLookupResultFlags flags, void* userdata);
  void issue();
  void endResolve();
  void failed(std::int64_t code);

  std::string domain_;
  std::string type_;
  std::string name_;
  std::optional<std::string> hostName_;
  std::int64_t port_ = -1;
  objc::Weak<NetServiceDelegate> delegate_;
  AvahiServiceResolver* resolver_ = nullptr;
  TimerRef deadline_;
  std::uint64_t failureListener_ = 0;
};

}  // namespace ns
