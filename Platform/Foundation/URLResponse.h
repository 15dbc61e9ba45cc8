#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Platform/Foundation/URL.h"

namespace ns {

// What a server answered (NSURLResponse; NSHTTPURLResponse when it has a status code): the URL, the
// MIME type, the expected length and, for HTTP, the status code and header fields.
class URLResponse final : public objc::Object {
 public:
  struct HTTP {
    std::int64_t statusCode = 200;
    std::map<std::string, std::string> headerFields;
  };

  URLResponse(objc::Ref<URL> url, std::string mimeType, std::int64_t expectedContentLength,
              std::optional<std::string> textEncodingName, std::optional<HTTP> http)
      : url_(std::move(url)),
        mimeType_(std::move(mimeType)),
        expectedContentLength_(expectedContentLength),
        textEncodingName_(std::move(textEncodingName)),
        http_(std::move(http)) {}
  static objc::Ref<URLResponse> make(objc::Ref<URL> url, std::string mimeType, std::int64_t expectedContentLength,
                                     std::optional<std::string> textEncodingName = std::nullopt,
                                     std::optional<HTTP> http = std::nullopt) {
    return std::make_shared<URLResponse>(std::move(url), std::move(mimeType), expectedContentLength,
                                         std::move(textEncodingName), std::move(http));
  }

  const objc::Class& objcClass() const override;

  const objc::Ref<URL>& url() const { return url_; }
  const std::string& mimeType() const { return mimeType_; }
  // -1 when unknown.
  std::int64_t expectedContentLength() const { return expectedContentLength_; }
  const std::optional<std::string>& textEncodingName() const { return textEncodingName_; }
  bool isHTTP() const { return http_.has_value(); }
  std::int64_t statusCode() const { return http_ ? http_->statusCode : 0; }
  std::map<std::string, std::string> allHeaderFields() const { return http_ ? http_->headerFields : std::map<std::string, std::string>{}; }
  // Names compare without regard to case.
  std::optional<std::string> valueForHTTPHeaderField(const std::string& name) const;

 private:
  objc::Ref<URL> url_;
  std::string mimeType_;
  std::int64_t expectedContentLength_;
  std::optional<std::string> textEncodingName_;
  std::optional<HTTP> http_;
};

}  // namespace ns
