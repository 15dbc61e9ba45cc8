#include "CorvixNativeUI/Intercom/SDK/VXEffectiveCredential.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{{.name = "VXEffectiveCredential",
                                           .selectors = {"requestPermissions", "credentialID", "effectiveUsername",
                                                         "effectivePassword", "effectivePrivateKeyMode",
                                                         "effectivePrivateKeyPath", "effectivePrivateKeyContent",
                                                         "effectivePassphrase"}}};
const objc::AdapterRegistration<VXEffectiveCredential, VXEffectiveCredentialForeignAdapter> adapter{"VXEffectiveCredential"};

template <class R>
R get(const objc::ForeignAdapter& self, const char* name) {
  return objc::send<R>(self.foreign().self(), name);
}

}  // namespace

bool VXEffectiveCredentialForeignAdapter::requestPermissions() { return get<bool>(*this, "requestPermissions"); }
ns::UUID VXEffectiveCredentialForeignAdapter::credentialID() { return get<ns::UUID>(*this, "credentialID"); }
std::string VXEffectiveCredentialForeignAdapter::effectiveUsername() { return get<std::string>(*this, "effectiveUsername"); }
std::string VXEffectiveCredentialForeignAdapter::effectivePassword() { return get<std::string>(*this, "effectivePassword"); }
std::int64_t VXEffectiveCredentialForeignAdapter::effectivePrivateKeyMode() {
  return get<std::int64_t>(*this, "effectivePrivateKeyMode");
}
std::string VXEffectiveCredentialForeignAdapter::effectivePrivateKeyPath() {
  return get<std::string>(*this, "effectivePrivateKeyPath");
}
ns::Data VXEffectiveCredentialForeignAdapter::effectivePrivateKeyContent() {
  return get<ns::Data>(*this, "effectivePrivateKeyContent");
}
std::string VXEffectiveCredentialForeignAdapter::effectivePassphrase() { return get<std::string>(*this, "effectivePassphrase"); }
