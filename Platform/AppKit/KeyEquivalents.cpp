/*
 * Offers a key press to the view tree before the first responder sees it. sendKeyDown calls
 * performKeyEquivalent, which walks down from the content view through viewTakes and stops at the
 * first taker. Only when nobody takes the key does keyDown: go to the first responder.
 */
#include "Platform/AppKit/KeyEquivalents.h"

#include "Platform/AppKit/Button.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// The modifiers must arrive already masked, since only the button's side is masked here. The empty
// check keeps a button without a key equivalent from matching an event without characters.
bool buttonMatches(const Button& button, const std::string& characters, std::uint64_t modifiers) {
  return button.isEnabled() && !button.keyEquivalent().empty() && button.keyEquivalent() == characters &&
         (button.keyEquivalentModifierMask() & Event::deviceIndependentFlagsMask) == modifiers;
}

// Depth first, each view before its subviews: a matching button clicks itself, a view whose class
// answers performKeyEquivalent: is asked.
bool viewTakes(const objc::Ref<View>& view, const objc::Ref<Event>& event, std::uint64_t modifiers) {
  // Returning here skips the whole subtree, so a visible button inside a hidden box cannot be
  // triggered.
  if (!view || view->isHidden()) return false;
  if (const auto button = std::dynamic_pointer_cast<Button>(view);
      button && buttonMatches(*button, event->characters(), modifiers)) {
    button->performClick();
    return true;
  }
  const objc::Value receiver(view);
  if (objc::respondsToSelector(receiver, "performKeyEquivalent:") && objc::send<bool>(receiver, "performKeyEquivalent:", event))
    return true;
  // The views asked may change the hierarchy.
  const auto subviews = view->subviews();
  for (const auto& subview : subviews)
    if (viewTakes(subview, event, modifiers)) return true;
  return false;
}

}  // namespace

bool performKeyEquivalent(Window& window, const Event& event) {
  NS_MAIN_THREAD_ONLY();
  if (event.type() != Event::Type::keyDown) return false;
  // The walk passes the event on as a message argument, which needs a shared reference rather than
  // the plain one received.
  const auto shared = std::static_pointer_cast<Event>(event.self());
  return viewTakes(window.contentView(), shared, event.modifierFlags() & Event::deviceIndependentFlagsMask);
}

void sendKeyDown(Window& window, const objc::Ref<Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!event || performKeyEquivalent(window, *event)) return;
  objc::send<void>(objc::Value(window.firstResponder()), "keyDown:", event);
}

}  // namespace ns
