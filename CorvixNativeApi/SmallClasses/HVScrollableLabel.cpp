/*
 * Builds a label from a text field inside a scroll view and keeps the field as tall as its text.
 * setup creates both views, sizes the field and hands the scroll view to the label as a subview.
 * From then on each property setter changes the field or its cell and calls adjustSize, which
 * measures the text again at the field's current width. The label holds both views weakly, so
 * getters and setters first lock the field and fall back to false, "" or null, or skip the change,
 * when it is gone.
 */
#include "CorvixNativeApi/SmallClasses/HVScrollableLabel.h"

#include <limits>

#include "Platform/ObjC/Registration.h"

namespace {

using L = HVScrollableLabel;

// The table maps selectors to members. The getter for selectable is registered without the "is"
// prefix that isEnabled has, and adjustSizeOfTextField: is an instance selector over a static
// function, so its lambda ignores the receiver.
std::vector<objc::MethodDef> labelMethods() {
  return {
      {"initWithFrame:", &L::initWithFrame},
      {"initWithCoder:", &L::initWithCoder},
      {"textField", &L::textField},
      {"scrollView", &L::scrollView},
      {"isEnabled", &L::isEnabled},
      {"setEnabled:", &L::setEnabled},
      {"selectable", &L::isSelectable},
      {"setSelectable:", &L::setSelectable},
      {"stringValue", &L::stringValue},
      {"setStringValue:", [](L& self, const std::optional<std::string>& value) { self.setStringValue(value.value_or("")); }},
      {"font", &L::font},
      {"setFont:", &L::setFont},
      {"textColor", &L::textColor},
      {"setTextColor:", &L::setTextColor},
      {"backgroundColor", &L::backgroundColor},
      {"setBackgroundColor:", &L::setBackgroundColor},
      {"drawsBackground", &L::drawsBackground},
      {"setDrawsBackground:", &L::setDrawsBackground},
      {"setFrameSize:", &L::setFrameSize},
      {"adjustSize", &L::adjustSize},
      {"adjustSizeOfTextField:", [](L&, const objc::Ref<ns::TextField>& field) { L::adjustSizeOfTextField(field); }},
  };
}

}  // namespace

VX_CLASS(HVScrollableLabel, .superclass = "NSView", .instanceMethods = labelMethods());

objc::Ref<L> L::make(ns::Rect frame) {
  auto label = std::make_shared<L>();
  label->initWithFrame(frame);
  return label;
}

// The frame is set before setup, which takes the size of both views from bounds().
void L::initWithFrame(ns::Rect frame) {
  NS_MAIN_THREAD_ONLY();
  setFrame(frame);
  setup();
}

void L::initWithCoder(const objc::Value&) { initWithFrame({}); }

// Field and scroll view are held by local references until addSubview at the end; after that the
// label owns the scroll view, which owns the field as its document.
void L::setup() {
  const ns::Rect area = bounds();
  auto field = ns::TextField::make(area);
  // Only horizontal flags: the field's height follows its text through adjustSizeOfTextField and
  // not the height of the view around it.
  field->setAutoresizingMask(minXMargin | widthSizable | maxXMargin);
  field->setEditable(false);
  const auto cell = field->textFieldCell();
  cell->setBordered(false);
  cell->setBezeled(false);
  field->setTextColor(ns::Color::system("labelColor"));
  // The colour is set although drawing is off, so that setDrawsBackground(true) alone is enough to
  // show it.
  cell->setBackgroundColor(ns::Color::system("textBackgroundColor"));
  cell->setDrawsBackground(false);
  field->setFont(ns::Font::systemFont(ns::Font::systemFontSize));
  // Wrapping and leaving single-line mode belong together; a single-line cell would keep the text
  // on one line and the label would have nothing to scroll.
  cell->setWraps(true);
  cell->setUsesSingleLineMode(false);
  field->setStringValue("Label");

  auto scroll = ns::ScrollView::make(area);
  scroll->setAutoresizingMask(minXMargin | widthSizable | maxXMargin | minYMargin | heightSizable | maxYMargin);
  scroll->setAutohidesScrollers(true);
  scroll->setHasVerticalScroller(true);
  scroll->setHasHorizontalScroller(false);
  scroll->setDrawsBackground(false);
  scroll->setDocumentView(field);

  // Called with the local field because textField_ is not assigned yet and adjustSize() would find
  // nothing to measure.
  adjustSizeOfTextField(field);
  scroll->scrollToPoint({0, 0});
  textField_ = field;
  scrollView_ = scroll;
  addSubview(scroll);
}

bool L::isEnabled() const {
  const auto field = textField();
  return field && field->isEnabled();
}

// Like the other setters, this measures again even when the change may not affect the height, so
// that no setter has to know which properties matter to the layout.
void L::setEnabled(bool enabled) {
  if (const auto field = textField()) field->setEnabled(enabled);
  adjustSize();
}

bool L::isSelectable() const {
  const auto field = textField();
  return field && field->isSelectable();
}

void L::setSelectable(bool selectable) {
  if (const auto field = textField()) field->setSelectable(selectable);
  adjustSize();
}

std::string L::stringValue() const {
  const auto field = textField();
  return field ? field->stringValue() : "";
}

void L::setStringValue(std::string value) {
  if (const auto field = textField()) field->setStringValue(std::move(value));
  adjustSize();
}

objc::Ref<ns::Font> L::font() const {
  const auto field = textField();
  return field ? field->font() : nullptr;
}

void L::setFont(const objc::Ref<ns::Font>& font) {
  if (const auto field = textField()) field->setFont(font);
  adjustSize();
}

objc::Ref<ns::Color> L::textColor() const {
  const auto field = textField();
  return field ? field->textColor() : nullptr;
}

void L::setTextColor(const objc::Ref<ns::Color>& color) {
  if (const auto field = textField()) field->setTextColor(color);
  adjustSize();
}

// The background belongs to the field's cell, so this pair and the drawsBackground pair go through
// textFieldCell(), unlike the text colour.
objc::Ref<ns::Color> L::backgroundColor() const {
  const auto field = textField();
  return field ? field->textFieldCell()->backgroundColor() : nullptr;
}

void L::setBackgroundColor(const objc::Ref<ns::Color>& color) {
  if (const auto field = textField()) field->textFieldCell()->setBackgroundColor(color);
  adjustSize();
}

bool L::drawsBackground() const {
  const auto field = textField();
  return field && field->textFieldCell()->drawsBackground();
}

void L::setDrawsBackground(bool draws) {
  if (const auto field = textField()) field->textFieldCell()->setDrawsBackground(draws);
  adjustSize();
}

// The base class resizes first, since measuring before that would use the old width. If this runs
// before setup has made the field, adjustSize does nothing.
void L::setFrameSize(ns::Size size) {
  View::setFrameSize(size);
  adjustSize();
}

void L::adjustSize() {
  if (const auto field = textField()) adjustSizeOfTextField(field);
}

// The cell is offered the field's width and practically unlimited height, so the height it answers
// is that of the whole wrapped text. A field 200 wide whose text needs 90 gets the frame {0, 0,
// 200, 90}; in a label 60 high the scroll view then has 30 to scroll. The origin is reset to 0, 0
// each time.
void L::adjustSizeOfTextField(const objc::Ref<ns::TextField>& textField) {
  if (!textField) return;
  const double width = textField->bounds().width();
  const ns::Size needed =
      textField->textFieldCell()->cellSizeForBounds({0, 0, width, std::numeric_limits<double>::max()});
  textField->setFrame({0, 0, width, needed.height});
}
