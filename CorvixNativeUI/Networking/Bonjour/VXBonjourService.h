#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Network/NetService.h"
#include "Platform/ObjC/Object.h"

// A resolved service as a plain record: type, domain, host name, name and port.
class VXBonjourService final : public objc::Object {
 public:
  VXBonjourService() = default;
  VXBonjourService(std::string serviceType, std::string domain, std::string hostname, std::string name,
                   std::int64_t port)
      : serviceType_(std::move(serviceType)),
        domain_(std::move(domain)),
        hostname_(std::move(hostname)),
        name_(std::move(name)),
        port_(port) {}
  static objc::Ref<VXBonjourService> make(const ns::NetService& service);
  OBJC_OBJECT

  // The runtime's initWithNetService: on an allocated instance.
  void initWithNetService(const objc::Ref<ns::NetService>& service);
  const std::string& serviceType() const { return serviceType_; }
  const std::string& domain() const { return domain_; }
  // Empty when the service has none.
  const std::string& hostname() const { return hostname_; }
  const std::string& name() const { return name_; }
  std::int64_t port() const { return port_; }
  // Whether the host lies in the Back to My Mac domain, in any case; worked out on first read.
  bool isBackToMyMac();
  void setIsBackToMyMac(bool isBackToMyMac) { isBackToMyMac_ = isBackToMyMac; }

 private:
  void copy(const ns::NetService& service);

  std::string serviceType_;
  std::string domain_;
  std::string hostname_;
  std::string name_;
  std::int64_t port_ = 0;
  std::optional<bool> isBackToMyMac_;
};
