#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/CompositingOperation.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/AppKit/ImageRep.h"
#include "Platform/Base/Data.h"

namespace ns {

class Bundle;
class CairoCanvas;
class Pasteboard;

// Names of the system's own images.
inline constexpr const char* ImageNameFolder = "NSFolder";
inline constexpr const char* ImageNameListViewTemplate = "NSListViewTemplate";
inline constexpr const char* ImageNameShareTemplate = "NSShareTemplate";

// An image (NSImage): a size in points, representations and a template flag.
class Image final : public objc::Object {
 public:
  // A file bigger than this is not read as an image: no accepted image needs more.
  static constexpr std::uint64_t maximumFileSize = std::uint64_t{256} << 20;

  // An empty image whose size was never set: it shows its first representation's size.
  static objc::Ref<Image> make();
  // An empty image of the size, with no representation.
  static objc::Ref<Image> make(Size size);
  // The image of encoded image data (a bitmap format or a PDF), holding its one representation;
  // nothing when the bytes are not an image.
  static objc::Ref<Image> makeWithData(const Data& data);
  // The image of a regular file's bytes; nothing for a missing or unreadable file, a FIFO, device or
  // folder (never waited on), one above maximumFileSize, or bytes that are not an image.
  static objc::Ref<Image> makeWithContentsOfFile(const std::string& path);
  // The image the pasteboard holds: data of one of imageTypes(), else the file of a file URL.
  static objc::Ref<Image> makeWithPasteboard(const Pasteboard& pasteboard);
  // Whether the pasteboard offers data of an image type, or a file URL naming a file of an image
  // type by its extension; the data itself is not decoded.
  static bool canInitWithPasteboard(const Pasteboard& pasteboard);
  // The type identifiers of everything an image is read from.
  static const std::vector<std::string>& imageTypes();
  // A new copy of the system image of that name (ImageNameFolder, ImageNameShareTemplate,
  // ImageNameListViewTemplate, the status images), drawn by our own code; nothing for any other name.
  static objc::Ref<Image> named(std::string_view name);
  // The shared image of the name: the one registered under it, else the main bundle's PNG
  // resource or the system image of that name, made once and registered. Nothing otherwise.
  static objc::Ref<Image> imageNamed(std::string_view name);
  // The bundle's PNG resource of that name, decoded; nothing when missing or no image.
  static objc::Ref<Image> forResource(const Bundle& bundle, std::string_view name);

  OBJC_OBJECT

  Size size() const;
  void setSize(Size size) {
    size_ = size;
    sizeWasSet_ = true;
  }
  bool isTemplate() const { return template_; }
  const std::optional<std::string>& name() const { return name_; }
  // Registers the image under the name (nothing: unregisters it); false when another image holds
  // the name.
  bool setName(const std::optional<std::string>& name);
  void setTemplate(bool isTemplate) { template_ = isTemplate; }
  const std::vector<objc::Ref<ImageRep>>& representations() const { return representations_; }
  void addRepresentation(objc::Ref<ImageRep> representation);

  // The representation that draws best: the one with the most pixels, else a PDF page, else one
  // drawn on demand.
  objc::Ref<ImageRep> bestRepresentation() const;
  // Draws the whole image into the rectangle of the canvas with the operation at the opacity.
  // False when it has no representation that draws.
  bool draw(CairoCanvas& canvas, Rect destination, CompositingOperation operation, double fraction) const;
  // Draws the whole image over the whole bitmap, replacing its pixels (copy compositing).
  // False when the image has no representation that draws.
  bool drawInBitmap(BitmapImageRep& target) const;

  // A new image of the same size, flag and representations; drawing into either leaves the other.
  objc::Ref<Image> copy() const;
  // Draws the whole source into the rectangle (in points, origin at the bottom left) with the
  // operation, its opacity scaled by the fraction. The image becomes one bitmap of its size in
  // points, one pixel a point. False, and the image unchanged, when it has no size of a pixel or
  // more, or the source has no pixels.
  bool drawImage(const Image& source, Rect destination, CompositingOperation operation, double fraction);
  // The TIFF encoding of its best representation, rendered at its size; nothing without pixels.
  std::optional<Data> tiffRepresentation() const;

  // Drawing into the image (ImageFocus.cpp). Between lockFocus and unlockFocus the image's own
  // recording is the current graphics context, origin at the image's bottom left, starting with
  // what the image showed; unlockFocus makes the recording the image's one representation, which
  // paints its operations at any size. An unlockFocus without a lockFocus does nothing.
  void lockFocus();
  void unlockFocus();
  // Answers whether it drew; the rectangle is the image's bounds.
  using DrawingHandler = std::function<bool(Rect)>;
  // An image drawn by the handler each time it is drawn, recorded in unflipped coordinates.
  static objc::Ref<Image> makeWithDrawingHandler(Size size, bool flipped, DrawingHandler handler);
  // What was drawn into the image, in its own coordinates: its last focus's recording, or its
  // handler's drawing made now; nothing for other images.
  objc::Ref<GraphicsContext> recordedDrawing() const { return recorder_ ? recorder_() : nullptr; }

 private:
  Size size_;
  bool sizeWasSet_ = false;
  bool template_ = false;
  std::optional<std::string> name_;
  std::vector<objc::Ref<ImageRep>> representations_;
  std::function<objc::Ref<GraphicsContext>()> recorder_;
  objc::Ref<GraphicsContext> focusContext_;
  std::shared_ptr<GraphicsContext::Scope> focusScope_;
};

}  // namespace ns
