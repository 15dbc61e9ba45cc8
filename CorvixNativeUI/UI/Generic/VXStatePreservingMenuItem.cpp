/*
 * Keeps a menu item's state and a Boolean in a data container in step. Initialisation reads the
 * stored value and passes it through setState, the same path later changes take, so a write
 * follows the first read too. Storing depends on the container's type: user defaults drop a value
 * equal to the default, while other containers receive a Boolean. Restoring relies on that
 * difference, as it removes the key where it can and then reads again.
 */
#include "CorvixNativeUI/UI/Generic/VXStatePreservingMenuItem.h"

#include "CorvixNativeUI/Data/UserDefaults/VXUserDefaultsDataContainer.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace {

using OptionalText = std::optional<std::string>;

std::vector<objc::MethodDef> methods() {
  using I = VXStatePreservingMenuItem;
  return {
      {"initWithTitle:action:keyEquivalent:dataContainer:dataKey:defaultState:",
       [](I& item, const OptionalText& title, const OptionalText& action, const OptionalText& key,
          const objc::Ref<VXDataContainer>& container, const OptionalText& dataKey, std::int64_t defaultState) {
         // Returning an empty reference makes the runtime initialiser answer nil, before the item
         // has been touched. A missing title or key equivalent is tolerated and becomes an empty
         // string.
         if (!container || !dataKey) return objc::Ref<I>();
         item.initWithTitle(title.value_or(""), action, key.value_or(""), container, *dataKey, defaultState);
         return std::static_pointer_cast<I>(item.self());
       }},
      {"initWithTitle:action:keyEquivalent:",
       [](I&, const objc::Value&, const objc::Value&, const objc::Value&) {
         ns::fatal("init(title:action:keyEquivalent:) has not been implemented");
       }},
      objc::unavailableArchiveInit(),
      {"dataContainer", &I::dataContainer},
      {"setDataContainer:", &I::setDataContainer},
      {"dataKey", &I::dataKey},
      {"setDataKey:", &I::setDataKey},
      {"defaultState", &I::defaultState},
      {"setDefaultState:", &I::setDefaultState},
      {"setState:", &I::setState},
      {"restoreDefaultState", &I::restoreDefaultState},
  };
}

}  // namespace

VX_CLASS(VXStatePreservingMenuItem, .superclass = "NSMenuItem", .instanceMethods = methods());

objc::Ref<VXStatePreservingMenuItem> VXStatePreservingMenuItem::make(std::string title, std::optional<std::string> action,
                                                                     std::string keyEquivalent,
                                                                     const objc::Ref<VXDataContainer>& dataContainer,
                                                                     const std::string& dataKey,
                                                                     std::int64_t defaultState) {
  if (!dataContainer) return nullptr;
  auto item = std::make_shared<VXStatePreservingMenuItem>();
  item->initWithTitle(std::move(title), std::move(action), std::move(keyEquivalent), dataContainer, dataKey,
                      defaultState);
  return item;
}

void VXStatePreservingMenuItem::initWithTitle(std::string title, std::optional<std::string> action,
                                              std::string keyEquivalent, const objc::Ref<VXDataContainer>& dataContainer,
                                              const std::string& dataKey, std::int64_t defaultState) {
  dataContainer_ = dataContainer;
  dataKey_ = dataKey;
  MenuItem::initWithTitle(std::move(title), std::move(action), std::move(keyEquivalent));
  defaultState_ = defaultState;
  // Reading and writing both use the container, key and default, so the three are assigned before
  // this call. Over user defaults, a stored true with a default of on shows on and then removes
  // the key.
  setState(storedState());
}

void VXStatePreservingMenuItem::setDataContainer(const objc::Ref<VXDataContainer>& container) {
  // The container can be exchanged here but not cleared, so an initialised item keeps one.
  if (container) dataContainer_ = container;
}

void VXStatePreservingMenuItem::setDataKey(const std::optional<std::string>& key) {
  if (key) dataKey_ = *key;
}

void VXStatePreservingMenuItem::setState(std::int64_t state) {
  MenuItem::setState(state);
  // The state is read back from the base class, so what is stored is what the item shows, not the
  // raw argument.
  setStoredState(this->state());
}

void VXStatePreservingMenuItem::restoreDefaultState() {
  // Removal must come before the read. With off as default and true in the user defaults, the key
  // goes, the read gives off, and setState finds the default and writes nothing. Another container
  // still holds its value, which is read and shown again.
  forgetStoredState();
  setState(storedState());
}

std::int64_t VXStatePreservingMenuItem::storedState() const {
  if (!dataContainer_) return defaultState_;
  // The result is empty when the container has no readable Boolean, which is different from a
  // stored false.
  const auto stored = dataContainer_->boolValue(dataKey_);
  if (!stored) return defaultState_;
  // A Boolean has room for two states, so an item stored as mixed comes back as on.
  return *stored ? ns::ControlState::on : ns::ControlState::off;
}

void VXStatePreservingMenuItem::setStoredState(std::int64_t state) {
  if (!dataContainer_) return;
  // The comparison uses the state itself, not its Boolean: mixed over a default of on is still
  // written, as true.
  if (state == defaultState_ && std::dynamic_pointer_cast<VXUserDefaultsDataContainer>(dataContainer_)) {
    forgetStoredState();
    return;
  }
  // A failed write is dropped: the item keeps showing the state.
  (void)dataContainer_->setBool(state == ns::ControlState::on || state == ns::ControlState::mixed, dataKey_);
}

void VXStatePreservingMenuItem::forgetStoredState() {
  if (const auto defaults = std::dynamic_pointer_cast<VXUserDefaultsDataContainer>(dataContainer_))
    defaults->userDefaults()->removeObjectForKey(dataKey_);
}
