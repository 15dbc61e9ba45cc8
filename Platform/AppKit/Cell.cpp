#include "Platform/AppKit/Cell.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "Platform/AppKit/CellArchiving.h"
#include "Platform/AppKit/View.h"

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
      {"truncatesLastVisibleLine", &Cell::truncatesLastVisibleLine},
      {"setTruncatesLastVisibleLine:", &Cell::setTruncatesLastVisibleLine},
      {"isScrollable", &Cell::isScrollable},
      {"setScrollable:", &Cell::setScrollable},
      {"initTextCell:", [](Cell& c, const std::optional<std::string>& text) { c.initTextCell(text.value_or("")); }},
      {"encodeWithCoder:",
       [](const Cell& c, const objc::Ref<KeyedArchiver>& coder) {
         if (coder) c.encodeWithCoder(*coder);
       }},
      {"initWithCoder:",
       [](Cell& c, const objc::Ref<KeyedUnarchiver>& coder) {
         if (coder) c.initWithCoder(*coder);
       }},
      {"controlView", &Cell::controlView},
      {"setControlView:", &Cell::setControlView},
      {"drawWithFrame:inView:", &Cell::drawWithFrame},
      {"drawInteriorWithFrame:inView:", &Cell::drawInteriorWithFrame},
      {"drawingRectForBounds:", &Cell::drawingRectForBounds},
  };
}

}  // namespace

OBJC_CLASS(Cell, "NSCell", .alloc = objc::allocate<Cell>, .instanceMethods = cellMethods());

namespace {

constexpr const char* contentsKey = "NSContents";
constexpr const char* titleKey = "NSTitle";
constexpr const char* stateKey = "NSState";
constexpr const char* mixedKey = "NSAllowsMixedState";
constexpr const char* enabledKey = "NSEnabled";
constexpr const char* tagKey = "NSTag";
constexpr const char* controlSizeKey = "NSControlSize";
constexpr const char* actionKey = "NSAction";
constexpr const char* fontKey = "NSFont";
constexpr const char* alignmentKey = "NSAlignment";
constexpr const char* scrollableKey = "NSScrollable";
constexpr const char* lineBreakKey = "NSLineBreakMode";
constexpr const char* truncatesKey = "NSTruncatesLastVisibleLine";

}  // namespace

void Cell::encodeWithCoder(KeyedArchiver& coder) const {
  NS_MAIN_THREAD_ONLY();
  if (archivesContents()) coder.encodeObject(objc::Value(stringValue_), contentsKey);
  coder.encodeObject(objc::Value(title_), titleKey);
  coder.encodeInteger(state_, stateKey);
  coder.encodeBool(allowsMixedState_, mixedKey);
  coder.encodeBool(enabled_, enabledKey);
  coder.encodeInteger(tag_, tagKey);
  coder.encodeInteger(static_cast<std::int64_t>(controlSize_), controlSizeKey);
  if (action_) coder.encodeObject(objc::Value(*action_), actionKey);
  CellArchiving::encodeFont(coder, font_, fontKey);
  coder.encodeInteger(static_cast<std::int64_t>(alignment_), alignmentKey);
  coder.encodeBool(scrollable_, scrollableKey);
  coder.encodeInteger(static_cast<std::int64_t>(lineBreakMode_), lineBreakKey);
  coder.encodeBool(truncatesLastVisibleLine_, truncatesKey);
}

void Cell::initWithCoder(KeyedUnarchiver& coder) {
  NS_MAIN_THREAD_ONLY();
  if (auto text = CellArchiving::decodeString(coder, contentsKey)) stringValue_ = std::move(*text);
  if (auto title = CellArchiving::decodeString(coder, titleKey)) title_ = std::move(*title);
  allowsMixedState_ = coder.decodeBool(mixedKey);
  setState(coder.decodeInteger(stateKey));
  if (coder.containsValueForKey(enabledKey)) enabled_ = coder.decodeBool(enabledKey);
  tag_ = coder.decodeInteger(tagKey);
  if (const auto size = coder.decodeInteger(controlSizeKey); size >= 0 && size <= 2)
    controlSize_ = static_cast<std::uint64_t>(size);
  if (auto action = CellArchiving::decodeString(coder, actionKey)) action_ = std::move(*action);
  font_ = CellArchiving::decodeFont(coder, fontKey);
  if (coder.containsValueForKey(alignmentKey))
    alignment_ = makeTextAlignment(coder.decodeInteger(alignmentKey)).value_or(TextAlignment::natural);
  scrollable_ = coder.decodeBool(scrollableKey);
  if (const auto mode = coder.decodeInteger(lineBreakKey); mode >= 0 && mode <= 5)
    lineBreakMode_ = static_cast<ParagraphStyle::LineBreakMode>(mode);
  truncatesLastVisibleLine_ = coder.decodeBool(truncatesKey);
}

objc::Ref<View> Cell::controlView() const { NS_MAIN_THREAD_ONLY(); return controlView_.lock(); }

void Cell::setControlView(const objc::Ref<View>& view) { NS_MAIN_THREAD_ONLY(); controlView_ = view; }

bool Cell::isControlView(const View* view) const {
  NS_MAIN_THREAD_ONLY();
  const auto current = controlView_.lock();
  return current.get() == view;
}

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
