/*
 * Publishes a reconnect session to the Objective-C runtime and fills it in. Both ways of creating
 * one, make from C++ and the runtime initialiser, end in initWithIdentifier, so the fields are set
 * in one place; a nil identifier or name from the runtime arrives as an empty string.
 */
#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSession.h"

#include <optional>

#include "Platform/ObjC/Registration.h"

namespace {

using S = VXReconnectSession;

}  // namespace

VX_CLASS(VXReconnectSession,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithIdentifier:name:image:",
              [](S& self, const std::optional<std::string>& identifier, const std::optional<std::string>& name,
                 const objc::Ref<ns::Image>& image) { self.initWithIdentifier(identifier.value_or(""), name.value_or(""), image); }},
             {"identifier", &S::identifier},
             {"name", &S::name},
             {"image", &S::image},
         });

objc::Ref<S> S::make(std::string identifier, std::string name, objc::Ref<ns::Image> image) {
  // A fresh object has empty fields until the initialiser has run.
  auto session = std::make_shared<S>();
  session->initWithIdentifier(std::move(identifier), std::move(name), std::move(image));
  return session;
}

void S::initWithIdentifier(std::string identifier, std::string name, objc::Ref<ns::Image> image) {
  identifier_ = std::move(identifier);
  name_ = std::move(name);
  image_ = std::move(image);
}
