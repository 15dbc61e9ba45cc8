/*
 * Registers the HTTP response class and its selectors with the runtime, and finds header values by
 * name whatever their case.
 */
#include "Platform/Foundation/HTTPURLResponse.h"

#include <strings.h>

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(HTTPURLResponse, "NSHTTPURLResponse",
           .superclass = "NSURLResponse",
           .instanceMethods = {
               {"statusCode", &HTTPURLResponse::statusCode},
               {"allHeaderFields", &HTTPURLResponse::allHeaderFields},
               {"valueForHTTPHeaderField:", &HTTPURLResponse::valueForHTTPHeaderField},
           });

std::optional<std::string> HTTPURLResponse::valueForHTTPHeaderField(const std::string& name) const {
  // The map is sorted by exact key, so ignoring case takes a scan. If two keys differ only in
  // case, the first in map order wins.
  for (const auto& [key, value] : headerFields_)
    if (::strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return std::nullopt;
}

}  // namespace ns
