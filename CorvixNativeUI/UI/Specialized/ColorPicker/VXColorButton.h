#pragma once

#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorView.h"
#include "Platform/AppKit/Button.h"

// A push button carrying a round swatch inset into its face. The swatch follows the button: hover
// and selection borders only on an enabled borderless button, faded while the button is disabled.
// Subclasses override commonAfterInit, calling this one first, and show their colour through
// updateColorView.
class VXColorButton : public ns::Button {
 public:
  static constexpr double colorViewInset = 4.0;

  using ns::Button::Button;
  static objc::Ref<VXColorButton> make(ns::Rect frame = {});
  OBJC_OBJECT

  void initWithFrame(ns::Rect frame);
  objc::Value initWithCoder(const objc::Ref<ns::KeyedUnarchiver>& coder);

  const objc::Ref<VXColorView>& colorView() const { return colorView_; }
  // Makes the swatch, once.
  virtual void commonAfterInit();
  void updateColorView(const objc::Ref<ns::Color>& color);

  void setEnabled(bool enabled) override;
  bool isBordered() const { return buttonCell()->isBordered(); }
  void setBordered(bool bordered);

 protected:
  void updateColorViewEnabledState();

 private:
  objc::Ref<VXColorView> colorView_;
  bool commonAfterInitDone_ = false;
};
