/*
 * Shows wrapping, non-editable text in a text field that scrolls vertically inside a scroll view.
 * Both initialisers set the frame first and then build these two views to fit it. The properties
 * are passed on to the field or its cell, and the setters afterwards fit the field's height to its
 * text again. Resizing the label does the same, because the wrapped height depends on the width.
 */
#include "CorvixNativeUI/UI/Generic/VXScrollableLabel.h"

#include <limits>

#include "Platform/AppKit/Archiving.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXScrollableLabel, .superclass = "NSView",
         .instanceMethods = {
             {"initWithFrame:", &VXScrollableLabel::initWithFrame},
             {"initWithCoder:", &VXScrollableLabel::initWithCoder},
             {"isEnabled", &VXScrollableLabel::isEnabled},
             {"setIsEnabled:", &VXScrollableLabel::setIsEnabled},
             {"isSelectable", &VXScrollableLabel::isSelectable},
             {"setIsSelectable:", &VXScrollableLabel::setIsSelectable},
             {"stringValue", &VXScrollableLabel::stringValue},
             {"setStringValue:",
              [](VXScrollableLabel& self, const std::optional<std::string>& text) { self.setStringValue(text.value_or("")); }},
             {"font", &VXScrollableLabel::font},
             {"setFont:", &VXScrollableLabel::setFont},
             {"textColor", &VXScrollableLabel::textColor},
             {"setTextColor:", &VXScrollableLabel::setTextColor},
             {"backgroundColor", &VXScrollableLabel::backgroundColor},
             {"setBackgroundColor:", &VXScrollableLabel::setBackgroundColor},
             {"drawsBackground", &VXScrollableLabel::drawsBackground},
             {"setDrawsBackground:", &VXScrollableLabel::setDrawsBackground},
         });

objc::Ref<VXScrollableLabel> VXScrollableLabel::make(ns::Rect frame) {
  auto label = std::make_shared<VXScrollableLabel>();
  label->initWithFrame(frame);
  return label;
}

VXScrollableLabel::~VXScrollableLabel() {
  textField_.reset();
  scrollView_.reset();
}

void VXScrollableLabel::initWithFrame(ns::Rect frame) {
  setFrame(frame);
  commonInit();
}

objc::Value VXScrollableLabel::initWithCoder(const objc::Ref<ns::KeyedUnarchiver>& coder) {
  // Without a coder nothing is built and the caller receives nil.
  if (!coder) return {};
  ns::readFromArchive(*this, *coder);
  commonInit();
  return objc::Value(self());
}

void VXScrollableLabel::commonInit() {
  NS_MAIN_THREAD_ONLY();
  auto field = ns::TextField::make(bounds());
  field->setAutoresizingMask(ns::View::minXMargin | ns::View::widthSizable | ns::View::maxXMargin);
  field->setEditable(false);
  field->textFieldCell()->setBordered(false);
  field->textFieldCell()->setBezeled(false);
  field->setTextColor(ns::Color::system("labelColor"));
  // The colour is stored but not painted until setDrawsBackground turns painting on.
  field->textFieldCell()->setBackgroundColor(ns::Color::system("textBackgroundColor"));
  field->textFieldCell()->setDrawsBackground(false);
  field->setFont(ns::Font::systemFont(ns::Font::systemFontSize));
  // Wrapping with single-line mode off lets the measured height grow as the width shrinks.
  field->textFieldCell()->setWraps(true);
  field->textFieldCell()->setUsesSingleLineMode(false);
  field->setStringValue("Label");

  auto scroll = ns::ScrollView::make(bounds());
  scroll->setAutoresizingMask(63);
  // The vertical scroller comes and goes with the height of the text, which is why adjustSize may
  // have to measure twice.
  scroll->setAutohidesScrollers(true);
  scroll->setHasVerticalScroller(true);
  scroll->setHasHorizontalScroller(false);
  scroll->setDrawsBackground(false);
  scroll->setDocumentView(field);

  // Both members are stored before adjustSize runs, since it asks for the scroll view and would
  // otherwise stop after one measurement without laying it out.
  textField_ = field;
  scrollView_ = scroll;
  adjustSize(*field);
  scroll->contentView()->scrollToPoint({0, 0});
  addSubview(scroll);
}

void VXScrollableLabel::adjustSize() {
  // Before commonInit there is no field, so a call that early, for instance from setFrameSize,
  // does nothing.
  if (const auto field = textField()) adjustSize(*field);
}

// Keeps the field's width and sets its height to what the text needs. If a scroller appears and
// narrows the field from 200 to 185, say, the first height is too small and the second pass
// measures at 185. The limit of two passes ends the loop even if the width changes again.
void VXScrollableLabel::adjustSize(ns::TextField& field) {
  NS_MAIN_THREAD_ONLY();
  const auto cell = field.textFieldCell();
  if (!cell) return;
  // The scroller that the new height shows or hides changes the width the text wraps at: measure
  // again once the scroll view has laid itself out for the new height.
  for (int pass = 0; pass < 2; ++pass) {
    const double width = field.bounds().width();
    // The height is practically unlimited, so the cell reports the full wrapped height for this
    // width.
    const ns::Size size = cell->cellSizeForBounds({0, 0, width, std::numeric_limits<double>::max()});
    field.setFrame({0, 0, width, size.height});
    const auto scroll = scrollView();
    if (!scroll) return;
    scroll->tile();
    // The same width after layout means the measured height still holds.
    if (field.bounds().width() == width) return;
  }
}

bool VXScrollableLabel::isEnabled() const {
  const auto field = textField();
  // A missing field reads as disabled; the other getters likewise fall back to false, an empty
  // string or null.
  return field && field->isEnabled();
}

void VXScrollableLabel::setIsEnabled(bool enabled) {
  if (const auto field = textField()) field->setEnabled(enabled);
  adjustSize();
}

bool VXScrollableLabel::isSelectable() const {
  const auto field = textField();
  return field && field->isSelectable();
}

void VXScrollableLabel::setIsSelectable(bool selectable) {
  if (const auto field = textField()) field->setSelectable(selectable);
  adjustSize();
}

std::string VXScrollableLabel::stringValue() const {
  const auto field = textField();
  return field ? field->stringValue() : std::string();
}

void VXScrollableLabel::setStringValue(const std::string& text) {
  // New text can wrap to a different number of lines, so the height is measured again afterwards.
  if (const auto field = textField()) field->setStringValue(text);
  adjustSize();
}

objc::Ref<ns::Font> VXScrollableLabel::font() const {
  const auto field = textField();
  return field ? field->font() : nullptr;
}

void VXScrollableLabel::setFont(const objc::Ref<ns::Font>& font) {
  // A font changes both the line height and the places where the text wraps.
  if (const auto field = textField()) field->setFont(font);
  adjustSize();
}

objc::Ref<ns::Color> VXScrollableLabel::textColor() const {
  const auto field = textField();
  return field ? field->textColor() : nullptr;
}

void VXScrollableLabel::setTextColor(const objc::Ref<ns::Color>& color) {
  if (const auto field = textField()) field->setTextColor(color);
  adjustSize();
}

objc::Ref<ns::Color> VXScrollableLabel::backgroundColor() const {
  // Read from the cell, where the setter puts it, and returned whether or not the background is
  // painted.
  const auto field = textField();
  return field ? field->textFieldCell()->backgroundColor() : nullptr;
}

void VXScrollableLabel::setBackgroundColor(const objc::Ref<ns::Color>& color) {
  if (const auto field = textField()) field->textFieldCell()->setBackgroundColor(color);
  adjustSize();
}

bool VXScrollableLabel::drawsBackground() const {
  const auto field = textField();
  return field && field->textFieldCell()->drawsBackground();
}

void VXScrollableLabel::setDrawsBackground(bool draws) {
  if (const auto field = textField()) field->textFieldCell()->setDrawsBackground(draws);
  adjustSize();
}

void VXScrollableLabel::setFrameSize(ns::Size size) {
  // The base class goes first, so that autoresizing can give the field its new width before it is
  // measured; the other way round, the height would belong to the old width.
  ns::View::setFrameSize(size);
  adjustSize();
}
