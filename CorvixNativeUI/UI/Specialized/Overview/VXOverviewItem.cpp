/*
 * Exposes the tile model's properties to the runtime as getter and setter selectors, storing nil
 * text as an empty string.
 */
#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewItem.h"

#include "Platform/ObjC/Registration.h"

namespace {

using I = VXOverviewItem;
using OptionalText = std::optional<std::string>;

}  // namespace

VX_CLASS(VXOverviewItem,
         .instanceMethods = {
             {"identifier", &I::identifier},
             {"setIdentifier:", [](I& item, const OptionalText& text) { item.setIdentifier(text.value_or("")); }},
             {"icon", &I::icon},
             {"setIcon:", &I::setIcon},
             {"screenshot", &I::screenshot},
             {"setScreenshot:", &I::setScreenshot},
             {"isLoading", &I::isLoading},
             {"setIsLoading:", &I::setIsLoading},
             {"label", &I::label},
             {"setLabel:", [](I& item, const OptionalText& text) { item.setLabel(text.value_or("")); }},
             {"color", &I::color},
             {"setColor:", &I::setColor},
         });

void VXOverviewItem::setColor(const objc::Value& color) {
  // A value that holds no object and an object of another class both end as null, so a wrong
  // argument clears the earlier colour instead of keeping it.
  const objc::Id* object = color.object();
  color_ = object ? std::dynamic_pointer_cast<ns::Color>(*object) : nullptr;
}
