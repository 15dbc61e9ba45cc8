#pragma once

#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

// A posted notification: its name, the object that posted it (or nil) and optional details.
class Notification final : public objc::Object {
 public:
  Notification(std::string name, objc::Value object, objc::Dictionary userInfo)
      : name_(std::move(name)), object_(std::move(object)), userInfo_(std::move(userInfo)) {}
  static objc::Ref<Notification> make(std::string name, objc::Value object = {}, objc::Dictionary userInfo = {}) {
    return std::make_shared<Notification>(std::move(name), std::move(object), std::move(userInfo));
  }
  OBJC_OBJECT

  const std::string& name() const { return name_; }
  const objc::Value& object() const { return object_; }
  const objc::Dictionary& userInfo() const { return userInfo_; }

 private:
  std::string name_;
  objc::Value object_;
  objc::Dictionary userInfo_;
};

}  // namespace ns
