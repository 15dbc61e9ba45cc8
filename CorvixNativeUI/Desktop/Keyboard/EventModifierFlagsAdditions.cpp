/*
 * Converts between the platform's modifier flags, their display titles, four separate switches and
 * the modifier state a keyboard layout expects.
 */
#include "CorvixNativeUI/Desktop/Keyboard/EventModifierFlagsAdditions.h"

#include "Platform/AppKit/KeyboardLayout.h"

std::vector<std::string> vx_titles(std::uint64_t flags) {
  // The row order is the order of the result, whatever the bits' numeric order, so moving a row
  // changes what callers see.
  static const std::pair<std::uint64_t, const char*> titles[] = {
      {VXModifierFlagOption, "⌥ Option"},
      {VXModifierFlagCommand, "⌘ Command"},
      {VXModifierFlagControl, "^ Control"},
      {VXModifierFlagShift, "⇧ Shift"},
  };
  std::vector<std::string> result;
  for (const auto& [bit, title] : titles)
    if (flags & bit) result.emplace_back(title);
  return result;
}

std::uint64_t vx_modifierFlagsWith(bool commandDown, bool controlDown, bool optionDown, bool shiftDown) {
  return (commandDown ? VXModifierFlagCommand : 0) | (controlDown ? VXModifierFlagControl : 0) |
         (optionDown ? VXModifierFlagOption : 0) | (shiftDown ? VXModifierFlagShift : 0);
}

// The bits are mapped one by one because the two numberings differ: Shift and Control, 0x60000 as
// flags, become 2 | 16 = 18.
std::uint32_t vx_ucModifierFlags(std::uint64_t flags) {
  using State = ns::KeyboardLayout::ModifierState;
  return (flags & VXModifierFlagCommand ? State::command : 0) | (flags & VXModifierFlagShift ? State::shift : 0) |
         (flags & VXModifierFlagOption ? State::option : 0) | (flags & VXModifierFlagControl ? State::control : 0);
}
