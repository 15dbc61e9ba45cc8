#pragma once

#include <cstdint>

#include "Platform/ObjC/Protocol.h"

class VXTabBarViewController;

// What a tab bar asks before it removes a tab and tells after a removal or a selection. Indexes
// are positions in the bar's list at the time of the call.
#define VX_TAB_BAR_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                               \
  X(C, bool, tabBarViewControllerShouldRemoveTab, "tabBarViewController:shouldRemoveTabAtIndex:", ,   \
    const objc::Ref<VXTabBarViewController>&, std::int64_t)                                            \
  X(C, void, tabBarViewControllerDidRemoveTab, "tabBarViewController:didRemoveTabAtIndex:", ,         \
    const objc::Ref<VXTabBarViewController>&, std::int64_t)                                            \
  X(C, void, tabBarViewControllerDidSelectTab, "tabBarViewController:didSelectTabAtIndex:", ,         \
    const objc::Ref<VXTabBarViewController>&, std::int64_t)

class VXTabBarViewControllerDelegate {
 public:
  virtual ~VXTabBarViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_TAB_BAR_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

// A managed delegate's answer to the removal question counts as yes only when it is the Boolean
// YES: anything else keeps the tab.
struct VXTabBarViewControllerDelegateForeignAnswers {
  template <class R, class... A>
  static R answer(const objc::ForeignCall& call, const objc::Value& reply, const ns::ErrorRef& error, const A&... args) {
    if constexpr (std::is_same_v<R, bool>)
      return reply.isBoolean() && reply.boolValue();
    else
      return objc::ForeignAnswers::answer<R>(call, reply, error, args...);
  }
};

OBJC_FOREIGN_ADAPTER(VXTabBarViewControllerDelegate, VX_TAB_BAR_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
