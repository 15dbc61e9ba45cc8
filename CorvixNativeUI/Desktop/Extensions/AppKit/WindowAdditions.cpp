/*
 * Gives windows extra behaviour in two forms: free functions over ns::Window, and selectors
 * registered on NSWindow that forward to them, so both routes run the same code. The title bar
 * lookups build on one another, from the content view's superview to the container and then to the
 * view inside it, and the separator accessors start from that container. The focus queries rest on
 * the window's first responder, taken as a text view whose delegate may be the text field being
 * edited. No state is kept here; what changes lives in the window and its views.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/WindowAdditions.h"

#include <algorithm>

#include "CorvixNativeUI/Alerts/FullScreen/VXFullScreenStateTrackingWindowObserver.h"
#include "CorvixNativeUI/Core/Extensions/VXObjC.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/AppearanceAdditions.h"
#include "Platform/AppKit/KeyframeAnimation.h"
#include "Platform/Foundation/KeyValueCoding.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using W = ns::Window;

// Serves both as the getter's selector in the respondsToSelector check and as the key for the
// key-value read and write.
constexpr const char* separatorKey = "drawsBottomSeparator";

const objc::CategoryRegistration category{{
    .className = "NSWindow",
    .instanceMethods =
        {
            {"vx_shake", [](W& self) { vx_shake(self); }},
            {"vx_shakeWithNumberOfShakes:durationOfShake:vigourOfShake:",
             [](W& self, std::int64_t shakes, double duration, double vigour) {
               // Narrowing to float makes 0.035 sent by selector give the same offset as the
               // 0.035f default.
               vx_shake(self, shakes, duration, static_cast<float>(vigour));
             }},
            {"vx_hasDarkEffectiveAppearance", [](const W& self) { return vx_hasDarkEffectiveAppearance(self); }},
            {"vx_endEditingGracefully", [](W& self) { vx_endEditingGracefully(self); }},
            {"vx_titlebarContainerView", [](const W& self) { return vx_titlebarContainerView(self); }},
            {"vx_titlebarView", [](const W& self) { return vx_titlebarView(self); }},
            {"vx_drawsBottomSeparator", [](const W& self) { return vx_drawsBottomSeparator(self); }},
            {"setVx_drawsBottomSeparator:", [](const W& self, bool draws) { vx_setDrawsBottomSeparator(self, draws); }},
            {"vx_centerRelativeToParent:",
             [](W& self, const objc::Ref<W>& parent) {
               // The native form takes a reference, so a nil parent has to stop here; the window
               // then stays where it is.
               if (parent) vx_centerRelativeToParent(self, *parent);
             }},
            {"vx_isInFullScreenMode", [](const W& self) { return vx_isInFullScreenMode(self); }},
            {"vx_toggleFullScreenSynchronously:",
             [](W& self, const objc::Value& sender) { return vx_toggleFullScreenSynchronously(self, sender); }},
            {"vx_isTextFieldFirstResponder:",
             [](const W& self, const objc::Ref<ns::TextField>& field) { return vx_isTextFieldFirstResponder(self, field); }},
            {"vx_isTextViewFirstResponder:",
             [](const W& self, const objc::Ref<ns::TextView>& view) { return vx_isTextViewFirstResponder(self, view); }},
            {"vx_firstResponderTextField", [](const W& self) { return vx_firstResponderTextField(self); }},
            {"vx_firstResponderTextView", [](const W& self) { return vx_firstResponderTextView(self); }},
        },
}};

bool isNamed(const objc::Ref<ns::View>& view, const char* className) {
  return view && view->objcClass().name() == className;
}

// Searches direct subviews alone, in order, and answers null for a null view, so lookups can be
// chained without a check in between.
objc::Ref<ns::View> firstSubviewNamed(const objc::Ref<ns::View>& view, const char* className) {
  if (!view) return nullptr;
  for (const auto& subview : view->subviews())
    if (isNamed(subview, className)) return subview;
  return nullptr;
}

}  // namespace

void vx_shake(ns::Window& window) { vx_shake(window, 4, 0.55, 0.035f); }

// A window 500 wide at x 100 with vigour 0.035 gets an offset of 17.5, so x swings between about
// 82.5 and 117.5. The path holds the start, two points a shake and the return: 10 points for 4
// shakes.
void vx_shake(ns::Window& window, std::int64_t numberOfShakes, double durationOfShake, float vigourOfShake) {
  const ns::Rect frame = window.frame();
  const double offset = static_cast<double>(vigourOfShake) * frame.size.width;
  std::vector<ns::Point> path{{frame.minX(), frame.minY()}};
  for (std::int64_t i = 0; i < std::max<std::int64_t>(0, numberOfShakes); ++i) {
    path.push_back({frame.minX() - offset, frame.minY()});
    path.push_back({frame.minX() + offset, frame.minY()});
  }
  path.push_back(path.front());  // the closed subpath ends where it began
  const auto animation = ns::KeyframeAnimation::make();
  animation->setPath(std::move(path));
  animation->setDuration(durationOfShake);
  // Has to be in place before the animator is used: the animator looks up the animation under the
  // key of the property being set.
  window.setAnimations({{"frameOrigin", objc::Value(animation)}});
  // The target is the origin the window already has, so it ends up where it stood.
  objc::send(objc::Value(window.animator()), "setFrameOrigin:", window.frame().origin);
}

bool vx_hasDarkEffectiveAppearance(const ns::Window& window) { return vx_isDark(*window.effectiveAppearance()); }

void vx_endEditingGracefully(ns::Window& window) {
  objc::Ref<ns::Responder> remembered = window.firstResponder();
  // While a control is edited, the first responder is the field editor, whose delegate is that
  // control. The control is what must be remembered, and before the resignation below ends the
  // editing session.
  if (const auto text = std::dynamic_pointer_cast<ns::Text>(remembered); text && text->isFieldEditor())
    remembered = std::dynamic_pointer_cast<ns::Responder>(text->delegate());
  const auto self = std::static_pointer_cast<ns::Window>(window.self());
  // Making the window its own first responder asks the current one to resign, which commits its
  // edit. If it refuses, endEditingFor ends the editing by force.
  if (!window.makeFirstResponder(self)) window.endEditingFor(nullptr);
  // Null when the field editor's delegate is no responder; the focus is then left as the lines
  // above put it.
  if (remembered) window.makeFirstResponder(remembered);
}

objc::Ref<ns::View> vx_titlebarContainerView(const ns::Window& window) {
  const auto& content = window.contentView();
  if (!content) return nullptr;
  // The container is a sibling of the content view, so the search starts one level above the
  // content.
  return firstSubviewNamed(content->superview(), "NSTitlebarContainerView");
}

objc::Ref<ns::View> vx_titlebarView(const ns::Window& window) {
  return firstSubviewNamed(vx_titlebarContainerView(window), "NSTitlebarView");
}

bool vx_drawsBottomSeparator(const ns::Window& window) {
  const auto container = vx_titlebarContainerView(window);
  if (!container || !objc::respondsToSelector(objc::Value(container), separatorKey)) return true;
  // Stays true when the read raises or yields something other than a boolean.
  bool draws = true;
  // A private property: whatever it raises stays here.
  static_cast<void>(VXObjC::catchException([&] {
    const objc::Value value = ns::valueForKey(objc::Value(container), separatorKey);
    if (value.kind() == objc::Kind::boolean) draws = value.boolValue();
  }));
  return draws;
}

void vx_setDrawsBottomSeparator(const ns::Window& window, bool draws) {
  const auto container = vx_titlebarContainerView(window);
  // The check names the setter, though the write below goes through the key; a container without
  // that setter is left alone.
  if (!container || !objc::respondsToSelector(objc::Value(container), "setDrawsBottomSeparator:")) return;
  static_cast<void>(VXObjC::catchException(
      [&] { ns::setValueForKey(objc::Value(container), objc::Value(draws), separatorKey); }));
}

void vx_centerRelativeToParent(ns::Window& window, const ns::Window& parent) {
  const ns::Rect parentFrame = parent.frame();
  const ns::Rect frame = window.frame();
  // Only the origin moves. A window wider than its parent sticks out equally on both sides: 1000
  // over a parent 800 wide at x 0 starts at 400 - 500 = -100.
  window.setFrameOrigin({parentFrame.midX() - frame.size.width * 0.5, parentFrame.midY() - frame.size.height * 0.5});
}

bool vx_isInFullScreenMode(const ns::Window& window) { return (window.styleMask() & ns::Window::fullScreen) != 0; }

bool vx_toggleFullScreenSynchronously(ns::Window& window, const objc::Value& sender) {
  return VXFullScreenStateTrackingWindowObserver::tryTogglingFullScreenSynchronously(
      std::static_pointer_cast<ns::Window>(window.self()), sender);
}

// A focused field is represented by its field editor, so the field is compared with the editor's
// delegate and not with the first responder itself. A null field answers false.
bool vx_isTextFieldFirstResponder(const ns::Window& window, const objc::Ref<ns::TextField>& textField) {
  const auto editor = vx_firstResponderTextView(window);
  return textField && editor && editor->delegate() == objc::Id(textField);
}

bool vx_isTextViewFirstResponder(const ns::Window& window, const objc::Ref<ns::TextView>& textView) {
  const auto editor = vx_firstResponderTextView(window);
  return textView && editor && objc::send<bool>(objc::Value(editor), "isEqual:", objc::Value(textView));
}

objc::Ref<ns::TextField> vx_firstResponderTextField(const ns::Window& window) {
  const auto editor = vx_firstResponderTextView(window);
  // A text view that edits on its own behalf has no text field as delegate, so the cast gives
  // null.
  return editor ? std::dynamic_pointer_cast<ns::TextField>(editor->delegate()) : nullptr;
}

objc::Ref<ns::TextView> vx_firstResponderTextView(const ns::Window& window) {
  return std::dynamic_pointer_cast<ns::TextView>(window.firstResponder());
}
