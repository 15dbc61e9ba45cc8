#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeApi/Tooltips/HVTooltipViewController.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/Foundation/Notification.h"

// A rich tooltip bound to one view: title, body and footer in a transient popover, shown when the
// mouse comes to rest on the view soon after entering it and kept open while the mouse is over the
// popover. The delays run on the shared clock, so virtual time drives them in tests.
class HVTooltip final : public objc::Object {
 public:
  // The user-information key of a tracking area naming the view it covers.
  static constexpr const char* viewIdentifierKey = "ViewIdentifier";
  // A move this soon after entering the view counts as coming to rest there.
  static constexpr double restingWindow = 0.5;

  static objc::Ref<HVTooltip> make(std::optional<std::string> title = {}, std::optional<std::string> content = {},
                                   std::optional<std::string> footer = {});
  ~HVTooltip() override;
  OBJC_OBJECT
  void init();
  void initWithTitle(std::optional<std::string> title, std::optional<std::string> content,
                     std::optional<std::string> footer);

  const std::string& title() const { return viewController_->title(); }
  void setTitle(std::optional<std::string> title) { viewController_->setTitle(std::move(title)); }
  const std::string& content() const { return viewController_->content(); }
  void setContent(std::optional<std::string> content) { viewController_->setContent(std::move(content)); }
  const std::string& footer() const { return viewController_->footer(); }
  void setFooter(std::optional<std::string> footer) { viewController_->setFooter(std::move(footer)); }

  // Shows the popover next to the view (nothing while disabled, or for a view outside a window).
  void showRelativeToRect(ns::Rect rect, const objc::Ref<ns::View>& view, std::uint64_t edge);
  void showRelativeToView(const objc::Ref<ns::View>& view);
  void hide();
  void bindToView(const objc::Ref<ns::View>& view);
  // Hides, stops tracking the view and forgets it; delayed shows and hides still pending lapse.
  void unbindFromView();

  void mouseEntered(const objc::Ref<ns::Event>& event);
  void mouseExited(const objc::Ref<ns::Event>& event);
  void mouseDown(const objc::Ref<ns::Event>& event);
  void mouseUp(const objc::Ref<ns::Event>& event);
  void mouseDragged(const objc::Ref<ns::Event>& event);
  void mouseMoved(const objc::Ref<ns::Event>& event);
  void controlTextDidChange(const objc::Ref<ns::Notification>& notification);
  void popoverDidClose(const objc::Ref<ns::Notification>& notification);
  void showIfMouseInside(const objc::Value& sender);
  void hideIfMouseOutside(const objc::Value& sender);

  double showDelay() const { return showDelay_; }
  void setShowDelay(double delay) { showDelay_ = delay; }
  double hideDelay() const { return hideDelay_; }
  void setHideDelay(double delay) { hideDelay_ = delay; }
  std::uint64_t tooltipEdge() const { return tooltipEdge_; }
  void setTooltipEdge(std::uint64_t edge) { tooltipEdge_ = edge; }
  bool isEnabled() const { return enabled_; }
  void setIsEnabled(bool enabled) { enabled_ = enabled; }

  const objc::Ref<ns::Popover>& popover() const { return popover_; }
  const objc::Ref<HVTooltipViewController>& viewController() const { return viewController_; }
  objc::Ref<ns::View> boundView() const { return boundView_.lock(); }

 private:
  enum class Place { none, boundView, tooltipView };
  Place placeOf(const objc::Ref<ns::Event>& event) const;
  void schedule(double delay, void (HVTooltip::*action)(const objc::Value&));
  void cancelPending();
  void removePopoverTrackingArea();

  objc::Ref<ns::Popover> popover_ = ns::Popover::make();
  objc::Ref<HVTooltipViewController> viewController_ = HVTooltipViewController::make();
  objc::Weak<ns::View> boundView_;
  objc::Ref<ns::TrackingArea> trackingArea_;
  objc::Ref<ns::TrackingArea> popoverTrackingArea_;
  bool inside_ = false;
  bool textDidChange_ = false;
  bool mouseDidChange_ = false;
  bool insidePopover_ = false;
  std::optional<double> mouseLastEntered_;
  double showDelay_ = 1.0;
  double hideDelay_ = 0.5;
  std::uint64_t tooltipEdge_ = static_cast<std::uint64_t>(ns::RectEdge::maxY);
  bool enabled_ = false;
  std::vector<ns::Clock::Token> pending_;
};
