#pragma once

#include <map>

#include "Platform/Foundation/URLResponse.h"

namespace ns {

// An HTTP server's answer (NSHTTPURLResponse): the status code and the header fields too.
class HTTPURLResponse final : public URLResponse {
 public:
  HTTPURLResponse(objc::Ref<URL> url, std::string mimeType, std::int64_t expectedContentLength, std::int64_t statusCode,
                  std::map<std::string, std::string> headerFields)
      : URLResponse(std::move(url), std::move(mimeType), expectedContentLength, std::nullopt),
        statusCode_(statusCode),
        headerFields_(std::move(headerFields)) {}
  OBJC_OBJECT

  std::int64_t statusCode() const { return statusCode_; }
  const std::map<std::string, std::string>& allHeaderFields() const { return headerFields_; }
  // Names compare without regard to case.
  std::optional<std::string> valueForHTTPHeaderField(const std::string& name) const;

 private:
  std::int64_t statusCode_;
  std::map<std::string, std::string> headerFields_;
};

}  // namespace ns
