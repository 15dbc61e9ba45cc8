#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace ns {

// A keyboard layout keyed by the platform's virtual key codes, on xkbcommon: the English
// (Macintosh) layout of the "evdev" rules, so that Option reaches a third and fourth level and dead
// keys exist as on the platform. The translation follows the platform's: modifier-key state
// 1 Command, 2 Shift, 4 Caps Lock, 8 Option, 16 Control, and dead keys that type nothing until the
// next key.
// Thread-safe.
class KeyboardLayout {
 public:
  struct ModifierState {
    static constexpr std::uint32_t command = 1, shift = 2, capsLock = 4, option = 8, control = 16;
  };

  // The layout in use, compiled on first use. Without the keyboard descriptions (xkb-data) it has
  // no keys and types nothing.
  static const KeyboardLayout& current();

  // The Linux input (evdev) code of the key with that virtual key code (0 to 127); none for a code
  // that names no key there. The X server's key code is this plus 8.
  static std::optional<std::uint16_t> evdevCode(std::uint16_t keyCode);

  KeyboardLayout(const KeyboardLayout&) = delete;
  KeyboardLayout& operator=(const KeyboardLayout&) = delete;
  ~KeyboardLayout();

  const std::string& name() const { return name_; }

  // The characters (UTF-8) typed by pressing the key with the modifiers, given the dead-key state
  // left by the previous key (0 for none). A dead key types nothing and leaves a state other than 0;
  // the space bar then types the accent alone, another key its composed character, or the accent
  // before its own character when nothing composes. Keys without characters (modifiers, unknown
  // codes) type nothing and leave the state alone.
  std::string translate(std::uint16_t keyCode, std::uint32_t modifierState, std::uint32_t& deadKeyState) const;

  // What one press of the key types on its own: a dead key gives its visible accent (the space bar
  // after it); none for a key that types nothing.
  std::optional<std::string> keyText(std::uint16_t keyCode, std::uint32_t modifierState) const;

 private:
  struct Keymap;
  KeyboardLayout();

  std::unique_ptr<Keymap> keymap_;
  std::string name_;
  mutable std::mutex mutex_;
};

}  // namespace ns
