#pragma once

#include <cstdint>
#include <string>

#include "Platform/ObjC/Error.h"

typedef struct _GError GError;

namespace ns {

// The web view's error domains and the codes callers test, with the platform's raw values.
inline constexpr const char* WKErrorDomain = "WKErrorDomain";
inline constexpr const char* WebKitErrorDomain = "WebKitErrorDomain";
inline constexpr const char* URLErrorDomain = "NSURLErrorDomain";
inline constexpr const char* URLErrorFailingURLErrorKey = "NSErrorFailingURLKey";
inline constexpr const char* URLErrorFailingURLStringErrorKey = "NSErrorFailingURLStringKey";
inline constexpr const char* WKJavaScriptExceptionMessageKey = "WKJavaScriptExceptionMessage";
inline constexpr const char* WKJavaScriptExceptionLineNumberKey = "WKJavaScriptExceptionLineNumber";
inline constexpr const char* WKJavaScriptExceptionColumnNumberKey = "WKJavaScriptExceptionColumnNumber";
inline constexpr const char* WKJavaScriptExceptionSourceURLKey = "WKJavaScriptExceptionSourceURL";

enum class WKErrorCode : std::int64_t {
  unknown = 1,
  webContentProcessTerminated = 2,
  webViewInvalidated = 3,
  javaScriptExceptionOccurred = 4,
  javaScriptResultTypeIsUnsupported = 5,
};

enum class WebKitErrorCode : std::int64_t {
  cannotShowMIMEType = 100,
  cannotShowURL = 101,
  frameLoadInterruptedByPolicyChange = 102,
  cannotUseRestrictedPort = 103,
};

enum class URLErrorCode : std::int64_t {
  unknown = -1,
  cancelled = -999,
  badURL = -1000,
  timedOut = -1001,
  unsupportedURL = -1002,
  cannotFindHost = -1003,
  cannotConnectToHost = -1004,
  networkConnectionLost = -1005,
  notConnectedToInternet = -1009,
  badServerResponse = -1011,
  userCancelledAuthentication = -1012,
  fileDoesNotExist = -1100,
  noPermissionsToReadFile = -1102,
  secureConnectionFailed = -1200,
  serverCertificateUntrusted = -1202,
};

ErrorRef wkError(WKErrorCode code, std::string description, objc::Dictionary userInfo = {});
// A load's failure: the engine's error as the platform reports it, with the failing URL and the
// engine's own error underneath.
ErrorRef navigationError(const GError* error, const std::string& failingURL);
ErrorRef urlError(URLErrorCode code, const std::string& failingURL);
ErrorRef webKitError(WebKitErrorCode code, const std::string& failingURL);
// A script evaluation's failure; an exception keeps the script's message, line and column.
ErrorRef scriptError(const GError* error);
ErrorRef webEngineUnavailableError(const std::string& reason);

}  // namespace ns
