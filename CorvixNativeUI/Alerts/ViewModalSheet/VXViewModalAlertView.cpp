/*
 * Builds the overlay in a single call to initWithAlert: the alert is laid out, its content view
 * moves into a card, and a veil and the card are put together under this view. The system version
 * is read once and decides three things that belong together: the veil's class, the card's
 * position and the card's superview. Inserting the overlay and ending the alert are left to the
 * caller.
 */
#include "CorvixNativeUI/Alerts/ViewModalSheet/VXViewModalAlertView.h"

#include <cmath>

#include "CorvixNativeUI/Alerts/ViewModalSheet/VXAlertDimmingView.h"
#include "Platform/AppKit/Beep.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

// With both sizes and all four margins flexible the mask is 63.
constexpr std::uint64_t flexibleSizeAndMargins = ns::View::widthSizable | ns::View::heightSizable | ns::View::minXMargin |
                                                 ns::View::maxXMargin | ns::View::minYMargin | ns::View::maxYMargin;
// Without the two size bits the card keeps its size and its margins alone take up a resize.
constexpr std::uint64_t flexibleMargins =
    ns::View::minXMargin | ns::View::maxXMargin | ns::View::minYMargin | ns::View::maxYMargin;

}  // namespace

VX_CLASS(VXViewModalAlertView, .superclass = "NSView",
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithFrame:",
              [](VXViewModalAlertView&, ns::Rect) { ns::fatal("init(frame:) has not been implemented"); }},
             objc::unavailableArchiveInit(),
             {"initWithAlert:parentView:", &VXViewModalAlertView::initWithAlert},
             {"alert", &VXViewModalAlertView::alert},
             {"cancelOperation:", &VXViewModalAlertView::cancelOperation},
         });

objc::Ref<VXViewModalAlertView> VXViewModalAlertView::make(const objc::Ref<ns::Alert>& alert,
                                                           const objc::Ref<ns::View>& parentView) {
  auto view = std::make_shared<VXViewModalAlertView>();
  view->initWithAlert(alert, parentView);
  return view;
}

// Both arguments are checked before anything is touched, so a failed call leaves the alert's
// window with its content.
void VXViewModalAlertView::initWithAlert(const objc::Ref<ns::Alert>& alert, const objc::Ref<ns::View>& parentView) {
  NS_MAIN_THREAD_ONLY();
  if (!alert || !parentView)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXViewModalAlertView initWithAlert:parentView:]: an alert and a parent view are needed");
  alert_ = alert;
  // The parent's bounds, not its frame, because the overlay is placed in the parent's own
  // coordinates.
  setFrame(parentView->bounds());
  setAutoresizingMask(flexibleSizeAndMargins);

  // Layout comes first: it settles the content's size, which the card copies below.
  alert->layout();
  const auto& window = alert->window();
  const auto content = window->contentView();
  // The content leaves the alert's own window for the card.
  window->setContentView(ns::View::make({{}, content->frame().size}));
  content->setAutoresizingMask(flexibleSizeAndMargins);
  wrapperView_ = VXAlertWrapperView::make(content->bounds());
  content->setFrameOrigin({});
  wrapperView_->addSubview(content);

  // One flag for veil, origin and superview, so that the three cannot disagree.
  const bool bigSur = ns::ProcessInfo::processInfo().isOperatingSystemAtLeastVersion(centredCardSystem);
  if (bigSur)
    dimmingView_ = VXAlertDimmingViewBigSur::make(bounds());
  else
    dimmingView_ = VXAlertDimmingView::make(bounds());
  dimmingView_->setAutoresizingMask(flexibleSizeAndMargins);

  wrapperView_->setFrameOrigin(wrapperOrigin(bounds().size, wrapperView_->frame().size, bigSur));
  wrapperView_->setAutoresizingMask(flexibleMargins);

  addSubview(dimmingView_);
  if (bigSur)
    dimmingView_->addSubview(wrapperView_);
  else
    addSubview(wrapperView_);
  // The overlay has no superview yet to inherit from, so the veil is given the parent's appearance
  // directly.
  dimmingView_->setAppearance(parentView->effectiveAppearance());
}

void VXViewModalAlertView::cancelOperation(const objc::Value&) { ns::beep(); }

// An 800 by 600 overlay and a 420 by 151 card give x = 380 / 2 = 190; y is 449 / 2 = 224.5,
// rounded to 225, when centred, and 449 at the top edge otherwise. A card larger than the overlay
// gets a negative origin.
ns::Point VXViewModalAlertView::wrapperOrigin(ns::Size overlay, ns::Size wrapper, bool centred) {
  // std::round takes halves away from zero.
  const double x = std::round((overlay.width - wrapper.width) * 0.5);
  const double y = centred ? std::round((overlay.height - wrapper.height) * 0.5) : std::round(overlay.height - wrapper.height);
  return {x, y};
}
