#include "Platform/AppKit/Popover.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DelegateNotification.h"
#include "Platform/AppKit/View.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(Popover, "NSPopover", .alloc = objc::allocate<Popover>,
           .instanceMethods = {
               {"appearance", &Popover::appearance},
               {"setAppearance:", &Popover::setAppearance},
               {"effectiveAppearance", &Popover::effectiveAppearance},
               {"delegate", &Popover::delegate},
               {"setDelegate:", &Popover::setDelegate},
               {"contentViewController", &Popover::contentViewController},
               {"setContentViewController:", &Popover::setContentViewController},
               {"contentSize", &Popover::contentSize},
               {"isShown", &Popover::isShown},
               {"showRelativeToRect:ofView:preferredEdge:", &Popover::showRelativeToRect},
               {"close", &Popover::close},
               {"performClose:", [](Popover& self, const objc::Value&) { self.close(); }},
           });

objc::Ref<Appearance> Popover::effectiveAppearance() const {
  NS_MAIN_THREAD_ONLY();
  return appearance_ ? appearance_ : Application::shared()->effectiveAppearance();
}

Size Popover::contentSize() const {
  NS_MAIN_THREAD_ONLY();
  return contentViewController_ && contentViewController_->view() ? contentViewController_->view()->frame().size
                                                                  : Size{};
}

void Popover::showRelativeToRect(Rect rect, const objc::Ref<View>& view, std::uint64_t edge) {
  NS_MAIN_THREAD_ONLY();
  positioningRect_ = rect;
  positioningView_ = view;
  preferredEdge_ = edge;
  shown_ = true;
}

void Popover::close() {
  NS_MAIN_THREAD_ONLY();
  if (!shown_) return;
  shown_ = false;
  // The delegate may release the last other reference to this popover.
  const auto keep = self();
  postNotificationToDelegate(keep, delegate(), didCloseNotification, "popoverDidClose:");
}

}  // namespace ns
