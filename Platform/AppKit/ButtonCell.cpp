#include "Platform/AppKit/ButtonCell.h"

#include <fmt/format.h>

#include "Platform/ObjC/Exception.h"

namespace ns {
namespace {

std::vector<objc::MethodDef> buttonCellMethods() {
  using C = ButtonCell;
  return {
      {"setButtonType:", &C::setButtonType},
      {"image", &C::image},
      {"setImage:", &C::setImage},
      {"alternateImage", &C::alternateImage},
      {"setAlternateImage:", &C::setAlternateImage},
      {"alternateTitle", &C::alternateTitle},
      {"setAlternateTitle:", [](C& c, const std::optional<std::string>& title) { c.setAlternateTitle(title.value_or("")); }},
      {"keyEquivalent", &C::keyEquivalent},
      {"setKeyEquivalent:", [](C& c, const std::optional<std::string>& key) { c.setKeyEquivalent(key.value_or("")); }},
      {"keyEquivalentModifierMask", &C::keyEquivalentModifierMask},
      {"setKeyEquivalentModifierMask:", &C::setKeyEquivalentModifierMask},
      {"nextState", &C::nextState},
      {"bezelStyle", &C::bezelStyle},
      {"setBezelStyle:", &C::setBezelStyle},
  };
}

}  // namespace

OBJC_CLASS(ButtonCell, "NSButtonCell",
           .alloc = objc::allocate<ButtonCell>,
           .superclass = "NSActionCell",
           .instanceMethods = buttonCellMethods());

std::int64_t ButtonCell::nextState() const {
  NS_MAIN_THREAD_ONLY();
  switch (type_) {
    case ButtonType::momentaryLight:
    case ButtonType::momentaryChange:
    case ButtonType::momentaryPushIn:
    case ButtonType::accelerator:
    case ButtonType::multiLevelAccelerator:
      return state();
    case ButtonType::radio:
      return ControlState::on;
    case ButtonType::pushOnPushOff:
    case ButtonType::toggle:
    case ButtonType::switchButton:
    case ButtonType::onOff:
      break;
  }
  // The platform's cycle: on, off, mixed (when allowed), on.
  if (state() == ControlState::on) return ControlState::off;
  if (state() == ControlState::off && allowsMixedState()) return ControlState::mixed;
  return ControlState::on;
}

}  // namespace ns

ns::ButtonType objc::Convert<ns::ButtonType>::from(const Value& v) {
  const auto raw = objc::from<std::int64_t>(v);
  if (raw < 0 || raw > static_cast<std::int64_t>(ns::ButtonType::multiLevelAccelerator))
    throw ns::Exception("NSInvalidArgumentException", fmt::format("{} is not a button type", raw));
  return static_cast<ns::ButtonType>(raw);
}
