/*
 * Exposes the algorithm class to the Objective-C bridge and builds instances for C++ callers.
 * Bridge calls that carry strings pass through a nil check before they reach the plain setters,
 * which take a std::string and have no way to express nil. Both ways of filling an object, the
 * bridge initializer and the C++ factory, derive the enabled flag from the secure flag; afterwards
 * the two are independent.
 */
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipher.h"

#include <optional>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using S = VXSSHCipher;

// The bridge may hand nil where a string belongs.
std::string required(const std::optional<std::string>& text, const char* selector) {
  // The selector goes into the message so that the raised exception names the call that received
  // nil. An empty string is not nil and passes.
  if (!text) throw ns::Exception("NSInvalidArgumentException", std::string("-[VXSSHCipher ") + selector + "]: nil string");
  return *text;
}

}  // namespace

VX_CLASS(VXSSHCipher,
         .instanceMethods = {
             {"init", [](S&) {}},
             {"initWithIdentifier:name:secure:supportedByCorvaneServer:",
              [](S& self, const std::optional<std::string>& identifier, const std::optional<std::string>& name,
                 bool secure, bool supported) {
                // Both strings are checked before the first setter runs, so a nil name raises
                // without having changed the identifier.
                auto checkedIdentifier = required(identifier, "initWithIdentifier:name:secure:supportedByCorvaneServer:");
                auto checkedName = required(name, "initWithIdentifier:name:secure:supportedByCorvaneServer:");
                self.setIdentifier(std::move(checkedIdentifier));
                self.setName(std::move(checkedName));
                self.setSecure(secure);
                // Only the starting value is tied to secure; a later setSecure: leaves enabled as
                // it is.
                self.setEnabled(secure);
                self.setSupportedByCorvaneServer(supported);
              }},
             {"identifier", &S::identifier},
             {"setIdentifier:",
              [](S& self, const std::optional<std::string>& text) { self.setIdentifier(required(text, "setIdentifier:")); }},
             {"name", &S::name},
             {"setName:", [](S& self, const std::optional<std::string>& text) { self.setName(required(text, "setName:")); }},
             {"secure", &S::secure},
             {"setSecure:", &S::setSecure},
             {"enabled", &S::enabled},
             {"setEnabled:", &S::setEnabled},
             {"supportedByCorvaneServer", &S::supportedByCorvaneServer},
             {"setSupportedByCorvaneServer:", &S::setSupportedByCorvaneServer},
         });

objc::Ref<S> S::make(std::string identifier, std::string name, bool secure, bool supportedByCorvaneServer) {
  auto cipher = std::make_shared<S>();
  cipher->identifier_ = std::move(identifier);
  cipher->name_ = std::move(name);
  cipher->secure_ = secure;
  cipher->enabled_ = secure;
  cipher->supportedByCorvaneServer_ = supportedByCorvaneServer;
  return cipher;
}
