/*
 * Registers the response's getters with the runtime and converts raw policy numbers.
 */
#include "Platform/WebKit/WKNavigationResponse.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(WKNavigationResponse, "WKNavigationResponse",
    .instanceMethods =
        {
            objc::unavailableInit(),
            {"response", &WKNavigationResponse::response},
            {"isForMainFrame", &WKNavigationResponse::isForMainFrame},
            {"canShowMIMEType", &WKNavigationResponse::canShowMIMEType},
        });

// Only 0 to 2 name a policy; for 3 or -1 the result is none, and the check must grow with the
// enum.
std::optional<WKNavigationResponse::Policy> WKNavigationResponse::policyFromRawValue(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 2) return std::nullopt;
  return static_cast<Policy>(rawValue);
}

}  // namespace ns
