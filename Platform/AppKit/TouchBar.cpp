/*
 * Implements the Touch Bar's arrangement rules and exposes them to the runtime. The current
 * arrangement mirrors the default one until customize accepts a list; from then on the two are
 * separate. Template items are kept apart from both and looked up by identifier. Responders also
 * gain their touchBar property here.
 */
#include "Platform/AppKit/TouchBar.h"

#include <algorithm>
#include <optional>

#include "Platform/AppKit/Responder.h"
#include "Platform/Foundation/Set.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

using T = TouchBar;

// Adds the two selectors to the existing NSResponder class during static initialisation, so its
// subclasses, windows among them, answer them as well.
const objc::CategoryRegistration responderTouchBar{{
    .className = "NSResponder",
    .instanceMethods = {
        {"touchBar", &Responder::touchBar},
        {"setTouchBar:", &Responder::setTouchBar},
    },
}};

}  // namespace

OBJC_CLASS(TouchBar, "NSTouchBar", .alloc = objc::allocate<TouchBar>,
           .instanceMethods = {
               {"customizationIdentifier", &T::customizationIdentifier},
               {"setCustomizationIdentifier:",
                [](T& bar, const std::optional<std::string>& identifier) {
                  // The bar stores a plain string, so a missing identifier and an empty one can't
                  // be told apart afterwards.
                  bar.setCustomizationIdentifier(identifier.value_or(""));
                }},
               {"defaultItemIdentifiers", &T::defaultItemIdentifiers},
               {"setDefaultItemIdentifiers:", &T::setDefaultItemIdentifiers},
               {"customizationAllowedItemIdentifiers", &T::customizationAllowedItemIdentifiers},
               {"setCustomizationAllowedItemIdentifiers:", &T::setCustomizationAllowedItemIdentifiers},
               {"itemIdentifiers", &T::itemIdentifiers},
               {"templateItems", [](const T& bar) { return Set::make(bar.templateItems()); }},
               {"setTemplateItems:",
                [](T& bar, const objc::Ref<Set>& items) {
                  // A missing set clears the template items.
                  bar.setTemplateItems(items ? items->objectsOfType<TouchBarItem>() : std::vector<objc::Ref<TouchBarItem>>{});
                }},
               {"itemForIdentifier:", [](const T& bar, const std::optional<std::string>& identifier) {
                  return bar.itemForIdentifier(identifier.value_or(""));
                }},
           });

void T::setDefaultItemIdentifiers(std::vector<std::string> identifiers) {
  NS_MAIN_THREAD_ONLY();
  defaultIdentifiers_ = std::move(identifiers);
  // Once the user has customised the bar, a new default is stored but the arrangement shown stays
  // as it was.
  if (!customized_) currentIdentifiers_ = defaultIdentifiers_;
}

objc::Ref<TouchBarItem> T::itemForIdentifier(const std::string& identifier) const {
  NS_MAIN_THREAD_ONLY();
  // A linear search in stored order, so the first of two items with the same identifier wins.
  const auto found = std::ranges::find_if(templateItems_, [&](const auto& item) { return item->identifier() == identifier; });
  return found == templateItems_.end() ? nullptr : *found;
}

// Compares the text, not pointers, so a space's identifier may come from anywhere. customize uses
// this to let spaces through without their being on the allowed list.
bool T::isSpace(const std::string& identifier) {
  return identifier == fixedSpaceLarge || identifier == fixedSpaceSmall || identifier == flexibleSpace;
}

bool T::customize(const std::vector<std::string>& identifiers) {
  NS_MAIN_THREAD_ONLY();
  // The whole list is checked before anything changes, so one unknown identifier refuses it all.
  // An empty list passes and empties the arrangement; repeated identifiers pass too.
  const bool allowed = std::ranges::all_of(identifiers, [&](const std::string& identifier) {
    return isSpace(identifier) || std::ranges::find(allowedIdentifiers_, identifier) != allowedIdentifiers_.end();
  });
  if (!allowed) return false;
  currentIdentifiers_ = identifiers;
  // Nothing sets this back, so later defaults no longer reach the arrangement. Changing the
  // allowed list later doesn't recheck it either.
  customized_ = true;
  return true;
}

}  // namespace ns
