#pragma once

#include "Platform/AppKit/Event.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

// An object in the chain that events and nil-targeted actions travel along. Events a responder
// does not handle go on to its next responder.
class Responder : public objc::Object {
 public:
  OBJC_OBJECT

  virtual objc::Ref<Responder> nextResponder() const { return nextResponder_.lock(); }
  void setNextResponder(const objc::Ref<Responder>& next) { nextResponder_ = next; }

  virtual bool acceptsFirstResponder() const { return false; }
  virtual bool becomeFirstResponder() { return true; }
  virtual bool resignFirstResponder() { return true; }

  virtual void mouseDown(const objc::Ref<Event>& event) { forward("mouseDown:", event); }
  virtual void mouseUp(const objc::Ref<Event>& event) { forward("mouseUp:", event); }
  virtual void mouseDragged(const objc::Ref<Event>& event) { forward("mouseDragged:", event); }
  virtual void mouseMoved(const objc::Ref<Event>& event) { forward("mouseMoved:", event); }
  virtual void mouseEntered(const objc::Ref<Event>& event) { forward("mouseEntered:", event); }
  virtual void mouseExited(const objc::Ref<Event>& event) { forward("mouseExited:", event); }
  virtual void keyDown(const objc::Ref<Event>& event) { forward("keyDown:", event); }
  virtual void keyUp(const objc::Ref<Event>& event) { forward("keyUp:", event); }

  // Sends the action to this responder when it answers it, else along the chain; whether one did.
  bool tryToPerform(objc::Selector action, const objc::Value& argument);


 private:
  void forward(objc::Selector selector, const objc::Ref<Event>& event) const;

  objc::Weak<Responder> nextResponder_;
};

}  // namespace ns
