/*
 * Shows the shared colour panel in a popover next to a colour well and carries the picks back to
 * that well. Wells enter a static weak list when they move into a superview, and activating one
 * walks that list so the others give up the panel first. Picks then come through the panel's view
 * controller, whose delegate is the active well, and go on to the well's own delegate. Closing the
 * popover deactivates the well, which releases the panel.
 */
#include "CorvixNativeUI/Alerts/Pickers/VXPopoverColorWell.h"

#include <algorithm>

#include "Platform/AppKit/ColorPanel.h"
#include "Platform/ObjC/Send.h"

namespace {

using W = VXPopoverColorWell;

// Weak entries: a well dropped while still in a view must be freed, not kept and deactivated.
std::vector<objc::Weak<VXPopoverColorWell>>& registered() {
  static std::vector<objc::Weak<VXPopoverColorWell>> wells;
  return wells;
}

}  // namespace

VX_CLASS(VXPopoverColorWell, .superclass = "NSColorWell",
         .instanceMethods = {
             {"initWithFrame:", [](W& w, ns::Rect frame) { w.setFrame(frame); }},
             {"initWithCoder:", [](W&, const objc::Value&) {}},
             {"delegate", &W::delegate},
             {"setDelegate:", &W::setDelegate},
             {"activate:", &W::activate},
             {"deactivate", &W::deactivate},
             {"viewDidMoveToSuperview", &W::viewDidMoveToSuperview},
             {"popoverWillClose:", &W::popoverWillClose},
         });

VXPopoverColorWell::VXPopoverColorWell(ns::Rect frame)
    : ns::ColorWell(frame), controller_(VXColorPanelViewController::make()) {}

VXPopoverColorWell::~VXPopoverColorWell() {
  // No strong reference is left at this point, so this well's own entries no longer lock and go
  // out with the expired ones.
  std::erase_if(registered(), [this](const objc::Weak<VXPopoverColorWell>& w) {
    const auto well = w.lock();
    return !well || well.get() == this;
  });
  // A popover may still hold the controller after the well is gone.
  controller_->setDelegate(nullptr);
}

// Returns strong references in a separate vector, so the wells stay alive and the list may change
// while a caller goes through them.
std::vector<objc::Ref<VXPopoverColorWell>> VXPopoverColorWell::wellsInViews() {
  auto& wells = registered();
  std::erase_if(wells, [](const objc::Weak<VXPopoverColorWell>& w) { return w.expired(); });
  std::vector<objc::Ref<VXPopoverColorWell>> live;
  for (const auto& weak : wells)
    if (auto well = weak.lock()) live.push_back(std::move(well));
  return live;
}

void VXPopoverColorWell::viewDidMoveToSuperview() {
  NS_MAIN_THREAD_ONLY();
  const auto me = std::static_pointer_cast<VXPopoverColorWell>(self());
  if (superview()) {
    // Added without looking for an earlier entry; leaving removes them all.
    registered().push_back(me);
    return;
  }
  std::erase_if(registered(), [&](const objc::Weak<VXPopoverColorWell>& w) {
    const auto well = w.lock();
    return !well || well == me;
  });
}

void VXPopoverColorWell::activate(bool) {
  NS_MAIN_THREAD_ONLY();
  const auto parent = superview();
  if (!parent || !parent->window()) return;
  const auto me = std::static_pointer_cast<VXPopoverColorWell>(self());
  controller_->setDelegate(nullptr);
  const objc::Value wellClass(&ns::ColorWell::runtimeClass());
  // An underscore-prefixed class method, so it is sent only if the class answers to it.
  if (objc::respondsToSelector(wellClass, "_deactivateAllColorWells")) objc::send<void>(wellClass, "_deactivateAllColorWells");
  // This well is in the list too, and a well listed twice is told twice, so deactivate must stand
  // being repeated.
  for (const auto& well : wellsInViews()) objc::send<void>(objc::Value(well), "deactivate");
  const auto& panel = ns::ColorPanel::shared();
  panel->orderOut();

  controller_->setDelegate(nullptr);
  const auto popover = ns::Popover::make();
  popover->setDelegate(me);
  popover->setBehavior(ns::Popover::Behavior::semitransient);
  popover->setContentViewController(controller_);
  // The frame is in the superview's coordinates, so the superview is the view to anchor to.
  popover->show(frame(), parent, ns::RectEdge::maxX);
  panel->setColor(color());
  // Only now: the colour just given to the panel is not reported back.
  controller_->setDelegate(me);
}

void VXPopoverColorWell::deactivate() {
  NS_MAIN_THREAD_ONLY();
  // Detached before the panel leaves, so nothing that happens while it is moved counts as a pick.
  controller_->setDelegate(nullptr);
  controller_->unembedColorPanel();
  ns::ColorWell::deactivate();
}

void VXPopoverColorWell::popoverWillClose(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  objc::send<void>(objc::Value(self()), "deactivate");
}

void VXPopoverColorWell::colorPanelViewControllerDidChangeColor(const objc::Ref<VXColorPanelViewController>&,
                                                                const objc::Ref<ns::Color>& color) {
  NS_MAIN_THREAD_ONLY();
  // Set first, so a delegate that reads the well's colour gets the new one.
  setColor(color);
  if (const auto d = delegate()) d->colorWellDidChangeColor(std::static_pointer_cast<VXPopoverColorWell>(self()), color);
}
