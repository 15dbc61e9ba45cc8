#pragma once

#include <string>

#include "Platform/AppKit/Image.h"

// One session the reconnect prompt lists: the managed program's identifier, the name shown and an
// optional image. Immutable; a result hands back these very objects.
class VXReconnectSession final : public objc::Object {
 public:
  VXReconnectSession() = default;
  static objc::Ref<VXReconnectSession> make(std::string identifier, std::string name, objc::Ref<ns::Image> image);
  OBJC_OBJECT
  void initWithIdentifier(std::string identifier, std::string name, objc::Ref<ns::Image> image);

  const std::string& identifier() const { return identifier_; }
  const std::string& name() const { return name_; }
  const objc::Ref<ns::Image>& image() const { return image_; }

 private:
  std::string identifier_;
  std::string name_;
  objc::Ref<ns::Image> image_;
};
