/*
 * Turns a virtual key code into an X key code and plays it through an XTEST keyboard connection
 * that each event owns. create() yields an event only if both the code and the connection are
 * available; post() then sends the key with its modifiers.
 */
#include "Platform/CoreGraphics/KeyboardEvent.h"

#include <vector>

#include "Platform/AppKit/KeyboardLayout.h"

namespace ns {

namespace {

// The X key code of a virtual key code: its evdev code plus 8.
std::optional<unsigned> xKeyCode(std::uint16_t virtualKeyCode) {
  const auto evdev = KeyboardLayout::evdevCode(virtualKeyCode);
  if (!evdev) return std::nullopt;
  return *evdev + 8u;
}

}  // namespace

std::unique_ptr<KeyboardEvent> KeyboardEvent::create(std::uint16_t virtualKeyCode, bool keyDown) {
  const auto code = xKeyCode(virtualKeyCode);
  if (!code) return nullptr;
  auto keyboard = XTestKeyboard::open();
  if (!keyboard) return nullptr;
  return std::unique_ptr<KeyboardEvent>(new KeyboardEvent(std::move(keyboard), *code, keyDown));
}

void KeyboardEvent::post() {
  // The left modifier keys: Shift 56, Control 59, Option 58, Command 55.
  const std::pair<std::uint64_t, std::uint16_t> modifiers[] = {
      {shiftFlag, 56}, {controlFlag, 59}, {optionFlag, 58}, {commandFlag, 55}};
  std::vector<unsigned> held;
  for (const auto& [flag, key] : modifiers)
    if (flags_ & flag) held.push_back(*xKeyCode(key));
  for (const unsigned key : held) keyboard_->press(key);
  if (keyDown_)
    keyboard_->press(code_);
  else
    keyboard_->release(code_);
  // Released in reverse order: with Shift and Command, 56 and 55 go down, the key is sent, then 55
  // and 56 come up. A key-down event leaves its own key pressed.
  for (auto key = held.rbegin(); key != held.rend(); ++key) keyboard_->release(*key);
  keyboard_->sync();
}

}  // namespace ns
