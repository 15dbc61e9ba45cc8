#include "Platform/AppKit/Cell.h"

#include <fmt/format.h>

#include <cstdlib>

namespace ns {
namespace {

std::vector<objc::MethodDef> cellMethods() {
  return {
      {"title", &Cell::title},
      {"setTitle:", &Cell::setTitle},
      {"stringValue", &Cell::stringValue},
      {"setStringValue:", &Cell::setStringValue},
      {"integerValue", &Cell::integerValue},
      {"setIntegerValue:", &Cell::setIntegerValue},
      {"doubleValue", &Cell::doubleValue},
      {"setDoubleValue:", &Cell::setDoubleValue},
      {"state", &Cell::state},
      {"setState:", &Cell::setState},
      {"allowsMixedState", &Cell::allowsMixedState},
      {"setAllowsMixedState:", &Cell::setAllowsMixedState},
      {"isEnabled", &Cell::isEnabled},
      {"setEnabled:", &Cell::setEnabled},
      {"tag", &Cell::tag},
      {"setTag:", &Cell::setTag},
      {"target", &Cell::target},
      {"setTarget:", &Cell::setTarget},
      {"action", &Cell::action},
      {"setAction:", &Cell::setAction},
  };
}

}  // namespace

OBJC_CLASS(Cell, "NSCell", .alloc = objc::allocate<Cell>, .instanceMethods = cellMethods());

std::int64_t Cell::integerValue() const {
  NS_MAIN_THREAD_ONLY();
  return std::strtoll(stringValue_.c_str(), nullptr, 10);
}

double Cell::doubleValue() const { NS_MAIN_THREAD_ONLY(); return std::strtod(stringValue_.c_str(), nullptr); }

void Cell::setDoubleValue(double value) { NS_MAIN_THREAD_ONLY(); stringValue_ = fmt::format("{}", value); }

void Cell::setState(std::int64_t state) {
  NS_MAIN_THREAD_ONLY();
  if (state == ControlState::mixed && allowsMixedState_)
    state_ = ControlState::mixed;
  else
    state_ = state == ControlState::off ? ControlState::off : ControlState::on;
}

}  // namespace ns
