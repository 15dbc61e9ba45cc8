/*
 * A toolbar with a bit mask of disabled size modes: the mask starts empty, registered accessors
 * expose it, and allowsSizeMode tests a mode against it.
 */
#include "CorvixNativeUI/Alerts/Windows/VXToolbar.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXToolbar,
         .superclass = "NSToolbar",
         .instanceMethods = {
             {"initWithIdentifier:", &VXToolbar::initWithIdentifier},
             {"disabledSizeModes", &VXToolbar::disabledSizeModes},
             {"setDisabledSizeModes:", &VXToolbar::setDisabledSizeModes},
         });

objc::Ref<VXToolbar> VXToolbar::make(std::string identifier) {
  auto toolbar = std::make_shared<VXToolbar>();
  toolbar->initWithIdentifier(std::move(identifier));
  return toolbar;
}

void VXToolbar::initWithIdentifier(std::string identifier) {
  NS_MAIN_THREAD_ONLY();
  disabledSizeModes_ = 0;
  Toolbar::initWithIdentifier(std::move(identifier));
}

bool VXToolbar::allowsSizeMode(std::int64_t mode) const {
  NS_MAIN_THREAD_ONLY();
  // With a mask of 2, mode 2 leaves no bit and is refused, while mode 1 keeps its bit and is
  // allowed.
  return (static_cast<std::uint64_t>(mode) & ~disabledSizeModes_) != 0;
}
