/*
 * Copies a network service into a plain record and registers the record's class with the runtime.
 * The factory and the runtime initializer both go through one copying step, so the record keeps
 * the values of that moment and does not follow the service afterwards.
 */
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourService.h"

#include <algorithm>
#include <cctype>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace {

// The leading dot demands a label in front: "imac.members.mac.com." matches, "members.mac.com."
// does not.
constexpr std::string_view backToMyMacSuffix = ".members.mac.com.";

}  // namespace

VX_CLASS(VXBonjourService,
         .instanceMethods = {
              objc::unavailableInit(),
              {"initWithNetService:", &VXBonjourService::initWithNetService},
              {"serviceType", &VXBonjourService::serviceType},
              {"domain", &VXBonjourService::domain},
              {"hostname", &VXBonjourService::hostname},
              {"name", &VXBonjourService::name},
              {"port", &VXBonjourService::port},
              {"isBackToMyMac", &VXBonjourService::isBackToMyMac},
              {"setIsBackToMyMac:", &VXBonjourService::setIsBackToMyMac},
          });

objc::Ref<VXBonjourService> VXBonjourService::make(const ns::NetService& service) {
  auto made = std::make_shared<VXBonjourService>();
  made->copy(service);
  return made;
}

void VXBonjourService::initWithNetService(const objc::Ref<ns::NetService>& service) {
  // Stops on null before the reference below is formed.
  if (!service) ns::fatal("VXBonjourService: initWithNetService: needs a service");
  copy(*service);
}

void VXBonjourService::copy(const ns::NetService& service) {
  serviceType_ = service.type();
  domain_ = service.domain();
  // A missing host name becomes empty, which never matches the Back to My Mac suffix.
  hostname_ = service.hostName().value_or("");
  name_ = service.name();
  port_ = service.port();
}

bool VXBonjourService::isBackToMyMac() {
  if (!isBackToMyMac_) {
    std::string lower = hostname_;
    // Taken as unsigned char because tolower is undefined for negative values, which bytes above
    // 127 can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    isBackToMyMac_ = lower.ends_with(backToMyMacSuffix);
  }
  return *isBackToMyMac_;
}
