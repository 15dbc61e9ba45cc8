/*
 * Registers the Touch Bar item with the runtime. Its identifier and label are plain strings in
 * C++, so the lambdas turn a missing value into an empty one.
 */
#include "Platform/AppKit/TouchBarItem.h"

#include <optional>

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(TouchBarItem, "NSTouchBarItem", .alloc = objc::allocate<TouchBarItem>,
           .instanceMethods = {
               {"initWithIdentifier:",
                [](TouchBarItem& item, const std::optional<std::string>& identifier) {
                  // Text is unwrapped here because initWithIdentifier takes a string, not an
                  // optional.
                  item.initWithIdentifier(identifier.value_or(""));
                }},
               {"identifier", &TouchBarItem::identifier},
               {"customizationLabel", &TouchBarItem::customizationLabel},
               {"setCustomizationLabel:",
                [](TouchBarItem& item, const std::optional<std::string>& label) {
                  item.setCustomizationLabel(label.value_or(""));
                }},
           });

}  // namespace ns
