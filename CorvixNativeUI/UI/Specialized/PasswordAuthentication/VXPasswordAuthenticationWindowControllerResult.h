#pragma once

#include <string>

#include "Platform/ObjC/Object.h"

// The password prompt's answer. Made only by the prompt; the password is the caller's to keep or
// drop, and the keychain flags only say what the user chose: the caller stores.
class VXPasswordAuthenticationWindowControllerResult final : public objc::Object {
 public:
  VXPasswordAuthenticationWindowControllerResult(bool wasCanceled, std::string password, bool isPasswordCorrect,
                                                 bool addToKeychain, bool keychainRetrievalRequiresTouchID,
                                                 bool allowKeychainModifications)
      : wasCanceled_(wasCanceled),
        password_(std::move(password)),
        isPasswordCorrect_(isPasswordCorrect),
        addToKeychain_(addToKeychain),
        keychainRetrievalRequiresTouchID_(keychainRetrievalRequiresTouchID),
        allowKeychainModifications_(allowKeychainModifications) {}
  OBJC_OBJECT

  bool wasCanceled() const { return wasCanceled_; }
  const std::string& password() const { return password_; }
  bool isPasswordCorrect() const { return isPasswordCorrect_; }
  bool addToKeychain() const { return addToKeychain_; }
  bool keychainRetrievalRequiresTouchID() const { return keychainRetrievalRequiresTouchID_; }
  bool allowKeychainModifications() const { return allowKeychainModifications_; }

 private:
  bool wasCanceled_;
  std::string password_;
  bool isPasswordCorrect_;
  bool addToKeychain_;
  bool keychainRetrievalRequiresTouchID_;
  bool allowKeychainModifications_;
};
