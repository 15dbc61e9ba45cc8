#pragma once

#include "CorvixNativeUI/Intercom/Managed/VXDotNETObjectProtocol.h"
#include "Platform/ObjC/Object.h"

// Stands for a managed null. The managed program answers the shared `null` where a property's value
// is null; that one object is recognised by identity.
class VXDotNETNullObject final : public objc::Object, public VXDotNETObjectProtocol {
 public:
  static objc::Ref<VXDotNETNullObject> make() { return std::make_shared<VXDotNETNullObject>(); }
  static const objc::Ref<VXDotNETNullObject>& null();

  OBJC_OBJECT

  objc::Ref<VXDotNETTypeProtocol> type() override { return nullptr; }
  // A new platform null on every call; never fails.
  objc::Value objcValueWithError(ns::ErrorRef& error) override;
};
