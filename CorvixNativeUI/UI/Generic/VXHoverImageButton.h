#pragma once

#include "Platform/AppKit/Button.h"
#include "Platform/Foundation/KeyedUnarchiver.h"

// An image-only button that shows its active image while the pointer is over it and sends its
// action when the mouse goes up over it after a press there. Hiding, moving into a superview,
// resetImage and prepareForReuse show the normal image again without forgetting hover or press.
class VXHoverImageButton final : public ns::Button {
 public:
  static constexpr std::uint64_t trackingOptions = ns::TrackingArea::mouseEnteredAndExited |
                                                   ns::TrackingArea::activeInKeyWindow |
                                                   ns::TrackingArea::activeInActiveApp | ns::TrackingArea::inVisibleRect;

  using ns::Button::Button;
  ~VXHoverImageButton() override;
  static objc::Ref<VXHoverImageButton> make(ns::Rect frame = {}) { return std::make_shared<VXHoverImageButton>(frame); }
  OBJC_OBJECT
  objc::Value initWithCoder(const objc::Ref<ns::KeyedUnarchiver>& coder);

  const objc::Ref<ns::Image>& inactiveImage() const { return inactiveImage_; }
  void setInactiveImage(const objc::Ref<ns::Image>& image) { inactiveImage_ = image; }
  const objc::Ref<ns::Image>& activeImage() const { return activeImage_; }
  void setActiveImage(const objc::Ref<ns::Image>& image) { activeImage_ = image; }
  bool isInside() const { return inside_; }
  bool isPressed() const { return pressed_; }

  void resetImage() { show(inactiveImage_); }
  void prepareForReuse() { show(inactiveImage_); }
  void viewDidMoveToSuperview() override;
  void setHidden(bool hidden) override;
  void updateTrackingAreas() override;
  void mouseEntered(const objc::Ref<ns::Event>& event) override;
  void mouseExited(const objc::Ref<ns::Event>& event) override;
  void mouseDown(const objc::Ref<ns::Event>& event) override;
  void mouseUp(const objc::Ref<ns::Event>& event) override;

 private:
  void show(const objc::Ref<ns::Image>& image);
  void removeTrackingArea();

  objc::Ref<ns::Image> inactiveImage_;
  objc::Ref<ns::Image> activeImage_;
  objc::Ref<ns::TrackingArea> trackingArea_;
  bool inside_ = false;
  bool pressed_ = false;
};
