/*
 * Opens its own X connection, maps a window, takes the focus and turns the key events that arrive
 * into a list. Nothing is read in the background: keys appear in the list only when drain() is
 * called.
 */
#include "testsupport/KeyRecordingWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xkbcommon/xkbcommon.h>

struct KeyRecordingWindow::Connection {
  Display* display = nullptr;
  Window window = 0;
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
};

KeyRecordingWindow::KeyRecordingWindow() : connection_(std::make_unique<Connection>()) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  connection_->display = display;
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
  XSelectInput(display, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
  XMapWindow(display, window);
  // X refuses the focus to a window that is not viewable, so this waits for the map event.
  for (XEvent event; XNextEvent(display, &event) == 0;)
    if (event.type == MapNotify && event.xmap.window == window) break;
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
  // Set last, so ready() stays false if no display could be opened.
  connection_->window = window;
}

// Defined here because unique_ptr needs the complete Connection to delete it.
KeyRecordingWindow::~KeyRecordingWindow() = default;

bool KeyRecordingWindow::ready() const { return connection_->window != 0; }

void KeyRecordingWindow::drain() {
  Display* display = connection_->display;
  if (!display) return;
  XSync(display, False);
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MappingNotify) {
      // Handled in event order, so keys after a map change are decoded with the new map.
      XRefreshKeyboardMapping(&event.xmapping);
      continue;
    }
    if (event.type != KeyPress && event.type != KeyRelease) continue;
    KeySym symbol = NoSymbol;
    char ignored[32];
    XLookupString(&event.xkey, ignored, sizeof ignored, &symbol, nullptr);
    char text[16] = "";
    if (symbol != NoSymbol) xkb_keysym_to_utf8(static_cast<xkb_keysym_t>(symbol), text, sizeof text);
    keys_.push_back({event.type == KeyPress, event.xkey.keycode, event.xkey.state, text});
  }
}

std::string KeyRecordingWindow::text() const {
  std::string typed;
  for (const auto& key : keys_)
    if (key.press) typed += key.text;
  return typed;
}
