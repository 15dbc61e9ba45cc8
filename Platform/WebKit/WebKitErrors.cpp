/*
 * Turns GLib and WebKitGTK errors into the platform's error objects. A failed load goes through
 * navigationError, which tries the policy domain, then the mapping in urlErrorCodeFor, and then
 * falls back to an unknown URL error with the engine's text. A failed script goes through
 * scriptError, which splits an exception message into location and text. Load errors are built by
 * withDomain and web view errors by wkError, and both put the readable text under
 * LocalizedDescriptionKey.
 */
#include "Platform/WebKit/WebKitErrors.h"

#include <webkit2/webkit2.h>

#include <charconv>
#include <optional>

#include "Platform/Foundation/URL.h"

namespace ns {
namespace {

// The switch has no default, so a compiler that checks enum switches can point out a new code that
// lacks a text. The unknown code, and a value outside the enum, get the text at the end.
const char* urlErrorDescription(URLErrorCode code) {
  switch (code) {
    case URLErrorCode::cancelled: return "cancelled";
    case URLErrorCode::badURL: return "bad URL";
    case URLErrorCode::timedOut: return "The request timed out.";
    case URLErrorCode::unsupportedURL: return "unsupported URL";
    case URLErrorCode::cannotFindHost: return "A server with the specified hostname could not be found.";
    case URLErrorCode::cannotConnectToHost: return "Could not connect to the server.";
    case URLErrorCode::networkConnectionLost: return "The network connection was lost.";
    case URLErrorCode::notConnectedToInternet: return "The Internet connection appears to be offline.";
    case URLErrorCode::badServerResponse: return "The server returned a bad response.";
    case URLErrorCode::userCancelledAuthentication: return "The user cancelled authentication.";
    case URLErrorCode::fileDoesNotExist: return "The requested URL was not found on this server.";
    case URLErrorCode::noPermissionsToReadFile: return "The file could not be read because you don't have permission to view it.";
    case URLErrorCode::secureConnectionFailed: return "An SSL error has occurred and a secure connection to the server cannot be made.";
    case URLErrorCode::serverCertificateUntrusted: return "The certificate for this server is invalid.";
    case URLErrorCode::unknown: break;
  }
  return "An unknown error occurred.";
}

const char* webKitErrorDescription(WebKitErrorCode code) {
  switch (code) {
    case WebKitErrorCode::cannotShowMIMEType: return "Content with specified MIME type can't be shown";
    case WebKitErrorCode::cannotShowURL: return "The URL can't be shown";
    case WebKitErrorCode::frameLoadInterruptedByPolicyChange: return "Frame load interrupted";
    case WebKitErrorCode::cannotUseRestrictedPort: return "Not allowed to use restricted network port";
  }
  return "";
}

// Builds the part of userInfo that load errors share. An empty URL adds no URL keys; text that
// gives no URL object is still kept in its string form.
objc::Dictionary failingURLInfo(const std::string& failingURL, const GError* underlying) {
  objc::Dictionary info;
  if (!failingURL.empty()) {
    info.emplace(URLErrorFailingURLStringErrorKey, failingURL);
    if (auto url = URL::withString(failingURL)) info.emplace(URLErrorFailingURLErrorKey, url);
  }
  // The GError stays with the caller: its domain name, code and message go into a new Error nested
  // under UnderlyingErrorKey.
  if (underlying)
    info.emplace(UnderlyingErrorKey, Error::make(g_quark_to_string(underlying->domain), underlying->code,
                                                 {{LocalizedDescriptionKey, std::string(underlying->message)}}));
  return info;
}

ErrorRef withDomain(const char* domain, std::int64_t code, const char* description, const std::string& failingURL,
                    const GError* underlying) {
  auto info = failingURLInfo(failingURL, underlying);
  info.emplace(LocalizedDescriptionKey, std::string(description));
  return Error::make(domain, code, std::move(info));
}

ErrorRef asURLError(URLErrorCode code, const std::string& failingURL, const GError* underlying) {
  return withDomain(URLErrorDomain, static_cast<std::int64_t>(code), urlErrorDescription(code), failingURL, underlying);
}

// The domain is compared before the code because GLib numbers error codes separately in each
// domain, so equal numbers can mean different things. An empty result leaves the choice to
// navigationError.
std::optional<URLErrorCode> urlErrorCodeFor(const GError* error) {
  if (error->domain == WEBKIT_NETWORK_ERROR) {
    switch (error->code) {
      case WEBKIT_NETWORK_ERROR_CANCELLED: return URLErrorCode::cancelled;
      case WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL: return URLErrorCode::unsupportedURL;
      case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST: return URLErrorCode::fileDoesNotExist;
      case WEBKIT_NETWORK_ERROR_TRANSPORT: return URLErrorCode::networkConnectionLost;
      default: return std::nullopt;
    }
  }
  if (error->domain == G_RESOLVER_ERROR) return URLErrorCode::cannotFindHost;
  if (error->domain == G_TLS_ERROR) return URLErrorCode::serverCertificateUntrusted;
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CANCELLED: return URLErrorCode::cancelled;
      case G_IO_ERROR_TIMED_OUT: return URLErrorCode::timedOut;
      case G_IO_ERROR_CONNECTION_REFUSED:
      case G_IO_ERROR_HOST_UNREACHABLE: return URLErrorCode::cannotConnectToHost;
      case G_IO_ERROR_NETWORK_UNREACHABLE: return URLErrorCode::notConnectedToInternet;
      // A missing file and a directory where a file was expected give the same answer, code -1100.
      case G_IO_ERROR_NOT_FOUND:
      case G_IO_ERROR_IS_DIRECTORY: return URLErrorCode::fileDoesNotExist;
      case G_IO_ERROR_PERMISSION_DENIED: return URLErrorCode::noPermissionsToReadFile;
      case G_IO_ERROR_BROKEN_PIPE: return URLErrorCode::networkConnectionLost;
      case G_IO_ERROR_INVALID_DATA: return URLErrorCode::badServerResponse;
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

// insert_or_assign makes the description argument win over a LocalizedDescriptionKey already in
// userInfo.
ErrorRef wkError(WKErrorCode code, std::string description, objc::Dictionary userInfo) {
  userInfo.insert_or_assign(LocalizedDescriptionKey, std::move(description));
  return Error::make(WKErrorDomain, static_cast<std::int64_t>(code), std::move(userInfo));
}

ErrorRef urlError(URLErrorCode code, const std::string& failingURL) { return asURLError(code, failingURL, nullptr); }

ErrorRef webKitError(WebKitErrorCode code, const std::string& failingURL) {
  return withDomain(WebKitErrorDomain, static_cast<std::int64_t>(code), webKitErrorDescription(code), failingURL, nullptr);
}

// The error must not be null, since its domain is read at once; it is only read here and remains
// the caller's to free. For example, G_IO_ERROR_TIMED_OUT becomes code -1001 in NSURLErrorDomain,
// with the GLib error nested inside.
ErrorRef navigationError(const GError* error, const std::string& failingURL) {
  if (error->domain == WEBKIT_POLICY_ERROR) {
    const auto code = [&] {
      switch (error->code) {
        case WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE: return WebKitErrorCode::cannotShowMIMEType;
        case WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI: return WebKitErrorCode::cannotShowURL;
        case WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT: return WebKitErrorCode::cannotUseRestrictedPort;
        // A policy error without its own case counts as an interrupted load, so this branch always
        // has a code.
        default: return WebKitErrorCode::frameLoadInterruptedByPolicyChange;
      }
    }();
    return withDomain(WebKitErrorDomain, static_cast<std::int64_t>(code), webKitErrorDescription(code), failingURL, error);
  }
  if (const auto code = urlErrorCodeFor(error)) return asURLError(*code, failingURL, error);
  // Anything else keeps the engine's own words.
  return withDomain(URLErrorDomain, static_cast<std::int64_t>(URLErrorCode::unknown), error->message, failingURL, error);
}

namespace {

struct LocatedScriptError {
  std::string sourceURL;
  std::int64_t line = 0;
  std::int64_t column = 0;
  std::string message;
};

// Reads the digits at `at` up to `end`; nothing when there are none or they do not fit.
std::optional<std::int64_t> number(std::string_view text, std::size_t at, std::size_t end) {
  std::int64_t value = 0;
  // from_chars works on a bounded range, so the view needs no terminating zero. Requiring stop to
  // reach the end rejects text such as 12ab, which merely starts with digits, and a value too big
  // for 64 bits comes back as an error.
  const auto [stop, error] = std::from_chars(text.data() + at, text.data() + end, value);
  if (error != std::errc() || stop != text.data() + end || at == end) return std::nullopt;
  return value;
}

std::optional<LocatedScriptError> locateScriptError(std::string_view text) {
  for (std::size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
    const std::size_t lineEnd = text.find(':', colon + 1);
    // Later colons have even less text after them, so once a needed separator is missing no later
    // start can match.
    if (lineEnd == std::string_view::npos) break;
    const std::size_t columnEnd = text.find(": ", lineEnd + 1);
    if (columnEnd == std::string_view::npos) break;
    const auto line = number(text, colon + 1, lineEnd);
    const auto column = number(text, lineEnd + 1, columnEnd);
    // Both numbers must be readable, otherwise the search moves on to the next colon. The message
    // starts two characters after columnEnd, past the colon and the blank.
    if (line && column)
      return LocatedScriptError{std::string(text.substr(0, colon)), *line, *column, std::string(text.substr(columnEnd + 2))};
  }
  return std::nullopt;
}

}  // namespace

ErrorRef scriptError(const GError* error) {
  if (error->domain == WEBKIT_JAVASCRIPT_ERROR && error->code == WEBKIT_JAVASCRIPT_ERROR_SCRIPT_FAILED) {
    // The engine reports "<source URL>:<line>:<column>: <message>"; the URL itself may hold colons,
    // and the message anything at all, so the first such place is the one the engine wrote.
    const std::string text = error->message;
    objc::Dictionary info;
    // Without a readable location the whole engine text becomes the message, and the line, column
    // and source keys are left out, so callers must check for them.
    if (const auto located = locateScriptError(text)) {
      info.emplace(WKJavaScriptExceptionMessageKey, located->message);
      info.emplace(WKJavaScriptExceptionLineNumberKey, located->line);
      info.emplace(WKJavaScriptExceptionColumnNumberKey, located->column);
      // An empty source, as in ":1:2: Error", is left out rather than stored as an empty string.
      if (!located->sourceURL.empty()) info.emplace(WKJavaScriptExceptionSourceURLKey, located->sourceURL);
    } else {
      info.emplace(WKJavaScriptExceptionMessageKey, text);
    }
    return wkError(WKErrorCode::javaScriptExceptionOccurred, "A JavaScript exception occurred", std::move(info));
  }
  if (error->domain == WEBKIT_JAVASCRIPT_ERROR && error->code == WEBKIT_JAVASCRIPT_ERROR_INVALID_RESULT)
    return wkError(WKErrorCode::javaScriptResultTypeIsUnsupported, "JavaScript execution returned a result of an unsupported type");
  if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_CANCELLED)
    return wkError(WKErrorCode::webViewInvalidated, "The web view was invalidated");
  // Other failures share the unknown code, so the engine's message is what tells them apart.
  return wkError(WKErrorCode::unknown, error->message);
}

ErrorRef webEngineUnavailableError(const std::string& reason) {
  return wkError(WKErrorCode::unknown, "The web engine is not available: " + reason);
}

}  // namespace ns
