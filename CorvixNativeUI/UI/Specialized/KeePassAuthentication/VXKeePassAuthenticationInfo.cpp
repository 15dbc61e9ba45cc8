/*
 * Holds the four values of a KeePass unlock entry and converts them to a keyed JSON record and
 * back. Decoding goes from text to parsed JSON to one field() call per key, and the first failure
 * ends it before an object is made. Decoded values pass through make(), which uses the same
 * initializer as Objective-C callers. Writing and reading share the key constants, so the two
 * directions cannot drift apart.
 */
#include "CorvixNativeUI/UI/Specialized/KeePassAuthentication/VXKeePassAuthenticationInfo.h"

#include <fmt/format.h>

#include "Platform/Foundation/FileReading.h"
#include "Platform/ObjC/Registration.h"

namespace {

using I = VXKeePassAuthenticationInfo;

constexpr const char* masterPasswordEnabledKey = "masterPasswordEnabled";
constexpr const char* keyFileEnabledKey = "keyFileEnabled";
constexpr const char* masterPasswordKey = "masterPassword";
constexpr const char* keyFileKey = "keyFile";

// The codes of a keyed decoder's failures: a value missing, a value of another type, no JSON.
constexpr std::int64_t valueNotFound = 4865;
constexpr std::int64_t typeMismatch = 4864;
constexpr std::int64_t notJSON = 3840;

ns::ErrorRef decodingError(std::int64_t code, const std::string& description) {
  return ns::Error::make(ns::CocoaErrorDomain, code, {{ns::LocalizedDescriptionKey, description}});
}

// The type is tested before get, which would throw on a mismatch; here it becomes an error value
// instead. A null counts as missing, so it gives 4865, while 1 for a Boolean gives 4864.
template <class T>
ns::Result<T> field(const nlohmann::ordered_json& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end() || it->is_null())
    return ns::failure(decodingError(valueNotFound, fmt::format("No value for the key \"{}\".", key)));
  // Each T other than bool is read as a string, so another field type needs a branch of its own.
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean())
      return ns::failure(decodingError(typeMismatch, fmt::format("The value for the key \"{}\" is not a Boolean.", key)));
    return it->template get<bool>();
  } else {
    if (!it->is_string())
      return ns::failure(decodingError(typeMismatch, fmt::format("The value for the key \"{}\" is not a string.", key)));
    return it->template get<std::string>();
  }
}

}  // namespace

// Plain init is unavailable, which leaves runtime callers the four-argument initializer.
VX_CLASS(VXKeePassAuthenticationInfo,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithMasterPasswordEnabled:keyFileEnabled:masterPassword:keyFile:",
              &I::initWithMasterPasswordEnabled},
             {"masterPasswordEnabled", &I::masterPasswordEnabled},
             {"keyFileEnabled", &I::keyFileEnabled},
             {"masterPassword", &I::masterPassword},
             {"keyFile", &I::keyFile},
         });

objc::Ref<I> I::make(bool masterPasswordEnabled, bool keyFileEnabled, std::string masterPassword, std::string keyFile) {
  auto info = std::make_shared<I>();
  info->initWithMasterPasswordEnabled(masterPasswordEnabled, keyFileEnabled, masterPassword, keyFile);
  return info;
}

void I::initWithMasterPasswordEnabled(bool masterPasswordEnabled, bool keyFileEnabled,
                                      const std::optional<std::string>& masterPassword,
                                      const std::optional<std::string>& keyFile) {
  masterPasswordEnabled_ = masterPasswordEnabled;
  keyFileEnabled_ = keyFileEnabled;
  // Storing "" for nil lets the getters return a plain string reference.
  masterPassword_ = masterPassword.value_or("");
  keyFile_ = keyFile.value_or("");
}

std::string I::description() const {
  return fmt::format("<VXKeePassAuthenticationInfo masterPasswordEnabled={} keyFileEnabled={}>", masterPasswordEnabled_,
                     keyFileEnabled_);
}

ns::Result<objc::Ref<I>> I::fromJSON(const nlohmann::ordered_json& record) {
  // Without this check an array would be reported as lacking the first key, since find on a
  // non-object returns end().
  if (!record.is_object())
    return ns::failure(decodingError(typeMismatch, "The data isn\u2019t a keyed record."));
  // The keys are checked in a fixed order, so with several bad fields the error names the first:
  // if keyFileEnabled is 1 and masterPassword is missing, it names keyFileEnabled.
  const auto masterPasswordEnabled = field<bool>(record, masterPasswordEnabledKey);
  if (!masterPasswordEnabled) return ns::failure(masterPasswordEnabled.error());
  const auto keyFileEnabled = field<bool>(record, keyFileEnabledKey);
  if (!keyFileEnabled) return ns::failure(keyFileEnabled.error());
  auto masterPassword = field<std::string>(record, masterPasswordKey);
  if (!masterPassword) return ns::failure(masterPassword.error());
  auto keyFile = field<std::string>(record, keyFileKey);
  if (!keyFile) return ns::failure(keyFile.error());
  return make(*masterPasswordEnabled, *keyFileEnabled, std::move(*masterPassword), std::move(*keyFile));
}

ns::Result<objc::Ref<I>> I::fromJSONText(std::string_view text) {
  // The last argument turns exceptions off, so malformed text yields a discarded value, which must
  // be tested before use.
  auto record = nlohmann::ordered_json::parse(text, nullptr, false);
  if (record.is_discarded())
    return ns::failure(decodingError(notJSON, "The data couldn\u2019t be read because it isn\u2019t in the correct format."));
  return fromJSON(record);
}

void to_json(nlohmann::ordered_json& record, const VXKeePassAuthenticationInfo& info) {
  // Starting from a new object drops whatever the record held. An ordered_json keeps insertion
  // order, so the assignments below fix the order of the keys in the output.
  record = nlohmann::ordered_json::object();
  record[masterPasswordEnabledKey] = info.masterPasswordEnabled();
  record[keyFileEnabledKey] = info.keyFileEnabled();
  record[masterPasswordKey] = info.masterPassword();
  record[keyFileKey] = info.keyFile();
}
