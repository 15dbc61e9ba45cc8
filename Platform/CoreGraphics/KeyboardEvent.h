#pragma once

#include <cstdint>
#include <memory>

#include "Platform/CoreGraphics/XTestKeyboard.h"

namespace ns {

// A low-level key event (CGEvent), posted to the X display in DISPLAY through XTEST.
class KeyboardEvent {
 public:
  // The modifier flags that post() holds as keys: Shift, Control, Option, Command.
  static constexpr std::uint64_t shiftFlag = 0x20000, controlFlag = 0x40000, optionFlag = 0x80000,
                                 commandFlag = 0x100000;

  // None when there is no display with XTEST, or the virtual key code names no key there.
  static std::unique_ptr<KeyboardEvent> create(std::uint16_t virtualKeyCode, bool keyDown);

  void setFlags(std::uint64_t flags) { flags_ = flags; }
  std::uint64_t flags() const { return flags_; }

  // Presses or releases the key, the flags' modifier keys held around it.
  void post();

 private:
  KeyboardEvent(std::unique_ptr<XTestKeyboard> keyboard, unsigned code, bool keyDown)
      : keyboard_(std::move(keyboard)), code_(code), keyDown_(keyDown) {}

  std::unique_ptr<XTestKeyboard> keyboard_;
  unsigned code_;
  bool keyDown_;
  std::uint64_t flags_ = 0;
};

}  // namespace ns
