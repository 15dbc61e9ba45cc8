#pragma once

#include "Platform/AppKit/Button.h"

// The close button of a tab: layer-backed, with a small rounded plate behind it while the mouse is
// over it, dark on a light appearance and light on a dark one. The appearance is read on entry.
class VXTabBarTabCloseButton : public ns::Button {
 public:
  static constexpr std::uint64_t trackingOptions = ns::TrackingArea::mouseEnteredAndExited |
                                                   ns::TrackingArea::activeAlways | ns::TrackingArea::inVisibleRect;
  static constexpr double cornerRadius = 2.0;

  explicit VXTabBarTabCloseButton(ns::Rect frame = {});
  ~VXTabBarTabCloseButton() override;
  static objc::Ref<VXTabBarTabCloseButton> make(ns::Rect frame = {});
  OBJC_OBJECT

  const objc::Ref<ns::TrackingArea>& trackingArea() const { return trackingArea_; }
  const objc::Ref<ns::Color>& backgroundColorForLightAppearance() const { return lightBackground_; }
  const objc::Ref<ns::Color>& backgroundColorForDarkAppearance() const { return darkBackground_; }

  void updateTrackingAreas() override;
  void mouseEntered(const objc::Ref<ns::Event>& event) override;
  void mouseExited(const objc::Ref<ns::Event>& event) override;
  void setHidden(bool hidden) override;
  void prepareForReuse();
  void viewDidMoveToSuperview() override;

 private:
  void createTrackingArea();
  void destroyTrackingArea();
  void setCurrentBackground(bool isActive);
  void resetBackground();

  objc::Ref<ns::TrackingArea> trackingArea_;
  objc::Ref<ns::Color> lightBackground_;
  objc::Ref<ns::Color> darkBackground_;
};
