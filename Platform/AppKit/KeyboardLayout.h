#pragma once

#include <cstdint>
#include <string>

namespace ns {

// A keyboard layout keyed by the platform's virtual key codes. The one layout here is the U.S.
// layout; the translation follows the platform's: modifier-key state 1 Command, 2 Shift, 8 Option,
// 16 Control, and dead keys that type nothing until the next key.
class KeyboardLayout {
 public:
  struct ModifierState {
    static constexpr std::uint32_t command = 1, shift = 2, option = 8, control = 16;
  };

  // The layout in use: the U.S. layout.
  static const KeyboardLayout& current();

  const std::string& name() const { return name_; }

  // The characters (UTF-8) typed by pressing the key with the modifiers, given the dead-key state
  // left by the previous key (0 for none). A dead key types nothing and leaves a state other than 0;
  // the next key either combines with its accent or types the accent before its own character.
  // Keys without characters (modifiers, unknown codes) type nothing.
  std::string translate(std::uint16_t keyCode, std::uint32_t modifierState, std::uint32_t& deadKeyState) const;

 private:
  explicit KeyboardLayout(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

}  // namespace ns
