/*
 * Describes one entry for a pop-up button binding: its title, tooltip, image, enabled state and
 * the numbers it stands for. The Objective-C initializers all lead to the single five-argument
 * initWithTitle, filling in defaults for what their selector leaves out. That method only stores
 * its arguments, and the popup binding reads them back when it builds its menu. A shared separator
 * is available as a class method.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingPopupButtonItem.h"

#include "Platform/ObjC/Registration.h"

namespace {

using Item = VXUIDataBindingPopupButtonItem;
using Text = std::optional<std::string>;
using Image = objc::Ref<ns::Image>;
using Indexes = std::vector<std::int32_t>;

}  // namespace

VX_CLASS(VXUIDataBindingPopupButtonItem,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithTitle:tooltip:image:isEnabled:indexes:",
              [](Item& self, const Text& title, const Text& tooltip, const Image& image, bool enabled, const Indexes& indexes) {
                // The title is stored as a plain string, so nil becomes "" here; a missing tooltip
                // stays missing, which lets the menu builder skip it.
                self.initWithTitle(title.value_or(""), tooltip, image, enabled, indexes);
              }},
             {"initWithTitle:", [](Item& self, const Text& title) { self.initWithTitle(title.value_or(""), {}, nullptr, true, {}); }},
             {"initWithTitle:indexes:",
              [](Item& self, const Text& title, const Indexes& indexes) {
                self.initWithTitle(title.value_or(""), {}, nullptr, true, indexes);
              }},
             {"initWithTitle:index:",
              [](Item& self, const Text& title, std::int32_t index) {
                // The braces make a list of one, so an index of 7 is stored as {7} and single and
                // multiple numbers share one path.
                self.initWithTitle(title.value_or(""), {}, nullptr, true, {index});
              }},
             {"initWithTitle:image:indexes:",
              [](Item& self, const Text& title, const Image& image, const Indexes& indexes) {
                self.initWithTitle(title.value_or(""), {}, image, true, indexes);
              }},
             {"initWithTitle:image:index:",
              [](Item& self, const Text& title, const Image& image, std::int32_t index) {
                // The same wrapping as above, with an image; the entry starts enabled and without
                // a tooltip.
                self.initWithTitle(title.value_or(""), {}, image, true, {index});
              }},
             {"isSeparator", &Item::isSeparator},
             {"title", &Item::title},
             {"tooltip", &Item::tooltip},
             {"image", &Item::image},
             {"isEnabled", &Item::isEnabled},
             {"indexes", &Item::indexes},
         },
         .classMethods = {{"separator", &Item::separator}});

objc::Ref<VXUIDataBindingPopupButtonItem> VXUIDataBindingPopupButtonItem::make(std::string title,
                                                                               std::optional<std::string> tooltip,
                                                                               objc::Ref<ns::Image> image, bool isEnabled,
                                                                               std::vector<std::int32_t> indexes) {
  // Takes its arguments by value and moves them on, so a caller that passes temporaries pays for
  // no extra copies.
  auto item = std::make_shared<VXUIDataBindingPopupButtonItem>();
  item->initWithTitle(std::move(title), std::move(tooltip), std::move(image), isEnabled, std::move(indexes));
  return item;
}

const objc::Ref<VXUIDataBindingPopupButtonItem>& VXUIDataBindingPopupButtonItem::separator() {
  // Made on first use and kept for the life of the program; C++ guarantees that a local static is
  // initialized once, even with several threads. Callers share this one object, so changing it
  // would change every separator.
  static const auto shared = make(separatorTitle);
  return shared;
}

void VXUIDataBindingPopupButtonItem::initWithTitle(std::string title, std::optional<std::string> tooltip,
                                                   objc::Ref<ns::Image> image, bool isEnabled,
                                                   std::vector<std::int32_t> indexes) {
  // Each field is assigned, so initializing an item again replaces everything it held. The numbers
  // are kept in the given order, which matters because the popup binding saves the first one.
  title_ = std::move(title);
  tooltip_ = std::move(tooltip);
  image_ = std::move(image);
  enabled_ = isEnabled;
  indexes_ = std::move(indexes);
}
