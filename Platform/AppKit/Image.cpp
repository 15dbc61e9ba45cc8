#include "Platform/AppKit/Image.h"

#include <cmath>

#include "Platform/AppKit/CIImageRep.h"
#include "Platform/AppKit/SystemImages.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

namespace {

const BitmapImageRep* pixelsOf(const ImageRep& rep) {
  if (const auto* bitmap = dynamic_cast<const BitmapImageRep*>(&rep)) return bitmap;
  if (const auto* filtered = dynamic_cast<const CIImageRep*>(&rep)) return &filtered->rendering();
  return nullptr;
}

}  // namespace

OBJC_CLASS(Image, "NSImage",
         .alloc = objc::allocate<Image>,
         .instanceMethods = {
              {"initWithSize:", [](Image& self, ImageSize size) { self.setSize(size); }},
              {"size", &Image::size},
              {"setSize:", &Image::setSize},
              {"isTemplate", &Image::isTemplate},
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
         .classMethods = {{"imageNamed:", [](const std::string& name) { return Image::named(name); }}});

objc::Ref<Image> Image::make(ImageSize size) {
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
  if (name != ImageNameFolder) return nullptr;
  auto folder = drawFolderImage();
  auto image = make(folder->size());
  image->addRepresentation(std::move(folder));
  return image;
}

objc::Ref<Image> Image::copy() const {
  auto image = make(size_);
  image->template_ = template_;
  image->representations_ = representations_;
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

bool Image::drawInBitmap(BitmapImageRep& target) const {
  // The representation with the most pixels draws best at any size.
  const BitmapImageRep* best = nullptr;
  for (const auto& rep : representations_) {
    const BitmapImageRep* pixels = pixelsOf(*rep);
    if (pixels && (!best || pixels->pixelsWide() * pixels->pixelsHigh() > best->pixelsWide() * best->pixelsHigh()))
      best = pixels;
  }
  if (!best) return false;
  target.drawScaled(*best);
  return true;
}

}  // namespace ns
