#pragma once

#include <string>
#include <vector>

#include "Platform/AppKit/TouchBarItem.h"

namespace ns {

// A Touch Bar (NSTouchBar) as a model: its items, the identifiers of its default arrangement, the
// ones the user may place when customising, and the arrangement shown now (the default until the
// user customises it). Nothing shows a bar.
class TouchBar final : public objc::Object {
 public:
  static constexpr const char* fixedSpaceLarge = "NSTouchBarItemIdentifierFixedSpaceLarge";
  static constexpr const char* fixedSpaceSmall = "NSTouchBarItemIdentifierFixedSpaceSmall";
  static constexpr const char* flexibleSpace = "NSTouchBarItemIdentifierFlexibleSpace";

  static objc::Ref<TouchBar> make() { return std::make_shared<TouchBar>(); }
  OBJC_OBJECT

  const std::string& customizationIdentifier() const { NS_MAIN_THREAD_ONLY(); return customizationIdentifier_; }
  void setCustomizationIdentifier(std::string identifier) { NS_MAIN_THREAD_ONLY(); customizationIdentifier_ = std::move(identifier); }
  const std::vector<std::string>& defaultItemIdentifiers() const { NS_MAIN_THREAD_ONLY(); return defaultIdentifiers_; }
  void setDefaultItemIdentifiers(std::vector<std::string> identifiers);
  const std::vector<std::string>& customizationAllowedItemIdentifiers() const { NS_MAIN_THREAD_ONLY(); return allowedIdentifiers_; }
  void setCustomizationAllowedItemIdentifiers(std::vector<std::string> identifiers) {
    NS_MAIN_THREAD_ONLY();
    allowedIdentifiers_ = std::move(identifiers);
  }
  // The arrangement shown now.
  const std::vector<std::string>& itemIdentifiers() const { NS_MAIN_THREAD_ONLY(); return currentIdentifiers_; }
  const std::vector<objc::Ref<TouchBarItem>>& templateItems() const { NS_MAIN_THREAD_ONLY(); return templateItems_; }
  void setTemplateItems(std::vector<objc::Ref<TouchBarItem>> items) { NS_MAIN_THREAD_ONLY(); templateItems_ = std::move(items); }
  // The template item of the identifier, or nothing.
  objc::Ref<TouchBarItem> itemForIdentifier(const std::string& identifier) const;

  static bool isSpace(const std::string& identifier);
  // What the user's customisation does: the arrangement becomes the identifiers when each is a
  // space or one the bar allows; otherwise nothing changes. Whether it was taken.
  bool customize(const std::vector<std::string>& identifiers);

 private:
  std::string customizationIdentifier_;
  std::vector<std::string> defaultIdentifiers_;
  std::vector<std::string> allowedIdentifiers_;
  std::vector<std::string> currentIdentifiers_;
  bool customized_ = false;
  std::vector<objc::Ref<TouchBarItem>> templateItems_;
};

}  // namespace ns
