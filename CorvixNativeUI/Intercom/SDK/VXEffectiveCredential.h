/*
 * Describes a credential as eight reads without arguments, listed once for both the abstract class
 * and the adapter over a foreign object.
 */
#pragma once

#include <cstdint>
#include <string>

#include "Platform/Base/Data.h"
#include "Platform/Base/UUID.h"
#include "Platform/ObjC/Protocol.h"

// The quoted names are what the managed object must answer to. The mode arrives as a plain
// integer; makeVXEffectiveCredentialPrivateKeyMode turns 2, for example, into nothing.
#define VX_EFFECTIVE_CREDENTIAL_PROTOCOL(X, C) \
  X(C, bool, requestPermissions, "requestPermissions", ) \
  X(C, ns::UUID, credentialID, "credentialID", ) \
  X(C, std::string, effectiveUsername, "effectiveUsername", ) \
  X(C, std::string, effectivePassword, "effectivePassword", ) \
  X(C, std::int64_t, effectivePrivateKeyMode, "effectivePrivateKeyMode", ) \
  X(C, std::string, effectivePrivateKeyPath, "effectivePrivateKeyPath", ) \
  X(C, ns::Data, effectivePrivateKeyContent, "effectivePrivateKeyContent", ) \
  X(C, std::string, effectivePassphrase, "effectivePassphrase", )

// The credential the user picked, implemented by the managed program. The private-key mode is a
// VXEffectiveCredentialPrivateKeyMode value.
class VXEffectiveCredential {
 public:
  virtual ~VXEffectiveCredential() = default;
  OBJC_PROTOCOL_MEMBERS(VX_EFFECTIVE_CREDENTIAL_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXEffectiveCredential, VX_EFFECTIVE_CREDENTIAL_PROTOCOL)
