#pragma once

#include <optional>
#include <string>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Value.h"
#include "Platform/Security/KeychainItems.h"

// Passwords kept as generic-password items of the user's keychain, addressed by a service name and
// an optional account name. Without an account name an operation acts only on the item that has no
// account, never on another account's. Every failure is an error of the keychain's own domain. No
// state; every call is synchronous on the caller's thread.
class VXKeychain final : public objc::Object {
 public:
  VXKeychain() = default;
  static objc::Ref<VXKeychain> make() { return std::make_shared<VXKeychain>(); }
  static const objc::Ref<VXKeychain>& shared();
  OBJC_OBJECT

  static std::string keychainErrorDomain() { return ns::keychainSchemaName; }
  static const ns::ErrorRef& keychainErrorNoData();
  static const ns::ErrorRef& keychainErrorDataEncoding();
  static const ns::ErrorRef& keychainErrorDataDecoding();
  static const ns::ErrorRef& keychainErrorItemNotFound();
  static std::string keychainItemKeyService() { return ns::kSecAttrService; }
  static std::string keychainItemKeyAccount() { return ns::kSecAttrAccount; }
  // The keychain's error for a failing status: its message, or "Unknown Error".
  static ns::ErrorRef statusError(ns::OSStatus status);

  // The attribute dictionaries of all items of the service; no item is the item-not-found error.
  ns::Result<objc::Array> accountsForServiceName(const std::string& serviceName) const;
  ns::Result<std::string> passwordForServiceName(const std::string& serviceName,
                                                 const std::optional<std::string>& accountName) const;
  // Replaces the item's password, or adds the item: a failure leaves a stored password as it was.
  ns::Result<void> setPassword(const std::string& password, const std::string& serviceName,
                               const std::optional<std::string>& accountName) const;
  ns::Result<void> deletePasswordWithServiceName(const std::string& serviceName,
                                                 const std::optional<std::string>& accountName) const;
};
