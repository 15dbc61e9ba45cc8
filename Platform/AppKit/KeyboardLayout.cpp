#include "Platform/AppKit/KeyboardLayout.h"

#include <algorithm>
#include <iterator>

#include "Platform/Foundation/UnicodeText.h"

namespace ns {

namespace {

struct Key {
  std::uint16_t code;
  // Plain, Shift, Option, Shift and Option; nullptr marks a dead key.
  const char* layers[4];
};

constexpr Key keys[] = {
    {0, {"a", "A", "å", "Å"}},        {1, {"s", "S", "ß", "Í"}},      {2, {"d", "D", "∂", "Î"}},
    {3, {"f", "F", "ƒ", "Ï"}},        {4, {"h", "H", "˙", "Ó"}},      {5, {"g", "G", "©", "˝"}},
    {6, {"z", "Z", "Ω", "¸"}},        {7, {"x", "X", "≈", "˛"}},      {8, {"c", "C", "ç", "Ç"}},
    {9, {"v", "V", "√", "◊"}},        {10, {"§", "±", "§", "±"}},     {11, {"b", "B", "∫", "ı"}},
    {12, {"q", "Q", "œ", "Œ"}},       {13, {"w", "W", "∑", "„"}},     {14, {"e", "E", nullptr, "´"}},
    {15, {"r", "R", "®", "‰"}},       {16, {"y", "Y", "¥", "Á"}},     {17, {"t", "T", "†", "ˇ"}},
    {18, {"1", "!", "¡", "⁄"}},       {19, {"2", "@", "™", "€"}},     {20, {"3", "#", "£", "‹"}},
    {21, {"4", "$", "¢", "›"}},       {22, {"6", "^", "§", "ﬂ"}},     {23, {"5", "%", "∞", "ﬁ"}},
    {24, {"=", "+", "≠", "±"}},       {25, {"9", "(", "ª", "·"}},     {26, {"7", "&", "¶", "‡"}},
    {27, {"-", "_", "–", "—"}},       {28, {"8", "*", "•", "°"}},     {29, {"0", ")", "º", "‚"}},
    {30, {"]", "}", "‘", "’"}},       {31, {"o", "O", "ø", "Ø"}},     {32, {"u", "U", nullptr, "¨"}},
    {33, {"[", "{", "“", "”"}},       {34, {"i", "I", nullptr, "ˆ"}}, {35, {"p", "P", "π", "∏"}},
    {36, {"\r", "\r", "\r", "\r"}},   {37, {"l", "L", "¬", "Ò"}},     {38, {"j", "J", "∆", "Ô"}},
    {39, {"'", "\"", "æ", "Æ"}},      {40, {"k", "K", "˚", "\uF8FF"}}, {41, {";", ":", "…", "Ú"}},
    {42, {"\\", "|", "«", "»"}},      {43, {",", "<", "≤", "¯"}},     {44, {"/", "?", "÷", "¿"}},
    {45, {"n", "N", nullptr, "˜"}},   {46, {"m", "M", "µ", "Â"}},     {47, {".", ">", "≥", "˘"}},
    {48, {"\t", "\t", "\t", "\t"}},   {49, {" ", " ", "\u00A0", "\u00A0"}}, {50, {"`", "~", nullptr, "`"}},
    {51, {"\x08", "\x08", "\x08", "\x08"}}, {53, {"\x1b", "\x1b", "\x1b", "\x1b"}},
    {65, {".", ".", ".", "."}},       {67, {"*", "*", "*", "*"}},     {69, {"+", "+", "+", "+"}},
    {75, {"/", "/", "/", "/"}},       {76, {"\x03", "\x03", "\x03", "\x03"}}, {78, {"-", "-", "-", "-"}},
    {81, {"=", "=", "=", "="}},       {82, {"0", "0", "0", "0"}},     {83, {"1", "1", "1", "1"}},
    {84, {"2", "2", "2", "2"}},       {85, {"3", "3", "3", "3"}},     {86, {"4", "4", "4", "4"}},
    {87, {"5", "5", "5", "5"}},       {88, {"6", "6", "6", "6"}},     {89, {"7", "7", "7", "7"}},
    {91, {"8", "8", "8", "8"}},       {92, {"9", "9", "9", "9"}},
};

// Dead keys of the Option layer, numbered from 1 as their states: the accent as typed before a
// space, and the combining mark it puts on a following letter.
struct DeadKey {
  std::uint16_t code;
  const char* visible;
  const char* combining;
};
constexpr DeadKey deadKeys[] = {
    {14, "´", "\u0301"}, {50, "`", "\u0300"}, {34, "ˆ", "\u0302"}, {45, "˜", "\u0303"}, {32, "¨", "\u0308"},
};

std::uint32_t deadStateOf(std::uint16_t code) {
  for (std::size_t i = 0; i < std::size(deadKeys); ++i)
    if (deadKeys[i].code == code) return static_cast<std::uint32_t>(i + 1);
  return 0;
}

constexpr std::uint16_t spaceKeyCode = 49;

// The accent of the dead-key state on the typed text: one precomposed character when there is
// one, else the accent followed by the text; the space bar types the accent alone.
std::string applyDeadKey(std::uint32_t state, std::uint16_t keyCode, const std::string& typed) {
  const DeadKey& dead = deadKeys[state - 1];
  if (keyCode == spaceKeyCode) return dead.visible;
  const std::string composed = text::nfc(typed + dead.combining);
  if (text::graphemeClusters(composed).size() == 1 && composed.find(dead.combining) == std::string::npos)
    return composed;
  return dead.visible + typed;
}

}  // namespace

const KeyboardLayout& KeyboardLayout::current() {
  static const KeyboardLayout us("U.S.");
  return us;
}

std::string KeyboardLayout::translate(std::uint16_t keyCode, std::uint32_t modifierState,
                                      std::uint32_t& deadKeyState) const {
  const auto key = std::find_if(std::begin(keys), std::end(keys), [keyCode](const Key& k) { return k.code == keyCode; });
  if (key == std::end(keys)) return "";

  const bool shifted = modifierState & ModifierState::shift;
  const bool optioned = modifierState & ModifierState::option;
  const char* typed = key->layers[(shifted ? 1 : 0) + (optioned ? 2 : 0)];

  if (modifierState & ModifierState::control) {
    // Control turns a letter into its control character and leaves other keys as they are.
    const char plain = key->layers[0][0];
    if (plain >= 'a' && plain <= 'z') {
      deadKeyState = 0;
      return std::string(1, static_cast<char>(plain - 'a' + 1));
    }
    typed = key->layers[shifted ? 1 : 0];
  }

  if (!typed) {
    const std::uint32_t previous = deadKeyState;
    deadKeyState = deadStateOf(keyCode);
    return previous ? deadKeys[previous - 1].visible : "";
  }
  if (deadKeyState != 0) {
    const std::uint32_t state = deadKeyState;
    deadKeyState = 0;
    return applyDeadKey(state, keyCode, typed);
  }
  return typed;
}

}  // namespace ns
