/*
 * Turns a virtual key code and modifier bits into the UTF-8 text the key types, by replaying the
 * key presses on a new xkbcommon state for each call. translate maps the code to evdev and then to
 * an xkb code, presses the modifiers and reads the key's symbol and text. A dead key's symbol is
 * handed back in the caller's deadKeyState, and the next key that types something resolves it
 * through the compose table. The compiled keymap and compose table belong to one shared instance
 * and are used under mutex_.
 */
#include "Platform/AppKit/KeyboardLayout.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <string_view>

namespace ns {

namespace {

// Virtual key code (the index) to evdev code; 0 where the platform's code names no key here.
constexpr std::array<std::uint16_t, 128> evdevCodes = [] {
  // Zero-filled, so codes without a pair below, such as 52 and 63, read as 0, which evdevCode
  // takes as "no key".
  std::array<std::uint16_t, 128> codes{};
  const std::pair<std::uint16_t, std::uint16_t> pairs[] = {
      {0, KEY_A},          {1, KEY_S},           {2, KEY_D},           {3, KEY_F},          {4, KEY_H},
      {5, KEY_G},          {6, KEY_Z},           {7, KEY_X},           {8, KEY_C},          {9, KEY_V},
      {10, KEY_102ND},     {11, KEY_B},          {12, KEY_Q},          {13, KEY_W},         {14, KEY_E},
      {15, KEY_R},         {16, KEY_Y},          {17, KEY_T},          {18, KEY_1},         {19, KEY_2},
      {20, KEY_3},         {21, KEY_4},          {22, KEY_6},          {23, KEY_5},         {24, KEY_EQUAL},
      {25, KEY_9},         {26, KEY_7},          {27, KEY_MINUS},      {28, KEY_8},         {29, KEY_0},
      {30, KEY_RIGHTBRACE}, {31, KEY_O},         {32, KEY_U},          {33, KEY_LEFTBRACE}, {34, KEY_I},
      {35, KEY_P},         {36, KEY_ENTER},      {37, KEY_L},          {38, KEY_J},         {39, KEY_APOSTROPHE},
      {40, KEY_K},         {41, KEY_SEMICOLON},  {42, KEY_BACKSLASH},  {43, KEY_COMMA},     {44, KEY_SLASH},
      {45, KEY_N},         {46, KEY_M},          {47, KEY_DOT},        {48, KEY_TAB},       {49, KEY_SPACE},
      {50, KEY_GRAVE},     {51, KEY_BACKSPACE},  {53, KEY_ESC},        {54, KEY_RIGHTMETA}, {55, KEY_LEFTMETA},
      {56, KEY_LEFTSHIFT}, {57, KEY_CAPSLOCK},   {58, KEY_LEFTALT},    {59, KEY_LEFTCTRL},  {60, KEY_RIGHTSHIFT},
      {61, KEY_RIGHTALT},  {62, KEY_RIGHTCTRL},  {64, KEY_F17},        {65, KEY_KPDOT},     {67, KEY_KPASTERISK},
      {69, KEY_KPPLUS},    {71, KEY_NUMLOCK},    {72, KEY_VOLUMEUP},   {73, KEY_VOLUMEDOWN}, {74, KEY_MUTE},
      {75, KEY_KPSLASH},   {76, KEY_KPENTER},    {78, KEY_KPMINUS},    {79, KEY_F18},       {80, KEY_F19},
      {81, KEY_KPEQUAL},   {82, KEY_KP0},        {83, KEY_KP1},        {84, KEY_KP2},       {85, KEY_KP3},
      {86, KEY_KP4},       {87, KEY_KP5},        {88, KEY_KP6},        {89, KEY_KP7},       {90, KEY_F20},
      {91, KEY_KP8},       {92, KEY_KP9},        {93, KEY_YEN},        {94, KEY_RO},        {95, KEY_KPCOMMA},
      {96, KEY_F5},        {97, KEY_F6},         {98, KEY_F7},         {99, KEY_F3},        {100, KEY_F8},
      {101, KEY_F9},       {102, KEY_HANJA},     {103, KEY_F11},       {104, KEY_HANGEUL},  {105, KEY_F13},
      {106, KEY_F16},      {107, KEY_F14},       {109, KEY_F10},       {110, KEY_COMPOSE},  {111, KEY_F12},
      {113, KEY_F15},      {114, KEY_INSERT},    {115, KEY_HOME},      {116, KEY_PAGEUP},   {117, KEY_DELETE},
      {118, KEY_F4},       {119, KEY_END},       {120, KEY_F2},        {121, KEY_PAGEDOWN}, {122, KEY_F1},
      {123, KEY_LEFT},     {124, KEY_RIGHT},     {125, KEY_DOWN},      {126, KEY_UP},
  };
  // This runs at compile time, so a pair with an index of 128 or more would fail to compile rather
  // than write past the array.
  for (const auto& [mac, evdev] : pairs) codes[mac] = evdev;
  return codes;
}();

// xkb key codes lie 8 above evdev codes: virtual code 0 is KEY_A, 30, and becomes 38.
constexpr xkb_keycode_t xkbCode(std::uint16_t evdev) { return evdev + 8; }
constexpr std::uint16_t spaceKeyCode = 49;

// What the space bar types after a dead key: the accent's spacing form, as the platform types it.
// Compose tables answer ASCII look-alikes here ("'", "~", "\""), which would make those common
// characters look as if a dead key typed them.
std::string_view spacingAccent(xkb_keysym_t dead) {
  switch (dead) {
    case XKB_KEY_dead_grave: return "`";
    case XKB_KEY_dead_acute: return "\u00B4";
    case XKB_KEY_dead_circumflex: return "\u02C6";
    case XKB_KEY_dead_tilde: return "\u02DC";
    case XKB_KEY_dead_macron: return "\u00AF";
    case XKB_KEY_dead_breve: return "\u02D8";
    case XKB_KEY_dead_abovedot: return "\u02D9";
    case XKB_KEY_dead_diaeresis: return "\u00A8";
    case XKB_KEY_dead_abovering: return "\u02DA";
    case XKB_KEY_dead_doubleacute: return "\u02DD";
    case XKB_KEY_dead_caron: return "\u02C7";
    case XKB_KEY_dead_cedilla: return "\u00B8";
    case XKB_KEY_dead_ogonek: return "\u02DB";
    // An empty answer sends accentAlone on to the compose table.
    default: return {};
  }
}

bool isDeadKey(xkb_keysym_t sym) {
  char name[64];
  // The name's length comes back, or a negative number for an invalid symbol, so the buffer is
  // read only after the test for more than 0.
  return xkb_keysym_get_name(sym, name, sizeof name) > 0 && std::string_view(name).starts_with("dead_");
}

// The release function is part of the type, so a pointer with this deleter stores no function
// pointer and calls it only when not null.
template <auto Free>
struct Deleter {
  template <class T>
  void operator()(T* p) const { Free(p); }
};
using StatePtr = std::unique_ptr<xkb_state, Deleter<xkb_state_unref>>;
using ComposeStatePtr = std::unique_ptr<xkb_compose_state, Deleter<xkb_compose_state_unref>>;

}  // namespace

// Members are filled in this order, each needing the context, and destroyed in reverse. A null
// keymap means no key types anything; a null compose table alone only loses the composed
// characters.
struct KeyboardLayout::Keymap {
  std::unique_ptr<xkb_context, Deleter<xkb_context_unref>> context;
  std::unique_ptr<xkb_keymap, Deleter<xkb_keymap_unref>> keymap;
  std::unique_ptr<xkb_compose_table, Deleter<xkb_compose_table_unref>> compose;

  // The composed text of the dead key and the key's symbol; empty when they have no sequence.
  std::string composed(xkb_keysym_t dead, xkb_keysym_t sym) const {
    if (!compose) return {};
    // A new state for each lookup, so that no unfinished sequence from an earlier one is carried
    // in.
    ComposeStatePtr state(xkb_compose_state_new(compose.get(), XKB_COMPOSE_STATE_NO_FLAGS));
    if (!state) return {};
    xkb_compose_state_feed(state.get(), dead);
    xkb_compose_state_feed(state.get(), sym);
    // Only sequences of exactly these two symbols count: one that wants a third is still composing
    // here and gives empty text.
    if (xkb_compose_state_get_status(state.get()) != XKB_COMPOSE_COMPOSED) return {};
    char text[64] = "";
    if (xkb_compose_state_get_utf8(state.get(), text, sizeof text) > 0) return text;
    // Unlike the length above, this count includes the terminating NUL, so only more than 1 means
    // there is text.
    if (xkb_keysym_to_utf8(xkb_compose_state_get_one_sym(state.get()), text, sizeof text) > 1) return text;
    return {};
  }

  // The fixed spacing forms win over the compose table, which is asked only for dead keys
  // spacingAccent does not list. The result can still be empty.
  std::string accentAlone(xkb_keysym_t dead) const {
    if (const auto accent = spacingAccent(dead); !accent.empty()) return std::string(accent);
    return composed(dead, XKB_KEY_space);
  }
};

// Each failed step returns early and leaves the later members null, but keymap_ itself is always
// set, so the other methods test only what it holds.
KeyboardLayout::KeyboardLayout() : keymap_(std::make_unique<Keymap>()) {
  keymap_->context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  if (!keymap_->context) return;
  // Plain "us" has no Option level and no dead keys; the Macintosh variant has both.
  const xkb_rule_names names{.rules = "evdev", .model = "pc105", .layout = "us", .variant = "mac",
                             .options = "numpad:mac"};
  keymap_->keymap.reset(xkb_keymap_new_from_names(keymap_->context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
  if (!keymap_->keymap) return;
  if (const char* layoutName = xkb_keymap_layout_get_name(keymap_->keymap.get(), 0)) name_ = layoutName;
  // The locale is fixed, so composing does not depend on the user's settings. A failure here needs
  // no handling, since composed checks for a null table.
  keymap_->compose.reset(
      xkb_compose_table_new_from_locale(keymap_->context.get(), "en_US.UTF-8", XKB_COMPOSE_COMPILE_NO_FLAGS));
}

// Defined here because destroying keymap_ needs the complete Keymap type.
KeyboardLayout::~KeyboardLayout() = default;

const KeyboardLayout& KeyboardLayout::current() {
  static const KeyboardLayout layout;
  return layout;
}

std::optional<std::uint16_t> KeyboardLayout::evdevCode(std::uint16_t keyCode) {
  // The range test must come first, as it guards the index: 200 stops there, while 52 is in range
  // and stops at its 0 entry.
  if (keyCode >= evdevCodes.size() || evdevCodes[keyCode] == 0) return std::nullopt;
  return evdevCodes[keyCode];
}

// Nothing but deadKeyState carries over between calls. Option-E (code 14, modifiers 8) returns ""
// and stores the acute's symbol; code 14 with modifiers 0 then returns "é" and sets the state back
// to 0.
std::string KeyboardLayout::translate(std::uint16_t keyCode, std::uint32_t modifierState,
                                      std::uint32_t& deadKeyState) const {
  const auto evdev = evdevCode(keyCode);
  if (!evdev) return "";
  // xkbcommon's reference counts are not atomic: one translation at a time.
  const std::lock_guard lock(mutex_);
  if (!keymap_->keymap) return "";
  StatePtr state(xkb_state_new(keymap_->keymap.get()));
  if (!state) return "";
  // The modifiers as the keys that hold them: Option is the level-3 shift, Command Super.
  const std::pair<std::uint32_t, std::uint16_t> modifierKeys[] = {
      {ModifierState::command, KEY_LEFTMETA}, {ModifierState::shift, KEY_LEFTSHIFT},
      {ModifierState::option, KEY_RIGHTALT}, {ModifierState::control, KEY_LEFTCTRL}};
  // The modifiers must be down before the symbol is read, since they choose its level: 2 | 8 holds
  // both Shift and Option.
  for (const auto& [bit, key] : modifierKeys)
    if (modifierState & bit) xkb_state_update_key(state.get(), xkbCode(key), XKB_KEY_DOWN);
  // Caps Lock is a lock, not a held key: down and up leaves it locked with nothing pressed.
  if (modifierState & ModifierState::capsLock) {
    xkb_state_update_key(state.get(), xkbCode(KEY_CAPSLOCK), XKB_KEY_DOWN);
    xkb_state_update_key(state.get(), xkbCode(KEY_CAPSLOCK), XKB_KEY_UP);
  }

  const xkb_keycode_t code = xkbCode(*evdev);
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(state.get(), code);
  if (isDeadKey(sym)) {
    // With two dead keys in a row the first accent is typed and the second waits: Option-E twice
    // gives "" and then "´". A symbol of 0 means no symbol, so a stored dead key never looks like
    // an empty state.
    const std::uint32_t previous = deadKeyState;
    deadKeyState = sym;
    return previous ? keymap_->accentAlone(previous) : "";
  }
  char buffer[64] = "";
  xkb_state_key_get_utf8(state.get(), code, buffer, sizeof buffer);
  std::string typed = buffer;
  // A key without text, such as Shift between Option-N and N, returns before the state is cleared,
  // so the accent keeps waiting.
  if (typed.empty() || deadKeyState == 0) return typed;

  const std::uint32_t dead = deadKeyState;
  // Cleared before the returns below, so that each of them uses up the accent.
  deadKeyState = 0;
  // Decided by key code and ahead of composed, which would give the compose table's answer for a
  // space.
  if (keyCode == spaceKeyCode) return keymap_->accentAlone(dead);
  if (std::string composed = keymap_->composed(dead, sym); !composed.empty()) return composed;
  return keymap_->accentAlone(dead) + typed;
}

std::optional<std::string> KeyboardLayout::keyText(std::uint16_t keyCode, std::uint32_t modifierState) const {
  // A local state keeps this lookup apart from any accent a caller has waiting. The mutex must not
  // be held here, because translate locks it itself and it is not recursive.
  std::uint32_t deadKeyState = 0;
  std::string text = translate(keyCode, modifierState, deadKeyState);
  // Only a dead key leaves empty text with a state set; pressing the space bar then brings out its
  // accent.
  if (text.empty() && deadKeyState != 0) text = translate(spaceKeyCode, modifierState, deadKeyState);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace ns
