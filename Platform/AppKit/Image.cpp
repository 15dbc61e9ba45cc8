/*
 * Builds images from encoded data, files, pasteboards, bundle resources and built-in drawings, and
 * renders them to a canvas or bitmap. The routes that read encoded bytes all end in makeWithData,
 * which wraps one representation in an image of that representation's size. Drawing runs the other
 * way: drawInBitmap makes a canvas and calls draw, which asks bestRepresentation what to paint,
 * and both tiffRepresentation and drawImage build on drawInBitmap. Names live in one process-wide
 * registry behind a mutex, which imageNamed and setName keep in step with each image's own name_.
 */
#include "Platform/AppKit/Image.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "Platform/AppKit/CIImageRep.h"
#include "Platform/AppKit/CairoCanvas.h"
#include "Platform/AppKit/CustomImageRep.h"
#include "Platform/AppKit/ImageCodecs.h"
#include "Platform/AppKit/PDFImageRep.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/StatusImages.h"
#include "Platform/AppKit/SystemImages.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

namespace {

// Gives the bitmap behind a representation, or nullptr for kinds without stored pixels, such as
// PDF pages and custom drawings. A CIImageRep counts as pixels through its rendering. The pointer
// does not own anything, so callers keep the representation alive while they use it.
const BitmapImageRep* pixelsOf(const ImageRep& rep) {
  if (const auto* bitmap = dynamic_cast<const BitmapImageRep*>(&rep)) return bitmap;
  if (const auto* filtered = dynamic_cast<const CIImageRep*>(&rep)) return &filtered->rendering();
  return nullptr;
}

// The images registered by name, shared by every holder.
struct NamedImages {
  std::mutex mutex;
  // std::less<> lets find take a string_view without building a std::string first.
  std::map<std::string, objc::Ref<Image>, std::less<>> images;
};

// A function-local static is constructed on first use, and the language makes that safe when
// several threads arrive together.
NamedImages& namedImages() {
  static NamedImages registry;
  return registry;
}

// The file extensions of imageTypes(), for file URLs on a pasteboard.
constexpr std::string_view imageFileExtensions[] = {"png", "jpg", "jpeg", "gif", "tif", "tiff", "bmp", "psd", "pdf"};

// Lower-cased by ASCII only, so that no locale turns "PNG" into anything else.
std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
  return text;
}

// The path of the pasteboard's file URL when its extension names an image type.
std::optional<std::string> imageFilePath(const Pasteboard& pasteboard) {
  const auto text = pasteboard.stringForType(PasteboardTypeFileURL);
  const auto url = text ? URL::withString(*text) : nullptr;
  if (!url || !url->isFileURL()) return std::nullopt;
  const std::string path = url->path();
  const auto extension = lowerCased(std::filesystem::path(path).extension().string());
  const bool image = std::any_of(std::begin(imageFileExtensions), std::end(imageFileExtensions), [&](std::string_view known) {
    // extension() keeps the dot, so "Photo.PNG" arrives here as ".png" and is compared as "png".
    // The size test must come first: substr(1) on an empty extension would throw, and a lone "."
    // names no type.
    return extension.size() > 1 && extension.substr(1) == known;
  });
  return image ? std::optional(path) : std::nullopt;
}

// Lets the init methods reuse the factories: the factory builds a separate image, whose flag,
// representations and size are then moved over to the already allocated self. A factory that
// yields nothing makes the initialiser return nil and leaves self untouched. The representations
// are shared with the temporary image, not duplicated.
template <class Make>
objc::Ref<Image> initialised(Image& self, Make make) {
  const auto made = make();
  if (!made) return nullptr;
  self.setTemplate(made->isTemplate());
  for (const auto& rep : made->representations()) self.addRepresentation(rep);
  self.setSize(made->size());
  return std::static_pointer_cast<Image>(self.self());
}

const objc::CategoryRegistration bundleImages{{
    .className = "NSBundle",
    .instanceMethods = {{"imageForResource:",
                         [](const Bundle& self, const std::string& name) { return Image::forResource(self, name); }}},
}};

}  // namespace

OBJC_CLASS(Image, "NSImage",
         .alloc = objc::allocate<Image>,
         .instanceMethods = {
              {"initWithSize:", [](Image& self, Size size) { self.setSize(size); }},
              {"initWithData:",
               [](Image& self, const Data& data) { return initialised(self, [&] { return Image::makeWithData(data); }); }},
              {"initWithContentsOfFile:",
               [](Image& self, const std::string& path) {
                 return initialised(self, [&] { return Image::makeWithContentsOfFile(path); });
               }},
              {"initWithPasteboard:",
               [](Image& self, const objc::Ref<Pasteboard>& pasteboard) {
                 return initialised(self, [&] { return pasteboard ? Image::makeWithPasteboard(*pasteboard) : nullptr; });
               }},
              {"size", &Image::size},
              {"setSize:", &Image::setSize},
              {"isTemplate", &Image::isTemplate},
              {"name", &Image::name},
              {"setName:", &Image::setName},
              {"setTemplate:", &Image::setTemplate},
              {"representations",
               [](const Image& self) {
                 // The array is built afresh on each call, so changing it does not alter the
                 // image's own list, though the representations in it are the same objects.
                 objc::Array list;
                 for (const auto& rep : self.representations()) list.emplace_back(rep);
                 return list;
               }},
              {"addRepresentation:", &Image::addRepresentation},
              {"copy", &Image::copy},
              {"TIFFRepresentation", &Image::tiffRepresentation},
          },
         .classMethods = {{"imageNamed:", [](const std::string& name) { return Image::imageNamed(name); }},
                          {"imageTypes", [] { return Image::imageTypes(); }},
                          {"canInitWithPasteboard:", [](const objc::Ref<Pasteboard>& pasteboard) {
                             return pasteboard && Image::canInitWithPasteboard(*pasteboard);
                           }}});

objc::Ref<Image> Image::make() { return std::make_shared<Image>(); }

objc::Ref<Image> Image::make(Size size) {
  auto image = std::make_shared<Image>();
  image->setSize(size);
  return image;
}

// The format is read from the bytes themselves, so a wrong file extension or pasteboard type does
// not matter here. Anything not recognised as a PDF is tried as a bitmap. Both branches are
// converted to the base reference because the conditional needs one common type.
objc::Ref<Image> Image::makeWithData(const Data& data) {
  objc::Ref<ImageRep> rep = imageFormatOf(data) == ImageFormat::pdf
                                ? objc::Ref<ImageRep>(PDFImageRep::imageRepWithData(data))
                                : objc::Ref<ImageRep>(BitmapImageRep::imageRepWithData(data));
  if (!rep) return nullptr;
  // The size is read before the representation is moved from on the next line.
  auto image = make(rep->size());
  image->addRepresentation(std::move(rep));
  return image;
}

objc::Ref<Image> Image::makeWithContentsOfFile(const std::string& path) {
  const auto data = readFileData(path, false, maximumFileSize);
  return data ? makeWithData(*data) : nullptr;
}

// The order is also the order of preference in makeWithPasteboard, so PNG data wins over TIFF when
// both are offered. A type added here needs its extensions in imageFileExtensions too, or file
// URLs of that type are not accepted.
const std::vector<std::string>& Image::imageTypes() {
  static const std::vector<std::string> types = {
      PasteboardTypePNG,         "public.jpeg", "com.compuserve.gif", PasteboardTypeTIFF, "com.microsoft.bmp",
      "com.adobe.photoshop-image", "com.adobe.pdf"};
  return types;
}

// Looks at type names and the extension only, so a true answer does not promise that
// makeWithPasteboard succeeds: the data may still fail to decode.
bool Image::canInitWithPasteboard(const Pasteboard& pasteboard) {
  const auto offered = pasteboard.types();
  for (const auto& type : imageTypes())
    if (std::find(offered.begin(), offered.end(), type) != offered.end()) return true;
  return imageFilePath(pasteboard).has_value();
}

objc::Ref<Image> Image::makeWithPasteboard(const Pasteboard& pasteboard) {
  // Data that does not decode is passed over rather than ending the search, so a later type, and
  // finally the file URL, still gets its turn.
  for (const auto& type : imageTypes())
    if (const auto data = pasteboard.dataForType(type))
      if (auto image = makeWithData(*data)) return image;
  const auto path = imageFilePath(pasteboard);
  return path ? makeWithContentsOfFile(*path) : nullptr;
}

// Without a set size the first representation decides, not the best one, so the order of
// addRepresentation calls matters. With neither a set size nor a representation, the default size_
// is returned.
Size Image::size() const {
  if (sizeWasSet_ || representations_.empty()) return size_;
  return representations_.front()->size();
}

objc::Ref<Image> Image::named(std::string_view name) {
  // Status images are tried first, so a name they answer to never reaches the fixed names below.
  if (auto status = drawStatusImage(name)) {
    auto image = make(status->size());
    image->addRepresentation(std::move(status));
    return image;
  }
  objc::Ref<BitmapImageRep> drawn;
  if (name == ImageNameFolder) drawn = drawFolderImage();
  else if (name == ImageNameShareTemplate) drawn = drawShareImage();
  else if (name == ImageNameListViewTemplate) drawn = drawListViewTemplate();
  if (!drawn) return nullptr;
  auto image = make(drawn->size());
  image->setTemplate(name == ImageNameShareTemplate || name == ImageNameListViewTemplate);
  image->addRepresentation(std::move(drawn));
  return image;
}

objc::Ref<Image> Image::imageNamed(std::string_view name) {
  auto& registry = namedImages();
  {
    const std::lock_guard lock(registry.mutex);
    if (const auto it = registry.images.find(name); it != registry.images.end()) return it->second;
  }
  // The lock is not held while the image is loaded or drawn, so slow work does not hold up other
  // lookups. The bundle's resource comes first and can therefore replace a system image of the
  // same name.
  auto image = forResource(*Bundle::main(), name);
  if (!image) image = named(name);
  if (!image) return nullptr;
  const std::lock_guard lock(registry.mutex);
  // Another thread may have made it meanwhile: the first one registered is the shared one.
  const auto [it, inserted] = registry.images.emplace(std::string(name), image);
  // Only the image that entered the registry gets the name; one that lost the race is dropped
  // unnamed. This keeps name_ set exactly when the registry maps that name to this image.
  if (inserted) image->name_ = std::string(name);
  return it->second;
}

objc::Ref<Image> Image::forResource(const Bundle& bundle, std::string_view name) {
  const auto path = bundle.pathForResource(name, "png");
  if (!path) return nullptr;
  const auto data = readFileData(path->string());
  return data ? makeWithData(*data) : nullptr;
}

bool Image::setName(const std::optional<std::string>& name) {
  auto& registry = namedImages();
  const std::lock_guard lock(registry.mutex);
  if (name) {
    const auto it = registry.images.find(*name);
    // The name is taken: asking again for a name this image already holds succeeds and changes
    // nothing, while another holder's name is refused before any state changes.
    if (it != registry.images.end()) return it->second.get() == this;
  }
  // The old entry goes before the new one is added, so an image is registered under at most one
  // name.
  if (name_) registry.images.erase(*name_);
  name_ = name;
  if (name_) registry.images.emplace(*name_, std::static_pointer_cast<Image>(self()));
  return true;
}

// The name is left behind, since the registry allows one holder per name. Sharing the
// representations is enough for independence because drawImage replaces the list instead of
// painting into an old bitmap.
objc::Ref<Image> Image::copy() const {
  auto image = make();
  image->size_ = size_;
  image->sizeWasSet_ = sizeWasSet_;
  image->template_ = template_;
  image->representations_ = representations_;
  image->recorder_ = recorder_;
  return image;
}

bool Image::drawImage(const Image& source, Rect destination, CompositingOperation operation, double fraction) {
  const Size size = this->size();
  const auto width = std::lround(size.width), height = std::lround(size.height);
  auto canvas = BitmapImageRep::make(width, height);
  if (!canvas) return false;
  // The result is ignored on purpose of the flow: an image with a size but no representation
  // simply starts from the fresh canvas.
  drawInBitmap(*canvas);
  // Whole pixels, y turned so that rows count from the top.
  const auto left = std::lround(destination.minX()), right = std::lround(destination.maxX());
  const auto bottom = std::lround(destination.minY()), top = std::lround(destination.maxY());
  // A destination that rounds to no pixels skips the compositing, yet the image is still turned
  // into a single bitmap below.
  if (right > left && top > bottom) {
    auto drawn = BitmapImageRep::make(right - left, top - bottom);
    if (!drawn || !source.drawInBitmap(*drawn)) return false;
    // Rows count downwards, so the top edge gives the first row: on a canvas 50 pixels high, a
    // destination from y 5 to y 25 starts at row 50 - 25 = 25 and covers 20 rows.
    canvas->composite(*drawn, left, height - top, operation, fraction);
  }
  canvas->setSize(size);
  // Nothing in the image changes before this point, which is why the earlier failures can return
  // without undoing anything.
  representations_ = {std::move(canvas)};
  setSize(size);
  // The recorder describes the earlier drawing, which the new bitmap no longer matches.
  recorder_ = nullptr;
  return true;
}

std::optional<Data> Image::tiffRepresentation() const {
  const Size size = this->size();
  auto canvas = BitmapImageRep::make(std::lround(size.width), std::lround(size.height));
  if (!canvas || !drawInBitmap(*canvas)) return std::nullopt;
  return canvas->tiffData();
}

void Image::addRepresentation(objc::Ref<ImageRep> representation) {
  if (representation) representations_.push_back(std::move(representation));
}

objc::Ref<ImageRep> Image::bestRepresentation() const {
  objc::Ref<ImageRep> best;
  const BitmapImageRep* bestPixels = nullptr;
  for (const auto& rep : representations_) {
    const BitmapImageRep* pixels = pixelsOf(*rep);
    // Strictly greater, so the first of two equal sizes stays. With 16x16 and 32x32 bitmaps the
    // areas are 256 and 1024, and the second is chosen.
    if (pixels && (!bestPixels || pixels->pixelsWide() * pixels->pixelsHigh() >
                                      bestPixels->pixelsWide() * bestPixels->pixelsHigh())) {
      best = rep;
      bestPixels = pixels;
    }
  }
  if (best) return best;
  for (const auto& rep : representations_)
    if (std::dynamic_pointer_cast<PDFImageRep>(rep)) return rep;
  for (const auto& rep : representations_)
    if (std::dynamic_pointer_cast<CustomImageRep>(rep)) return rep;
  return nullptr;
}

bool Image::draw(CairoCanvas& canvas, Rect destination, CompositingOperation operation, double fraction) const {
  const auto best = bestRepresentation();
  if (!best) return false;
  if (const BitmapImageRep* pixels = pixelsOf(*best)) {
    canvas.drawBitmap(*pixels, destination, operation, fraction);
    return true;
  }
  if (const auto* pdf = dynamic_cast<const PDFImageRep*>(best.get())) {
    // Clipped outside the group, so that copying replaces the rectangle only.
    canvas.withSavedState([&] {
      canvas.clipToRect(destination);
      canvas.drawGroup(operation, fraction, [&] { pdf->draw(canvas, destination); });
    });
    return true;
  }
  // The cast relies on bestRepresentation returning only pixel, PDF or custom representations. A
  // new kind returned there needs its own branch above this line.
  const auto& custom = static_cast<const CustomImageRep&>(*best);
  bool drew = false;
  canvas.withSavedState([&] {
    canvas.clipToRect(destination);
    canvas.drawGroup(operation, fraction, [&] {
      // The inner saved state confines the flip to the custom drawing, inside the group.
      canvas.withSavedState([&] {
        if (custom.isFlipped()) canvas.flipVertically(destination);
        drew = custom.draw(canvas, destination);
      });
    });
  });
  return drew;
}

// One point is made equal to one pixel, so the image is stretched to fill the target whatever its
// own size. The pixels are stored only after a successful draw, so a failure leaves the target as
// it was.
bool Image::drawInBitmap(BitmapImageRep& target) const {
  const auto width = target.pixelsWide(), height = target.pixelsHigh();
  const Size points{static_cast<double>(width), static_cast<double>(height)};
  const auto canvas = CairoCanvas::make(width, height, points);
  if (!canvas || !draw(*canvas, {0, 0, points.width, points.height}, CompositingOperation::copy, 1)) return false;
  canvas->storeInto(target);
  return true;
}

}  // namespace ns
