/*
 * Gives the codes, domain and dictionary keys of URL-loading errors, and make, which turns a code
 * and a URL into an error.
 */
#pragma once

#include <cstdint>
#include <string>

#include "Platform/ObjC/Error.h"

namespace ns {

// The platform's URL-loading errors (NSURLErrorDomain) with the failing URL in their information.
namespace URLError {
inline constexpr const char* domain = "NSURLErrorDomain";
inline constexpr const char* failingURLKey = "NSErrorFailingURLKey";
inline constexpr const char* failingURLStringKey = "NSErrorFailingURLStringKey";
// These are the platform's own numbers, which callers may compare with, so they must not be
// renumbered.
enum Code : std::int64_t {
  unknown = -1,
  cancelled = -999,
  badURL = -1000,
  timedOut = -1001,
  unsupportedURL = -1002,
  cannotFindHost = -1003,
  cannotConnectToHost = -1004,
  networkConnectionLost = -1005,
  httpTooManyRedirects = -1007,
  badServerResponse = -1011,
  appTransportSecurityRequiresSecureConnection = -1022,
  fileDoesNotExist = -1100,
  secureConnectionFailed = -1200,
  serverCertificateUntrusted = -1202,
};

// Takes the URL as text so that one that does not parse can still be reported.
ErrorRef make(Code code, const std::string& failingURL);
}  // namespace URLError

}  // namespace ns
