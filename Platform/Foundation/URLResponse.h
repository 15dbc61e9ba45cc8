/*
 * Holds the facts known about an answer before its content is read. The values are set by the
 * constructor and only read afterwards; the class is not final, so more specific responses can
 * derive from it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/URL.h"

namespace ns {

// What a server answered (NSURLResponse): the URL, the MIME type and the expected length.
class URLResponse : public objc::Object {
 public:
  URLResponse(objc::Ref<URL> url, std::string mimeType, std::int64_t expectedContentLength,
              std::optional<std::string> textEncodingName)
      : url_(std::move(url)),
        mimeType_(std::move(mimeType)),
        expectedContentLength_(expectedContentLength),
        textEncodingName_(std::move(textEncodingName)) {}
  OBJC_OBJECT

  const objc::Ref<URL>& url() const { return url_; }
  const std::string& mimeType() const { return mimeType_; }
  // -1 when unknown.
  std::int64_t expectedContentLength() const { return expectedContentLength_; }
  // Empty when no encoding was named.
  const std::optional<std::string>& textEncodingName() const { return textEncodingName_; }

 private:
  objc::Ref<URL> url_;
  std::string mimeType_;
  std::int64_t expectedContentLength_;
  std::optional<std::string> textEncodingName_;
};

}  // namespace ns
