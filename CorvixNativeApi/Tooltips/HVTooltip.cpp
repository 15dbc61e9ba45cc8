/*
 * Shows a popover beside a bound view once the mouse rests there, and hides it after the mouse has
 * left both view and popover. Binding puts a tracking area on the view; its events set flags and
 * schedule delayed checks on the shared clock, and these read the flags again when they fire. The
 * popover gets a tracking area of its own, told apart by the view identifier in its user info. The
 * state has no lock, and showing, hiding and binding are restricted to the main thread.
 */
#include "CorvixNativeApi/Tooltips/HVTooltip.h"

#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/SystemLog.h"

namespace {

// Also lists handlers reached by name: bindToView() registers "controlTextDidChange:" as a string,
// so a selector renamed only here would no longer match it.
std::vector<objc::MethodDef> tooltipMethods() {
  using T = HVTooltip;
  return {
      {"init", &T::init},
      {"initWithTitle:content:footer:", &T::initWithTitle},
      {"title", &T::title},
      {"setTitle:", &T::setTitle},
      {"content", &T::content},
      {"setContent:", &T::setContent},
      {"footer", &T::footer},
      {"setFooter:", &T::setFooter},
      {"showRelativeToRect:ofView:preferredEdge:", &T::showRelativeToRect},
      {"showRelativeToView:", &T::showRelativeToView},
      {"hide", &T::hide},
      {"bindToView:", &T::bindToView},
      {"unbindFromView", &T::unbindFromView},
      {"mouseEntered:", &T::mouseEntered},
      {"mouseExited:", &T::mouseExited},
      {"mouseDown:", &T::mouseDown},
      {"mouseUp:", &T::mouseUp},
      {"mouseDragged:", &T::mouseDragged},
      {"mouseMoved:", &T::mouseMoved},
      {"controlTextDidChange:", &T::controlTextDidChange},
      {"popoverDidClose:", &T::popoverDidClose},
      {"showIfMouseInside:", &T::showIfMouseInside},
      {"hideIfMouseOutside:", &T::hideIfMouseOutside},
      {"showDelay", &T::showDelay},
      {"setShowDelay:", &T::setShowDelay},
      {"hideDelay", &T::hideDelay},
      {"setHideDelay:", &T::setHideDelay},
      {"tooltipEdge", &T::tooltipEdge},
      {"setTooltipEdge:", &T::setTooltipEdge},
      {"isEnabled", &T::isEnabled},
      {"setIsEnabled:", &T::setIsEnabled},
  };
}

}  // namespace

VX_CLASS(HVTooltip, .protocols = {"NSPopoverDelegate"}, .instanceMethods = tooltipMethods());

objc::Ref<HVTooltip> HVTooltip::make(std::optional<std::string> title, std::optional<std::string> content,
                                     std::optional<std::string> footer) {
  // init() hands out self(), a shared pointer to the tooltip, so it runs after construction rather
  // than in the constructor.
  auto tooltip = std::make_shared<HVTooltip>();
  tooltip->initWithTitle(std::move(title), std::move(content), std::move(footer));
  return tooltip;
}

HVTooltip::~HVTooltip() {
  // Released while bound: the view stops tracking for it and nothing scheduled runs.
  cancelPending();
  if (const auto view = boundView(); view && trackingArea_) view->removeTrackingArea(trackingArea_);
  // Cleared before closing, so the close is not reported to an object that is being destroyed.
  popover_->setDelegate(nullptr);
  popover_->close();
}

void HVTooltip::init() {
  NS_MAIN_THREAD_ONLY();
  // A transient popover also closes by itself when the user interacts elsewhere, so
  // popoverDidClose() does the cleaning up, not hide().
  popover_->setBehavior(ns::Popover::Behavior::transient);
  popover_->setContentViewController(viewController_);
  popover_->setDelegate(self());
}

void HVTooltip::initWithTitle(std::optional<std::string> title, std::optional<std::string> content,
                              std::optional<std::string> footer) {
  init();
  setTitle(std::move(title));
  setContent(std::move(content));
  setFooter(std::move(footer));
}

void HVTooltip::showRelativeToRect(ns::Rect rect, const objc::Ref<ns::View>& view, std::uint64_t edge) {
  NS_MAIN_THREAD_ONLY();
  if (!enabled_) return;
  if (!view || !view->window()) {
    ns::systemLog("HVTooltip: a tooltip is shown next to a view in a window");
    return;
  }
  const auto tooltipView = viewController_->tooltipView();
  // A second show without a close in between would otherwise leave the earlier tracking area on
  // the tooltip view.
  removePopoverTrackingArea();
  popoverTrackingArea_ = ns::TrackingArea::make(tooltipView->bounds(),
                                                ns::TrackingArea::mouseEnteredAndExited | ns::TrackingArea::activeAlways,
                                                self(), {{viewIdentifierKey, objc::to(tooltipView->identifier())}});
  tooltipView->addTrackingArea(popoverTrackingArea_);
  viewController_->loadView();
  // Edges run from 0 to 3 and a larger number is cut to 3, so 9 gives 3 and the cast stays in
  // range.
  popover_->show(rect, view, static_cast<ns::RectEdge>(std::min<std::uint64_t>(edge, 3)));
}

void HVTooltip::showRelativeToView(const objc::Ref<ns::View>& view) {
  // As in AppKit, an empty rectangle stands for the view's whole bounds.
  showRelativeToRect(ns::zeroRect, view, tooltipEdge_);
}

void HVTooltip::hide() {
  NS_MAIN_THREAD_ONLY();
  if (popover_->isShown()) popover_->close();
}

void HVTooltip::bindToView(const objc::Ref<ns::View>& view) {
  NS_MAIN_THREAD_ONLY();
  // A tooltip serves one view at a time, and binding to nil just unbinds.
  unbindFromView();
  if (!view) return;
  boundView_ = view;
  // The view's identifier travels with the tracking area, and placeOf() later uses it to recognise
  // the view's events.
  trackingArea_ = ns::TrackingArea::make(
      view->bounds(),
      ns::TrackingArea::mouseEnteredAndExited | ns::TrackingArea::mouseMoved | ns::TrackingArea::activeAlways, self(),
      {{viewIdentifierKey, objc::to(view->identifier())}});
  view->addTrackingArea(trackingArea_);
  ns::NotificationCenter::defaultCenter()->addObserver(self(), "controlTextDidChange:", ns::TextField::didChangeNotification,
                                                       objc::Value(view));
  // Unbinding let the popover go; a bound tooltip hears it close again.
  popover_->setDelegate(self());
}

void HVTooltip::unbindFromView() {
  NS_MAIN_THREAD_ONLY();
  hide();
  // A show check left over from this view could otherwise fire after a new binding and open the
  // tooltip there too early.
  cancelPending();
  if (const auto view = boundView()) {
    ns::NotificationCenter::defaultCenter()->removeObserver(objc::Value(self()), ns::TextField::didChangeNotification,
                                                            objc::Value(view));
    if (trackingArea_) view->removeTrackingArea(trackingArea_);
  }
  boundView_.reset();
  trackingArea_.reset();
  inside_ = insidePopover_ = false;
  // Comes after hide(), so a close reported during it still reaches popoverDidClose().
  popover_->setDelegate(nullptr);
}

HVTooltip::Place HVTooltip::placeOf(const objc::Ref<ns::Event>& event) const {
  if (!event || !event->trackingArea()) return Place::none;
  const auto& info = event->trackingArea()->userInfo();
  const auto it = info.find(viewIdentifierKey);
  const objc::Value identifier = it == info.end() ? objc::Value() : it->second;
  const auto tooltipView = viewController_->tooltipView();
  // The tooltip's own view is tested first and wins if both views carry the same identifier.
  if (tooltipView && identifier.string() && tooltipView->identifier() == *identifier.string()) return Place::tooltipView;
  const auto view = boundView();
  if (!view) return Place::none;
  const auto& own = view->identifier();
  // A bound view without an identifier matches an area whose entry is nil or absent; otherwise
  // both must be equal strings. A view named "a" thus ignores an event marked "b" or one without a
  // mark.
  if (identifier.isNil() ? !own : own && identifier.string() && *own == *identifier.string()) return Place::boundView;
  return Place::none;
}

void HVTooltip::mouseEntered(const objc::Ref<ns::Event>& event) {
  switch (placeOf(event)) {
    case Place::boundView:
      inside_ = true;
      // Opens the window in which mouseMoved() may schedule a show. Entering alone schedules
      // nothing.
      mouseLastEntered_ = ns::Clock::shared().now();
      break;
    case Place::tooltipView: insidePopover_ = true; break;
    case Place::none: break;
  }
}

void HVTooltip::mouseExited(const objc::Ref<ns::Event>& event) {
  switch (placeOf(event)) {
    case Place::boundView: inside_ = false; break;
    case Place::tooltipView: insidePopover_ = false; break;
    case Place::none: return;
  }
  // The delay gives the mouse time to cross from the view into the popover or back; the check
  // finds the other flag set by then and leaves the tooltip open.
  schedule(hideDelay_, &HVTooltip::hideIfMouseOutside);
}

void HVTooltip::mouseMoved(const objc::Ref<ns::Event>&) {
  // Moves soon after entering clear the flags and each schedule a show check. A later move sets
  // mouseDidChange_ instead, which makes the waiting checks fail, so the tooltip opens only if the
  // mouse has come to rest. Without any recorded entry a move counts as a late one.
  if (mouseLastEntered_ && ns::Clock::shared().now() - *mouseLastEntered_ <= restingWindow) {
    textDidChange_ = false;
    mouseDidChange_ = false;
    schedule(showDelay_, &HVTooltip::showIfMouseInside);
  } else {
    mouseDidChange_ = true;
  }
}

// A press blocks the tooltip until a move shortly after a new entry clears the flag; release and
// drag do the same.
void HVTooltip::mouseDown(const objc::Ref<ns::Event>&) { mouseDidChange_ = true; }

void HVTooltip::mouseUp(const objc::Ref<ns::Event>&) { mouseDidChange_ = true; }

void HVTooltip::mouseDragged(const objc::Ref<ns::Event>&) { mouseDidChange_ = true; }

void HVTooltip::controlTextDidChange(const objc::Ref<ns::Notification>&) { textDidChange_ = true; }

void HVTooltip::popoverDidClose(const objc::Ref<ns::Notification>&) { removePopoverTrackingArea(); }

void HVTooltip::showIfMouseInside(const objc::Value&) {
  // Several checks may be waiting; once one has opened the popover, the others find it shown and
  // do nothing.
  if (inside_ && !popover_->isShown() && !textDidChange_ && !mouseDidChange_) showRelativeToView(boundView());
}

void HVTooltip::hideIfMouseOutside(const objc::Value&) {
  if (!inside_ && !insidePopover_ && popover_->isShown()) hide();
}

void HVTooltip::schedule(double delay, void (HVTooltip::*action)(const objc::Value&)) {
  auto& clock = ns::Clock::shared();
  // The callback needs its own token, which is known only once clock.schedule() has returned, so
  // it reads it from this shared holder. It refers to the tooltip weakly, so a waiting check does
  // not keep it alive.
  auto token = std::make_shared<ns::Clock::Token>();
  *token = clock.schedule(delay, [weak = objc::Weak<HVTooltip>(std::static_pointer_cast<HVTooltip>(self())), action, token] {
    const auto tooltip = weak.lock();
    if (!tooltip) return;
    // Taken off the list before the action runs, so the list holds only checks that have not
    // fired.
    std::erase(tooltip->pending_, *token);
    ((*tooltip).*action)(objc::Value());
  });
  pending_.push_back(*token);
}

void HVTooltip::cancelPending() {
  for (const auto token : pending_) ns::Clock::shared().cancel(token);
  pending_.clear();
}

void HVTooltip::removePopoverTrackingArea() {
  // Both a new show and a close come through here, so a repeated call has to be harmless.
  if (!popoverTrackingArea_) return;
  if (const auto tooltipView = viewController_->tooltipView()) tooltipView->removeTrackingArea(popoverTrackingArea_);
  popoverTrackingArea_.reset();
}
