// The user's touches on a Touch Bar and the customisation of its arrangement.
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/CustomTouchBarItem.h"
#include "Platform/AppKit/PopoverTouchBarItem.h"
#include "Platform/AppKit/SegmentedControl.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

bool shows(const ns::TouchBar& bar, const std::string& identifier) {
  return std::ranges::find(bar.itemIdentifiers(), identifier) != bar.itemIdentifiers().end();
}

// The bar showing the item: the bar itself, or the bar of one of its open popovers.
objc::Ref<ns::TouchBar> barShowing(const objc::Ref<ns::TouchBar>& bar, const std::string& identifier) {
  // The bar's own items win over those in its popovers. The bar must not be null here.
  if (shows(*bar, identifier)) return bar;
  // Depth first, in the bar's order, through popovers nested in popovers. Closed ones are passed
  // over, so an item inside one is found only after its popover has been opened.
  for (const auto& shown : bar->itemIdentifiers()) {
    const auto popover = std::dynamic_pointer_cast<ns::PopoverTouchBarItem>(bar->itemForIdentifier(shown));
    if (popover && popover->isPopoverShown())
      if (auto inner = barShowing(popover->popoverTouchBar(), identifier)) return inner;
  }
  return nullptr;
}

}  // namespace

void UserDriver::touch(const objc::Ref<ns::TouchBar>& bar, const std::string& identifier, std::int64_t segment) {
  // A null bar ends in the same failure as an item that is not shown.
  const auto showing = bar ? barShowing(bar, identifier) : nullptr;
  const auto item = showing ? showing->itemForIdentifier(identifier) : nullptr;
  if (!item) {
    ADD_FAILURE() << "The Touch Bar shows no item " << identifier;
    return;
  }
  // Tested before the custom item's view; the segment plays no part for a popover.
  if (const auto popover = std::dynamic_pointer_cast<ns::PopoverTouchBarItem>(item)) {
    popover->showPopover({});
    return;
  }
  // An item of another kind leaves the view null, both casts below then give null, and the touch
  // fails the test.
  const auto custom = std::dynamic_pointer_cast<ns::CustomTouchBarItem>(item);
  const auto view = custom ? custom->view() : nullptr;
  if (const auto segmented = std::dynamic_pointer_cast<ns::SegmentedControl>(view)) {
    // The only use of the segment; a plain button ignores it.
    segmented->pressSegment(segment);
  } else if (const auto button = std::dynamic_pointer_cast<ns::Button>(view)) {
    // Sent by selector with a nil sender.
    objc::send<void>(objc::Value(button), "performClick:", objc::Value());
  } else {
    ADD_FAILURE() << "The Touch Bar item " << identifier << " has nothing to touch";
  }
}

void UserDriver::customize(const objc::Ref<ns::TouchBar>& bar, const std::vector<std::string>& identifiers) {
  // The null test comes first, so a missing bar fails the test instead of being dereferenced.
  if (!bar || !bar->customize(identifiers)) ADD_FAILURE() << "The Touch Bar does not allow that arrangement";
}
