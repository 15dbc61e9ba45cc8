#include "Platform/AppKit/KeyboardLayout.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

using State = KeyboardLayout::ModifierState;

std::string typed(std::uint16_t code, std::uint32_t modifiers) {
  std::uint32_t dead = 0;
  return KeyboardLayout::current().translate(code, modifiers, dead);
}

TEST(KeyboardLayoutTests, TypesTheUSLayoutsCharacters) {
  struct Case {
    std::uint16_t code;
    std::uint32_t modifiers;
    std::string_view text;
  };
  const Case cases[] = {
      {0, 0, "a"},          {0, State::shift, "A"},   {0, State::option, "å"},
      {0, State::shift | State::option, "Å"},         {18, State::shift, "!"},
      {22, 0, "6"},         {23, 0, "5"},             {36, 0, "\r"},
      {49, 0, " "},         {82, State::shift, "0"},  {0, State::command, "a"},
      {0, State::control, "\x01"},                    {18, State::control, "1"},
      {55, 0, ""},          {200, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(typed(c.code, c.modifiers), c.text) << c.code << " " << c.modifiers;
}

TEST(KeyboardLayoutTests, DeadKeysWaitForTheNextKey) {
  const auto& layout = KeyboardLayout::current();
  std::uint32_t dead = 0;
  EXPECT_EQ(layout.translate(14, State::option, dead), "");  // Option-E: acute accent
  EXPECT_NE(dead, 0u);
  EXPECT_EQ(layout.translate(49, 0, dead), "´");
  EXPECT_EQ(dead, 0u);

  layout.translate(14, State::option, dead);
  EXPECT_EQ(layout.translate(14, 0, dead), "é");
  layout.translate(45, State::option, dead);
  EXPECT_EQ(layout.translate(45, State::shift, dead), "Ñ");
  layout.translate(32, State::option, dead);
  EXPECT_EQ(layout.translate(12, 0, dead), "¨q");  // no precomposed q with diaeresis
  EXPECT_EQ(dead, 0u);
}

}  // namespace
}  // namespace ns
