#include "Platform/AppKit/Button.h"

namespace ns {
namespace {

std::vector<objc::MethodDef> buttonMethods() {
  using B = Button;
  return {
      {"title", &B::title},
      {"setTitle:", [](B& b, const std::optional<std::string>& title) { b.setTitle(title.value_or("")); }},
      {"image", &B::image},
      {"setImage:", &B::setImage},
      {"alternateImage", &B::alternateImage},
      {"setAlternateImage:", &B::setAlternateImage},
      {"setButtonType:", &B::setButtonType},
      {"bezelStyle", &B::bezelStyle},
      {"setBezelStyle:", &B::setBezelStyle},
      {"hasDestructiveAction", &B::hasDestructiveAction},
      {"setHasDestructiveAction:", &B::setHasDestructiveAction},
      {"allowsMixedState", &B::allowsMixedState},
      {"setAllowsMixedState:", &B::setAllowsMixedState},
      {"keyEquivalent", &B::keyEquivalent},
      {"setKeyEquivalent:", [](B& b, const std::optional<std::string>& key) { b.setKeyEquivalent(key.value_or("")); }},
      {"keyEquivalentModifierMask", &B::keyEquivalentModifierMask},
      {"setKeyEquivalentModifierMask:", &B::setKeyEquivalentModifierMask},
  };
}

std::vector<objc::ClassMethodDef> buttonClassMethods() {
  using B = Button;
  return {
      {"buttonWithTitle:target:action:",
       [](const std::string& title, const objc::Id& target, const std::optional<std::string>& action) {
         return B::makeWithTitle(title, target, action);
       }},
      {"checkboxWithTitle:target:action:",
       [](const std::string& title, const objc::Id& target, const std::optional<std::string>& action) {
         return B::makeWithTitle(title, target, action, ButtonType::switchButton);
       }},
      {"radioButtonWithTitle:target:action:",
       [](const std::string& title, const objc::Id& target, const std::optional<std::string>& action) {
         return B::makeWithTitle(title, target, action, ButtonType::radio);
       }},
  };
}

}  // namespace

OBJC_CLASS(Button, "NSButton",
           .alloc = objc::allocate<Button>,
           .superclass = "NSControl",
           .instanceMethods = buttonMethods(),
           .classMethods = buttonClassMethods());

objc::Ref<Button> Button::makeWithTitle(std::string title, const objc::Id& target, std::optional<std::string> action,
                                        ButtonType type) {
  auto button = make();
  button->setTitle(std::move(title));
  button->setTarget(target);
  button->setAction(std::move(action));
  button->setButtonType(type);
  return button;
}

void Button::setCell(objc::Ref<Cell> cell) {
  NS_MAIN_THREAD_ONLY();
  if (!cell) cell = ButtonCell::make();
  if (!std::dynamic_pointer_cast<ButtonCell>(cell)) fatal("NSButton: a button's cell must be an NSButtonCell");
  Control::setCell(std::move(cell));
}

void Button::performClick() {
  NS_MAIN_THREAD_ONLY();
  if (!isEnabled()) return;
  setState(buttonCell()->nextState());
  sendAction(action(), target());
}

}  // namespace ns
