/*
 * Registers VXNamedImage with the Objective-C runtime and fills its instances. C++ callers come
 * through make and Objective-C callers through initWithName:title:styleName:image:, and both end
 * in the C++ initWithName, so an icon starts unselected whichever side made it.
 */
#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImage.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXNamedImage,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithName:title:styleName:image:",
              [](VXNamedImage& self, const std::optional<std::string>& name, const std::optional<std::string>& title,
                 const std::optional<std::string>& styleName, const objc::Ref<ns::Image>& image) {
                // Nil strings become empty ones, since the C++ fields have no nil state; the image
                // is passed on as it is, null included.
                self.initWithName(name.value_or(""), title.value_or(""), styleName.value_or(""), image);
              }},
             {"name", &VXNamedImage::name},
             {"title", &VXNamedImage::title},
             {"styleName", &VXNamedImage::styleName},
             {"image", &VXNamedImage::image},
             {"isSelected", &VXNamedImage::isSelected},
             {"setIsSelected:", &VXNamedImage::setIsSelected},
         });

objc::Ref<VXNamedImage> VXNamedImage::make(std::string name, std::string title, std::string styleName,
                                           objc::Ref<ns::Image> image) {
  auto named = std::make_shared<VXNamedImage>();
  named->initWithName(std::move(name), std::move(title), std::move(styleName), std::move(image));
  return named;
}

void VXNamedImage::initWithName(std::string name, std::string title, std::string styleName, objc::Ref<ns::Image> image) {
  name_ = std::move(name);
  title_ = std::move(title);
  styleName_ = std::move(styleName);
  image_ = std::move(image);
  // Repeats the member's default so that initializing an existing object again also unselects it.
  isSelected_ = false;
}
