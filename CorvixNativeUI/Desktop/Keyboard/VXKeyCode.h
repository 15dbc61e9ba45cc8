/*
 * Holds the key codes in one macro list and expands it wherever something is needed per key. A
 * user defines a three-argument macro, passes it to VX_KEY_CODES and undefines it afterwards. The
 * class below makes constants from the list, VXKeyCode.cpp makes runtime properties and the tests
 * make checks, so a new row reaches all three. Rows are grouped by kind of key, not sorted by
 * value: rightCommand (54) follows control (59), and isoSection (10) comes near the end. Each row
 * line except the last needs its trailing backslash, or the list ends there.
 */
#pragma once

#include <cstdint>

#include "Platform/ObjC/Object.h"

// The platform's virtual key codes: member, class-property name, value.
#define VX_KEY_CODES(X) \
  X(ansiA, "ansiA", 0) X(ansiS, "ansiS", 1) X(ansiD, "ansiD", 2) X(ansiF, "ansiF", 3) X(ansiH, "ansiH", 4)   \
  X(ansiG, "ansiG", 5) X(ansiZ, "ansiZ", 6) X(ansiX, "ansiX", 7) X(ansiC, "ansiC", 8) X(ansiV, "ansiV", 9)   \
  X(ansiB, "ansiB", 11) X(ansiQ, "ansiQ", 12) X(ansiW, "ansiW", 13) X(ansiE, "ansiE", 14)                    \
  X(ansiR, "ansiR", 15) X(ansiY, "ansiY", 16) X(ansiT, "ansiT", 17) X(ansi1, "ansi1", 18)                    \
  X(ansi2, "ansi2", 19) X(ansi3, "ansi3", 20) X(ansi4, "ansi4", 21) X(ansi6, "ansi6", 22)                    \
  X(ansi5, "ansi5", 23) X(ansiEqual, "ansiEqual", 24) X(ansi9, "ansi9", 25) X(ansi7, "ansi7", 26)            \
  X(ansiMinus, "ansiMinus", 27) X(ansi8, "ansi8", 28) X(ansi0, "ansi0", 29)                                  \
  X(ansiRightBracket, "ansiRightBracket", 30) X(ansiO, "ansiO", 31) X(ansiU, "ansiU", 32)                    \
  X(ansiLeftBracket, "ansiLeftBracket", 33) X(ansiI, "ansiI", 34) X(ansiP, "ansiP", 35)                      \
  X(ansiL, "ansiL", 37) X(ansiJ, "ansiJ", 38) X(ansiQuote, "ansiQuote", 39) X(ansiK, "ansiK", 40)            \
  X(ansiSemicolon, "ansiSemicolon", 41) X(ansiBackslash, "ansiBackslash", 42)                                \
  X(ansiComma, "ansiComma", 43) X(ansiSlash, "ansiSlash", 44) X(ansiN, "ansiN", 45) X(ansiM, "ansiM", 46)    \
  X(ansiPeriod, "ansiPeriod", 47) X(ansiGrave, "ansiGrave", 50)                                              \
  X(ansiKeypadDecimal, "ansiKeypadDecimal", 65) X(ansiKeypadMultiply, "ansiKeypadMultiply", 67)              \
  X(ansiKeypadPlus, "ansiKeypadPlus", 69) X(ansiKeypadClear, "ansiKeypadClear", 71)                          \
  X(ansiKeypadDivide, "ansiKeypadDivide", 75) X(ansiKeypadEnter, "ansiKeypadEnter", 76)                      \
  X(ansiKeypadMinus, "ansiKeypadMinus", 78) X(ansiKeypadEquals, "ansiKeypadEquals", 81)                      \
  X(ansiKeypad0, "ansiKeypad0", 82) X(ansiKeypad1, "ansiKeypad1", 83) X(ansiKeypad2, "ansiKeypad2", 84)      \
  X(ansiKeypad3, "ansiKeypad3", 85) X(ansiKeypad4, "ansiKeypad4", 86) X(ansiKeypad5, "ansiKeypad5", 87)      \
  X(ansiKeypad6, "ansiKeypad6", 88) X(ansiKeypad7, "ansiKeypad7", 89) X(ansiKeypad8, "ansiKeypad8", 91)      \
  X(ansiKeypad9, "ansiKeypad9", 92) X(return_, "return", 36) X(tab, "tab", 48) X(space, "space", 49)         \
  X(delete_, "delete", 51) X(escape, "escape", 53) X(command, "command", 55) X(shift, "shift", 56)           \
  X(capsLock, "capsLock", 57) X(option, "option", 58) X(control, "control", 59)                              \
  X(rightCommand, "rightCommand", 54) X(rightShift, "rightShift", 60) X(rightOption, "rightOption", 61)      \
  X(rightControl, "rightControl", 62) X(function, "function", 63) X(f17, "f17", 64)                          \
  X(volumeUp, "volumeUp", 72) X(volumeDown, "volumeDown", 73) X(mute, "mute", 74) X(f18, "f18", 79)          \
  X(f19, "f19", 80) X(f20, "f20", 90) X(f5, "f5", 96) X(f6, "f6", 97) X(f7, "f7", 98) X(f3, "f3", 99)        \
  X(f8, "f8", 100) X(f9, "f9", 101) X(f11, "f11", 103) X(f13, "f13", 105) X(f16, "f16", 106)                 \
  X(f14, "f14", 107) X(f10, "f10", 109) X(f12, "f12", 111) X(f15, "f15", 113) X(help, "help", 114)           \
  X(home, "home", 115) X(pageUp, "pageUp", 116) X(forwardDelete, "forwardDelete", 117) X(f4, "f4", 118)      \
  X(end, "end", 119) X(f2, "f2", 120) X(pageDown, "pageDown", 121) X(f1, "f1", 122)                          \
  X(leftArrow, "leftArrow", 123) X(rightArrow, "rightArrow", 124) X(downArrow, "downArrow", 125)             \
  X(upArrow, "upArrow", 126) X(isoSection, "isoSection", 10) X(jisYen, "jisYen", 93)                         \
  X(jisUnderscore, "jisUnderscore", 94) X(jisKeypadComma, "jisKeypadComma", 95) X(jisEisu, "jisEisu", 102)   \
  X(jisKana, "jisKana", 104)                                                                                

// Named virtual key codes, each a class property of the runtime class.
class VXKeyCode final : public objc::Object {
 public:
  // The macro below turns each row into a constant: X(return_, "return", 36) becomes a
  // std::uint16_t member return_ equal to 36. Member and property name are separate arguments
  // because return and delete are C++ keywords, so the members carry an underscore while the
  // runtime names do not. The constants are static constexpr and therefore implicitly inline, so
  // they need no definition in a source file. The helper macro is undefined at once to keep it
  // from leaking into includers, whereas VX_KEY_CODES must stay defined for them.
  OBJC_OBJECT

#define VX_DECLARE_KEY_CODE(member, name, value) static constexpr std::uint16_t member = value;
  VX_KEY_CODES(VX_DECLARE_KEY_CODE)
#undef VX_DECLARE_KEY_CODE
};
