#pragma once

#include <cstdint>
#include <string>

#include "Platform/Base/Data.h"
#include "Platform/Base/UUID.h"
#include "Platform/ObjC/ForeignObject.h"

// The credential the user picked, implemented by the managed program.
class VXEffectiveCredential {
 public:
  virtual ~VXEffectiveCredential() = default;

  virtual bool requestPermissions() = 0;
  virtual ns::UUID credentialID() = 0;
  virtual std::string effectiveUsername() = 0;
  virtual std::string effectivePassword() = 0;
  // A VXEffectiveCredentialPrivateKeyMode value.
  virtual std::int64_t effectivePrivateKeyMode() = 0;
  virtual std::string effectivePrivateKeyPath() = 0;
  virtual ns::Data effectivePrivateKeyContent() = 0;
  virtual std::string effectivePassphrase() = 0;
};

class VXEffectiveCredentialForeignAdapter final : public VXEffectiveCredential, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  bool requestPermissions() override;
  ns::UUID credentialID() override;
  std::string effectiveUsername() override;
  std::string effectivePassword() override;
  std::int64_t effectivePrivateKeyMode() override;
  std::string effectivePrivateKeyPath() override;
  ns::Data effectivePrivateKeyContent() override;
  std::string effectivePassphrase() override;
};
