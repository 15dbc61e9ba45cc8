#pragma once

#include <string>

#include "Platform/ObjC/ForeignObject.h"

class VXEffectiveCredential;

// Lets the user pick a stored credential or type one; implemented by the managed program.
class VXSDKCredentialService {
 public:
  virtual ~VXSDKCredentialService() = default;
  // Runs the picker modally; `customHeaderImage` is an image object or nil.
  virtual objc::Ref<VXEffectiveCredential> showCredentialPickerModal(
      const std::string& title, const std::string& subtitle, const objc::Id& customHeaderImage,
      bool showRequestPermissions, const std::string& searchString, const std::string& preFilledUsername,
      const std::string& preFilledPassword) = 0;
};

class VXSDKCredentialServiceForeignAdapter final : public VXSDKCredentialService, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  objc::Ref<VXEffectiveCredential> showCredentialPickerModal(const std::string& title, const std::string& subtitle,
                                                             const objc::Id& customHeaderImage, bool showRequestPermissions,
                                                             const std::string& searchString,
                                                             const std::string& preFilledUsername,
                                                             const std::string& preFilledPassword) override;
};
