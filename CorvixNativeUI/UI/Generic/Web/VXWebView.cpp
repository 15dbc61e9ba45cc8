/*
 * Adds click-to-focus, menu filtering, stepped zoom, find and snapshots on top of the engine's web
 * view. Methods consult one another by selector, so such a call goes through the runtime and the
 * table registered here instead of straight to the C++ method. The zoom and find actions depend on
 * a system version test. A find also leaves a record in the view, which lets a later find answer
 * the earlier one's caller before it takes its place.
 */
#include "CorvixNativeUI/UI/Generic/Web/VXWebView.h"

#include <algorithm>
#include <cmath>

#include "CorvixNativeUI/Desktop/Extensions/WebKit/WebViewAdditions.h"
#include "Platform/AppKit/Beep.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WKFindConfiguration.h"

namespace {

using V = VXWebView;

// The strings of a runtime list; anything else in it is dropped.
std::vector<std::string> strings(const objc::Value& list) {
  // A value that isn't a list gives an empty result: as identifiers to hide it clears the list, as
  // identifiers to keep it hides every known one.
  std::vector<std::string> kept;
  if (const auto* items = list.array())
    for (const auto& item : *items)
      if (const auto* text = item.string()) kept.push_back(*text);
  return kept;
}

constexpr double smallZoomStep = 0.15;
// The large step is this decimal number, not an exact third.
constexpr double largeZoomStep = 0.3333333333;

}  // namespace

VX_CLASS(VXWebView, .superclass = "WKWebView",
         .instanceMethods = {
             {"initWithFrame:configuration:", &V::initWithFrame},
             {"initWithCoder:",
              [](V& self, const objc::Value&) -> objc::Value {
                self.resetDefaults();
                return objc::Value();
              }},
             {"focusOnAnyMouseDown", &V::focusOnAnyMouseDown},
             {"setFocusOnAnyMouseDown:", &V::setFocusOnAnyMouseDown},
             {"focusOnLeftMouseDown", &V::focusOnLeftMouseDown},
             {"setFocusOnLeftMouseDown:", &V::setFocusOnLeftMouseDown},
             {"focusOnRightMouseDown", &V::focusOnRightMouseDown},
             {"setFocusOnRightMouseDown:", &V::setFocusOnRightMouseDown},
             {"focusOnOtherMouseDown", &V::focusOnOtherMouseDown},
             {"setFocusOnOtherMouseDown:", &V::setFocusOnOtherMouseDown},
             {"menuIdentifiersToHide", &V::menuIdentifiersToHide},
             {"setMenuIdentifiersToHide:",
              [](V& self, const objc::Value& identifiers) { self.setMenuIdentifiersToHide(strings(identifiers)); }},
             {"hideAllKnownMenuItems", &V::hideAllKnownMenuItems},
             {"hideAllKnownMenuItemsExcept:",
              [](V& self, const objc::Value& keep) { self.hideAllKnownMenuItemsExcept(strings(keep)); }},
             {"isPageZoomSupported", &V::isPageZoomSupported},
             {"safePageZoom", &V::safePageZoom},
             {"setSafePageZoom:", &V::setSafePageZoom},
             {"canResetPageZoom", &V::canResetPageZoom},
             {"canZoomIn", &V::canZoomIn},
             {"canZoomOut", &V::canZoomOut},
             {"resetPageZoom", &V::resetPageZoom},
             {"zoomIn", &V::zoomIn},
             {"zoomOut", &V::zoomOut},
             {"isFindStringSupported", &V::isFindStringSupported},
             {"findString:backwards:caseSensitive:wraps:",
              [](V& self, const std::string& text, bool backwards, bool caseSensitive, bool wraps) {
                self.findString(text, backwards, caseSensitive, wraps);
              }},
             {"findString:backwards:caseSensitive:wraps:completion:",
              [](V& self, const std::string& text, bool backwards, bool caseSensitive, bool wraps, V::FindCompletion completion) {
                self.findString(text, backwards, caseSensitive, wraps, std::move(completion));
              }},
             {"takeSnapshotWithTimeout:", &V::takeSnapshotWithTimeout},
         });

// The state of one find, shared by the view and the engine's handler so that either can answer the
// caller. The first answer wins and later ones do nothing.
struct VXWebView::PendingFind {
  FindCompletion completion;
  bool answered = false;

  void answer(bool found) {
    if (answered) return;
    // Set before the completion runs: a completion that starts another find makes the view answer
    // this record again, and that must not call it twice.
    answered = true;
    if (completion) completion(found);
  }
};

objc::Ref<VXWebView> VXWebView::make(ns::Rect frame, objc::Ref<ns::WKWebViewConfiguration> configuration) {
  auto view = std::make_shared<VXWebView>();
  view->initWithFrame(frame, std::move(configuration));
  return view;
}

void VXWebView::initWithFrame(ns::Rect frame, objc::Ref<ns::WKWebViewConfiguration> configuration) {
  resetDefaults();
  WKWebView::initWithFrame(frame, std::move(configuration));
}

// Leaves a running find alone; only the flags and the identifiers go back to their defaults.
void VXWebView::resetDefaults() {
  focusOnLeftMouseDown_ = focusOnRightMouseDown_ = focusOnOtherMouseDown_ = false;
  menuIdentifiersToHide_.clear();
}

bool VXWebView::flag(const char* selector) const { return objc::send<bool>(objc::Value(self()), selector); }

bool VXWebView::focusOnAnyMouseDown() const {
  return flag("focusOnLeftMouseDown") && flag("focusOnRightMouseDown") && flag("focusOnOtherMouseDown");
}

void VXWebView::setFocusOnAnyMouseDown(bool focus) {
  const objc::Value me(self());
  objc::send(me, "setFocusOnLeftMouseDown:", focus);
  objc::send(me, "setFocusOnRightMouseDown:", focus);
  objc::send(me, "setFocusOnOtherMouseDown:", focus);
}

void VXWebView::focusIfAsked(const char* flagSelector) {
  if (!flag(flagSelector)) return;
  if (const auto inWindow = window()) inWindow->makeFirstResponder(std::static_pointer_cast<ns::Responder>(self()));
}

void VXWebView::mouseDown(const objc::Ref<ns::Event>& event) {
  // Focus comes first, so the view has asked to be first responder before the engine handles the
  // press.
  focusIfAsked("focusOnLeftMouseDown");
  WKWebView::mouseDown(event);
}

void VXWebView::rightMouseDown(const objc::Ref<ns::Event>& event) {
  focusIfAsked("focusOnRightMouseDown");
  WKWebView::rightMouseDown(event);
}

void VXWebView::otherMouseDown(const objc::Ref<ns::Event>& event) {
  focusIfAsked("focusOnOtherMouseDown");
  WKWebView::otherMouseDown(event);
}

void VXWebView::willOpenMenu(const objc::Ref<ns::Menu>& menu, const objc::Ref<ns::Event>&) {
  if (!menu || menu->items().empty()) return;
  const auto hidden = objc::send<std::vector<std::string>>(objc::Value(self()), "menuIdentifiersToHide");
  for (const auto& item : menu->items()) {
    const auto& identifier = item->identifier();
    // Items that don't match are left as they are, not shown or enabled again.
    if (!identifier || identifier->empty() || std::ranges::find(hidden, *identifier) == hidden.end()) continue;
    item->setEnabled(false);
    item->setHidden(true);
  }
}

void VXWebView::hideAllKnownMenuItems() {
  objc::send(objc::Value(self()), "setMenuIdentifiersToHide:", vx_allWKMenuItemIdentifiers());
}

// Starts from the known identifiers, so one in keep that isn't known has no effect. The result
// replaces the former list rather than adding to it.
void VXWebView::hideAllKnownMenuItemsExcept(const std::vector<std::string>& keep) {
  std::vector<std::string> hidden;
  for (const auto& identifier : vx_allWKMenuItemIdentifiers())
    if (std::ranges::find(keep, identifier) == keep.end()) hidden.push_back(identifier);
  objc::send(objc::Value(self()), "setMenuIdentifiersToHide:", hidden);
}

bool VXWebView::isPageZoomSupported() const {
  return ns::ProcessInfo::processInfo().isOperatingSystemAtLeastVersion({11, 0, 0});
}

double VXWebView::safePageZoom() const { return flag("isPageZoomSupported") ? pageZoom() : 0.0; }

void VXWebView::setSafePageZoom(double zoom) {
  if (!flag("isPageZoomSupported") || !std::isfinite(zoom) || !(zoom > 0)) return;
  setPageZoom(zoom);
}

double VXWebView::zoom() const { return objc::send<double>(objc::Value(self()), "safePageZoom"); }

bool VXWebView::canResetPageZoom() const {
  // Unsupported zoom reads as 0, which would pass the test for below 0.95, so support is asked
  // first.
  if (!flag("isPageZoomSupported")) return false;
  const double z = zoom();
  // From 0.95 to 1.05 the page counts as being at its normal size; one step from 1.0 leaves that
  // band, to 0.85 or about 1.33.
  return z > 1.05 || z < 0.95;
}

// The limit is tested before the step, so the zoom can pass it: about 2.67 is still below 2.7 and
// goes to about 3.0, where zooming in ends. The support test matters here too, as an unsupported
// zoom of 0 is below 2.7.
bool VXWebView::canZoomIn() const { return flag("isPageZoomSupported") && zoom() < 2.7; }

// From 1.0 the steps give about 0.85, 0.70 and 0.55; 0.70 still passes this test and 0.55 doesn't.
bool VXWebView::canZoomOut() const { return flag("isPageZoomSupported") && zoom() > 0.65; }

void VXWebView::resetPageZoom() {
  if (flag("canResetPageZoom")) objc::send(objc::Value(self()), "setSafePageZoom:", 1.0);
}

void VXWebView::zoomIn() {
  if (!flag("canZoomIn")) return;
  const double z = zoom();
  // Steps are small only below 1.0: 0.85 goes to about 1.0, and 1.0 to 1.3333333333.
  objc::send(objc::Value(self()), "setSafePageZoom:", z < 1.0 ? z + smallZoomStep : z + largeZoomStep);
}

void VXWebView::zoomOut() {
  if (!flag("canZoomOut")) return;
  const double z = zoom();
  // The bound is 1.01, not 1.0, so a zoom that rounding left slightly above 1.0 still takes the
  // small step: 1.0000001 goes to about 0.85, where the large step would give about 0.67.
  objc::send(objc::Value(self()), "setSafePageZoom:", z <= 1.01 ? z - smallZoomStep : z - largeZoomStep);
}

bool VXWebView::isFindStringSupported() const {
  return ns::ProcessInfo::processInfo().isOperatingSystemAtLeastVersion({11, 0, 0});
}

void VXWebView::findString(const std::string& text, bool backwards, bool caseSensitive, bool wraps, FindCompletion completion) {
  auto pending = std::make_shared<PendingFind>(PendingFind{std::move(completion)});
  // A caller waiting for the answer would otherwise wait for ever.
  if (!flag("isFindStringSupported")) return pending->answer(false);
  // The earlier caller gets its answer now; if the engine reports on that find later, its record
  // ignores the result.
  if (pendingFind_) pendingFind_->answer(false);
  pendingFind_ = pending;
  auto configuration = ns::WKFindConfiguration::make();
  configuration->setBackwards(backwards);
  configuration->setCaseSensitive(caseSensitive);
  configuration->setWraps(wraps);
  // The handler holds the view weakly, so it doesn't keep the view alive, but holds the record
  // strongly, so it can still answer the caller after the view is gone.
  const objc::Weak<VXWebView> weak = std::static_pointer_cast<VXWebView>(self());
  WKWebView::findString(text, configuration, [pending, weak](const objc::Ref<ns::WKFindResult>& result) {
    pending->answer(result && result->matchFound());
    // By now the completion may have started a new find, or a later one may have replaced this;
    // the comparison keeps that newer record in place.
    if (const auto view = weak.lock(); view && view->pendingFind_ == pending) view->pendingFind_ = nullptr;
  });
}

void VXWebView::findString(const std::string& text, bool backwards, bool caseSensitive, bool wraps) {
  // Without this test the other form would answer false and the completion below would beep.
  if (!flag("isFindStringSupported")) return;
  objc::send(objc::Value(self()), "findString:backwards:caseSensitive:wraps:completion:", text, backwards, caseSensitive, wraps,
             FindCompletion([](bool found) {
               if (!found) ns::beep();
             }));
}

objc::Ref<ns::Image> VXWebView::takeSnapshotWithTimeout(double timeout) { return vx_takeSnapshotWithTimeout(*this, timeout); }
