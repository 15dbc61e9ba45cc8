#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/Image.h"

// One stored bitmap of a custom icon: base64 text of a PNG (TIFF when PNG writing fails) and its
// pixel width. The class operations tell whether an image can be a custom icon, turn an image into
// entries of 16 to 96 pixels and turn entries back into one image. Each runs its work on the main
// thread and waits for it: the main thread must never wait on a thread that calls them.
class VXCorvaneCustomImage final : public objc::Object {
 public:
  // The five sizes, in pixels, that custom icons are stored in.
  struct Sizes {
    static constexpr ns::Size _16{16, 16};
    static constexpr ns::Size _32{32, 32};
    static constexpr ns::Size _48{48, 48};
    static constexpr ns::Size _64{64, 64};
    static constexpr ns::Size _96{96, 96};
  };

  VXCorvaneCustomImage() = default;
  static objc::Ref<VXCorvaneCustomImage> make(std::string data, std::int64_t size);
  // The entry of one bitmap; nothing when it can be written neither as PNG nor as TIFF.
  static objc::Ref<VXCorvaneCustomImage> make(const ns::BitmapImageRep& bitmap);
  OBJC_OBJECT

  void initWithData(std::string data, std::int64_t size);
  const std::string& data() const { return data_; }
  std::int64_t size() const { return size_; }

  // Every representation square (a PDF page's bounds too), and a square PDF page or a bitmap of 16
  // pixels or more among them.
  static bool isConformingImage(const objc::Ref<ns::Image>& image);
  // The entries in ascending size, each size the image can give once; with the flag, an image
  // without bitmaps gives one bitmap drawn at the screen's scale. Never nil.
  static std::vector<objc::Ref<VXCorvaneCustomImage>> customImagesWithImage(
      const objc::Ref<ns::Image>& image, bool createBitmapRepresentationIfNonExists = true);
  // One image holding a representation per decodable entry, sized in points by the entry's size.
  // Empty entries are skipped; undecodable ones, non-entries and sizes of 0 or less are skipped
  // with one warning each through the logger (none without a logger). Never nil.
  static objc::Ref<ns::Image> nsImageFromCustomImages(const std::vector<objc::Value>& entries,
                                                      const std::shared_ptr<VXLogger>& logger);

 private:
  std::string data_;
  std::int64_t size_ = 0;
};
