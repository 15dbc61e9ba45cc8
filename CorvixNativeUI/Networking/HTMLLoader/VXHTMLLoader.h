#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Protocol.h"

// Takes the HTML (may be nil) and an error (may be nil).
using VXHTMLLoaderCompletion = std::function<void(std::optional<std::string> html, ns::ErrorRef error)>;

// url: the page to load; userAgentString: the user agent to send, nil keeping the web view's own;
// timeout: the request's time-out in seconds; load: loads the page and completes once.
#define VX_HTML_LOADER_PROTOCOL(X, C)                                            \
  X(C, objc::Ref<ns::URL>, url, "url", const)                                    \
  X(C, std::optional<std::string>, userAgentString, "userAgentString", const)    \
  X(C, double, timeout, "timeout", const)                                        \
  X(C, void, load, "loadWithCompletion:", , VXHTMLLoaderCompletion)

// Loads one web page headless and hands back its HTML.
class VXHTMLLoader {
 public:
  using Completion = VXHTMLLoaderCompletion;
  virtual ~VXHTMLLoader() = default;
  OBJC_PROTOCOL_MEMBERS(VX_HTML_LOADER_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXHTMLLoader, VX_HTML_LOADER_PROTOCOL)
