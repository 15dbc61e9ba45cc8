// The interface file "VXComputerPickerWindow": the placeholder for the picker view above Cancel
// (Escape) and OK (Return) at the bottom right.

#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerWindowController.h"
#include "Platform/AppKit/InterfaceBuilders.h"

namespace {

using C = VXComputerPickerWindowController;

// An owner of another class gets null before a window is made. The owner receives the views
// through its setters, and both buttons send their actions to it.
objc::Ref<ns::Window> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto window = ns::Window::make({0, 0, 500, 430}, ns::Window::titled | ns::Window::closable);
  const auto& content = window->contentView();
  // From 56 up and 374 high, it reaches the window's top at 430 and leaves the strip below to the
  // buttons.
  auto placeholder = ns::View::make({0, 56, 500, 374});
  content->addSubview(placeholder);
  owner->setViewPlaceholder(placeholder);
  auto cancel = ns::Button::makeWithTitle("Cancel", ownerObject, "buttonCancel_action:");
  cancel->setFrame({300, 16, 90, 28});
  cancel->setKeyEquivalent("\x1b");
  content->addSubview(cancel);
  owner->setButtonCancel(cancel);
  auto ok = ns::Button::makeWithTitle("OK", ownerObject, "buttonOK_action:");
  // Ends at 394 + 90 = 484, 16 from the right edge; Cancel ends at 390, 4 before it.
  ok->setFrame({394, 16, 90, 28});
  ok->setKeyEquivalent("\r");
  content->addSubview(ok);
  owner->setButtonOK(ok);
  return window;
}

// Registered during static initialisation, under the name the controller declares.
const bool added = ns::InterfaceBuilders::add(C::interfaceFileName, build);

}  // namespace
