/*
 * Runs a password field that can show its text hidden or in clear and can draw a strength meter
 * and label. Text changes and the setters that affect the meter lead to didUpdateStrength, which
 * rates the text and stores label, strength and length; drawing later uses these stored values
 * without rating again. The narrowed text rectangle and the drawn label rest on the same
 * measurement, so they agree on the space taken. Toggling the text replaces the cell and carries
 * its state and the selection over. Setters, measuring and drawing belong to the main thread.
 */
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordField.h"

#include <algorithm>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/WindowAdditions.h"
#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBN.h"
#include "CorvixNativeUI/UI/Generic/PasswordField/PasswordStrengthValue.h"
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordSecureTextFieldCell.h"
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordTextFieldCell.h"
#include "Platform/AppKit/ColorDrawing.h"
#include "Platform/AppKit/StringDrawing.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using F = VXPasswordField;

// Callers test their argument before they store it, so a refused call leaves the field as it was.
[[noreturn]] void missing(const char* selector, const char* what) {
  throw ns::Exception("NSInvalidArgumentException", std::string("-[VXPasswordField ") + selector + "]: " + what + " must be given");
}

// The range within a text of that length.
ns::Range clamped(ns::Range range, std::size_t length) {
  // The location is cut first, so the subtraction below cannot wrap below zero. For a text of 6,
  // {5, 3} becomes {5, 1} and {9, 2} becomes {6, 0}.
  const std::size_t location = std::min(range.location, length);
  return {location, std::min(range.length, length - location)};
}

VXPasswordStrength defaultRating(const std::string& password) { return VXZXCVBN::strengthOfPassword(password); }

// Wraps the native rating as a block. A missing or non-string argument is rated as the empty
// password, and the result is brought into the five levels before its number leaves.
objc::Value ratingBlock(const F::StrengthFunction& rating) {
  return objc::Value(objc::Block::make([rating](std::span<const objc::Value> args) -> objc::Value {
    const auto* text = args.empty() ? nullptr : args.front().string();
    return objc::Value(rawValue(passwordStrengthOrVeryWeak(rating(text ? *text : std::string()))));
  }));
}

std::vector<objc::MethodDef> fieldMethods() {
  return {
      {"init", [](F& f) { f.initWithFrame({}); }},
      {"initWithFrame:", [](F& f, ns::Rect frame) { f.initWithFrame(frame); }},
      {"initWithCoder:",
       [](F& f, const objc::Ref<ns::KeyedUnarchiver>& coder) -> objc::Value {
         if (!coder) return {};
         f.initWithCoder(*coder);
         return objc::Value(f.self());
       }},
      {"strengthColors", [](const F& f) { return f.strengthColors(); }},
      {"setStrengthColors:",
       [](F& f, const objc::Ref<VXPasswordFieldStrengthColors>& colors) { f.setStrengthColors(colors); }},
      {"strengthLabels", [](const F& f) { return f.strengthLabels(); }},
      {"setStrengthLabels:",
       [](F& f, const objc::Ref<VXPasswordFieldStrengthLabels>& labels) { f.setStrengthLabels(labels); }},
      {"showStrength", [](const F& f) { return f.showStrength(); }},
      {"setShowStrength:", [](F& f, bool show) { f.setShowStrength(show); }},
      {"showStrengthLabel", [](const F& f) { return f.showStrengthLabel(); }},
      {"setShowStrengthLabel:", [](F& f, bool show) { f.setShowStrengthLabel(show); }},
      {"drawsStrengthLabelBackground", [](const F& f) { return f.drawsStrengthLabelBackground(); }},
      {"setDrawsStrengthLabelBackground:", [](F& f, bool draws) { f.setDrawsStrengthLabelBackground(draws); }},
      {"usesVariableStrengthLabelWidth", [](const F& f) { return f.usesVariableStrengthLabelWidth(); }},
      {"setUsesVariableStrengthLabelWidth:", [](F& f, bool variable) { f.setUsesVariableStrengthLabelWidth(variable); }},
      {"showsText", [](const F& f) { return f.showsText(); }},
      {"setShowsText:", [](F& f, bool shows) { f.setShowsText(shows); }},
      {"strengthOfPassword", [](const F& f) { return ratingBlock(f.strengthOfPassword()); }},
      {"setStrengthOfPassword:",
       [](F& f, const objc::BlockRef& block) {
         if (!block) missing("setStrengthOfPassword:", "a rating block");
         // The block's answer goes through the same check as any rating from the runtime, so nil
         // or 2.5 counts as the weakest.
         f.setStrengthOfPassword([block](const std::string& password) {
           const objc::Value args[] = {objc::Value(password)};
           return passwordStrengthOrVeryWeak((*block)(args));
         });
       }},
      {"becomesFirstResponderWhenToggled", [](const F& f) { return f.becomesFirstResponderWhenToggled(); }},
      {"setBecomesFirstResponderWhenToggled:", [](F& f, bool becomes) { f.setBecomesFirstResponderWhenToggled(becomes); }},
      {"stringValue", &F::text},
      {"isScrollable", &F::isScrollable},
      {"setIsScrollable:", &F::setIsScrollable},
      {"wraps", &F::wraps},
      {"setWraps:", &F::setWraps},
      {"controlTextDidChange:", [](F& f, const objc::Ref<ns::Notification>& n) { f.controlTextDidChange(n); }},
  };
}

}  // namespace

OBJC_CLASS(VXPasswordField, "VXPasswordField",
           .alloc = objc::allocate<VXPasswordField>,
           .superclass = "NSSecureTextField",
           .instanceMethods = fieldMethods(),
           .classMethods = {{"cellClass", []() { return objc::Value(objc::getClass("NSSecureTextFieldCell")); }}});

objc::Ref<VXPasswordField> VXPasswordField::make(ns::Rect frame) {
  auto field = std::make_shared<VXPasswordField>();
  field->initWithFrame(frame);
  return field;
}

VXPasswordField::~VXPasswordField() {
  if (textObserver_) ns::NotificationCenter::defaultCenter()->removeObserver(objc::Value(textObserver_));
}

objc::Ref<VXPasswordField> VXPasswordField::me() const {
  return std::static_pointer_cast<VXPasswordField>(std::const_pointer_cast<objc::Object>(self()));
}

void VXPasswordField::initWithFrame(ns::Rect frame) {
  NS_MAIN_THREAD_ONLY();
  setFrame(frame);
  commonInit();
}

void VXPasswordField::initWithCoder(ns::KeyedUnarchiver& coder) {
  NS_MAIN_THREAD_ONLY();
  // The base class reads the archive first; commonInit then sets this class's own options to their
  // defaults, so a decoded field starts with hidden text and no meter.
  ns::SecureTextField::initWithCoder(coder);
  commonInit();
}

void VXPasswordField::commonInit() {
  // swapCell reads showsText_, and the measurements at the end read the labels and both label
  // options, so these assignments come first.
  strengthColors_ = VXPasswordFieldStrengthColors::defaultColors();
  strengthLabels_ = VXPasswordFieldStrengthLabels::defaultLabels();
  showStrength_ = false;
  showStrengthLabel_ = false;
  drawsStrengthLabelBackground_ = true;
  usesVariableStrengthLabelWidth_ = false;
  strengthOfPassword_ = defaultRating;
  becomesFirstResponderWhenToggled_ = true;
  strengthLabel_.clear();
  strength_.reset();
  length_ = 0;
  showsText_ = false;
  swapCell();
  // A repeated initialiser keeps the first observer, so one change is not rated twice. The weak
  // capture keeps the callback from holding the field alive; the destructor takes the registration
  // back.
  if (!textObserver_) {
    const objc::Weak<VXPasswordField> weak = me();
    textObserver_ = ns::NotificationCenter::defaultCenter()->addObserver(
        didChangeNotification, objc::Value(self()), [weak](const objc::Ref<ns::Notification>& notification) {
          if (const auto field = weak.lock()) field->controlTextDidChange(notification);
        });
  }
  recalculateAndStorePlaceholderStringWidth();
  // Measured now, so that a label fits in constant-width mode before labels are ever set.
  calculateAndStoreMaxStrengthLabelWidth();
}

const objc::Ref<VXPasswordFieldStrengthColors>& VXPasswordField::strengthColors() const { return strengthColors_; }

void VXPasswordField::setStrengthColors(const objc::Ref<VXPasswordFieldStrengthColors>& colors) {
  NS_MAIN_THREAD_ONLY();
  if (!colors) missing("setStrengthColors:", "the colours");
  strengthColors_ = colors;
  didUpdateStrength();
}

const objc::Ref<VXPasswordFieldStrengthLabels>& VXPasswordField::strengthLabels() const { return strengthLabels_; }

void VXPasswordField::setStrengthLabels(const objc::Ref<VXPasswordFieldStrengthLabels>& labels) {
  NS_MAIN_THREAD_ONLY();
  if (!labels) missing("setStrengthLabels:", "the labels");
  strengthLabels_ = labels;
  // New labels can be wider or narrower than the stored maximum, so it is measured again before
  // the redraw is asked for.
  calculateAndStoreMaxStrengthLabelWidth();
  didUpdateStrength();
}

bool VXPasswordField::showStrength() const { return showStrength_; }

void VXPasswordField::setShowStrength(bool show) {
  NS_MAIN_THREAD_ONLY();
  showStrength_ = show;
  didUpdateStrength();
}

bool VXPasswordField::showStrengthLabel() const { return showStrengthLabel_; }

void VXPasswordField::setShowStrengthLabel(bool show) {
  NS_MAIN_THREAD_ONLY();
  showStrengthLabel_ = show;
  didUpdateStrength();
}

bool VXPasswordField::drawsStrengthLabelBackground() const { return drawsStrengthLabelBackground_; }

void VXPasswordField::setDrawsStrengthLabelBackground(bool draws) {
  NS_MAIN_THREAD_ONLY();
  drawsStrengthLabelBackground_ = draws;
  // The background adds a second margin to each label, so the stored maximum changes with it.
  calculateAndStoreMaxStrengthLabelWidth();
  didUpdateStrength();
}

bool VXPasswordField::usesVariableStrengthLabelWidth() const { return usesVariableStrengthLabelWidth_; }

void VXPasswordField::setUsesVariableStrengthLabelWidth(bool variable) {
  NS_MAIN_THREAD_ONLY();
  usesVariableStrengthLabelWidth_ = variable;
  didUpdateStrength();
}

bool VXPasswordField::showsText() const { return showsText_; }

void VXPasswordField::setShowsText(bool shows) {
  NS_MAIN_THREAD_ONLY();
  // swapCell picks the class of the new cell from this flag, so it must be set first.
  showsText_ = shows;
  swapCell();
}

const VXPasswordField::StrengthFunction& VXPasswordField::strengthOfPassword() const { return strengthOfPassword_; }

void VXPasswordField::setStrengthOfPassword(StrengthFunction rating) {
  NS_MAIN_THREAD_ONLY();
  if (!rating) missing("setStrengthOfPassword:", "a rating function");
  strengthOfPassword_ = std::move(rating);
  didUpdateStrength();
}

bool VXPasswordField::becomesFirstResponderWhenToggled() const { return becomesFirstResponderWhenToggled_; }

void VXPasswordField::setBecomesFirstResponderWhenToggled(bool becomes) {
  NS_MAIN_THREAD_ONLY();
  becomesFirstResponderWhenToggled_ = becomes;
}

// During editing the typed text is in the editor, and the field's stored value may lag behind it.
// The runtime's stringValue comes here too, so both kinds of caller get the live text.
std::string VXPasswordField::text() const {
  NS_MAIN_THREAD_ONLY();
  const auto editor = currentEditor();
  return editor ? editor->string() : stringValue();
}

void VXPasswordField::setStringValue(std::string value) {
  NS_MAIN_THREAD_ONLY();
  ns::SecureTextField::setStringValue(std::move(value));
  didUpdateStrength();
}

void VXPasswordField::setPlaceholderString(std::optional<std::string> placeholder) {
  NS_MAIN_THREAD_ONLY();
  ns::SecureTextField::setPlaceholderString(std::move(placeholder));
  recalculateAndStorePlaceholderStringWidth();
  didUpdateStrength();
}

void VXPasswordField::setPlaceholderAttributedString(const objc::Ref<ns::AttributedString>& placeholder) {
  NS_MAIN_THREAD_ONLY();
  ns::SecureTextField::setPlaceholderAttributedString(placeholder);
  recalculateAndStorePlaceholderStringWidth();
  didUpdateStrength();
}

void VXPasswordField::setFont(const objc::Ref<ns::Font>& font) {
  NS_MAIN_THREAD_ONLY();
  ns::SecureTextField::setFont(font);
  // Only the placeholder is measured again, because the strength label has a fixed font of its
  // own.
  recalculateAndStorePlaceholderStringWidth();
  didUpdateStrength();
}

// This class stores neither scrolling nor wrapping; both live in the cell, which is why swapCell
// copies them to the new one.
bool VXPasswordField::isScrollable() const {
  NS_MAIN_THREAD_ONLY();
  return cell()->isScrollable();
}

void VXPasswordField::setIsScrollable(bool scrollable) {
  NS_MAIN_THREAD_ONLY();
  cell()->setScrollable(scrollable);
}

bool VXPasswordField::wraps() const {
  NS_MAIN_THREAD_ONLY();
  return textFieldCell()->wraps();
}

void VXPasswordField::setWraps(bool wraps) {
  NS_MAIN_THREAD_ONLY();
  textFieldCell()->setWraps(wraps);
}

void VXPasswordField::controlTextDidChange(const objc::Ref<ns::Notification>&) {
  NS_MAIN_THREAD_ONLY();
  didUpdateStrength();
}

const objc::Ref<ns::Font>& VXPasswordField::smallSystemFont() {
  // Made once at first use and shared by all fields. Measuring and drawing the label both use it,
  // so the measured width fits the drawn text.
  static const auto font = ns::Font::systemFont(ns::Font::smallSystemFontSize - 1);
  return font;
}

const objc::Ref<ns::ParagraphStyle>& VXPasswordField::strengthLabelParagraphStyle() {
  static const auto style = [] {
    auto made = ns::ParagraphStyle::make();
    made->setAlignment(ns::TextAlignment::center);
    made->setLineBreakMode(ns::ParagraphStyle::LineBreakMode::byTruncatingTail);
    return made;
  }();
  return style;
}

// Works everything out in locals before a member is written, so a rating that throws leaves the
// last label, strength and length in place.
void VXPasswordField::didUpdateStrength() {
  NS_MAIN_THREAD_ONLY();
  const std::string oldLabel = strengthLabel_;
  const std::string password = text();
  // Counts what a reader sees as characters, so a letter with a combining accent, two code points,
  // counts as one.
  const auto characters = static_cast<std::int64_t>(ns::text::graphemeClusters(password).size());
  std::optional<VXPasswordStrength> strength;
  std::string label;
  // The rating function runs only while the meter is on. An empty password gets a strength but no
  // label.
  if (showStrength_) {
    strength = passwordStrengthOrVeryWeak(strengthOfPassword_(password));
    if (!password.empty()) label = strengthLabels_->labelForStrength(*strength);
  }
  strengthLabel_ = std::move(label);
  strength_ = strength;
  length_ = characters;
  setNeedsDisplay(true);
  // In constant-width mode the label's text does not change the space it takes, so only the
  // variable mode needs a relayout, and only when the label differs.
  if (usesVariableStrengthLabelWidth_ && strengthLabel_ != oldLabel) forceRelayout();
}

void VXPasswordField::swapCell() {
  NS_MAIN_THREAD_ONLY();
  const auto editor = currentEditor();
  const ns::Range selection = editor ? editor->selectedRange() : ns::Range{};
  const auto old = textFieldCell();
  const auto archiver = ns::KeyedArchiver::make(false);
  try {
    old->encodeWithCoder(*archiver);
    archiver->finishEncoding();
  } catch (const ns::Exception&) {
    // A cell holding what no archive can carry is treated as one whose archive cannot be read.
  }

  objc::Ref<ns::TextFieldCell> cell;
  if (showsText_)
    cell = VXPasswordTextFieldCell::make();
  else
    cell = VXPasswordSecureTextFieldCell::make();
  // An archive that cannot be read back still gives a cell of the right class, so hiding never
  // leaves the password in clear; it then carries only what is copied below.
  if (const auto unarchiver = ns::KeyedUnarchiver::make(archiver->encodedData())) {
    (*unarchiver)->setRequiresSecureCoding(false);
    cell->initWithCoder(**unarchiver);
    (*unarchiver)->finishDecoding();
  } else {
    cell->initTextCell("");
  }
  // What the archive leaves out or cannot hold: the text (the editor's while editing), and the
  // target, a live object.
  cell->setStringValue(editor ? editor->string() : old->stringValue());
  cell->setPlaceholderString(placeholderString());
  cell->setUsesSingleLineMode(old->usesSingleLineMode());
  cell->setScrollable(old->isScrollable());
  cell->setWraps(old->wraps());
  cell->setTarget(old->target());
  cell->setAction(old->action());
  setCell(cell);
  setNeedsDisplay(true);

  const auto w = window();
  if (!w) return;
  // A field that was being edited takes the focus back whatever becomesFirstResponderWhenToggled_
  // says. The window may refuse, and then no selection is set.
  if (editor) {
    if (!w->makeFirstResponder(me())) return;
    if (const auto newEditor = currentEditor()) newEditor->setSelectedRange(clamped(selection, newEditor->length()));
    return;
  }
  if (!becomesFirstResponderWhenToggled_) return;
  // This field was not being edited. While a text field is edited, the window's first responder is
  // the field editor, whose delegate is that text field; if it is another password field, the
  // focus moves from it to this one. Focus elsewhere is left alone.
  const auto focused = std::dynamic_pointer_cast<ns::Text>(w->firstResponder());
  const auto other = focused ? focused->delegate() : nullptr;
  if (other && objc::isKindOfClass(objc::Value(other), objcClass())) w->makeFirstResponder(me());
}

void VXPasswordField::calculateAndStoreMaxStrengthLabelWidth() {
  NS_MAIN_THREAD_ONLY();
  double widest = 0;
  // Passing false asks for the label's own width; true would, in constant-width mode, read back
  // the very maximum being worked out here.
  for (const auto& label : strengthLabels_->allLabels())
    if (const double width = rectForStrengthLabel(label, false).size.width; width > widest) widest = width;
  maxStrengthLabelWidth_ = widest;
}

void VXPasswordField::recalculateAndStorePlaceholderStringWidth() {
  NS_MAIN_THREAD_ONLY();
  ns::Rect measured;
  // An attributed placeholder goes before a plain one. With neither, or with no font for the plain
  // one, the width is 0, and rectForStrengthLabel then reserves minWidthForStrengthLabel instead.
  if (const auto& attributed = placeholderAttributedString()) {
    measured = ns::StringDrawing::boundingRect(*attributed, {0, 0}, 0);
  } else if (const auto& placeholder = placeholderString(); placeholder && font()) {
    measured = ns::StringDrawing::boundingRect(*placeholder, {0, 0}, 0, {{"NSFont", objc::Value(font())}});
  } else {
    placeholderStringWidth_ = 0;
    return;
  }
  // Adds 8 points to the text, so a placeholder 92 wide is stored as 100.
  placeholderStringWidth_ = measured.size.width + 8.0;
}

// Gives the label's size, not its place in the field. With considerMaxStrengthLabelWidth set it
// also applies the shared maximum and the test for room, and an empty rectangle then means that
// the label is left out.
ns::Rect VXPasswordField::rectForStrengthLabel(const std::string& label, bool considerMaxStrengthLabelWidth) const {
  NS_MAIN_THREAD_ONLY();
  if (label.empty() && usesVariableStrengthLabelWidth_) return {};
  const ns::Rect measured = ns::StringDrawing::boundingRect(label, {0, 0}, 0, strengthLabelAttributes(nullptr));
  double width;
  if (considerMaxStrengthLabelWidth && !usesVariableStrengthLabelWidth_) {
    width = maxStrengthLabelWidth_;
  } else {
    // One margin without a background, two with it: with a margin of, say, 4, a text 50 wide
    // becomes 54 or 58.
    const double margin = usesVariableStrengthLabelWidth_ ? variableWidthStrengthInset : constantWidthStrengthInset;
    width = measured.size.width + margin * (drawsStrengthLabelBackground_ ? 2 : 1);
  }
  const ns::Rect room{measured.origin, {width, measured.size.height}};
  if (!considerMaxStrengthLabelWidth) return room;
  // Label and placeholder must fit side by side. A width of 60 and a stored placeholder width of
  // 100 need 160: bounds 160 wide keep the label, 150 drop it.
  const double needed = width + (placeholderStringWidth_ > 0 ? placeholderStringWidth_ : minWidthForStrengthLabel);
  return bounds().size.width >= needed ? room : ns::Rect{};
}

ns::Rect VXPasswordField::adjustedCellDrawingRect(ns::Rect rect) const {
  NS_MAIN_THREAD_ONLY();
  if (!showStrength_ || !showStrengthLabel_) return rect;
  // Before a label exists the variable mode gives the text the full width, while the constant
  // mode, if there is room, already reserves the maximum, so the text does not shift when the
  // first label appears.
  if (strengthLabel_.empty() && usesVariableStrengthLabelWidth_) return rect;
  const double taken = rectForStrengthLabel(strengthLabel_, true).size.width;
  return {rect.origin, {rect.size.width - taken, rect.size.height}};
}

void VXPasswordField::drawStrength(ns::Rect frame) {
  NS_MAIN_THREAD_ONLY();
  if (!showStrength_) return;
  const auto strength = strength_.value_or(VXPasswordStrength::veryWeak);
  if (length_ > 0) {
    // A frame of {0, 0, 200, 22} gives a bar of {1, 1, 198, 2}: one point in from the edges and
    // two high.
    ns::Rect bar = frame.insetBy(1.0, 1.0);
    bar.size.height = 2.0;
    ns::ColorDrawing::drawSwatch(*strengthColors_->colorForStrength(strength), bar);
  }
  if (showStrengthLabel_) drawStrengthLabel(strengthLabel_, frame, strength, length_);
}

void VXPasswordField::drawStrengthLabel(const std::string& label, ns::Rect frame, VXPasswordStrength strength,
                                        std::int64_t length) {
  NS_MAIN_THREAD_ONLY();
  if (length <= 0) return;
  const auto& color = strengthColors_->colorForStrength(strength);
  const auto textColor = drawsStrengthLabelBackground_ ? ns::Color::white() : color;
  // Uses the same measurement as adjustedCellDrawingRect, so the label takes just the width that
  // was cut from the text, and is not drawn at all when there was no room.
  const double width = rectForStrengthLabel(label, true).size.width;
  if (width <= 0) return;
  // With a frame that starts at 0 and is 200 wide and a label of 60, x is 140, where the narrowed
  // text ends.
  const double x = frame.size.width - width;
  if (drawsStrengthLabelBackground_)
    ns::ColorDrawing::fill(*color, {x, frame.origin.y + 1.0, width, frame.size.height - 2.0},
                           ns::ColorDrawing::currentCompositingOperation());
  if (auto* context = ns::GraphicsContext::current())
    context->drawText(label, {x, frame.origin.y + 5.0, width, frame.size.height}, smallSystemFont(), textColor,
                      strengthLabelParagraphStyle());
}

objc::Dictionary VXPasswordField::strengthLabelAttributes(const objc::Ref<ns::Color>& color) const {
  objc::Dictionary attributes{{"NSFont", objc::Value(smallSystemFont())},
                              {ns::ParagraphStyle::attributeName, objc::Value(strengthLabelParagraphStyle())}};
  if (color) attributes.emplace("NSColor", objc::Value(color));
  return attributes;
}

void VXPasswordField::forceRelayout() {
  NS_MAIN_THREAD_ONLY();
  const auto w = window();
  if (!w || !vx_isTextFieldFirstResponder(*w, me())) return;
  const auto editor = currentEditor();
  if (!editor) return;
  const ns::Range selection = editor->selectedRange();
  // Giving up the focus and taking it back makes the window set up the editor again, now with the
  // width the new label leaves. The selection read above is put back afterwards, cut to the text
  // should that be shorter.
  w->makeFirstResponder(nullptr);
  if (!w->makeFirstResponder(me())) return;
  if (const auto newEditor = currentEditor()) newEditor->setSelectedRange(clamped(selection, newEditor->length()));
}
