#include "Platform/AppKit/KeyEquivalents.h"

#include "Platform/AppKit/Button.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

objc::Ref<Button> buttonAnswering(const objc::Ref<View>& view, const std::string& characters, std::uint64_t modifiers) {
  if (!view || view->isHidden()) return nullptr;
  if (const auto button = std::dynamic_pointer_cast<Button>(view);
      button && button->isEnabled() && !button->keyEquivalent().empty() && button->keyEquivalent() == characters &&
      (button->keyEquivalentModifierMask() & Event::deviceIndependentFlagsMask) == modifiers)
    return button;
  for (const auto& subview : view->subviews())
    if (auto found = buttonAnswering(subview, characters, modifiers)) return found;
  return nullptr;
}

}  // namespace

bool performKeyEquivalent(Window& window, const Event& event) {
  NS_MAIN_THREAD_ONLY();
  if (event.type() != Event::Type::keyDown || event.characters().empty()) return false;
  const auto button = buttonAnswering(window.contentView(), event.characters(),
                                      event.modifierFlags() & Event::deviceIndependentFlagsMask);
  if (!button) return false;
  button->performClick();
  return true;
}

void sendKeyDown(Window& window, const objc::Ref<Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!event || performKeyEquivalent(window, *event)) return;
  objc::send<void>(objc::Value(window.firstResponder()), "keyDown:", event);
}

}  // namespace ns
