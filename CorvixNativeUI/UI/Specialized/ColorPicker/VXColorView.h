#pragma once

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/TrackingArea.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/KeyedUnarchiver.h"

// A round colour swatch: its layer is filled with the colour (the dark one under a dark
// appearance, when set) and bordered to show whether it is disabled, selected or under the mouse.
// Every setter shows its effect at once; an appearance change re-applies fill and border.
class VXColorView final : public ns::View {
 public:
  static constexpr double borderWidth = 1.5;
  static constexpr std::uint64_t trackingOptions = ns::TrackingArea::mouseEnteredAndExited |
                                                   ns::TrackingArea::mouseMoved |
                                                   ns::TrackingArea::activeInKeyWindow | ns::TrackingArea::activeAlways;

  VXColorView() : ns::View(ns::Rect{}) {}
  ~VXColorView() override;
  static objc::Ref<VXColorView> make(ns::Rect frame = {});
  OBJC_OBJECT

  void initWithFrame(ns::Rect frame);
  objc::Value initWithCoder(const objc::Ref<ns::KeyedUnarchiver>& coder);

  // A nil colour raises NSInvalidArgumentException and keeps the old one.
  const objc::Ref<ns::Color>& color() const { return color_; }
  void setColor(const objc::Ref<ns::Color>& color);
  const objc::Ref<ns::Color>& darkColor() const { return darkColor_; }
  void setDarkColor(const objc::Ref<ns::Color>& color);
  bool enableHighlighting() const { return enableHighlighting_; }
  void setEnableHighlighting(bool enable);
  bool enableSelectionHighlighting() const { return enableSelectionHighlighting_; }
  void setEnableSelectionHighlighting(bool enable);
  bool isSelected() const { return isSelected_; }
  void setIsSelected(bool selected);
  bool isEnabled() const { return isEnabled_; }
  void setIsEnabled(bool enabled);
  bool isMouseInside() const { return isMouseInside_; }
  const objc::Ref<ns::TrackingArea>& trackingArea() const { return trackingArea_; }

  void updateTrackingAreas() override;
  void prepareForReuse();
  void viewDidChangeEffectiveAppearance() override;
  void mouseEntered(const objc::Ref<ns::Event>& event) override;
  void mouseExited(const objc::Ref<ns::Event>& event) override;

 protected:
  void didChangeFrameSize(ns::Size oldSize) override;

 private:
  void commonInit();
  void setMouseInside(bool inside);
  objc::Ref<ns::Color> baseColor() const;
  void updateColor();
  void updateBorder();
  void updateCornerRadius();
  void removeTrackingArea();

  objc::Ref<ns::TrackingArea> trackingArea_;
  bool isMouseInside_ = false;
  objc::Ref<ns::Color> color_ = ns::Color::red();
  objc::Ref<ns::Color> darkColor_;
  bool enableHighlighting_ = false;
  bool enableSelectionHighlighting_ = false;
  bool isSelected_ = false;
  bool isEnabled_ = true;
};
