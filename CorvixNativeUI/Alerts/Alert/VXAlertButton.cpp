/*
 * Registers the alert button with the runtime and guards the step from a raw integer to the index
 * enumeration, so a message sender can store only a named index.
 */
#include "CorvixNativeUI/Alerts/Alert/VXAlertButton.h"

#include <fmt/format.h>

#include "Platform/ObjC/Exception.h"

std::optional<VXAlertButtonIndex> VXAlertButtonIndexFromRawValue(std::int64_t raw) {
  // The range is tested before the cast, because casting 4 would succeed and yield a value that no
  // enumerator names.
  if (raw < 0 || raw > 3) return std::nullopt;
  return static_cast<VXAlertButtonIndex>(raw);
}

VX_CLASS(VXAlertButton,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithTitle:",
              [](VXAlertButton& b, const std::optional<std::string>& title) { b.initWithTitle(title, false); }},
             {"initWithTitle:hasDestructiveAction:", &VXAlertButton::initWithTitle},
             {"title", &VXAlertButton::title},
             {"hasDestructiveAction", &VXAlertButton::hasDestructiveAction},
             {"nsButton", &VXAlertButton::nsButton},
             {"setNsButton:", &VXAlertButton::setNsButton},
             {"index", &VXAlertButton::index},
             {"setIndex:",
              [](VXAlertButton& b, std::int64_t raw) {
                // A raw 4 or -1 raises before setIndex is reached, so the button keeps its earlier
                // index.
                const auto index = VXAlertButtonIndexFromRawValue(raw);
                if (!index)
                  throw ns::Exception("NSInvalidArgumentException",
                                      fmt::format("-[VXAlertButton setIndex:]: {} is not a button index (0 to 3)", raw));
                b.setIndex(*index);
              }},
         });

void VXAlertButton::initWithTitle(std::optional<std::string> title, bool hasDestructiveAction) {
  // A nil title becomes an empty string, so title() needs no nil case.
  title_ = title.value_or("");
  hasDestructiveAction_ = hasDestructiveAction;
}
