#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/AppearanceAdditions.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Registration.h"

namespace {

using V = ns::View;

const objc::CategoryRegistration category{{
    .className = "NSView",
    .instanceMethods =
        {
            {"vx_hasDarkEffectiveAppearance", [](const V& self) { return vx_hasDarkEffectiveAppearance(self); }},
            {"vx_activeLineColor", [](const V& self) { return vx_activeLineColor(self); }},
            {"vx_inactiveLineColor", [](const V& self) { return vx_inactiveLineColor(self); }},
            {"vx_isViewOrDescendantFirstResponder",
             [](const V& self) { return vx_isViewOrDescendantFirstResponder(self); }},
            {"vx_anchorToSuperview", [](V& self) { vx_anchorToSuperview(self); }},
            {"vx_anchorToSuperviewUsingTopContentLayoutGuideAnchor:removeAllConstraintsFromSuperview:",
             [](V& self, bool guide, bool removeAll) { vx_anchorToSuperview(self, guide, removeAll); }},
            {"vx_subviewsRecursive:", [](const V& self, bool recursive) { return vx_subviewsRecursive(self, recursive); }},
        },
}};

void activate(const objc::Ref<ns::LayoutAnchor>& to, const objc::Ref<ns::LayoutAnchor>& anchor) {
  to->constraintEqualToAnchor(anchor)->setActive(true);
}

}  // namespace

bool vx_hasDarkEffectiveAppearance(const ns::View& view) { return vx_isDark(*view.effectiveAppearance()); }

const objc::Ref<ns::Color>& vx_activeLineColor(const ns::View& view) {
  static const auto dark = ns::Color::makeWhite(0.34, 1.0);
  // The system version is asked once, when the light colour is first needed.
  static const auto light = ns::ProcessInfo::processInfo().isOperatingSystemAtLeastVersion({11, 0, 0})
                                ? ns::Color::makeWhite(0.65, 1.0)
                                : ns::Color::gray();
  return vx_hasDarkEffectiveAppearance(view) ? dark : light;
}

const objc::Ref<ns::Color>& vx_inactiveLineColor(const ns::View& view) { return vx_activeLineColor(view); }

bool vx_isViewOrDescendantFirstResponder(const ns::View& view) {
  const auto window = view.window();
  if (!window) return false;
  const auto responder = std::dynamic_pointer_cast<ns::View>(window->firstResponder());
  const auto self = std::static_pointer_cast<ns::View>(view.self());
  return responder && (responder == self || responder->isDescendantOf(self));
}

void vx_anchorToSuperview(ns::View& view, bool useTopContentLayoutGuideAnchor, bool removeAllConstraintsFromSuperview) {
  const auto superview = view.superview();
  if (!superview) return;
  if (removeAllConstraintsFromSuperview) superview->removeConstraints(superview->constraints());
  if (!useTopContentLayoutGuideAnchor) {
    activate(superview->topAnchor(), view.topAnchor());
  } else if (const auto window = view.window()) {
    activate(window->contentLayoutGuide()->topAnchor(), view.topAnchor());
  }
  activate(superview->rightAnchor(), view.rightAnchor());
  activate(superview->bottomAnchor(), view.bottomAnchor());
  activate(superview->leftAnchor(), view.leftAnchor());
}

std::vector<objc::Ref<ns::View>> vx_subviewsRecursive(const ns::View& view, bool recursive) {
  auto all = view.subviews();
  if (!recursive) return all;
  for (const auto& child : view.subviews()) {
    const auto below = vx_subviewsRecursive(*child, true);
    all.insert(all.end(), below.begin(), below.end());
  }
  return all;
}
