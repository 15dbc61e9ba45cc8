/*
 * Exposes simulated input events to Objective-C callers as NSEvent and builds synthetic mouse
 * events. The class method in the table forwards to Event::mouseEvent, which checks the type
 * number, looks up the window and fills in the fields. The accessors then read those fields back,
 * except that the button number may be worked out from the event type.
 */
#include "Platform/AppKit/Event.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
// The type goes through a lambda because callers expect its number rather than the C++ enum.
OBJC_CLASS(Event, "NSEvent",
         .instanceMethods = {
              objc::unavailableInit(),
              {"type", [](const Event& e) { return static_cast<std::uint64_t>(e.type()); }},
              {"locationInWindow", &Event::locationInWindow},
              {"window", &Event::window},
              {"characters", &Event::characters},
              {"modifierFlags", &Event::modifierFlags},
              {"keyCode", &Event::keyCode},
              {"clickCount", &Event::clickCount},
              {"trackingArea", &Event::trackingArea},
              {"timestamp", &Event::timestamp},
              {"windowNumber", &Event::windowNumber},
              {"pressure", &Event::pressure},
              {"scrollingDeltaY", &Event::scrollingDeltaY},
              {"magnification", &Event::magnification},
              {"buttonNumber", &Event::buttonNumber},
          },
         .classMethods = {
              {"mouseEventWithType:location:modifierFlags:timestamp:windowNumber:context:eventNumber:clickCount:pressure:",
               [](std::uint64_t type, Point location, std::uint64_t flags, double timestamp, std::int64_t windowNumber,
                  const objc::Value&, std::int64_t, std::int64_t clickCount, double pressure) {
                 // The context and event number are accepted to match the selector but are dropped
                 // here.
                 return Event::mouseEvent(type, location, flags, timestamp, windowNumber, clickCount, pressure);
               }},
          });

objc::Ref<Event> Event::mouseEvent(std::uint64_t type, Point location, std::uint64_t modifierFlags, double timestamp,
                                   std::int64_t windowNumber, std::int64_t clickCount, double pressure) {
  // The range covers types 1 to 6, including mouseMoved; the rest are named singly because their
  // numbers are not adjacent. Type 25 passes, while 7, 10 (keyDown) and 22 (scrollWheel) give
  // nothing. The check also keeps unlisted numbers out of the cast to Type below.
  const bool mouse = (type >= static_cast<std::uint64_t>(Type::leftMouseDown) &&
                      type <= static_cast<std::uint64_t>(Type::leftMouseDragged)) ||
                     type == static_cast<std::uint64_t>(Type::mouseEntered) ||
                     type == static_cast<std::uint64_t>(Type::mouseExited) ||
                     type == static_cast<std::uint64_t>(Type::otherMouseDown) ||
                     type == static_cast<std::uint64_t>(Type::otherMouseUp);
  if (!mouse) return nullptr;
  Fields fields;
  fields.type = static_cast<Type>(type);
  fields.locationInWindow = location;
  fields.modifierFlags = modifierFlags;
  // Number 0 skips the lookup. The field is weak, so an event does not keep its window alive.
  fields.window = windowNumber ? Application::shared()->windowWithWindowNumber(windowNumber) : nullptr;
  fields.clickCount = clickCount;
  fields.timestamp = timestamp;
  fields.windowNumber = windowNumber;
  fields.pressure = pressure;
  return make(std::move(fields));
}

// A stored number of 0 or more wins over the type. Events from mouseEvent leave it at -1, so a
// type 25 event reports button 2. Types without a case, key events among them, report 0.
std::int64_t Event::buttonNumber() const {
  if (f_.buttonNumber >= 0) return f_.buttonNumber;
  switch (f_.type) {
    case Type::rightMouseDown:
    case Type::rightMouseUp: return 1;
    case Type::otherMouseDown:
    case Type::otherMouseUp: return 2;
    default: return 0;
  }
}

}  // namespace ns
