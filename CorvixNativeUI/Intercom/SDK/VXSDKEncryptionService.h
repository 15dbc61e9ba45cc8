#pragma once

#include <string>

#include "Platform/ObjC/ForeignObject.h"

// Encrypts and decrypts text with the application's own keys; implemented by the managed program.
class VXSDKEncryptionService {
 public:
  virtual ~VXSDKEncryptionService() = default;
  virtual std::string encryptString(const std::string& plainText) = 0;
  virtual std::string decryptString(const std::string& encryptedText) = 0;
};

class VXSDKEncryptionServiceForeignAdapter final : public VXSDKEncryptionService, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  std::string encryptString(const std::string& plainText) override;
  std::string decryptString(const std::string& encryptedText) override;
};
