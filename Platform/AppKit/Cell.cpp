#include "Platform/AppKit/Cell.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace ns {
namespace {

std::vector<objc::MethodDef> cellMethods() {
  return {
      {"title", &Cell::title},
      {"setTitle:", [](Cell& c, const std::optional<std::string>& title) { c.setTitle(title.value_or("")); }},
      {"stringValue", &Cell::stringValue},
      {"setStringValue:", [](Cell& c, const std::optional<std::string>& text) { c.setStringValue(text.value_or("")); }},
      {"integerValue", &Cell::integerValue},
      {"setIntegerValue:", &Cell::setIntegerValue},
      {"intValue", &Cell::intValue},
      {"setIntValue:", &Cell::setIntValue},
      {"font", &Cell::font},
      {"setFont:", &Cell::setFont},
      {"doubleValue", &Cell::doubleValue},
      {"setDoubleValue:", &Cell::setDoubleValue},
      {"state", &Cell::state},
      {"setState:", &Cell::setState},
      {"allowsMixedState", &Cell::allowsMixedState},
      {"setAllowsMixedState:", &Cell::setAllowsMixedState},
      {"isEnabled", &Cell::isEnabled},
      {"setEnabled:", &Cell::setEnabled},
      {"isHighlighted", &Cell::isHighlighted},
      {"setHighlighted:", &Cell::setHighlighted},
      {"backgroundStyle", &Cell::backgroundStyle},
      {"setBackgroundStyle:", &Cell::setBackgroundStyle},
      {"tag", &Cell::tag},
      {"setTag:", &Cell::setTag},
      {"target", &Cell::target},
      {"setTarget:", &Cell::setTarget},
      {"action", &Cell::action},
      {"setAction:", &Cell::setAction},
      {"alignment", [](const Cell& c) { return static_cast<std::int64_t>(c.alignment()); }},
      {"setAlignment:",
       [](Cell& c, std::int64_t alignment) {
         if (const auto known = makeTextAlignment(alignment)) c.setAlignment(*known);
       }},
      {"lineBreakMode", [](const Cell& c) { return static_cast<std::uint64_t>(c.lineBreakMode()); }},
      {"setLineBreakMode:",
       [](Cell& c, std::uint64_t mode) {
         if (mode <= static_cast<std::uint64_t>(ParagraphStyle::LineBreakMode::byTruncatingMiddle))
           c.setLineBreakMode(static_cast<ParagraphStyle::LineBreakMode>(mode));
       }},
  };
}

}  // namespace

OBJC_CLASS(Cell, "NSCell", .alloc = objc::allocate<Cell>, .instanceMethods = cellMethods());

std::int64_t Cell::integerValue() const {
  NS_MAIN_THREAD_ONLY();
  return std::strtoll(stringValue_.c_str(), nullptr, 10);
}

std::int32_t Cell::intValue() const {
  NS_MAIN_THREAD_ONLY();
  std::size_t i = stringValue_.find_first_not_of(" \t\n\r\f\v");
  if (i == std::string::npos) return 0;
  bool negative = false;
  if (stringValue_[i] == '+' || stringValue_[i] == '-') negative = stringValue_[i++] == '-';
  std::int64_t magnitude = 0;
  constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
  for (; i < stringValue_.size() && stringValue_[i] >= '0' && stringValue_[i] <= '9'; ++i)
    magnitude = std::min(limit, magnitude * 10 + (stringValue_[i] - '0'));
  if (negative) return static_cast<std::int32_t>(-magnitude);
  return static_cast<std::int32_t>(std::min(magnitude, limit - 1));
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
