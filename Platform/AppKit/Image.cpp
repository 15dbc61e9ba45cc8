#include "Platform/AppKit/Image.h"

#include <cmath>
#include <map>
#include <mutex>

#include "Platform/AppKit/CIImageRep.h"
#include "Platform/AppKit/CairoCanvas.h"
#include "Platform/AppKit/CustomImageRep.h"
#include "Platform/AppKit/StatusImages.h"
#include "Platform/AppKit/SystemImages.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileReading.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

namespace {

const BitmapImageRep* pixelsOf(const ImageRep& rep) {
  if (const auto* bitmap = dynamic_cast<const BitmapImageRep*>(&rep)) return bitmap;
  if (const auto* filtered = dynamic_cast<const CIImageRep*>(&rep)) return &filtered->rendering();
  return nullptr;
}

// The images registered by name, shared by every holder.
struct NamedImages {
  std::mutex mutex;
  std::map<std::string, objc::Ref<Image>, std::less<>> images;
};

NamedImages& namedImages() {
  static NamedImages registry;
  return registry;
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
              {"size", &Image::size},
              {"setSize:", &Image::setSize},
              {"isTemplate", &Image::isTemplate},
              {"name", &Image::name},
              {"setName:", &Image::setName},
              {"setTemplate:", &Image::setTemplate},
              {"representations",
               [](const Image& self) {
                 objc::Array list;
                 for (const auto& rep : self.representations()) list.emplace_back(rep);
                 return list;
               }},
              {"addRepresentation:", &Image::addRepresentation},
              {"copy", &Image::copy},
              {"TIFFRepresentation", &Image::tiffRepresentation},
          },
         .classMethods = {{"imageNamed:", [](const std::string& name) { return Image::imageNamed(name); }}});

objc::Ref<Image> Image::make(Size size) {
  auto image = std::make_shared<Image>();
  image->size_ = size;
  return image;
}

objc::Ref<Image> Image::makeWithData(const Data& data) {
  auto bitmap = BitmapImageRep::imageRepWithData(data);
  if (!bitmap) return nullptr;
  auto image = make(bitmap->size());
  image->addRepresentation(std::move(bitmap));
  return image;
}

objc::Ref<Image> Image::named(std::string_view name) {
  if (auto status = drawStatusImage(name)) {
    auto image = make(status->size());
    image->addRepresentation(std::move(status));
    return image;
  }
  if (name != ImageNameFolder) return nullptr;
  auto folder = drawFolderImage();
  auto image = make(folder->size());
  image->addRepresentation(std::move(folder));
  return image;
}

objc::Ref<Image> Image::imageNamed(std::string_view name) {
  auto& registry = namedImages();
  {
    const std::lock_guard lock(registry.mutex);
    if (const auto it = registry.images.find(name); it != registry.images.end()) return it->second;
  }
  auto image = forResource(*Bundle::main(), name);
  if (!image) image = named(name);
  if (!image) return nullptr;
  const std::lock_guard lock(registry.mutex);
  // Another thread may have made it meanwhile: the first one registered is the shared one.
  const auto [it, inserted] = registry.images.emplace(std::string(name), image);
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
    if (it != registry.images.end()) return it->second.get() == this;
  }
  if (name_) registry.images.erase(*name_);
  name_ = name;
  if (name_) registry.images.emplace(*name_, std::static_pointer_cast<Image>(self()));
  return true;
}

objc::Ref<Image> Image::copy() const {
  auto image = make(size_);
  image->template_ = template_;
  image->representations_ = representations_;
  image->recorder_ = recorder_;
  return image;
}

bool Image::drawImage(const Image& source, Rect destination, CompositingOperation operation, double fraction) {
  const auto width = std::lround(size_.width), height = std::lround(size_.height);
  auto canvas = BitmapImageRep::make(width, height);
  if (!canvas) return false;
  drawInBitmap(*canvas);
  // Whole pixels, y turned so that rows count from the top.
  const auto left = std::lround(destination.minX()), right = std::lround(destination.maxX());
  const auto bottom = std::lround(destination.minY()), top = std::lround(destination.maxY());
  if (right > left && top > bottom) {
    auto drawn = BitmapImageRep::make(right - left, top - bottom);
    if (!drawn || !source.drawInBitmap(*drawn)) return false;
    canvas->composite(*drawn, left, height - top, operation, fraction);
  }
  canvas->setSize(size_);
  representations_ = {std::move(canvas)};
  recorder_ = nullptr;
  return true;
}

std::optional<Data> Image::tiffRepresentation() const {
  auto canvas = BitmapImageRep::make(std::lround(size_.width), std::lround(size_.height));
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
    if (pixels && (!bestPixels || pixels->pixelsWide() * pixels->pixelsHigh() >
                                      bestPixels->pixelsWide() * bestPixels->pixelsHigh())) {
      best = rep;
      bestPixels = pixels;
    }
  }
  if (best) return best;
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
  const auto& custom = static_cast<const CustomImageRep&>(*best);
  bool drew = false;
  canvas.withSavedState([&] {
    canvas.clipToRect(destination);
    canvas.drawGroup(operation, fraction, [&] {
      canvas.withSavedState([&] {
        if (custom.isFlipped()) canvas.flipVertically(destination);
        drew = custom.draw(canvas, destination);
      });
    });
  });
  return drew;
}

bool Image::drawInBitmap(BitmapImageRep& target) const {
  const auto width = target.pixelsWide(), height = target.pixelsHigh();
  const Size points{static_cast<double>(width), static_cast<double>(height)};
  const auto canvas = CairoCanvas::make(width, height, points);
  if (!canvas || !draw(*canvas, {0, 0, points.width, points.height}, CompositingOperation::copy, 1)) return false;
  canvas->storeInto(target);
  return true;
}

}  // namespace ns
