/*
 * Presents one set of user defaults through the data container interface, as a flat container with
 * no children that is its own parent and root. Typed getters fetch the value under a key and tell
 * a missing value (valueNilError) from one of the wrong type (valueConversionError), except where
 * the defaults' own typed lookup hides the difference. Most setters end in setObject, which admits
 * only property lists; setBool and setDouble write directly. initWithDataStore must run first,
 * because the accessors use the user defaults without a null check.
 */
#include "CorvixNativeUI/Data/UserDefaults/VXUserDefaultsDataContainer.h"

#include <limits>

#include "Platform/Foundation/NumberBridging.h"
#include "Platform/Foundation/PropertyListWriter.h"

namespace {

using Errors = VXDataContainerErrors;

// Starts from the selectors of the general container interface and appends those special to user
// defaults, so a selector added to the base list is picked up here too.
std::vector<objc::MethodDef> methods() {
  auto list = VXDataContainer::methods();
  list.insert(list.end(), {
                              objc::unavailableInit(),
                              {"initWithDataStore:userDefaults:", &VXUserDefaultsDataContainer::initWithDataStore},
                              {"userDefaults", &VXUserDefaultsDataContainer::userDefaults},
                              {"setDataStore:", &VXUserDefaultsDataContainer::setDataStore},
                              {"objectForKey:error:", &VXUserDefaultsDataContainer::object},
                              {"setObject:forKey:error:", &VXUserDefaultsDataContainer::setObject},
                              {"dictionaryForKey:error:", &VXUserDefaultsDataContainer::dictionary},
                              {"setDictionary:forKey:error:", &VXUserDefaultsDataContainer::setDictionary},
                              {"vx_currentLanguage", &VXUserDefaultsDataContainer::vx_currentLanguage},
                              {"vx_currentLocale", &VXUserDefaultsDataContainer::vx_currentLocale},
                          });
  return list;
}

}  // namespace

VX_CLASS(VXUserDefaultsDataContainer,
         .protocols = {"VXDataContainer"},
         .instanceMethods = methods());

void VXUserDefaultsDataContainer::initWithDataStore(const objc::Ref<VXDataStore>& dataStore,
                                                    objc::Ref<ns::UserDefaults> userDefaults) {
  // Stops before either field is set, since the getters and setters dereference the user defaults
  // unchecked. A null data store is not refused.
  if (!userDefaults) ns::fatal("VXUserDefaultsDataContainer: initWithDataStore:userDefaults: needs user defaults");
  dataStore_ = dataStore;
  userDefaults_ = std::move(userDefaults);
}

// The link to the store is weak: the container doesn't keep its store alive, and dataStore() gives
// null once the store is gone.
void VXUserDefaultsDataContainer::setDataStore(const objc::Ref<VXDataStore>& dataStore) { dataStore_ = dataStore; }

objc::Ref<VXDataKind> VXUserDefaultsDataContainer::dataKind() { return VXDataKind::none(); }
objc::Ref<VXDataType> VXUserDefaultsDataContainer::dataType() { return VXDataType::none(); }
objc::Ref<VXDataStore> VXUserDefaultsDataContainer::dataStore() { return dataStore_.lock(); }

// Returns this same container instead of a null or an error. Code that climbs through parents must
// stop when the parent equals the container, or it will loop forever.
ns::Result<objc::Ref<VXDataContainer>> VXUserDefaultsDataContainer::parent() {
  return std::static_pointer_cast<VXUserDefaultsDataContainer>(self());
}

ns::Result<objc::Ref<VXDataContainer>> VXUserDefaultsDataContainer::root() { return parent(); }

ns::Result<std::vector<objc::Ref<VXDataContainer>>> VXUserDefaultsDataContainer::children() {
  // An empty list is a success: having no children is the normal state here, not an error.
  return std::vector<objc::Ref<VXDataContainer>>{};
}

// The context is ignored. The action runs on this container before the call returns, and an empty
// action is skipped and still counts as success.
ns::Result<void> VXUserDefaultsDataContainer::withinContext(const objc::Ref<VXDataContext>&, const Action& action) {
  if (action) action(std::static_pointer_cast<VXUserDefaultsDataContainer>(self()));
  return {};
}

ns::Result<std::string> VXUserDefaultsDataContainer::string(const std::string& key) {
  auto text = userDefaults_->stringForKey(key);
  // The typed lookup gives no reason for an empty answer, so every failure here is valueNilError,
  // even when a value of another type is stored under the key.
  if (!text) return ns::failure(Errors::valueNilError());
  return *std::move(text);
}

ns::Result<void> VXUserDefaultsDataContainer::setString(const std::string& value, const std::string& key) {
  return setObject(value, key);
}

ns::Result<ns::UUID> VXUserDefaultsDataContainer::uuid(const std::string& key) {
  const auto text = userDefaults_->stringForKey(key);
  if (!text) return ns::failure(Errors::valueNilError());
  const auto parsed = ns::UUID::fromString(*text);
  // Text was found but is no UUID, which is a different error from having no text at all.
  if (!parsed) return ns::failure(Errors::valueConversionError());
  return *parsed;
}

ns::Result<void> VXUserDefaultsDataContainer::setUUID(const ns::UUID& value, const std::string& key) {
  // Stored as text because uuid() reads text and parses it back.
  return setObject(value.uuidString(), key);
}

ns::Result<ns::Date> VXUserDefaultsDataContainer::date(const std::string& key) {
  const auto value = userDefaults_->objectForKey(key);
  if (value.isNil()) return ns::failure(Errors::valueNilError());
  // The date must be stored as a date; text that looks like one is not parsed.
  if (!value.date()) return ns::failure(Errors::valueConversionError());
  return *value.date();
}

ns::Result<void> VXUserDefaultsDataContainer::setDate(const ns::Date& value, const std::string& key) {
  return setObject(value, key);
}

// All or nothing: one item that isn't text fails the whole read, so ["en", 3] gives
// valueConversionError and not a shortened list. An empty array succeeds with an empty list.
ns::Result<std::vector<std::string>> VXUserDefaultsDataContainer::stringArray(const std::string& key) {
  const auto value = userDefaults_->objectForKey(key);
  if (value.isNil()) return ns::failure(Errors::valueNilError());
  if (!value.array()) return ns::failure(Errors::valueConversionError());
  std::vector<std::string> texts;
  for (const auto& item : *value.array()) {
    if (!item.string()) return ns::failure(Errors::valueConversionError());
    texts.push_back(*item.string());
  }
  return texts;
}

ns::Result<void> VXUserDefaultsDataContainer::setStringArray(const std::vector<std::string>& value,
                                                             const std::string& key) {
  return setObject(objc::to(value), key);
}

ns::Result<ns::Data> VXUserDefaultsDataContainer::data(const std::string& key) {
  const auto value = userDefaults_->objectForKey(key);
  if (value.isNil()) return ns::failure(Errors::valueNilError());
  if (!value.data()) return ns::failure(Errors::valueConversionError());
  return *value.data();
}

ns::Result<void> VXUserDefaultsDataContainer::setData(const ns::Data& value, const std::string& key) {
  return setObject(value, key);
}

ns::Result<objc::Value> VXUserDefaultsDataContainer::boolNumber(const std::string& key) {
  const auto value = userDefaults_->objectForKey(key);
  if (value.isNil()) return ns::failure(Errors::valueNilError());
  // Accepts whole numbers from 0 to 1 only, so a stored 2 is a conversion error instead of
  // counting as true.
  const auto n = ns::exactInteger(value, 0, 1);
  if (!n) return ns::failure(Errors::valueConversionError());
  // The comparison makes the answer a Boolean value even when the number 1 was stored.
  return objc::Value(*n == 1);
}

// Writes past setObject and its property list check, which a Boolean doesn't need, and so has no
// failure to report.
ns::Result<void> VXUserDefaultsDataContainer::setBool(bool value, const std::string& key) {
  userDefaults_->setBool(value, key);
  return {};
}

ns::Result<objc::Value> VXUserDefaultsDataContainer::int32Number(const std::string& key) {
  const auto value = userDefaults_->objectForKey(key);
  if (value.isNil()) return ns::failure(Errors::valueNilError());
  // The range is checked on the wide integer before narrowing: 2147483648, one above the largest
  // 32-bit value, gives valueConversionError, and the cast below can't change the number.
  const auto n = ns::exactInteger(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  if (!n) return ns::failure(Errors::valueConversionError());
  return objc::Value(static_cast<std::int32_t>(*n));
}

ns::Result<void> VXUserDefaultsDataContainer::setInt32(std::int32_t value, const std::string& key) {
  return setObject(value, key);
}

ns::Result<objc::Value> VXUserDefaultsDataContainer::int64Number(const std::string& key) {
  const auto value = userDefaults_->objectForKey(key);
  if (value.isNil()) return ns::failure(Errors::valueNilError());
  // The limits span the whole 64-bit type, so they shut out no value that std::int64_t can hold;
  // what remains to fail is a value that is no exact integer.
  const auto n = ns::exactInteger(value, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
  if (!n) return ns::failure(Errors::valueConversionError());
  return objc::Value(*n);
}

ns::Result<void> VXUserDefaultsDataContainer::setInt64(std::int64_t value, const std::string& key) {
  return setObject(value, key);
}

ns::Result<objc::Value> VXUserDefaultsDataContainer::doubleNumber(const std::string& key) {
  const auto value = userDefaults_->objectForKey(key);
  if (value.isNil()) return ns::failure(Errors::valueNilError());
  // A value that can't be taken as a double exactly is refused, not rounded.
  const auto d = ns::exactDouble(value);
  if (!d) return ns::failure(Errors::valueConversionError());
  return objc::Value(*d);
}

ns::Result<void> VXUserDefaultsDataContainer::setDouble(double value, const std::string& key) {
  userDefaults_->setDouble(value, key);
  return {};
}

// Returns whatever is stored without looking at its type, so only a missing value fails.
ns::Result<objc::Value> VXUserDefaultsDataContainer::object(const std::string& key) {
  auto value = userDefaults_->objectForKey(key);
  if (value.isNil()) return ns::failure(Errors::valueNilError());
  return value;
}

ns::Result<void> VXUserDefaultsDataContainer::setObject(const objc::Value& value, const std::string& key) {
  // A value the defaults cannot keep would be lost or crash them: refuse it and write nothing.
  if (!ns::isPropertyList(value)) return ns::failure(Errors::valueConversionError());
  // The defaults may still turn down a value that passed the check above; both cases give the same
  // error, so a caller can't tell them apart.
  if (!userDefaults_->setObject(value, key)) return ns::failure(Errors::valueConversionError());
  return {};
}

ns::Result<objc::Dictionary> VXUserDefaultsDataContainer::dictionary(const std::string& key) {
  auto value = userDefaults_->dictionaryForKey(key);
  // As with string(), a value that is no dictionary is reported like a missing one, because the
  // lookup returns nothing for both.
  if (!value) return ns::failure(Errors::valueNilError());
  return *std::move(value);
}

ns::Result<void> VXUserDefaultsDataContainer::setDictionary(const objc::Dictionary& value, const std::string& key) {
  // Going through setObject means a dictionary holding something that can't be stored is refused
  // whole, and nothing is written.
  return setObject(value, key);
}

// The system list is ordered by preference, so its first entry is the current language: ["de",
// "en"] gives "de". A missing list, an empty one or one with an item that isn't text gives
// nothing.
std::optional<std::string> VXUserDefaultsDataContainer::vx_currentLanguage() {
  const auto languages = stringArray("AppleLanguages");
  // The emptiness check must come before front(), which is undefined on an empty vector.
  if (!languages || languages->empty()) return std::nullopt;
  return languages->front();
}

std::optional<std::string> VXUserDefaultsDataContainer::vx_currentLocale() {
  auto locale = string("AppleLocale");
  // Drops the error and keeps only whether there was a locale text, since the result has no room
  // for a reason.
  return locale ? std::optional(*std::move(locale)) : std::nullopt;
}
