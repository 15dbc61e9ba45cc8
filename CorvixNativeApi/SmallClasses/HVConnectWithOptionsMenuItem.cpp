/*
 * Ties a menu item's state to one boolean in the user defaults. Initialization sets up the
 * identifier and the default state first, then reads the remembered state and applies it through
 * setState, which writes every later change back. Reading and saving are static functions that
 * take the store as a parameter, so the class methods can run them on the standard defaults
 * without an item. Both build their key with userDefaultsKey, which keeps them on the same entry.
 */
#include "CorvixNativeApi/SmallClasses/HVConnectWithOptionsMenuItem.h"

#include "Platform/ObjC/Registration.h"

namespace {

using M = HVConnectWithOptionsMenuItem;

// Only the title falls back to "". The property name and the identifier stay optional, because a
// missing one has a meaning of its own: no represented object, and nothing remembered.
objc::Ref<M> made(const std::optional<std::string>& title, const std::optional<std::string>& propertyName,
                  const std::optional<std::string>& identifier, std::int64_t defaultState) {
  return M::make(title.value_or(""), propertyName, identifier, defaultState);
}

}  // namespace

VX_CLASS(HVConnectWithOptionsMenuItem, .superclass = "NSMenuItem",
         .instanceMethods = {
             {"initWithTitle:propertyName:identifier:",
              [](M& self, const std::optional<std::string>& title, const std::optional<std::string>& propertyName,
                 const std::optional<std::string>& identifier) {
                self.initWithTitle(title.value_or(""), propertyName, identifier, ns::ControlState::off);
              }},
             {"initWithTitle:propertyName:identifier:defaultState:",
              [](M& self, const std::optional<std::string>& title, const std::optional<std::string>& propertyName,
                 const std::optional<std::string>& identifier, std::int64_t defaultState) {
                self.initWithTitle(title.value_or(""), propertyName, identifier, defaultState);
              }},
             {"propertyName", &M::propertyName},
             {"setPropertyName:", &M::setPropertyName},
             {"defaultState", &M::defaultState},
         },
         .classMethods = {
             {"connectWithOptionsMenuItemWithTitle:propertyName:identifier:",
              [](const std::optional<std::string>& title, const std::optional<std::string>& propertyName,
                 const std::optional<std::string>& identifier) {
                return made(title, propertyName, identifier, ns::ControlState::off);
              }},
             {"connectWithOptionsMenuItemWithTitle:propertyName:identifier:defaultState:", &made},
             {"stateFromUserDefaultsWithIdentifier:defaultState:",
              [](const std::optional<std::string>& identifier, std::int64_t defaultState) {
                return M::stateFromUserDefaults(identifier, defaultState, *ns::UserDefaults::standardUserDefaults());
              }},
             {"saveState:toUserDefaultsWithIdentifier:defaultState:",
              [](std::int64_t state, const std::optional<std::string>& identifier, std::int64_t defaultState) {
                M::saveState(state, identifier, defaultState, *ns::UserDefaults::standardUserDefaults());
              }},
         });

// The store has to go in through the constructor, since initWithTitle already reads from it. A
// null store selects the standard user defaults.
objc::Ref<M> M::make(std::string title, std::optional<std::string> propertyName, std::optional<std::string> identifier,
                     std::int64_t defaultState, objc::Ref<ns::UserDefaults> defaults) {
  auto item = std::make_shared<M>(std::move(defaults));
  item->initWithTitle(std::move(title), std::move(propertyName), std::move(identifier), defaultState);
  return item;
}

// The order matters: setState is the override below and saves at once, using the identifier and
// defaultState_. With a default of on and nothing stored, the state read is 1; were defaultState_
// still 0 at that point, 1 would count as a change and be written as true.
void M::initWithTitle(std::string title, std::optional<std::string> propertyName, std::optional<std::string> identifier,
                      std::int64_t defaultState) {
  MenuItem::initWithTitle(std::move(title), std::nullopt, "");
  setPropertyName(std::move(propertyName));
  setIdentifier(std::move(identifier));
  defaultState_ = defaultState;
  // Applying the state also saves it again. That is harmless for a differing value, and it removes
  // a stored value that equals the default.
  setState(stateFromUserDefaults(this->identifier(), defaultState_, *defaults()));
}

std::string M::propertyName() const {
  const auto* text = representedObject().string();
  return text ? *text : std::string();
}

// A missing name clears the represented object, while "" stores an empty string; propertyName()
// returns "" for both.
void M::setPropertyName(std::optional<std::string> propertyName) {
  setRepresentedObject(propertyName ? objc::Value(std::move(*propertyName)) : objc::Value());
}

// Overrides the base setter so that a change made through the menu item's ordinary interface is
// remembered too.
void M::setState(std::int64_t state) {
  MenuItem::setState(state);
  saveState(state, identifier(), defaultState_, *defaults());
}

std::string M::userDefaultsKey(const std::string& identifier) { return "ConnectWithOptions_Item_" + identifier; }

std::int64_t M::stateFromUserDefaults(const std::optional<std::string>& identifier, std::int64_t defaultState,
                                      const ns::UserDefaults& defaults) {
  if (!identifier || identifier->empty()) return defaultState;
  const objc::Value stored = defaults.objectForKey(userDefaultsKey(*identifier));
  // The key's presence is checked separately because boolForKey alone can't tell a missing entry
  // from a stored false. With a default of on, a missing entry must give on and a stored false
  // must give off.
  if (stored.isNil()) return defaultState;
  return defaults.boolForKey(userDefaultsKey(*identifier)) ? ns::ControlState::on : ns::ControlState::off;
}

// Storing only differences means an item left at its default follows a later change of that
// default. A boolean has no room for the mixed state: -1 with a default of 0 is stored as false
// and reads back as 0, whereas with a default of -1 the entry is removed and -1 comes back.
void M::saveState(std::int64_t state, const std::optional<std::string>& identifier, std::int64_t defaultState,
                  ns::UserDefaults& defaults) {
  if (!identifier || identifier->empty()) return;
  if (state == defaultState)
    defaults.removeObjectForKey(userDefaultsKey(*identifier));
  else
    defaults.setBool(state == ns::ControlState::on, userDefaultsKey(*identifier));
}
