#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/Data/VXDataContainer.h"
#include "Platform/Foundation/UserDefaults.h"

// The container over the user defaults: one flat set of keys, each value mapped onto the defaults'
// own types. It keeps no values; every getter reads the defaults at the moment of the call.
class VXUserDefaultsDataContainer final : public objc::Object, public VXDataContainer {
 public:
  VXUserDefaultsDataContainer() = default;
  VXUserDefaultsDataContainer(const objc::Ref<VXDataStore>& dataStore, objc::Ref<ns::UserDefaults> userDefaults)
      : userDefaults_(std::move(userDefaults)), dataStore_(dataStore) {}
  static objc::Ref<VXUserDefaultsDataContainer> make(const objc::Ref<VXDataStore>& dataStore,
                                                     objc::Ref<ns::UserDefaults> userDefaults) {
    return std::make_shared<VXUserDefaultsDataContainer>(dataStore, std::move(userDefaults));
  }
  OBJC_OBJECT

  // The runtime's initWithDataStore:userDefaults: on an allocated instance.
  void initWithDataStore(const objc::Ref<VXDataStore>& dataStore, objc::Ref<ns::UserDefaults> userDefaults);

  const objc::Ref<ns::UserDefaults>& userDefaults() const { return userDefaults_; }
  void setDataStore(const objc::Ref<VXDataStore>& dataStore);

  ns::UUID id() override { return id_; }
  objc::Ref<VXDataKind> dataKind() override;
  objc::Ref<VXDataType> dataType() override;
  objc::Ref<VXDataStore> dataStore() override;
  bool canHaveChildren() override { return false; }
  ns::Result<objc::Ref<VXDataContainer>> parent() override;
  ns::Result<objc::Ref<VXDataContainer>> root() override;
  ns::Result<std::vector<objc::Ref<VXDataContainer>>> children() override;
  ns::Result<void> withinContext(const objc::Ref<VXDataContext>& context, const Action& action) override;

  ns::Result<std::string> string(const std::string& key) override;
  ns::Result<void> setString(const std::string& value, const std::string& key) override;
  ns::Result<ns::UUID> uuid(const std::string& key) override;
  ns::Result<void> setUUID(const ns::UUID& value, const std::string& key) override;
  ns::Result<ns::Date> date(const std::string& key) override;
  ns::Result<void> setDate(const ns::Date& value, const std::string& key) override;
  ns::Result<std::vector<std::string>> stringArray(const std::string& key) override;
  ns::Result<void> setStringArray(const std::vector<std::string>& value, const std::string& key) override;
  ns::Result<ns::Data> data(const std::string& key) override;
  ns::Result<void> setData(const ns::Data& value, const std::string& key) override;
  ns::Result<objc::Value> boolNumber(const std::string& key) override;
  ns::Result<void> setBool(bool value, const std::string& key) override;
  ns::Result<objc::Value> int32Number(const std::string& key) override;
  ns::Result<void> setInt32(std::int32_t value, const std::string& key) override;
  ns::Result<objc::Value> int64Number(const std::string& key) override;
  ns::Result<void> setInt64(std::int64_t value, const std::string& key) override;
  ns::Result<objc::Value> doubleNumber(const std::string& key) override;
  ns::Result<void> setDouble(double value, const std::string& key) override;

  // Beyond the container interface: any stored object, and dictionaries.
  ns::Result<objc::Value> object(const std::string& key);
  // Stores a property-list value; anything else is refused with the conversion error, nothing written.
  ns::Result<void> setObject(const objc::Value& value, const std::string& key);
  ns::Result<objc::Dictionary> dictionary(const std::string& key);
  ns::Result<void> setDictionary(const objc::Dictionary& value, const std::string& key);

  // The first of "AppleLanguages", and "AppleLocale"; nothing when they cannot be read.
  std::optional<std::string> vx_currentLanguage();
  std::optional<std::string> vx_currentLocale();

 private:
  objc::Ref<ns::UserDefaults> userDefaults_;
  ns::UUID id_ = ns::UUID::random();
  objc::Weak<VXDataStore> dataStore_;
};
