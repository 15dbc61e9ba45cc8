#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace ns {

// The keyboard of the X display in DISPLAY, driven through the XTEST extension: keys pressed and
// released as if typed, found by their symbols in the display's keyboard map. One connection per
// object; use it from one thread at a time.
class XTestKeyboard {
 public:
  // Where a symbol sits in the keyboard map: its key code and whether it needs Shift.
  struct Key {
    unsigned code;
    bool shift;
  };

  // None when no display opens or it lacks XTEST.
  static std::unique_ptr<XTestKeyboard> open();

  XTestKeyboard(const XTestKeyboard&) = delete;
  XTestKeyboard& operator=(const XTestKeyboard&) = delete;
  ~XTestKeyboard();

  // The first key of the map's first group that types the symbol plain or with Shift.
  std::optional<Key> find(std::uint32_t keysym) const;
  // Binds the symbol to a key code that has none, for characters the map lacks; none when no key
  // code is free.
  std::optional<unsigned> bindSpare(std::uint32_t keysym);
  // Takes the symbols of a key code bound by bindSpare away again.
  void unbind(unsigned code);

  void press(unsigned code);
  void release(unsigned code);
  // Returns once the display has handled everything sent so far.
  void sync();

 private:
  struct Connection;
  explicit XTestKeyboard(std::unique_ptr<Connection> connection);
  void reloadMap();

  std::unique_ptr<Connection> connection_;
};

}  // namespace ns
