/*
 * Registers the lookup result's fields with the runtime and tells hashed hosts from plain ones.
 */
#include "CorvixNativeUI/Desktop/System/VXSSHKeygenGetFingerprintResult.h"

#include <string_view>

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXSSHKeygenGetFingerprintResult,
         .instanceMethods = {
             {"fingerprint", &VXSSHKeygenGetFingerprintResult::fingerprint},
             {"format", &VXSSHKeygenGetFingerprintResult::format},
             {"options", &VXSSHKeygenGetFingerprintResult::options},
             {"host", &VXSSHKeygenGetFingerprintResult::host},
             {"isHashed", &VXSSHKeygenGetFingerprintResult::isHashed},
             objc::unavailableInit(),
         });

// No host counts as not hashed. One leading space is skipped, so " |1|abc" counts as hashed and
// "h.example" doesn't.
bool VXSSHKeygenGetFingerprintResult::isHashed() const {
  if (!host_) return false;
  std::string_view host = *host_;
  if (host.starts_with(' ')) host.remove_prefix(1);
  return host.starts_with("|1|");
}
