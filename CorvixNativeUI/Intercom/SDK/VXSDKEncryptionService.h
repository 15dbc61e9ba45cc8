#pragma once

#include <string>

#include "Platform/ObjC/Protocol.h"

#define VX_SDK_ENCRYPTION_SERVICE_PROTOCOL(X, C) \
  X(C, std::string, encryptString, "encryptString:", , const std::string&) \
  X(C, std::string, decryptString, "decryptString:", , const std::string&)

// Encrypts and decrypts text with the application's own keys; implemented by the managed program.
class VXSDKEncryptionService {
 public:
  virtual ~VXSDKEncryptionService() = default;
  OBJC_PROTOCOL_MEMBERS(VX_SDK_ENCRYPTION_SERVICE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXSDKEncryptionService, VX_SDK_ENCRYPTION_SERVICE_PROTOCOL)
