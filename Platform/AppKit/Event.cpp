#include "Platform/AppKit/Event.h"

#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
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
          });

}  // namespace ns
