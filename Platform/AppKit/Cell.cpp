/*
 * Implements the base control cell: its values, archiving, copying and drawing, plus the table
 * that exposes them to the Objective-C runtime. The value is held in three linked fields,
 * stringValue_, objectValue_ and attributed_, which the value setters update together; the numeric
 * getters parse stringValue_ on each call. Drawing goes from the frame method through a runtime
 * message to the interior method, which paints stringValue_. Copying allocates through the runtime
 * class and then hands over to the virtual copyState. The members defined here are marked for the
 * main thread and take no locks.
 */
#include "Platform/AppKit/Cell.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "Platform/AppKit/CellArchiving.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/AppKit/View.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// Maps selectors to members. Lambdas stand in where the runtime's argument needs converting first:
// a nil text becomes an empty string, and enums travel as plain integers.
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
         // A number that is no known alignment is ignored, so the cell keeps the one it had.
         if (const auto known = makeTextAlignment(alignment)) c.setAlignment(*known);
       }},
      {"lineBreakMode", [](const Cell& c) { return static_cast<std::uint64_t>(c.lineBreakMode()); }},
      {"setLineBreakMode:",
       [](Cell& c, std::uint64_t mode) {
         // The mode is unsigned, so one upper bound is enough before the cast; larger numbers
         // leave the current mode alone.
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
      {"objectValue", &Cell::objectValue},
      {"setObjectValue:", &Cell::setObjectValue},
      {"attributedStringValue", &Cell::attributedStringValue},
      {"setAttributedStringValue:", &Cell::setAttributedStringValue},
      {"isHighlighted", &Cell::isHighlighted},
      {"setHighlighted:", &Cell::setHighlighted},
      {"backgroundStyle", &Cell::backgroundStyle},
      {"setBackgroundStyle:", &Cell::setBackgroundStyle},
      {"interiorBackgroundStyle", &Cell::interiorBackgroundStyle},
      {"initImageCell:", &Cell::initImageCell},
      {"copy", &Cell::copy},
      {"copyWithZone:", [](const Cell& c, const objc::Value&) { return c.copy(); }},
  };
}

}  // namespace

// Selectors sent to a cell, such as the interior message from drawWithFrame, are looked up in this
// table, so a method missing from it cannot be reached by name.
OBJC_CLASS(Cell, "NSCell", .alloc = objc::allocate<Cell>, .instanceMethods = cellMethods());

namespace {

// Encoding and decoding share these names. Renaming one means that cells archived under the old
// name no longer find that attribute.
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
  // When archivesContents() is false the key is left out altogether, and decoding then keeps
  // whatever text the new cell has. The title is written either way.
  if (archivesContents()) coder.encodeObject(objc::Value(stringValue_), contentsKey);
  coder.encodeObject(objc::Value(title_), titleKey);
  coder.encodeInteger(state_, stateKey);
  coder.encodeBool(allowsMixedState_, mixedKey);
  coder.encodeBool(enabled_, enabledKey);
  coder.encodeInteger(tag_, tagKey);
  coder.encodeInteger(static_cast<std::int64_t>(controlSize_), controlSizeKey);
  // An unset action writes no key, so decoding leaves the action as it was rather than making it
  // an empty selector.
  if (action_) coder.encodeObject(objc::Value(*action_), actionKey);
  CellArchiving::encodeFont(coder, font_, fontKey);
  coder.encodeInteger(static_cast<std::int64_t>(alignment_), alignmentKey);
  coder.encodeBool(scrollable_, scrollableKey);
  coder.encodeInteger(static_cast<std::int64_t>(lineBreakMode_), lineBreakKey);
  coder.encodeBool(truncatesLastVisibleLine_, truncatesKey);
}

// Strings missing from the archive, or stored as another type, leave their fields untouched, while
// numbers are range-checked before they become enums or sizes.
void Cell::initWithCoder(KeyedUnarchiver& coder) {
  NS_MAIN_THREAD_ONLY();
  if (auto text = CellArchiving::decodeString(coder, contentsKey)) stringValue_ = std::move(*text);
  if (auto title = CellArchiving::decodeString(coder, titleKey)) title_ = std::move(*title);
  // Must come before setState, which consults this flag. An archived state of -1 with mixed
  // allowed stays -1; in the reverse order a new cell, whose flag starts false, would turn it into
  // 1.
  allowsMixedState_ = coder.decodeBool(mixedKey);
  setState(coder.decodeInteger(stateKey));
  // A cell starts enabled, so the field is overwritten only if the key is there; an archive
  // without it must not disable the cell.
  if (coder.containsValueForKey(enabledKey)) enabled_ = coder.decodeBool(enabledKey);
  tag_ = coder.decodeInteger(tagKey);
  // Accepts 0 to 2, the regular, small and mini sizes. The sign is tested before the cast, since
  // -1 would otherwise become a huge unsigned size.
  if (const auto size = coder.decodeInteger(controlSizeKey); size >= 0 && size <= 2)
    controlSize_ = static_cast<std::uint64_t>(size);
  if (auto action = CellArchiving::decodeString(coder, actionKey)) action_ = std::move(*action);
  // Assigned even when nothing decodes: a null font_ makes font() fall back to the system font.
  font_ = CellArchiving::decodeFont(coder, fontKey);
  // Two fallbacks: without the key the current alignment stays, and with an unknown number it
  // becomes natural.
  if (coder.containsValueForKey(alignmentKey))
    alignment_ = makeTextAlignment(coder.decodeInteger(alignmentKey)).value_or(TextAlignment::natural);
  scrollable_ = coder.decodeBool(scrollableKey);
  if (const auto mode = coder.decodeInteger(lineBreakKey); mode >= 0 && mode <= 5)
    lineBreakMode_ = static_cast<ParagraphStyle::LineBreakMode>(mode);
  truncatesLastVisibleLine_ = coder.decodeBool(truncatesKey);
}

objc::Ref<View> Cell::controlView() const { NS_MAIN_THREAD_ONLY(); return controlView_.lock(); }

void Cell::setControlView(const objc::Ref<View>& view) { NS_MAIN_THREAD_ONLY(); controlView_ = view; }

// Compares identity with the view that is still alive. Once that view is gone the lock gives null,
// so only a null argument matches.
bool Cell::isControlView(const View* view) const {
  NS_MAIN_THREAD_ONLY();
  const auto current = controlView_.lock();
  return current.get() == view;
}

// Base 10 is fixed, so "010" reads as 10 and "0x10" as 0. Trailing text is ignored, as in "12
// items" giving 12, and values beyond 64 bits saturate.
std::int64_t Cell::integerValue() const {
  NS_MAIN_THREAD_ONLY();
  return std::strtoll(stringValue_.c_str(), nullptr, 10);
}

std::int32_t Cell::intValue() const {
  NS_MAIN_THREAD_ONLY();
  std::size_t i = stringValue_.find_first_not_of(" \t\n\r\f\v");
  if (i == std::string::npos) return 0;
  bool negative = false;
  // Reads the sign and steps past it in one go; a lone sign leaves no digits and gives 0.
  if (stringValue_[i] == '+' || stringValue_[i] == '-') negative = stringValue_[i++] == '-';
  std::int64_t magnitude = 0;
  // One above the largest int32, 2147483648, which is the magnitude of the smallest int32.
  constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
  // Clamping at each digit keeps the product far from 64-bit overflow however long the text is.
  // "-3000000000" stops at 2147483648 and returns -2147483648; without the sign, the last line
  // lowers it to 2147483647.
  for (; i < stringValue_.size() && stringValue_[i] >= '0' && stringValue_[i] <= '9'; ++i)
    magnitude = std::min(limit, magnitude * 10 + (stringValue_[i] - '0'));
  if (negative) return static_cast<std::int32_t>(-magnitude);
  return static_cast<std::int32_t>(std::min(magnitude, limit - 1));
}

double Cell::doubleValue() const { NS_MAIN_THREAD_ONLY(); return std::strtod(stringValue_.c_str(), nullptr); }

// Goes through setObjectValue, so objectValue_ stays a real number instead of the text that
// setIntegerValue leaves there.
void Cell::setDoubleValue(double value) { NS_MAIN_THREAD_ONLY(); setObjectValue(objc::Value(value)); }

void Cell::setStringValue(std::string value) {
  NS_MAIN_THREAD_ONLY();
  // Copied before the move on the next line, which would otherwise leave nothing to store here.
  objectValue_ = objc::Value(value);
  stringValue_ = std::move(value);
  attributed_.reset();
}

// Keeps the value as given and derives its text. Kinds without a branch below, such as nil or an
// image, show as empty text.
void Cell::setObjectValue(const objc::Value& value) {
  NS_MAIN_THREAD_ONLY();
  // Attributed text takes its own setter, which keeps its attributes as well as its characters.
  if (const objc::Id* object = value.object())
    if (auto text = std::dynamic_pointer_cast<AttributedString>(*object)) return setAttributedStringValue(text);
  std::string shown;
  if (const auto* text = value.string())
    shown.append(*text);
  else if (value.kind() == objc::Kind::integer)
    shown = std::to_string(value.int64Value());
  else if (value.kind() == objc::Kind::unsignedInteger)
    shown = std::to_string(value.uint64Value());
  else if (value.kind() == objc::Kind::real)
    shown = fmt::format("{}", value.doubleValue());
  else if (value.kind() == objc::Kind::boolean)
    shown.push_back(value.boolValue() ? '1' : '0');
  objectValue_ = value;
  // Dropped so that attributedStringValue() cannot return text from an earlier value.
  attributed_.reset();
  stringValue_.swap(shown);
}

objc::Ref<AttributedString> Cell::attributedStringValue() const {
  NS_MAIN_THREAD_ONLY();
  return attributed_ ? attributed_ : AttributedString::make(stringValue_);
}

void Cell::setAttributedStringValue(const objc::Ref<AttributedString>& text) {
  NS_MAIN_THREAD_ONLY();
  // Null clears the cell through the plain setter, so objectValue_ becomes an empty string, not
  // nil.
  if (!text) return setStringValue("");
  attributed_ = text;
  stringValue_ = text->string();
  objectValue_ = objc::Value(text);
}


objc::Ref<Cell> Cell::copy() const {
  NS_MAIN_THREAD_ONLY();
  const auto& cls = objcClass();
  // A class the runtime cannot allocate, or one whose objects are not cells, yields null, so
  // callers must check the result.
  if (!cls.canAllocate()) return nullptr;
  auto made = std::dynamic_pointer_cast<Cell>(cls.alloc());
  if (!made) return nullptr;
  // No init method runs on the copy, so it is marked initialised by hand before its state is
  // filled in.
  made->lifecycle().store(Lifecycle::initialised);
  // Virtual, so a subclass's override adds its own fields to the copy.
  made->copyState(*this);
  return made;
}

// Assigns the fields directly rather than through setters, so a mixed state carries over
// unchanged. The font and attributed text are shared with the original, and the target and control
// view stay weak references.
void Cell::copyState(const Cell& other) {
  NS_MAIN_THREAD_ONLY();
  title_ = other.title_;
  stringValue_ = other.stringValue_;
  state_ = other.state_;
  allowsMixedState_ = other.allowsMixedState_;
  enabled_ = other.enabled_;
  tag_ = other.tag_;
  controlSize_ = other.controlSize_;
  target_ = other.target_;
  action_ = other.action_;
  font_ = other.font_;
  objectValue_ = other.objectValue_;
  attributed_ = other.attributed_;
  highlighted_ = other.highlighted_;
  backgroundStyle_ = other.backgroundStyle_;
  lineBreakMode_ = other.lineBreakMode_;
  alignment_ = other.alignment_;
  truncatesLastVisibleLine_ = other.truncatesLastVisibleLine_;
  controlView_ = other.controlView_;
}

void Cell::drawWithFrame(Rect frame, const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  // Set before the interior is drawn, so that code drawing it can already ask for controlView().
  setControlView(view);
  objc::send<void>(objc::Value(self()), "drawInteriorWithFrame:inView:", frame, view);
}

void Cell::drawInteriorWithFrame(Rect frame, const objc::Ref<View>&) {
  NS_MAIN_THREAD_ONLY();
  // Without a current context, text or area there is nothing to draw. font() is used rather than
  // font_ because font_ may be null.
  if (auto* context = GraphicsContext::current(); context && !stringValue_.empty() && !frame.isEmpty())
    context->drawText(stringValue_, frame, font(), Color::system("controlTextColor"), std::nullopt);
}

void Cell::setState(std::int64_t state) {
  NS_MAIN_THREAD_ONLY();
  // With mixed disallowed, -1 falls to the other branch and becomes on, as does a value like 7.
  if (state == ControlState::mixed && allowsMixedState_)
    state_ = ControlState::mixed;
  else
    state_ = state == ControlState::off ? ControlState::off : ControlState::on;
}

}  // namespace ns
