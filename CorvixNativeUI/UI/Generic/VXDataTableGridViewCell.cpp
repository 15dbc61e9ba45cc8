/*
 * Draws a grid cell with the help of two inner cells, one set up for icons and one for a single
 * line of text. drawInteriorWithFrame unpacks the object value, decides by width which icons fit,
 * and tells drawText which sides were used, so the text gives up room only for icons that are
 * drawn. A copy shares the inner cells with its original; each draw therefore sets the image,
 * text, font and background style on them anew before using them.
 */
#include "CorvixNativeUI/UI/Generic/VXDataTableGridViewCell.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Archiving.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/AppKit/ParagraphStyle.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace {

objc::Ref<ns::ImageCell> makeImageCell() {
  auto cell = ns::ImageCell::make();
  cell->setBezeled(false);
  cell->setBordered(false);
  cell->setEditable(false);
  cell->setImageFrameStyle(ns::ImageFrameStyle::none);
  cell->setImageScaling(ns::ImageScaling::proportionallyDown);
  cell->setImageAlignment(ns::ImageAlignment::center);
  return cell;
}

objc::Ref<ns::TextFieldCell> makeTextCell() {
  auto cell = ns::TextFieldCell::make();
  cell->setBezeled(false);
  cell->setBordered(false);
  cell->setEditable(false);
  cell->setDrawsBackground(false);
  cell->setLineBreakMode(ns::ParagraphStyle::LineBreakMode::byTruncatingTail);
  cell->setUsesSingleLineMode(true);
  cell->setTruncatesLastVisibleLine(true);
  cell->setFont(VXDataTableGridViewCell::defaultFont());
  return cell;
}

// A short array, an item that is no object and an object that is no image all give null, so the
// caller treats them alike as no icon.
objc::Ref<ns::Image> imageAt(const std::vector<objc::Value>& items, std::size_t index) {
  if (items.size() <= index) return nullptr;
  const objc::Id* object = items[index].object();
  return object ? std::dynamic_pointer_cast<ns::Image>(*object) : nullptr;
}

}  // namespace

VX_CLASS(VXDataTableGridViewCell, .superclass = "NSCell",
         .instanceMethods = {
             {"initWithCoder:", &VXDataTableGridViewCell::initFromArchive},
             {"copy", &VXDataTableGridViewCell::copyCell},
             {"copyWithZone:", [](VXDataTableGridViewCell& self, const objc::Value&) { return self.copyCell(); }},
         });

VXDataTableGridViewCell::VXDataTableGridViewCell() : imageCell_(makeImageCell()), textCell_(makeTextCell()) {}

objc::Ref<VXDataTableGridViewCell> VXDataTableGridViewCell::make() { return std::make_shared<VXDataTableGridViewCell>(); }

const objc::Ref<ns::Font>& VXDataTableGridViewCell::defaultFont() {
  static const auto font = ns::Font::systemFont(ns::Font::systemFontSize);
  return font;
}

objc::Value VXDataTableGridViewCell::initFromArchive(const objc::Ref<ns::KeyedUnarchiver>& coder) {
  if (!coder) return {};
  ns::readFromArchive(*this, *coder);
  return objc::Value(self());
}

void VXDataTableGridViewCell::drawInteriorWithFrame(ns::Rect frame, const objc::Ref<ns::View>& view) {
  NS_MAIN_THREAD_ONLY();
  const objc::Value& value = objectValue();
  std::string text;
  objc::Ref<ns::Image> left, right;
  if (const auto* items = value.array()) {
    // A first item that is not a string leaves the text empty, but the icons are still drawn.
    if (!items->empty() && (*items)[0].string()) text = *(*items)[0].string();
    left = imageAt(*items, 1);
    right = imageAt(*items, 2);
  } else if (const auto* plain = value.string()) {
    text = *plain;
  } else {
    // A number or an empty value draws nothing and leaves the control view unchanged.
    return;
  }
  setControlView(view);
  const bool dark = view && vx_hasDarkEffectiveAppearance(*view);
  const double x = frame.origin.x, w = frame.size.width, h = frame.size.height;
  const double y = frame.origin.y + 1.0;
  bool drawnLeft = false, drawnRight = false;
  // The comparison is strict: with the defaults, a cell 40 wide shows no left icon and one 41 wide
  // does. The right icon has its own higher limit, so between the two the left one can stand
  // alone.
  if (left && w > minWidthForDrawingLeftIcon_) {
    drawnLeft = true;
    drawImage(left, {x + 2.0, y}, iconSize_, dark, view);
  }
  if (right && w > minWidthForDrawingRightIcon_) {
    drawnRight = true;
    // With an icon 16 wide, 18 leaves a margin of 2 as on the left: at x 10 and width 61 the icon
    // spans 53 to 69 and the cell ends at 71.
    drawImage(right, {x + w - 18.0, y}, iconSize_, dark, view);
  }
  if (!text.empty()) drawText(text, {x, y}, {w, h}, drawnLeft, drawnRight, view);
}

void VXDataTableGridViewCell::drawImage(const objc::Ref<ns::Image>& image, ns::Point point, ns::Size size, bool dark,
                                        const objc::Ref<ns::View>& view) {
  if (!imageCell_) return;
  const auto window = view ? view->window() : nullptr;
  // A window is found only through a view, so testing window first makes it valid to dereference
  // view at the end.
  const bool emphasized = image->isTemplate() && !dark && isHighlighted() && ns::Application::shared()->isActive() &&
                          window && window->isKeyWindow() && vx_isViewOrDescendantFirstResponder(*view);
  imageCell_->setBackgroundStyle(emphasized ? ns::BackgroundStyle::emphasized : ns::BackgroundStyle::normal);
  imageCell_->setImage(image);
  imageCell_->drawInteriorWithFrame({point, size}, view);
}

void VXDataTableGridViewCell::drawText(const std::string& text, ns::Point point, ns::Size size, bool iconOnLeft,
                                       bool iconOnRight, const objc::Ref<ns::View>& view) {
  if (!textCell_) return;
  // With both icons drawn, a width of 61 leaves 61 - 22 - 22 = 17 for the text.
  const double width = size.width - (iconOnLeft ? iconSpacing_ : 0) - (iconOnRight ? iconSpacing_ : 0);
  // Written as negations so that NaN is turned away too; a test for <= 0 would let it through.
  if (!(width > 0) || !(size.height > 0)) return;
  // The caller has already added 1 to y, so the text starts at the frame's y plus 1.5.
  const ns::Rect rect{point.x + (iconOnLeft ? iconSpacing_ : 0), point.y + 0.5, width, size.height};
  textCell_->setFont(font() ? font() : defaultFont());
  textCell_->setBackgroundStyle(interiorBackgroundStyle());
  textCell_->setStringValue(text);
  textCell_->setControlView(view);
  // The text fills its whole rectangle, cut at the tail on one line.
  if (auto* context = ns::GraphicsContext::current())
    context->drawText(textCell_->displayedString(rect), rect, textCell_->font(), textCell_->textColor(), std::nullopt);
}

void VXDataTableGridViewCell::copyState(const ns::Cell& other) {
  ns::Cell::copyState(other);
  // Another kind of cell has no icon measures, and this one then keeps its own. The inner cells
  // are left to copyCell.
  if (const auto* cell = dynamic_cast<const VXDataTableGridViewCell*>(&other)) {
    iconSpacing_ = cell->iconSpacing_;
    iconSize_ = cell->iconSize_;
    minWidthForDrawingLeftIcon_ = cell->minWidthForDrawingLeftIcon_;
    minWidthForDrawingRightIcon_ = cell->minWidthForDrawingRightIcon_;
  }
}

objc::Ref<VXDataTableGridViewCell> VXDataTableGridViewCell::copyCell() {
  NS_MAIN_THREAD_ONLY();
  const objc::Value saved = objectValue();
  // The value and both inner cells are taken out before the base class copies, so it meets a cell
  // without them; they are put back below and given to the copy as well.
  setObjectValue({});
  auto images = std::move(imageCell_);
  auto texts = std::move(textCell_);
  auto copied = std::dynamic_pointer_cast<VXDataTableGridViewCell>(ns::Cell::copy());
  // The runtime class decides what is allocated, so the copy can turn out to be another type; the
  // program then stops.
  if (!copied) ns::fatal("Failed to copy VXDataTableGridViewCell");
  setObjectValue(saved);
  copied->setObjectValue(saved);
  // The original gets its references back by copying before the locals are moved into the copy.
  // Moving first would leave the original with null inner cells.
  imageCell_ = images;
  textCell_ = texts;
  copied->imageCell_ = std::move(images);
  copied->textCell_ = std::move(texts);
  return copied;
}
