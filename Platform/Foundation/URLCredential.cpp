/*
 * Publishes the credential class to the Objective-C runtime and checks the raw persistence values
 * that arrive there. The class method passes through makeChecked, which converts the integer
 * before it builds the object.
 */
#include "Platform/Foundation/URLCredential.h"

#include <fmt/format.h>

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

objc::Ref<URLCredential> makeChecked(const std::string& user, const std::optional<std::string>& password,
                                     std::uint64_t persistence) {
  const auto p = URLCredential::persistenceFromRawValue(persistence);
  // An unknown value ends in fatal; the dereference below relies on that call not returning.
  if (!p) fatal(fmt::format("NSURLCredential: unknown persistence {}", persistence));
  return URLCredential::make(user, password, *p);
}

}  // namespace

OBJC_CLASS(URLCredential, "NSURLCredential",
         .instanceMethods = {
              objc::unavailableInit(),
              {"user", &URLCredential::user},
              {"password", &URLCredential::password},
              {"hasPassword", &URLCredential::hasPassword},
              {"persistence", [](const URLCredential& c) { return static_cast<std::uint64_t>(c.persistence()); }},
          },
         .classMethods = {{"credentialWithUser:password:persistence:", &makeChecked}});

std::optional<URLCredential::Persistence> URLCredential::persistenceFromRawValue(std::uint64_t rawValue) {
  // The value is unsigned, so the upper bound is enough: 3 gives synchronizable, 4 gives nothing.
  if (rawValue > 3) return std::nullopt;
  return static_cast<Persistence>(rawValue);
}

std::string URLCredential::description() const { return fmt::format("<NSURLCredential user: {}>", user_); }

}  // namespace ns
