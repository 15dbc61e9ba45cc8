#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CorvixNativeUI/Intercom/Managed/VXDotNETObjectProtocol.h"
#include "Platform/ObjC/vx_bridge.h"

// A managed object as the managed program hands it over: proxies of the object, of its type and of
// each property, made with vx_foreign_object and answered by C callbacks. Writing a property through
// set:withTargetObject:error: replaces its value. A value's managed type is System.String for text and
// System.Object otherwise. The proxies must not outlive the fake.
class FakeDotNETObject {
 public:
  explicit FakeDotNETObject(std::string typeName = "Item", std::string fullName = "Corvane.Item");
  ~FakeDotNETObject();
  FakeDotNETObject(const FakeDotNETObject&) = delete;
  FakeDotNETObject& operator=(const FakeDotNETObject&) = delete;

  // A property whose value is a managed object answering `objcValue` (handle taken over; NULL: nil).
  void addProperty(const std::string& name, vx_value* objcValue);
  // A property whose value is the managed null, VXDotNETNullObject.null.
  void addNullProperty(const std::string& name);
  // A property whose value is the given managed object (handle taken over).
  void addObjectProperty(const std::string& name, vx_value* object);
  // A property whose reads fail, answering `error` (handle taken over; NULL: no error reported).
  void addFailingProperty(const std::string& name, vx_value* error);
  // A property that refuses writes; its value stays.
  void makeReadOnly(const std::string& name);
  // The object answers no managed type.
  void removeType();

  // A managed value object answering `objcValue` (handle taken over); lent, lives as long as the fake.
  vx_value* makeValue(vx_value* objcValue);
  // The object's proxy; lent.
  vx_value* handle() const;
  objc::Ref<VXDotNETObjectProtocol> proxy() const;
  // The selectors the object, its type and its properties received, in order.
  std::vector<std::string> calls() const;

  // What native code receives when the managed program hands it this handle.
  static objc::Value received(vx_value* handle);
  // The same for a managed object, as native code sees it through the object protocol.
  static objc::Ref<VXDotNETObjectProtocol> proxyOf(vx_value* handle);
  // An NSError made through the bridge; owned by the caller.
  static vx_value* makeError(const char* domain, int64_t code, const char* description);

  struct State;

 private:
  std::unique_ptr<State> state_;
};
