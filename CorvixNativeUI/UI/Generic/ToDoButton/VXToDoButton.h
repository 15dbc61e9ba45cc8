#pragma once

#include "CorvixNativeUI/UI/Generic/ToDoButton/VXToDoButtonResources.h"
#include "Platform/AppKit/Button.h"

// The check button of a to-do entry: the open or completed image (the 14-point set below 24 points
// of width), their hover variants under the pointer; a press released over it toggles it and sends
// its action once. It tracks the press itself, waiting on its window's events; a press nobody
// releases ends after the application's limit for unanswered waits. Main thread only.
class VXToDoButton final : public ns::Button {
 public:
  static constexpr std::uint64_t trackingOptions = ns::TrackingArea::mouseEnteredAndExited |
                                                   ns::TrackingArea::activeInKeyWindow |
                                                   ns::TrackingArea::activeInActiveApp | ns::TrackingArea::inVisibleRect;

  explicit VXToDoButton(ns::Rect frame = {});
  ~VXToDoButton() override;
  static objc::Ref<VXToDoButton> make(ns::Rect frame = {});
  OBJC_OBJECT

  const objc::Ref<VXToDoButtonResources>& resources() const { return resources_; }
  void setResources(const objc::Ref<VXToDoButtonResources>& resources);
  void reset() { resetImages(); }

  void updateTrackingAreas() override;
  void mouseEntered(const objc::Ref<ns::Event>& event) override;
  void mouseExited(const objc::Ref<ns::Event>& event) override;
  void mouseDown(const objc::Ref<ns::Event>& event) override;
  void mouseUp(const objc::Ref<ns::Event>& event) override;

 private:
  bool small() const { return bounds().width() < 24.0; }
  objc::Ref<ns::Image> pick(objc::Ref<ns::Image> VXToDoButtonResources::Images::*small,
                            objc::Ref<ns::Image> VXToDoButtonResources::Images::*large) const;
  bool isChecked() const;
  bool handles() const { return !wasReleased_ && isEnabled(); }
  void resetImages();
  void showHoverImages();
  void removeTrackingArea();

  objc::Ref<VXToDoButtonResources> resources_;
  bool wasReleased_ = false;
  bool isInside_ = false;
  objc::Ref<ns::TrackingArea> trackingArea_;
};
