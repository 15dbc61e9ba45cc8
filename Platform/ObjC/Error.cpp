/*
 * Registers the error class under its runtime name and renders errors as text. Creation through
 * either the class method or the initializer ends with the same three fields filled. The printed
 * form builds on the localized description and recurses into errors held in the user information.
 */
#include "Platform/ObjC/Error.h"

#include <fmt/format.h>

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
OBJC_CLASS(Error, "NSError",
         .alloc = objc::allocate<Error>,
         .instanceMethods = {
              {"initWithDomain:code:userInfo:", &Error::initWithDomain},
              {"domain", &Error::domain},
              {"code", &Error::code},
              {"userInfo", &Error::userInfo},
              {"localizedDescription", &Error::localizedDescription},
          },
         .classMethods = {
              {"errorWithDomain:code:userInfo:",
               [](std::string domain, std::int64_t code, std::optional<objc::Dictionary> userInfo) {
                 // Nil user information arrives as nullopt and is stored as an empty dictionary,
                 // so readers never have to handle a missing one.
                 return Error::make(std::move(domain), code, userInfo.value_or(objc::Dictionary{}));
               }},
          });

void Error::initWithDomain(std::string domain, std::int64_t code, std::optional<objc::Dictionary> userInfo) {
  domain_ = std::move(domain);
  code_ = code;
  userInfo_ = userInfo.value_or(objc::Dictionary{});
}

std::string Error::localizedDescription() const {
  // An entry under the key that is not a string is passed over, and the generic sentence is used
  // instead.
  if (const auto it = userInfo_.find(LocalizedDescriptionKey); it != userInfo_.end())
    if (const auto* text = it->second.string()) return *text;
  return fmt::format("The operation couldn\u2019t be completed. ({} error {}.)", domain_, code_);
}

// The result is null when the key is absent, when its value is not an object, and when the object
// is not an Error.
ErrorRef Error::underlyingError() const {
  const auto it = userInfo_.find(UnderlyingErrorKey);
  if (it == userInfo_.end()) return nullptr;
  const objc::Id* object = it->second.object();
  return object ? std::dynamic_pointer_cast<const Error>(*object) : nullptr;
}

// As the platform prints an error value: its user information follows when it has any.
std::string Error::description() const {
  std::string text = fmt::format("Error Domain={} Code={} \"{}\"", domain_, code_, localizedDescription());
  if (userInfo_.empty()) return text;
  std::string entries;
  for (const auto& [key, value] : userInfo_) {
    if (!entries.empty()) entries += ", ";
    // Nested errors are set in braces, as in NSUnderlyingError={Error Domain=Inner ...}; other
    // values follow the equals sign directly.
    const bool error = value.object() && dynamic_cast<const Error*>(value.object()->get());
    entries += error ? fmt::format("{}={{{}}}", key, objc::description(value)) : key + "=" + objc::description(value);
  }
  return text + " UserInfo={" + entries + "}";
}

}  // namespace ns
