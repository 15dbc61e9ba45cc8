#pragma once

#include <memory>
#include <string>
#include <vector>

// A small X client window on the display in DISPLAY that holds the keyboard focus and records the
// keys that reach it, for tests of typing and key events.
class KeyRecordingWindow {
 public:
  // The X modifier-state bits of the keys the tests hold.
  static constexpr unsigned shiftMask = 1u << 0, controlMask = 1u << 2, altMask = 1u << 3, superMask = 1u << 6;

  struct Key {
    bool press;
    unsigned code;   // the X key code
    unsigned state;  // the modifier state when it arrived
    std::string text;  // what its symbol types, as the keyboard map was at arrival; empty for modifiers
  };

  KeyRecordingWindow();
  ~KeyRecordingWindow();
  KeyRecordingWindow(const KeyRecordingWindow&) = delete;
  KeyRecordingWindow& operator=(const KeyRecordingWindow&) = delete;

  bool ready() const;
  // Takes in everything the display has sent so far.
  void drain();
  // The texts of the key presses, in order.
  std::string text() const;
  const std::vector<Key>& keys() const { return keys_; }

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
  std::vector<Key> keys_;
};
