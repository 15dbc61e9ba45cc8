#pragma once

#include <cstdint>
#include <string>

#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/TrackingArea.h"

namespace ns {

class Window;

// One simulated input event.
class Event final : public objc::Object {
 public:
  enum class Type : std::uint64_t {
    leftMouseDown = 1,
    leftMouseUp = 2,
    rightMouseDown = 3,
    rightMouseUp = 4,
    mouseMoved = 5,
    leftMouseDragged = 6,
    mouseEntered = 8,
    mouseExited = 9,
    keyDown = 10,
    keyUp = 11,
    scrollWheel = 22,
    magnify = 30,
    otherMouseDown = 25,
    otherMouseUp = 26,
  };

  // The platform's modifier bits: the keys' device-independent bits from bit 16 up; the low 16
  // bits are device-dependent (which of the two keys, for instance) and real events carry them.
  enum ModifierFlags : std::uint64_t {
    capsLock = 1ULL << 16,
    shift = 1ULL << 17,
    control = 1ULL << 18,
    option = 1ULL << 19,
    command = 1ULL << 20,
    numericPad = 1ULL << 21,
    help = 1ULL << 22,
    function = 1ULL << 23,
    deviceIndependentFlagsMask = 0xFFFF0000ULL,
  };

  struct Fields {
    Type type = Type::leftMouseDown;
    Point locationInWindow;
    objc::Weak<Window> window;
    std::string characters;
    std::uint64_t modifierFlags = 0;
    std::uint16_t keyCode = 0;
    std::int64_t clickCount = 0;
    objc::Ref<TrackingArea> trackingArea;
    double timestamp = 0;
    std::int64_t windowNumber = 0;
    double pressure = 0;
    // The mouse button: none (-1) means the type's own (0 left, 1 right, 2 for other buttons).
    std::int64_t buttonNumber = -1;
    // A scroll-wheel event's vertical movement, in lines; positive when scrolling up.
    double scrollingDeltaY = 0;
    // A pinch's change of scale: positive when the fingers move apart.
    double magnification = 0;
  };

  explicit Event(Fields fields) : f_(std::move(fields)) {}
  static objc::Ref<Event> make(Fields fields) { return std::make_shared<Event>(std::move(fields)); }
  // A synthetic mouse event in the window of that number (none for 0 or an unknown number), the
  // number kept as given; nothing for a type that is not a mouse event.
  static objc::Ref<Event> mouseEvent(std::uint64_t type, Point location, std::uint64_t modifierFlags, double timestamp,
                                     std::int64_t windowNumber, std::int64_t clickCount, double pressure);
  OBJC_OBJECT

  Type type() const { return f_.type; }
  Point locationInWindow() const { return f_.locationInWindow; }
  objc::Ref<Window> window() const { return f_.window.lock(); }
  const std::string& characters() const { return f_.characters; }
  std::uint64_t modifierFlags() const { return f_.modifierFlags; }
  std::uint16_t keyCode() const { return f_.keyCode; }
  std::int64_t clickCount() const { return f_.clickCount; }
  const objc::Ref<TrackingArea>& trackingArea() const { return f_.trackingArea; }
  double timestamp() const { return f_.timestamp; }
  std::int64_t windowNumber() const { return f_.windowNumber; }
  double pressure() const { return f_.pressure; }
  double scrollingDeltaY() const { return f_.scrollingDeltaY; }
  double magnification() const { return f_.magnification; }
  std::int64_t buttonNumber() const;

 private:
  Fields f_;
};

}  // namespace ns
