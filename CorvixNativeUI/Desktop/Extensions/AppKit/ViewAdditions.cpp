/*
 * Adds helpers to views: line colours that suit the appearance, a focus check, edge pinning,
 * screenshots and listing of subviews. The colour functions rest on the appearance check and hand
 * out shared colour objects. The rest work on the view tree as it stands at the call, so a view
 * needs its superview, and for some its window, beforehand. The functions are also registered as
 * NSView selectors.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/AppearanceAdditions.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ProcessInfo.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSView",
    .instanceMethods = {
        {"vx_hasDarkEffectiveAppearance", [](const ns::View& self) { return vx_hasDarkEffectiveAppearance(self); }},
        {"vx_activeLineColor", [](const ns::View& self) { return vx_activeLineColor(self); }},
        {"vx_inactiveLineColor", [](const ns::View& self) { return vx_inactiveLineColor(self); }},
        {"vx_isViewOrDescendantFirstResponder",
         [](const ns::View& self) { return vx_isViewOrDescendantFirstResponder(self); }},
        {"vx_anchorToSuperview", [](ns::View& self) { vx_anchorToSuperview(self); }},
        {"vx_anchorToSuperviewUsingTopContentLayoutGuideAnchor:removeAllConstraintsFromSuperview:",
         [](ns::View& self, bool guide, bool removeAll) { vx_anchorToSuperview(self, guide, removeAll); }},
        {"vx_screenshot", [](ns::View& self) { return vx_screenshot(self); }},
        {"vx_subviewsRecursive:",
         [](const ns::View& self, bool recursive) { return vx_subviewsRecursive(self, recursive); }},
    },
}};

// Made once and shared, so repeated calls return the same object and can be compared by reference.
const objc::Ref<ns::Color>& darkLineColor() {
  static const objc::Ref<ns::Color> color = ns::Color::makeWhite(0.34, 1);
  return color;
}

// The system version is read once, when the colour is first needed.
const objc::Ref<ns::Color>& lightLineColor() {
  static const objc::Ref<ns::Color> color =
      ns::ProcessInfo::processInfo().isOperatingSystemAtLeastVersion({11, 0, 0}) ? ns::Color::makeWhite(0.65, 1)
                                                                                  : ns::Color::gray();
  return color;
}

// Each call makes one equality with "to" as its first anchor. Activating it also chooses its
// holder, the closest common ancestor of the two items.
void activate(const objc::Ref<ns::LayoutAnchor>& to, const objc::Ref<ns::LayoutAnchor>& anchor) {
  to->constraintEqualToAnchor(anchor)->setActive(true);
}

}  // namespace

bool vx_hasDarkEffectiveAppearance(const ns::View& view) {
  const auto appearance = view.effectiveAppearance();
  // A view without an appearance counts as light.
  return appearance && vx_isDark(*appearance);
}

objc::Ref<ns::Color> vx_activeLineColor(const ns::View& view) {
  return vx_hasDarkEffectiveAppearance(view) ? darkLineColor() : lightLineColor();
}

objc::Ref<ns::Color> vx_inactiveLineColor(const ns::View& view) { return vx_activeLineColor(view); }

bool vx_isViewOrDescendantFirstResponder(const ns::View& view) {
  const auto window = view.window();
  if (!window) return false;
  // The responder need not be a view: the window itself can be it, and then the cast gives null
  // and the answer is false. While a field is edited the responder is its editor, which lies
  // inside the field.
  const auto responder = std::dynamic_pointer_cast<ns::View>(window->firstResponder());
  const auto self = std::static_pointer_cast<ns::View>(view.self());
  return responder && (responder == self || responder->isDescendantOf(self));
}

void vx_anchorToSuperview(ns::View& view, bool useTopContentLayoutGuideAnchor, bool removeAllConstraintsFromSuperview) {
  const auto superview = view.superview();
  if (!superview) return;
  // This must come before the pins are activated, or it would take them away too. It also drops
  // constraints between the superview and its other children.
  if (removeAllConstraintsFromSuperview) superview->removeConstraints(superview->constraints());
  if (!useTopContentLayoutGuideAnchor) {
    activate(superview->topAnchor(), view.topAnchor());
  } else if (const auto window = view.window()) {
    // Without a window there is no guide: the top edge stays unpinned, while the other three are
    // still pinned below.
    activate(window->contentLayoutGuide()->topAnchor(), view.topAnchor());
  }
  activate(superview->rightAnchor(), view.rightAnchor());
  activate(superview->bottomAnchor(), view.bottomAnchor());
  activate(superview->leftAnchor(), view.leftAnchor());
}

// The image is measured in points and the bitmap in pixels: at scale 2, bounds of 120 by 60 give
// 240 by 120 pixels.
objc::Ref<ns::Image> vx_screenshot(ns::View& view) {
  const ns::Rect bounds = view.bounds();
  const auto bitmap = view.bitmapImageRepForCachingDisplayInRect(bounds);
  if (!bitmap) return nullptr;
  view.cacheDisplayInRect(bounds, *bitmap);
  auto image = ns::Image::make(bounds.size);
  image->addRepresentation(bitmap);
  return image;
}

// The order is not level by level. For children a and b, with a1 under a, a11 under a1 and b1
// under b, the result is a, b, a1, a11, b1.
std::vector<objc::Ref<ns::View>> vx_subviewsRecursive(const ns::View& view, bool recursive) {
  auto all = view.subviews();
  if (!recursive) return all;
  // Walks a separate list, because inserting into "all" while iterating over it would invalidate
  // the iterators.
  for (const auto& child : view.subviews()) {
    const auto below = vx_subviewsRecursive(*child, true);
    all.insert(all.end(), below.begin(), below.end());
  }
  return all;
}
