#include "Platform/Foundation/URLResponse.h"

#include <strings.h>

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::ClassRegistration registration{{
    .name = "NSURLResponse",
    .instanceMethods =
        {
            objc::unavailableInit(),
            {"URL", &URLResponse::url},
            {"MIMEType", &URLResponse::mimeType},
            {"expectedContentLength", &URLResponse::expectedContentLength},
            {"textEncodingName", &URLResponse::textEncodingName},
        },
}};

const objc::ClassRegistration httpRegistration{{
    .name = "NSHTTPURLResponse",
    .superclass = "NSURLResponse",
    .instanceMethods =
        {
            {"statusCode", &URLResponse::statusCode},
            {"allHeaderFields", &URLResponse::allHeaderFields},
            {"valueForHTTPHeaderField:", &URLResponse::valueForHTTPHeaderField},
        },
}};

}  // namespace

const objc::Class& URLResponse::objcClass() const { return http_ ? httpRegistration.cls() : registration.cls(); }

std::optional<std::string> URLResponse::valueForHTTPHeaderField(const std::string& name) const {
  if (!http_) return std::nullopt;
  for (const auto& [key, value] : http_->headerFields)
    if (::strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return std::nullopt;
}

}  // namespace ns
