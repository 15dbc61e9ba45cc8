#pragma once

#include <string>

#include "Platform/ObjC/Protocol.h"

class VXEffectiveCredential;

// showCredentialPickerModal runs the picker modally: title, subtitle, a header image object or nil,
// whether to offer requesting permissions, the search text and a pre-filled user name and password.
#define VX_SDK_CREDENTIAL_SERVICE_PROTOCOL(X, C)                                                               \
  X(C, objc::Ref<VXEffectiveCredential>, showCredentialPickerModal,                                            \
    "showCredentialPickerModalWithTitle:subtitle:customHeaderImage:showRequestPermissions:searchString:"       \
    "preFilledUsername:preFilledPassword:",                                                                    \
    , const std::string&, const std::string&, const objc::Id&, bool, const std::string&, const std::string&,   \
    const std::string&)

// Lets the user pick a stored credential or type one; implemented by the managed program.
class VXSDKCredentialService {
 public:
  virtual ~VXSDKCredentialService() = default;
  OBJC_PROTOCOL_MEMBERS(VX_SDK_CREDENTIAL_SERVICE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXSDKCredentialService, VX_SDK_CREDENTIAL_SERVICE_PROTOCOL)
