/*
 * Keeps a map from view identifier to tooltip and pushes one set of delays and one enabled flag to
 * the tooltips in it. Adding binds the tooltip, copies the current settings onto it and stores it;
 * the setters then update it for as long as it stays in the map. Lookups use the identifier the
 * view has at the time of the call, so a view whose identifier changed after adding no longer
 * finds its entry.
 */
#include "CorvixNativeApi/Tooltips/HVTooltipManager.h"

#include "Platform/Foundation/SystemLog.h"

VX_CLASS(HVTooltipManager,
         .instanceMethods = {
             {"init", [](HVTooltipManager&) {}},
             {"addTooltip:forView:", &HVTooltipManager::addTooltip},
             {"addTooltipWithTitle:content:footer:forView:", &HVTooltipManager::addTooltipWithTitle},
             {"removeTooltipForView:", &HVTooltipManager::removeTooltipForView},
             {"isEnabled", &HVTooltipManager::isEnabled},
             {"setIsEnabled:", &HVTooltipManager::setIsEnabled},
             {"showDelay", &HVTooltipManager::showDelay},
             {"setShowDelay:", &HVTooltipManager::setShowDelay},
             {"hideDelay", &HVTooltipManager::hideDelay},
             {"setHideDelay:", &HVTooltipManager::setHideDelay},
         });

void HVTooltipManager::addTooltip(const objc::Ref<HVTooltip>& tooltip, const objc::Ref<ns::View>& view) {
  if (!tooltip || !view) {
    ns::systemLog("HVTooltipManager: a tooltip needs a tooltip and a view");
    return;
  }
  const auto& identifier = view->identifier();
  if (!identifier || identifier->empty()) {
    ns::systemLog("HVTooltipManager: the view has no identifier, so it cannot be given a tooltip");
    return;
  }
  // The copy in previous keeps the old tooltip alive once erase drops the map's reference, so hide
  // and unbindFromView still have an object to work on. Two views with the same identifier share
  // one entry, so adding for the second unbinds the first.
  if (const auto it = tooltips_.find(*identifier); it != tooltips_.end()) {
    const auto previous = it->second;
    tooltips_.erase(it);
    previous->hide();
    previous->unbindFromView();
  }
  tooltip->bindToView(view);
  tooltip->setShowDelay(showDelay_);
  tooltip->setHideDelay(hideDelay_);
  tooltip->setIsEnabled(enabled_);
  tooltips_[*identifier] = tooltip;
}

objc::Ref<HVTooltip> HVTooltipManager::addTooltipWithTitle(std::optional<std::string> title,
                                                           std::optional<std::string> content,
                                                           std::optional<std::string> footer,
                                                           const objc::Ref<ns::View>& view) {
  auto tooltip = HVTooltip::make(std::move(title), std::move(content), std::move(footer));
  addTooltip(tooltip, view);
  // addTooltip returns nothing, so success is read back from the map: a null view, or one whose
  // identifier is missing or empty, has no entry and the result is null.
  return tooltipForView(view) == tooltip ? tooltip : nullptr;
}

void HVTooltipManager::removeTooltipForView(const objc::Ref<ns::View>& view) {
  if (!view || !view->identifier()) return;
  const auto it = tooltips_.find(*view->identifier());
  if (it == tooltips_.end()) return;
  // Held here because erase may drop the last other reference before unbindFromView runs.
  const auto tooltip = it->second;
  tooltips_.erase(it);
  tooltip->unbindFromView();
}

objc::Ref<HVTooltip> HVTooltipManager::tooltipForView(const objc::Ref<ns::View>& view) const {
  if (!view || !view->identifier()) return nullptr;
  const auto it = tooltips_.find(*view->identifier());
  return it == tooltips_.end() ? nullptr : it->second;
}

// Stored as well as passed on, so that a tooltip added later starts with the same value.
void HVTooltipManager::setIsEnabled(bool enabled) {
  enabled_ = enabled;
  for (const auto& [identifier, tooltip] : tooltips_) tooltip->setIsEnabled(enabled);
}

void HVTooltipManager::setShowDelay(double delay) {
  showDelay_ = delay;
  for (const auto& [identifier, tooltip] : tooltips_) tooltip->setShowDelay(delay);
}

void HVTooltipManager::setHideDelay(double delay) {
  hideDelay_ = delay;
  for (const auto& [identifier, tooltip] : tooltips_) tooltip->setHideDelay(delay);
}
