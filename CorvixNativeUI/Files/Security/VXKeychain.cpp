/*
 * Reads, stores, lists and deletes passwords through the platform's generic-password calls,
 * turning text into bytes and failing statuses into errors. Text is checked for UTF-8 before a
 * store and after a read, so both directions agree on what a password may be. A missing item maps
 * to one shared error object, which callers can recognise by identity.
 */
#include "CorvixNativeUI/Files/Security/VXKeychain.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/Base/UTF8.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXKeychain,
         .instanceMethods = {
             {"accountsForServiceName:error:", &VXKeychain::accountsForServiceName},
             {"passwordForServiceName:accountName:error:", &VXKeychain::passwordForServiceName},
             {"setPassword:forServiceName:accountName:error:", &VXKeychain::setPassword},
             {"deletePasswordWithServiceName:accountName:error:", &VXKeychain::deletePasswordWithServiceName},
         },
         .classMethods = {
             {"keychainErrorDomain", &VXKeychain::keychainErrorDomain},
             {"keychainErrorNoData", &VXKeychain::keychainErrorNoData},
             {"keychainErrorDataEncoding", &VXKeychain::keychainErrorDataEncoding},
             {"keychainErrorDataDecoding", &VXKeychain::keychainErrorDataDecoding},
             {"keychainErrorItemNotFound", &VXKeychain::keychainErrorItemNotFound},
             {"keychainItemKeyService", &VXKeychain::keychainItemKeyService},
             {"keychainItemKeyAccount", &VXKeychain::keychainItemKeyAccount},
             {"shared", &VXKeychain::shared},
         });

namespace {

ns::ErrorRef keychainError(std::string description, ns::OSStatus code) {
  return vx_errorWithDescription(std::move(description), VXKeychain::keychainErrorDomain(), code);
}

// Picks the shared object for a missing item and builds a new error for other statuses: -25300
// gives the shared one, -25291 a fresh error with that code.
ns::ErrorRef failureOf(ns::OSStatus status) {
  return status == ns::errSecItemNotFound ? VXKeychain::keychainErrorItemNotFound() : VXKeychain::statusError(status);
}

ns::GenericPasswordQuery query(const std::string& service, const std::optional<std::string>& account) {
  return {.service = service, .account = account};
}

}  // namespace

const objc::Ref<VXKeychain>& VXKeychain::shared() {
  static const objc::Ref<VXKeychain> instance = make();
  return instance;
}

// The static is built on the first call, once even with several threads, and the same object is
// handed out from then on.
const ns::ErrorRef& VXKeychain::keychainErrorNoData() {
  static const ns::ErrorRef error = keychainError("No data was returned", 0);
  return error;
}

const ns::ErrorRef& VXKeychain::keychainErrorDataEncoding() {
  static const ns::ErrorRef error = keychainError("Error while encoding data", 0);
  return error;
}

const ns::ErrorRef& VXKeychain::keychainErrorDataDecoding() {
  static const ns::ErrorRef error = keychainError("Error while decoding data", 0);
  return error;
}

const ns::ErrorRef& VXKeychain::keychainErrorItemNotFound() {
  // Built through statusError, not failureOf, which would call back into this function while its
  // static is still being initialised.
  static const ns::ErrorRef error = statusError(ns::errSecItemNotFound);
  return error;
}

ns::ErrorRef VXKeychain::statusError(ns::OSStatus status) {
  // The status stays the error's code even when it has no message: -50 gives "Unknown Error" with
  // code -50.
  return keychainError(ns::keychainErrorMessage(status).value_or("Unknown Error"), status);
}

ns::Result<objc::Array> VXKeychain::accountsForServiceName(const std::string& serviceName) const {
  // Looks up by service alone, so items with and without an account are both listed.
  const auto items = ns::copyGenericPasswords(serviceName);
  if (!items) return ns::failure(failureOf(items.error()));
  objc::Array answer;
  for (const auto& item : *items) {
    objc::Dictionary attributes{{keychainItemKeyService(), objc::Value(item.service)}};
    // The key is left out, not set to an empty value, for an item without an account; callers must
    // test for it before reading it.
    if (item.account) attributes.emplace(keychainItemKeyAccount(), objc::Value(*item.account));
    answer.emplace_back(std::move(attributes));
  }
  return answer;
}

ns::Result<std::string> VXKeychain::passwordForServiceName(const std::string& serviceName,
                                                           const std::optional<std::string>& accountName) const {
  const auto data = ns::copyGenericPasswordData(query(serviceName, accountName));
  if (!data) return ns::failure(failureOf(data.error()));
  // Takes the size explicitly, so a zero byte inside the stored data does not cut the password
  // short.
  std::string text(reinterpret_cast<const char*>(data->data()), data->size());
  if (!ns::text::isValidUTF8(text)) return ns::failure(keychainErrorDataDecoding());
  return text;
}

ns::Result<void> VXKeychain::setPassword(const std::string& password, const std::string& serviceName,
                                         const std::optional<std::string>& accountName) const {
  // Comes before the store, so a rejected password never reaches the keychain and an existing item
  // keeps its old one.
  if (!ns::text::isValidUTF8(password)) return ns::failure(keychainErrorDataEncoding());
  const ns::OSStatus status = ns::storeGenericPasswordData(query(serviceName, accountName), ns::Data::fromString(password));
  // Storing adds an item that is missing, so this path needs no special case for item-not-found.
  if (status != ns::errSecSuccess) return ns::failure(statusError(status));
  return {};
}

ns::Result<void> VXKeychain::deletePasswordWithServiceName(const std::string& serviceName,
                                                           const std::optional<std::string>& accountName) const {
  const ns::OSStatus status = ns::deleteGenericPassword(query(serviceName, accountName));
  // Deleting what is not there is a failure too: a second delete in a row reports item-not-found.
  if (status != ns::errSecSuccess) return ns::failure(failureOf(status));
  return {};
}
