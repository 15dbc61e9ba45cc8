/*
 * Teaches NSFontManager three extra messages whose lambdas pass straight on to the free functions
 * below, so a message and a direct C++ call run the same code. Reading and writing the delegate
 * are plain sends to the manager; forwarding a font change asks for the delegate first and then
 * offers it the message.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/FontManagerAdditions.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSFontManager",
    .instanceMethods =
        {
            {"vx_delegate", [](const ns::FontManager& self) { return vx_delegate(self); }},
            {"setVx_delegate:", [](ns::FontManager& self, const objc::Value& delegate) { vx_setDelegate(self, delegate); }},
            {"vx_forwardChangeFontToDelegateIfPossible",
             [](ns::FontManager& self) { return vx_forwardChangeFontToDelegateIfPossible(self); }},
        },
}};

// Looked up once, on first use; a function-local static is safe for concurrent first use.
struct Selectors {
  objc::Selector delegate{"delegate"};
  objc::Selector setDelegate{"setDelegate:"};
  objc::Selector changeFont{"changeFont:"};
};

const Selectors& selectors() {
  static const Selectors known;
  return known;
}

}  // namespace

objc::Value vx_delegate(const ns::FontManager& manager) {
  return objc::send(objc::Value(manager.self()), selectors().delegate);
}

void vx_setDelegate(ns::FontManager& manager, const objc::Value& delegate) {
  objc::send<void>(objc::Value(manager.self()), selectors().setDelegate, delegate);
}

bool vx_forwardChangeFontToDelegateIfPossible(ns::FontManager& manager) {
  const objc::Value self(manager.self());
  // Asked by message, not by calling vx_delegate directly, so another implementation of that
  // message would be honoured here.
  const objc::Value delegate = objc::send(self, "vx_delegate");
  // Nil is ruled out before the delegate is asked what it responds to.
  if (delegate.isNil() || !objc::respondsToSelector(delegate, selectors().changeFont)) return false;
  objc::send<void>(delegate, selectors().changeFont, self);
  return true;
}
