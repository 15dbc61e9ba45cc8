#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CorvixNativeUI/Data/VXDataContainer.h"
#include "Platform/AppKit/MenuItem.h"

// A menu item whose check-mark state lives in a data container under a key of the owner's
// choosing, so that it lasts from one run to the next. In the user defaults a state equal to the
// default is not stored at all; elsewhere every state is written as a Boolean.
class VXStatePreservingMenuItem final : public ns::MenuItem {
 public:
  VXStatePreservingMenuItem() = default;
  // Nothing without a container or a key.
  static objc::Ref<VXStatePreservingMenuItem> make(std::string title, std::optional<std::string> action,
                                                   std::string keyEquivalent,
                                                   const objc::Ref<VXDataContainer>& dataContainer,
                                                   const std::string& dataKey, std::int64_t defaultState);
  OBJC_OBJECT
  // Takes the stored state (the default when none can be read) and writes it back at once.
  void initWithTitle(std::string title, std::optional<std::string> action, std::string keyEquivalent,
                     const objc::Ref<VXDataContainer>& dataContainer, const std::string& dataKey,
                     std::int64_t defaultState);

  // Changing these later neither reads nor writes the container; nil is ignored.
  const objc::Ref<VXDataContainer>& dataContainer() const { return dataContainer_; }
  void setDataContainer(const objc::Ref<VXDataContainer>& container);
  const std::string& dataKey() const { return dataKey_; }
  void setDataKey(const std::optional<std::string>& key);
  std::int64_t defaultState() const { return defaultState_; }
  void setDefaultState(std::int64_t state) { defaultState_ = state; }

  // Every change is written to the container as the item then reports it.
  void setState(std::int64_t state) override;
  // Over the user defaults forgets the stored state; then shows what is stored.
  void restoreDefaultState();

 private:
  std::int64_t storedState() const;
  void setStoredState(std::int64_t state);
  void forgetStoredState();

  objc::Ref<VXDataContainer> dataContainer_;
  std::string dataKey_;
  std::int64_t defaultState_ = ns::ControlState::off;
};
