#pragma once

#include <string_view>

#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Value.h"

// A web location file: the address saved when a link is dragged onto the desktop.
class VXWebLocationFile final : public objc::Object {
 public:
  VXWebLocationFile() = default;
  // nullptr when "URL" is missing, no string, or no URL (the empty text, spaces): nothing is
  // escaped and no scheme is added.
  static objc::Ref<VXWebLocationFile> make(objc::Ref<ns::URL> fileURL, objc::Dictionary dictionary);

  // The location of a file URL's file, or of bytes that came from it (the URL only recorded).
  static objc::Ref<VXWebLocationFile> withFileURL(const objc::Ref<ns::URL>& fileURL);
  static objc::Ref<VXWebLocationFile> withFileURL(const objc::Ref<ns::URL>& fileURL, std::string_view bytes);

  OBJC_OBJECT

  const objc::Ref<ns::URL>& fileURL() const { return fileURL_; }
  const objc::Dictionary& dictionary() const { return dictionary_; }
  const objc::Ref<ns::URL>& url() const { return url_; }

 private:
  objc::Ref<ns::URL> fileURL_;
  objc::Dictionary dictionary_;
  objc::Ref<ns::URL> url_;
};
