#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "CorvixNativeUI/Import/ScreenSharing/VXScreenSharingLocationRestorationAttributes.h"
#include "Platform/ObjC/Object.h"

// A screen-sharing location file: the address of a remote screen and the viewer's saved settings.
class VXScreenSharingLocationFile final : public objc::Object {
 public:
  VXScreenSharingLocationFile() = default;
  static objc::Ref<VXScreenSharingLocationFile> make(std::string filePath, std::string url,
                                                     objc::Ref<VXScreenSharingLocationRestorationAttributes> attributes);

  // The location of the file at the path, of bytes from it, or of its dictionary; nullptr when the
  // file cannot be read, is no property list with a dictionary at its top, or has no string "URL".
  static objc::Ref<VXScreenSharingLocationFile> withFilePath(const std::string& filePath);
  static objc::Ref<VXScreenSharingLocationFile> withFilePath(const std::string& filePath, std::string_view bytes);
  static objc::Ref<VXScreenSharingLocationFile> withFilePath(const std::string& filePath,
                                                             const objc::Dictionary& dictionary);
  // The text without a leading "vnc://" (compared ignoring ASCII case); the rest kept byte for byte.
  static std::string urlWithoutVNCScheme(std::string_view url);

  OBJC_OBJECT

  void initWithFilePath(std::string filePath, std::string url,
                        objc::Ref<VXScreenSharingLocationRestorationAttributes> attributes);

  const std::string& filePath() const { return filePath_; }
  // The "URL" entry exactly as stored.
  const std::string& url() const { return url_; }
  const objc::Ref<VXScreenSharingLocationRestorationAttributes>& restorationAttributes() const {
    return restorationAttributes_;
  }

 private:
  std::string filePath_;
  std::string url_;
  objc::Ref<VXScreenSharingLocationRestorationAttributes> restorationAttributes_;
};
