/*
 * Connects buttons to the Objective-C runtime and decides which cell class serves them. Title,
 * image, type and key settings pass through to the button's cell. A process-wide table maps a
 * button class to its cell class, and a button initialised through the runtime asks its own class
 * for that answer and swaps its cell accordingly. Button work is confined to the main thread,
 * while the table has its own lock.
 */
#include "Platform/AppKit/Button.h"

#include <map>
#include <mutex>

#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

std::vector<objc::MethodDef> buttonMethods() {
  using B = Button;
  return {
      {"initWithFrame:",
       [](B& b, Rect frame) {
         b.setFrame(frame);
         b.adoptCellClass();
       }},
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
      {objc::Selector("cellClass"),
       [](const objc::Value& self, std::span<const objc::Value>, ns::ErrorRef*) -> objc::Value {
         const objc::Class* cls = self.cls();
         return cls ? objc::Value(B::cellClass(*cls)) : objc::Value();
       }},
      {objc::Selector("setCellClass:"),
       [](const objc::Value& self, std::span<const objc::Value> args, ns::ErrorRef*) -> objc::Value {
         // A missing or non-class argument becomes null, which restores the default cell class.
         if (const objc::Class* cls = self.cls()) B::setCellClass(*cls, args.empty() ? nullptr : args[0].cls());
         return {};
       }},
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

// Goes through make(), so the button starts with a plain ButtonCell and the class table is not
// consulted.
objc::Ref<Button> Button::makeWithTitle(std::string title, const objc::Id& target, std::optional<std::string> action,
                                        ButtonType type) {
  auto button = make();
  button->setTitle(std::move(title));
  button->setTarget(target);
  button->setAction(std::move(action));
  button->setButtonType(type);
  return button;
}

namespace {

struct CellClasses {
  std::mutex lock;
  std::map<const objc::Class*, const objc::Class*> classes;
};

// Built on first use, so callers do not depend on the order in which static objects are
// initialised.
CellClasses& cellClasses() {
  static CellClasses classes;
  return classes;
}

}  // namespace

// Looks up the exact class and does not climb to its superclass. A cell class set for NSButton
// therefore leaves a subclass without an entry of its own at ButtonCell.
const objc::Class* Button::cellClass(const objc::Class& buttonClass) {
  auto& registry = cellClasses();
  const std::lock_guard guard(registry.lock);
  const auto it = registry.classes.find(&buttonClass);
  return it != registry.classes.end() ? it->second : &ButtonCell::runtimeClass();
}

void Button::setCellClass(const objc::Class& buttonClass, const objc::Class* cellClass) {
  auto& registry = cellClasses();
  const std::lock_guard guard(registry.lock);
  // Only button cells can serve a button; anything else restores the default.
  if (cellClass && cellClass->isSubclassOf(ButtonCell::runtimeClass()))
    registry.classes[&buttonClass] = cellClass;
  else
    registry.classes.erase(&buttonClass);
}

void Button::adoptCellClass() {
  NS_MAIN_THREAD_ONLY();
  // Sent as a message instead of calling cellClass() directly, so that a class overriding the
  // method is heard.
  const objc::Value answer = objc::send(objc::Value(&objcClass()), "cellClass");
  const objc::Class* cls = answer.cls();
  // Keeps the present cell when the answer is no class, the class already in use, no kind of
  // button cell, or one that cannot be allocated.
  if (!cls || cls == &cell()->objcClass() || !cls->isSubclassOf(ButtonCell::runtimeClass()) || !cls->canAllocate()) return;
  const objc::Value made = objc::send(objc::Value(cls), "init");
  // If initialisation yields no object or something other than a button cell, the present cell
  // also stays.
  if (const objc::Id* object = made.object())
    if (auto buttonCell = std::dynamic_pointer_cast<ButtonCell>(*object)) setCell(std::move(buttonCell));
}

void Button::setCell(objc::Ref<Cell> cell) {
  NS_MAIN_THREAD_ONLY();
  if (!cell) cell = ButtonCell::make();
  // buttonCell() casts without checking, so a cell of another kind must never get in; null is
  // replaced by a fresh cell above.
  if (!std::dynamic_pointer_cast<ButtonCell>(cell)) fatal("NSButton: a button's cell must be an NSButtonCell");
  Control::setCell(std::move(cell));
}

void Button::performClick() {
  NS_MAIN_THREAD_ONLY();
  if (!isEnabled()) return;
  // The state moves before the action is sent, so the target already reads the new one. A disabled
  // button does neither.
  setState(buttonCell()->nextState());
  sendAction(action(), target());
}

}  // namespace ns
