#pragma once

#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

class TouchBar;

// An object in the chain that events and nil-targeted actions travel along. Events a responder
// does not handle go on to its next responder.
class Responder : public objc::Object {
 public:
  OBJC_OBJECT

  virtual objc::Ref<Responder> nextResponder() const { NS_MAIN_THREAD_ONLY(); return nextResponder_.lock(); }
  void setNextResponder(const objc::Ref<Responder>& next) { NS_MAIN_THREAD_ONLY(); nextResponder_ = next; }

  virtual bool acceptsFirstResponder() const { NS_MAIN_THREAD_ONLY(); return false; }
  virtual bool becomeFirstResponder() { NS_MAIN_THREAD_ONLY(); return true; }
  virtual bool resignFirstResponder() { NS_MAIN_THREAD_ONLY(); return true; }

  virtual void mouseDown(const objc::Ref<Event>& event) { NS_MAIN_THREAD_ONLY(); forward("mouseDown:", event); }
  virtual void mouseUp(const objc::Ref<Event>& event) { NS_MAIN_THREAD_ONLY(); forward("mouseUp:", event); }
  virtual void rightMouseDown(const objc::Ref<Event>& event) { NS_MAIN_THREAD_ONLY(); forward("rightMouseDown:", event); }
  virtual void rightMouseUp(const objc::Ref<Event>& event) { NS_MAIN_THREAD_ONLY(); forward("rightMouseUp:", event); }
  virtual void otherMouseDown(const objc::Ref<Event>& event) { NS_MAIN_THREAD_ONLY(); forward("otherMouseDown:", event); }
  virtual void otherMouseUp(const objc::Ref<Event>& event) { NS_MAIN_THREAD_ONLY(); forward("otherMouseUp:", event); }
  virtual void mouseDragged(const objc::Ref<Event>& event) { NS_MAIN_THREAD_ONLY(); forward("mouseDragged:", event); }
  virtual void mouseMoved(const objc::Ref<Event>& event) { NS_MAIN_THREAD_ONLY(); forward("mouseMoved:", event); }
  virtual void mouseEntered(const objc::Ref<Event>& event) { NS_MAIN_THREAD_ONLY(); forward("mouseEntered:", event); }
  virtual void mouseExited(const objc::Ref<Event>& event) { NS_MAIN_THREAD_ONLY(); forward("mouseExited:", event); }
  virtual void keyDown(const objc::Ref<Event>& event) { NS_MAIN_THREAD_ONLY(); forward("keyDown:", event); }
  virtual void keyUp(const objc::Ref<Event>& event) { NS_MAIN_THREAD_ONLY(); forward("keyUp:", event); }
  virtual void scrollWheel(const objc::Ref<Event>& event) { NS_MAIN_THREAD_ONLY(); forward("scrollWheel:", event); }
  virtual void magnifyWithEvent(const objc::Ref<Event>& event) {
    NS_MAIN_THREAD_ONLY();
    forward("magnifyWithEvent:", event);
  }

  // The Touch Bar the responder offers, kept as data: nothing shows it.
  const objc::Ref<TouchBar>& touchBar() const { NS_MAIN_THREAD_ONLY(); return touchBar_; }
  void setTouchBar(const objc::Ref<TouchBar>& bar) { NS_MAIN_THREAD_ONLY(); touchBar_ = bar; }

  // Sends the action to this responder when it answers it, else along the chain; whether one did.
  bool tryToPerform(objc::Selector action, const objc::Value& argument);


 private:
  void forward(objc::Selector selector, const objc::Ref<Event>& event) const;

  objc::Weak<Responder> nextResponder_;
  objc::Ref<TouchBar> touchBar_;
};

}  // namespace ns
