#include "Platform/AppKit/ImageRep.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(ImageRep, "NSImageRep",
         .instanceMethods = {
              {"size", &ImageRep::size},
              {"setSize:", &ImageRep::setSize},
              {"pixelsWide", &ImageRep::pixelsWide},
              {"pixelsHigh", &ImageRep::pixelsHigh},
          });

}  // namespace ns

ns::ImageSize objc::Convert<ns::ImageSize>::from(const Value& v) {
  const Dictionary* d = v.dictionary();
  if (!d) conversionFailed("a size", v);
  const auto number = [&](const char* key) {
    const auto it = d->find(key);
    if (it == d->end() || !it->second.isNumber()) conversionFailed("a size", v);
    return it->second.doubleValue();
  };
  return {number("width"), number("height")};
}

objc::Value objc::Convert<ns::ImageSize>::to(ns::ImageSize size) {
  return Dictionary{{"width", size.width}, {"height", size.height}};
}
