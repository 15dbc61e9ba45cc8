/*
 * Ties colour wells to the shared colour panel through a list of the active wells. Activation puts
 * a well on that list, gives the panel its colour and shows the panel; deactivation takes it off.
 * Clicks and group deactivation change a well's state by message rather than by direct call, so an
 * Objective-C override runs.
 */
#include "Platform/AppKit/ColorWell.h"

#include <algorithm>

#include "Platform/AppKit/ColorPanel.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// Weak references, so being active does not keep a well alive; a dead entry is skipped on reading
// and dropped at the next deactivation.
std::vector<objc::Weak<ColorWell>>& active() {
  static std::vector<objc::Weak<ColorWell>> wells;
  return wells;
}

}  // namespace

OBJC_CLASS(ColorWell, "NSColorWell",
           .alloc = objc::allocate<ColorWell>,
           .superclass = "NSControl",
           .instanceMethods = {
               {"color", &ColorWell::color},
               {"setColor:", &ColorWell::setColor},
               {"activate:", &ColorWell::activate},
               {"deactivate", &ColorWell::deactivate},
               {"isActive", &ColorWell::isActive},
           },
           .classMethods = {{"_deactivateAllColorWells", &ColorWell::deactivateAll}});

void ColorWell::activate(bool exclusive) {
  NS_MAIN_THREAD_ONLY();
  const auto self = std::static_pointer_cast<ColorWell>(objc::Object::self());
  if (exclusive)
    for (const auto& other : activeWells())
      if (other != self) objc::send<void>(objc::Value(other), "deactivate");
  // Activating an active well again must not list it twice.
  if (!active_) active().push_back(self);
  active_ = true;
  const auto& panel = ColorPanel::shared();
  panel->setColor(color());
  panel->orderFront();
}

void ColorWell::deactivate() {
  NS_MAIN_THREAD_ONLY();
  active_ = false;
  std::erase_if(active(), [this](const objc::Weak<ColorWell>& w) {
    const auto well = w.lock();
    return !well || well.get() == this;
  });
}

void ColorWell::performClick() {
  NS_MAIN_THREAD_ONLY();
  if (!isEnabled()) return;
  if (active_)
    objc::send<void>(objc::Value(self()), "deactivate");
  else
    objc::send<void>(objc::Value(self()), "activate:", true);
}

std::vector<objc::Ref<ColorWell>> ColorWell::activeWells() {
  std::vector<objc::Ref<ColorWell>> wells;
  for (const auto& weak : active())
    if (auto well = weak.lock(); well && well->active_) wells.push_back(std::move(well));
  return wells;
}

void ColorWell::deactivateAll() {
  // Iterates over a copy that holds strong references, since deactivate erases from the underlying
  // list.
  for (const auto& well : activeWells()) objc::send<void>(objc::Value(well), "deactivate");
}

}  // namespace ns
