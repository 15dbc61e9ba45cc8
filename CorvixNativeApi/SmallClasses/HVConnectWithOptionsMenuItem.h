#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/AppKit/MenuItem.h"
#include "Platform/Foundation/UserDefaults.h"

// A menu item whose check mark is remembered in the user defaults under
// "ConnectWithOptions_Item_<identifier>": only a state other than the default is stored (true for
// on, false otherwise), and an item without an identifier never reads or writes the defaults.
class HVConnectWithOptionsMenuItem final : public ns::MenuItem {
 public:
  HVConnectWithOptionsMenuItem() = default;
  explicit HVConnectWithOptionsMenuItem(objc::Ref<ns::UserDefaults> defaults) : defaults_(std::move(defaults)) {}
  // The standard user defaults unless others are given.
  static objc::Ref<HVConnectWithOptionsMenuItem> make(std::string title, std::optional<std::string> propertyName,
                                                      std::optional<std::string> identifier,
                                                      std::int64_t defaultState = ns::ControlState::off,
                                                      objc::Ref<ns::UserDefaults> defaults = nullptr);
  OBJC_OBJECT

  // The runtime's initializers on an allocated instance: the title, no action, no key; then the
  // remembered state.
  void initWithTitle(std::string title, std::optional<std::string> propertyName, std::optional<std::string> identifier,
                     std::int64_t defaultState);

  // The represented object when it is a string, else "".
  std::string propertyName() const;
  void setPropertyName(std::optional<std::string> propertyName);
  std::int64_t defaultState() const { return defaultState_; }
  // Sets the state and remembers it.
  void setState(std::int64_t state) override;

  static std::string userDefaultsKey(const std::string& identifier);
  static std::int64_t stateFromUserDefaults(const std::optional<std::string>& identifier, std::int64_t defaultState,
                                            const ns::UserDefaults& defaults);
  static void saveState(std::int64_t state, const std::optional<std::string>& identifier, std::int64_t defaultState,
                        ns::UserDefaults& defaults);

 private:
  const objc::Ref<ns::UserDefaults>& defaults() const {
    return defaults_ ? defaults_ : ns::UserDefaults::standardUserDefaults();
  }

  std::int64_t defaultState_ = ns::ControlState::off;
  objc::Ref<ns::UserDefaults> defaults_;
};
