#pragma once

#include <cstdint>
#include <string>

#include "Platform/AppKit/Cell.h"

namespace ns {

// The platform's image scalings, alignments and frame styles, with their raw values.
namespace ImageScaling {
inline constexpr std::uint64_t proportionallyDown = 0;
inline constexpr std::uint64_t axesIndependently = 1;
inline constexpr std::uint64_t none = 2;
inline constexpr std::uint64_t proportionallyUpOrDown = 3;
}  // namespace ImageScaling
namespace ImageAlignment {
inline constexpr std::uint64_t center = 0;
inline constexpr std::uint64_t top = 1;
inline constexpr std::uint64_t topLeft = 2;
inline constexpr std::uint64_t topRight = 3;
inline constexpr std::uint64_t left = 4;
inline constexpr std::uint64_t bottom = 5;
inline constexpr std::uint64_t bottomLeft = 6;
inline constexpr std::uint64_t bottomRight = 7;
inline constexpr std::uint64_t right = 8;
}  // namespace ImageAlignment
namespace ImageFrameStyle {
inline constexpr std::uint64_t none = 0;
inline constexpr std::uint64_t photo = 1;
inline constexpr std::uint64_t grayBezel = 2;
inline constexpr std::uint64_t groove = 3;
inline constexpr std::uint64_t button = 4;
}  // namespace ImageFrameStyle

// A cell that shows an image (NSImageCell). Drawing records the image where it lands in the frame
// after scaling and alignment, with the cell's background style, frame style and enabled state.
class ImageCell : public Cell {
 public:
  static objc::Ref<ImageCell> make() { return std::make_shared<ImageCell>(); }
  OBJC_OBJECT

  objc::Ref<Image> image() const;
  void setImage(const objc::Ref<Image>& image) { NS_MAIN_THREAD_ONLY(); setObjectValue(objc::Value(image)); }
  std::uint64_t imageScaling() const { NS_MAIN_THREAD_ONLY(); return imageScaling_; }
  void setImageScaling(std::uint64_t scaling) { NS_MAIN_THREAD_ONLY(); imageScaling_ = scaling <= 3 ? scaling : imageScaling_; }
  std::uint64_t imageAlignment() const { NS_MAIN_THREAD_ONLY(); return imageAlignment_; }
  void setImageAlignment(std::uint64_t alignment) { NS_MAIN_THREAD_ONLY(); imageAlignment_ = alignment <= 8 ? alignment : imageAlignment_; }
  std::uint64_t imageFrameStyle() const { NS_MAIN_THREAD_ONLY(); return imageFrameStyle_; }
  void setImageFrameStyle(std::uint64_t style) { NS_MAIN_THREAD_ONLY(); imageFrameStyle_ = style <= 4 ? style : imageFrameStyle_; }
  bool isBezeled() const { NS_MAIN_THREAD_ONLY(); return bezeled_; }
  void setBezeled(bool bezeled) { NS_MAIN_THREAD_ONLY(); bezeled_ = bezeled; }
  bool isBordered() const { NS_MAIN_THREAD_ONLY(); return bordered_; }
  void setBordered(bool bordered) { NS_MAIN_THREAD_ONLY(); bordered_ = bordered; }
  bool isEditable() const { NS_MAIN_THREAD_ONLY(); return editable_; }
  void setEditable(bool editable) { NS_MAIN_THREAD_ONLY(); editable_ = editable; }

  void initImageCell(const objc::Ref<Image>& image) override { NS_MAIN_THREAD_ONLY(); setImage(image); }
  void copyState(const Cell& other) override;
  // Where the image lands in the frame: scaled as the cell says, then aligned; empty without an
  // image of some size or a frame of some size.
  Rect imageRect(Rect frame) const;
  void drawInteriorWithFrame(Rect frame, const objc::Ref<View>& view) override;

  // What a recording shows of an image: its name, else its size.
  static std::string label(const Image& image);

 private:
  std::uint64_t imageScaling_ = ImageScaling::proportionallyDown;
  std::uint64_t imageAlignment_ = ImageAlignment::center;
  std::uint64_t imageFrameStyle_ = ImageFrameStyle::none;
  bool bezeled_ = false;
  bool bordered_ = false;
  bool editable_ = false;
};

}  // namespace ns
