/*
 * Registers the responder class with the Objective-C style runtime and moves events and actions
 * along the responder chain. An unhandled event goes one step at a time: the default handler calls
 * forward(), which sends the same selector to the next responder. tryToPerform() instead walks the
 * chain itself and stops at the first responder that answers the action.
 */
#include "Platform/AppKit/Responder.h"

#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

std::vector<objc::MethodDef> responderMethods() {
  return {
      {"nextResponder", &Responder::nextResponder},
      {"setNextResponder:", &Responder::setNextResponder},
      {"acceptsFirstResponder", &Responder::acceptsFirstResponder},
      {"becomeFirstResponder", &Responder::becomeFirstResponder},
      {"resignFirstResponder", &Responder::resignFirstResponder},
      {"mouseDown:", &Responder::mouseDown},
      {"mouseUp:", &Responder::mouseUp},
      {"rightMouseDown:", &Responder::rightMouseDown},
      {"rightMouseUp:", &Responder::rightMouseUp},
      {"otherMouseDown:", &Responder::otherMouseDown},
      {"otherMouseUp:", &Responder::otherMouseUp},
      {"mouseDragged:", &Responder::mouseDragged},
      {"mouseMoved:", &Responder::mouseMoved},
      {"mouseEntered:", &Responder::mouseEntered},
      {"mouseExited:", &Responder::mouseExited},
      {"keyDown:", &Responder::keyDown},
      {"keyUp:", &Responder::keyUp},
      {"scrollWheel:", &Responder::scrollWheel},
      {"magnifyWithEvent:", &Responder::magnifyWithEvent},
      {"tryToPerform:with:", [](Responder& self, const std::string& action, const objc::Value& argument) {
         return self.tryToPerform(objc::Selector(action), argument);
       }},
  };
}

}  // namespace

OBJC_CLASS(Responder, "NSResponder",
         .alloc = objc::allocate<Responder>,
         .instanceMethods = responderMethods());

bool Responder::tryToPerform(objc::Selector action, const objc::Value& argument) {
  NS_MAIN_THREAD_ONLY();
  // The strong reference keeps the current responder alive while its action runs. The search
  // starts with this object.
  for (objc::Ref<Responder> r = std::static_pointer_cast<Responder>(self()); r; r = r->nextResponder()) {
    if (objc::respondsToSelector(objc::Value(r), action)) {
      objc::send<void>(objc::Value(r), action, argument);
      return true;
    }
  }
  return false;
}

void Responder::forward(objc::Selector selector, const objc::Ref<Event>& event) const {
  // At the end of the chain the event is dropped silently.
  if (const auto next = nextResponder()) objc::send<void>(objc::Value(next), selector, event);
}

}  // namespace ns
