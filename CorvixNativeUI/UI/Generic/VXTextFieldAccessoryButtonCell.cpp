/*
 * Draws a flat button cell as a background with half-point lines, then an image or a title over
 * it. lookOf() sums up appearance, system version and window style, and the bezel derives its
 * colours and line positions from that and from the cell's state. The interior hands the image to
 * a private image cell, which is set up again at each draw. A cell can also be built from a
 * regular button cell or read from an archive.
 */
#include "CorvixNativeUI/UI/Generic/VXTextFieldAccessoryButtonCell.h"

#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "Platform/AppKit/Archiving.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

// The image is only ever scaled down. In a 26 by 16 area a 16-point square image keeps its size
// and is centred; in a 22 by 12 area it shrinks to 12 by 12.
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

struct Look {
  bool dark = false;
  bool modern = false;
  bool borderless = false;
  bool thick = false;
};

// Without a view the look is light and not borderless. A view without a window is not borderless
// either, since that needs a window whose style mask is 0. Thick applies from system version 11
// on, for a dark view or a borderless window.
Look lookOf(const objc::Ref<ns::View>& view) {
  Look look;
  look.dark = view && vx_hasDarkEffectiveAppearance(*view);
  look.modern = ns::ProcessInfo::processInfo().operatingSystemVersion().majorVersion >= 11;
  const auto window = view ? view->window() : nullptr;
  look.borderless = window && window->styleMask() == 0;
  look.thick = look.modern && (look.dark || look.borderless);
  return look;
}

void fill(ns::GraphicsContext& context, ns::Rect rect, const objc::Ref<ns::Color>& color) {
  context.fill(rect, color);
}

}  // namespace

VX_CLASS(VXTextFieldAccessoryButtonCell, .superclass = "NSButtonCell",
         .instanceMethods = {
             {"init", [](VXTextFieldAccessoryButtonCell& self) { self.initImageCell(nullptr); }},
             {"initWithRegularButtonCell:", &VXTextFieldAccessoryButtonCell::initWithRegularButtonCell},
             {"initWithCoder:", &VXTextFieldAccessoryButtonCell::initFromArchive},
         });

// The image cell is made in the constructor, so it exists whichever initialiser runs afterwards,
// including the one that reads an archive.
VXTextFieldAccessoryButtonCell::VXTextFieldAccessoryButtonCell() : imageCell_(makeImageCell()) {}

objc::Ref<VXTextFieldAccessoryButtonCell> VXTextFieldAccessoryButtonCell::make() {
  auto cell = std::make_shared<VXTextFieldAccessoryButtonCell>();
  cell->initImageCell(nullptr);
  return cell;
}

objc::Ref<VXTextFieldAccessoryButtonCell> VXTextFieldAccessoryButtonCell::makeFromRegularButtonCell(
    const objc::Ref<ns::ButtonCell>& regular) {
  auto cell = std::make_shared<VXTextFieldAccessoryButtonCell>();
  cell->initWithRegularButtonCell(regular);
  return cell;
}

void VXTextFieldAccessoryButtonCell::initWithRegularButtonCell(const objc::Ref<ns::ButtonCell>& regular) {
  NS_MAIN_THREAD_ONLY();
  if (!regular)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXTextFieldAccessoryButtonCell initWithRegularButtonCell:]: regular cell is nil");
  // The base initialiser runs before the settings are copied, so that the copied values are the
  // ones that stay.
  if (regular->image())
    initImageCell(regular->image());
  else
    initTextCell(regular->stringValue());
  setAlternateImage(regular->alternateImage());
  setImageScaling(regular->imageScaling());
  setImagePosition(regular->imagePosition());
  setImageDimsWhenDisabled(regular->imageDimsWhenDisabled());
  setTitle(regular->title());
  setAlternateTitle(regular->alternateTitle());
  // The plain and the attributed title describe the same text, so the attributed one is set last
  // to keep its attributes.
  setAttributedTitle(regular->attributedTitle());
  setAttributedAlternateTitle(regular->attributedAlternateTitle());
  setKeyEquivalent(regular->keyEquivalent());
  setKeyEquivalentModifierMask(regular->keyEquivalentModifierMask());
  setTransparent(regular->isTransparent());
  setSound(regular->sound());
  setShowsStateBy(regular->showsStateBy());
  setHighlightsBy(regular->highlightsBy());
  setBezeled(regular->isBezeled());
  setBordered(regular->isBordered());
  setBezelStyle(regular->bezelStyle());
  setShowsBorderOnlyWhileMouseInside(regular->showsBorderOnlyWhileMouseInside());
  setTarget(regular->target());
  setAction(regular->action());
}

objc::Value VXTextFieldAccessoryButtonCell::initFromArchive(const objc::Ref<ns::KeyedUnarchiver>& coder) {
  if (!coder) return {};
  ns::readFromArchive(*this, *coder);
  return objc::Value(self());
}

// Drawing changes the image cell's image, style and enabled flag, so a copied cell needs an image
// cell of its own.
void VXTextFieldAccessoryButtonCell::copyState(const ns::Cell& other) {
  ns::ButtonCell::copyState(other);
  if (const auto* cell = dynamic_cast<const VXTextFieldAccessoryButtonCell*>(&other); cell && cell->imageCell_)
    imageCell_ = std::dynamic_pointer_cast<ns::ImageCell>(cell->imageCell_->copy());
}

void VXTextFieldAccessoryButtonCell::drawBezelWithFrame(ns::Rect frame, const objc::Ref<ns::View>& view) {
  NS_MAIN_THREAD_ONLY();
  auto* context = ns::GraphicsContext::current();
  if (!context) return;
  const Look look = lookOf(view);
  const bool changesGray = (showsStateBy() & ns::CellStyleMask::changeGray) != 0;
  const bool on = state() == ns::ControlState::on;

  objc::Ref<ns::Color> background;
  // A toggle that is on already has the accent colour, so pressing it needs the pressed effect to
  // show. A cell that does not show its state by colour takes the plain accent colour.
  if (isHighlighted())
    background = changesGray ? ns::Color::system("controlAccentColor")->withSystemEffect(ns::Color::SystemEffect::pressed)
                             : ns::Color::system("controlAccentColor");
  else
    background = changesGray && on ? ns::Color::system("controlAccentColor") : ns::Color::system("controlColor");
  if (!isEnabled()) background = background->withSystemEffect(ns::Color::SystemEffect::disabled);
  // For a frame 20 points high the background runs from 1 to 19 when thick and from 0.5 to 19.5
  // otherwise.
  fill(*context, frame.insetBy(0, look.thick ? 1.0 : 0.5), background);

  const double white = look.dark ? 0.6 : 0.0;
  const bool enabled = isEnabled();
  const auto a = ns::Color::makeWhite(white, look.modern ? (enabled ? 0.1 : 0.04) : (enabled ? 0.3 : 0.2));
  const auto b = ns::Color::makeWhite(white, enabled ? 0.15 : 0.075);
  const auto c = ns::Color::makeWhite(white, enabled ? 0.3 : 0.125);
  const double x = frame.minX(), w = frame.width(), h = frame.height();
  const double minY = frame.minY(), maxY = frame.maxY();

  fill(*context, {x, minY + (look.thick ? 1.0 : 0.5), w, 0.5}, a);
  // With maxY at 20, a dark look has two lines, at 18 and 18.5. A light one has a single line
  // here, at 18.5 when thick and at 19 otherwise.
  if (look.dark) {
    fill(*context, {x, maxY - 2.0, w, 0.5}, b);
    fill(*context, {x, maxY - 1.5, w, 0.5}, c);
  } else if (look.thick) {
    fill(*context, {x, maxY - 1.5, w, 0.5}, b);
  } else {
    fill(*context, {x, maxY - 1.0, w, 0.5}, c);
  }
  // This line lies just outside the background, which ends at maxY - 0.5 in this look.
  if (!look.dark && look.modern && !look.borderless) fill(*context, {x, maxY - 0.5, w, 0.5}, b);
  // The sides start where the minY line ends. In a light look 20 points high they run from 1 to
  // 19, or from 1.5 to 18.5 when thick, and so stop where the maxY line begins.
  const double sideY = minY + (look.thick ? 1.5 : 1.0);
  const double sideHeight = h - (look.dark || look.thick ? 3.0 : 2.0);
  fill(*context, {x, sideY, 0.5, sideHeight}, a);
  fill(*context, {frame.maxX() - 0.5, sideY, 0.5, sideHeight}, a);
}

void VXTextFieldAccessoryButtonCell::drawInteriorWithFrame(ns::Rect frame, const objc::Ref<ns::View>& view) {
  NS_MAIN_THREAD_ONLY();
  if (image() && imageCell_) {
    const bool dark = view && vx_hasDarkEffectiveAppearance(*view);
    const bool changesGray = (showsStateBy() & ns::CellStyleMask::changeGray) != 0;
    // A dark view is enough for the emphasized style, whatever the state of the cell. Pressing
    // counts for any cell, the on state only for one that shows it by colour.
    const bool emphasized = dark || isHighlighted() || (changesGray && state() == ns::ControlState::on);
    ns::Rect area;
    if (emphasized) {
      // The larger inset goes with the frameless style: a 30 by 20 frame leaves 22 by 12, against
      // 26 by 16 in the normal case.
      area = frame.insetBy(4.0, 4.0);
      imageCell_->setBackgroundStyle(ns::BackgroundStyle::emphasized);
      imageCell_->setImageFrameStyle(ns::ImageFrameStyle::none);
    } else {
      area = frame.insetBy(2.0, 2.0);
      imageCell_->setBackgroundStyle(ns::BackgroundStyle::normal);
      imageCell_->setImageFrameStyle(ns::ImageFrameStyle::button);
    }
    // Enabled flag and image are handed over at each draw, since nothing else keeps the image cell
    // in step with this one.
    imageCell_->setEnabled(isEnabled());
    imageCell_->setImage(image());
    imageCell_->drawInteriorWithFrame(area, view);
    return;
  }
  // The title is what the cell shows without an image.
  if (!vx_isNilOrEmptyOrWhitespace(std::string_view(title()))) ns::ButtonCell::drawInteriorWithFrame(frame, view);
}
