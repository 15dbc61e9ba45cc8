#include "Platform/AppKit/Popover.h"

#include "Platform/AppKit/Application.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(Popover, "NSPopover", .alloc = objc::allocate<Popover>,
           .instanceMethods = {
               {"appearance", &Popover::appearance},
               {"setAppearance:", &Popover::setAppearance},
               {"effectiveAppearance", &Popover::effectiveAppearance},
           });

objc::Ref<Appearance> Popover::effectiveAppearance() const {
  NS_MAIN_THREAD_ONLY();
  return appearance_ ? appearance_ : Application::shared()->effectiveAppearance();
}

}  // namespace ns
