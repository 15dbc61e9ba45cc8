#pragma once

#include <mutex>

#include "CorvixNativeUI/Data/UserDefaults/VXUserDefaultsDataContainer.h"
#include "CorvixNativeUI/Data/VXDataStore.h"

// The store over the user defaults: exactly one container, made on first use.
class VXUserDefaultsDataStore final : public objc::Object, public VXDataStore {
 public:
  VXUserDefaultsDataStore() = default;
  explicit VXUserDefaultsDataStore(objc::Ref<ns::UserDefaults> userDefaults) : userDefaults_(std::move(userDefaults)) {}
  static objc::Ref<VXUserDefaultsDataStore> make(objc::Ref<ns::UserDefaults> userDefaults) {
    return std::make_shared<VXUserDefaultsDataStore>(std::move(userDefaults));
  }
  // The shared store over the standard user defaults.
  static const objc::Ref<VXUserDefaultsDataStore>& standard();
  OBJC_OBJECT

  // The runtime's initWithUserDefaults: on an allocated instance.
  void initWithUserDefaults(objc::Ref<ns::UserDefaults> userDefaults);

  // The container, made on the first read after creation or after it was set to nil.
  objc::Ref<VXUserDefaultsDataContainer> container();
  void setContainer(objc::Ref<VXUserDefaultsDataContainer> container);

  ns::Result<std::vector<objc::Ref<VXDataContainer>>> rootDataContainers() override;
  ns::Result<objc::Ref<VXDataContainer>> dataContainer(const ns::UUID& id) override;

 private:
  objc::Ref<ns::UserDefaults> userDefaults_;
  std::mutex mutex_;  // two first readers at once must not make two containers
  objc::Ref<VXUserDefaultsDataContainer> container_;
};
