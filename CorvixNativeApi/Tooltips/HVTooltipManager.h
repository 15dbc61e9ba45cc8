#pragma once

#include <map>
#include <optional>
#include <string>

#include "CorvixNativeApi/Tooltips/HVTooltip.h"

// One tooltip per view, keyed by the view's identifier, with common delays and a common switch.
class HVTooltipManager final : public objc::Object {
 public:
  static objc::Ref<HVTooltipManager> make() { return std::make_shared<HVTooltipManager>(); }
  OBJC_OBJECT

  // Binds the tooltip to the view, replacing (hidden and unbound) the one the view had. A view
  // without an identifier is refused with a system-log line: the manager keys by it, and giving
  // the caller's view one would change that view.
  void addTooltip(const objc::Ref<HVTooltip>& tooltip, const objc::Ref<ns::View>& view);
  objc::Ref<HVTooltip> addTooltipWithTitle(std::optional<std::string> title, std::optional<std::string> content,
                                           std::optional<std::string> footer, const objc::Ref<ns::View>& view);
  // Drops the view's tooltip, unbound, so that nothing it had scheduled happens.
  void removeTooltipForView(const objc::Ref<ns::View>& view);
  objc::Ref<HVTooltip> tooltipForView(const objc::Ref<ns::View>& view) const;

  bool isEnabled() const { return enabled_; }
  void setIsEnabled(bool enabled);
  double showDelay() const { return showDelay_; }
  void setShowDelay(double delay);
  double hideDelay() const { return hideDelay_; }
  void setHideDelay(double delay);

 private:
  std::map<std::string, objc::Ref<HVTooltip>> tooltips_;
  double showDelay_ = 1.0;
  double hideDelay_ = 0.5;
  bool enabled_ = true;
};
