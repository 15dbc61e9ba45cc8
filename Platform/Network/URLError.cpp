/*
 * Builds the errors with which URL loads end. make is the entry point: it looks up a readable text
 * for the code in describe, adds the failing URL, and wraps both in an Error of the URL-loading
 * domain.
 */
#include "Platform/Network/URLError.h"

#include "Platform/Foundation/URL.h"

namespace ns::URLError {

namespace {

const char* describe(Code code) {
  switch (code) {
    case unknown: return "An unknown error occurred.";
    case cancelled: return "cancelled";
    case badURL: return "unsupported URL";
    case timedOut: return "The request timed out.";
    case unsupportedURL: return "unsupported URL";
    case cannotFindHost: return "A server with the specified hostname could not be found.";
    case cannotConnectToHost: return "Could not connect to the server.";
    case networkConnectionLost: return "The network connection was lost.";
    case httpTooManyRedirects: return "too many HTTP redirects";
    case badServerResponse: return "The server returned a bad response.";
    case appTransportSecurityRequiresSecureConnection:
      return "The resource could not be loaded because a secure connection is required.";
    case fileDoesNotExist: return "The requested URL was not found on this server.";
    case secureConnectionFailed: return "An SSL error has occurred and a secure connection to the server cannot be made.";
    case serverCertificateUntrusted: return "The certificate for this server is invalid.";
  }
  // Each listed code returns inside the switch, so only a number cast to Code from elsewhere gets
  // here.
  return "An unknown error occurred.";
}

}  // namespace

ErrorRef make(Code code, const std::string& failingURL) {
  objc::Dictionary info{{LocalizedDescriptionKey, describe(code)}, {failingURLStringKey, failingURL}};
  // The text is stored in any case, but this key only when the text parses as a URL, so readers
  // must expect it to be absent.
  if (auto url = URL::withString(failingURL)) info.emplace(failingURLKey, objc::Value(url));
  return Error::make(domain, code, std::move(info));
}

}  // namespace ns::URLError
