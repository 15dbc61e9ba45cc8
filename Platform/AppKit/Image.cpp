#include "Platform/AppKit/Image.h"

#include "Platform/AppKit/CIImageRep.h"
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
          });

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
