/*
 * Builds a button with a colour swatch inside it and keeps the swatch's look in step with the
 * button. Both initialisers end in commonAfterInit, which creates the swatch; later changes of the
 * enabled or bordered state go through updateColorViewEnabledState.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorButton.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "Platform/AppKit/Archiving.h"
#include "Platform/ObjC/Registration.h"

using B = VXColorButton;

VX_CLASS(VXColorButton, .superclass = "NSButton",
         .instanceMethods = {
             {"initWithFrame:", &B::initWithFrame},
             {"initWithCoder:", &B::initWithCoder},
             {"colorView", &B::colorView},
             {"commonAfterInit", &B::commonAfterInit},
             {"updateColorViewWithColor:", &B::updateColorView},
             {"isEnabled", [](const B& b) { return b.isEnabled(); }},
             {"setEnabled:", &B::setEnabled},
             {"isBordered", &B::isBordered},
             {"setBordered:", &B::setBordered},
         });

objc::Ref<B> B::make(ns::Rect frame) {
  auto button = std::make_shared<B>();
  button->initWithFrame(frame);
  return button;
}

void B::initWithFrame(ns::Rect frame) {
  setFrame(frame);
  // Virtual, so that a subclass's set-up runs too (an instance answers no message while initialising).
  commonAfterInit();
}

objc::Value B::initWithCoder(const objc::Ref<ns::KeyedUnarchiver>& coder) {
  if (!coder) return {};
  ns::readFromArchive(*this, *coder);
  commonAfterInit();
  return objc::Value(self());
}

void B::commonAfterInit() {
  NS_MAIN_THREAD_ONLY();
  // A second call would otherwise add another swatch on top of the first.
  if (commonAfterInitDone_) return;
  const ns::Rect b = bounds();
  // Leaves the inset free on all four sides: a button of 100 by 30 gets a swatch of 92 by 22 at
  // (4, 4).
  colorView_ = VXColorView::make({b.minX() + colorViewInset, b.minY() + colorViewInset, b.width() - 2 * colorViewInset,
                                  b.height() - 2 * colorViewInset});
  colorView_->setAutoresizingMask(vx_autoresizingMaskAll);
  colorView_->setColor(ns::Color::system("systemRedColor"));
  addSubview(colorView_);
  updateColorViewEnabledState();
  commonAfterInitDone_ = true;
}

void B::updateColorView(const objc::Ref<ns::Color>& color) {
  NS_MAIN_THREAD_ONLY();
  if (colorView_) colorView_->setColor(color);
}

void B::setEnabled(bool enabled) {
  ns::Button::setEnabled(enabled);
  updateColorViewEnabledState();
}

void B::setBordered(bool bordered) {
  NS_MAIN_THREAD_ONLY();
  buttonCell()->setBordered(bordered);
  updateColorViewEnabledState();
}

void B::updateColorViewEnabledState() {
  // The state can change before the swatch exists. Nothing is lost, as commonAfterInit calls this
  // once it has made one.
  if (!colorView_) return;
  const bool enabled = isEnabled();
  // A bordered button gives its own feedback, so the swatch highlights only without a border.
  const bool highlights = !isBordered() && enabled;
  colorView_->setEnableHighlighting(highlights);
  colorView_->setEnableSelectionHighlighting(highlights);
  colorView_->setIsEnabled(enabled);
  colorView_->updateTrackingAreas();
  colorView_->setAlphaValue(enabled ? 1.0 : 0.35);
}
