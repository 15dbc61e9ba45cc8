/*
 * Sends key presses and releases to an X display and finds or changes which symbols its key codes
 * type. open() connects, checks for XTEST and loads a local copy of the keyboard map. Lookups read
 * that copy, so each change to the display's map is followed by a reload. Presses and releases are
 * requests that Xlib may hold back until sync().
 */
#include "Platform/CoreGraphics/XTestKeyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <vector>

namespace ns {

// Owns the display connection and closes it when destroyed, which also covers the early returns of
// open().
struct XTestKeyboard::Connection {
  Display* display = nullptr;
  int minCode = 0, maxCode = 0, perCode = 0;
  std::vector<KeySym> map;  // perCode symbols for every key code from minCode

  ~Connection() {
    if (display) XCloseDisplay(display);
  }
  KeySym symbol(int code, int level) const {
    // The map is one flat array: with minCode 8 and perCode 7, code 38 at level 1 is entry 30 * 7
    // + 1 = 211. The level check keeps the lookup from reading the next key's symbols.
    return level < perCode ? map[static_cast<std::size_t>((code - minCode) * perCode + level)] : NoSymbol;
  }
};

std::unique_ptr<XTestKeyboard> XTestKeyboard::open() {
  auto connection = std::make_unique<Connection>();
  connection->display = XOpenDisplay(nullptr);
  if (!connection->display) return nullptr;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(connection->display, &event, &error, &major, &minor)) return nullptr;
  // The key code range must be known before reloadMap(), which sizes its request by it.
  XDisplayKeycodes(connection->display, &connection->minCode, &connection->maxCode);
  std::unique_ptr<XTestKeyboard> keyboard(new XTestKeyboard(std::move(connection)));
  keyboard->reloadMap();
  return keyboard;
}

XTestKeyboard::XTestKeyboard(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
XTestKeyboard::~XTestKeyboard() = default;

void XTestKeyboard::reloadMap() {
  Connection& c = *connection_;
  const int count = c.maxCode - c.minCode + 1;
  KeySym* symbols = XGetKeyboardMapping(c.display, static_cast<KeyCode>(c.minCode), count, &c.perCode);
  // Copied because the array belongs to Xlib and is freed here. perCode is refreshed with it, as
  // the two must match.
  c.map.assign(symbols, symbols + static_cast<std::size_t>(count * c.perCode));
  XFree(symbols);
}

std::optional<XTestKeyboard::Key> XTestKeyboard::find(std::uint32_t keysym) const {
  const Connection& c = *connection_;
  // The level is the outer loop, so a key that types the symbol plain wins over a lower key code
  // that needs Shift.
  for (int level = 0; level < 2; ++level)
    for (int code = c.minCode; code <= c.maxCode; ++code)
      if (c.symbol(code, level) == keysym) return Key{static_cast<unsigned>(code), level == 1};
  return std::nullopt;
}

std::optional<unsigned> XTestKeyboard::bindSpare(std::uint32_t keysym) {
  Connection& c = *connection_;
  // Searches from the highest code down, and takes a code only if every one of its levels is
  // empty. The change applies to the whole display, so other programs see it until unbind().
  for (int code = c.maxCode; code >= c.minCode; --code) {
    bool empty = true;
    for (int level = 0; level < c.perCode && empty; ++level) empty = c.symbol(code, level) == NoSymbol;
    if (!empty) continue;
    // Both levels, so that a held Shift types the same symbol.
    KeySym symbols[2] = {keysym, keysym};
    XChangeKeyboardMapping(c.display, code, 2, symbols, 1);
    reloadMap();
    return static_cast<unsigned>(code);
  }
  return std::nullopt;
}

void XTestKeyboard::unbind(unsigned code) {
  KeySym none[2] = {NoSymbol, NoSymbol};
  XChangeKeyboardMapping(connection_->display, static_cast<int>(code), 2, none, 1);
  reloadMap();
}

// The last argument is a delay, and CurrentTime is 0, so the event is not held back.
void XTestKeyboard::press(unsigned code) { XTestFakeKeyEvent(connection_->display, code, True, CurrentTime); }
void XTestKeyboard::release(unsigned code) { XTestFakeKeyEvent(connection_->display, code, False, CurrentTime); }
// False keeps events already received in the queue.
void XTestKeyboard::sync() { XSync(connection_->display, False); }

}  // namespace ns
