/*
 * Checks and stores the item images and publishes them to the runtime under selectors. The C++
 * factory and the long runtime initializer both end in init, so neither can produce an object that
 * lacks an image.
 */
#include "CorvixNativeUI/UI/Specialized/TouchBar/VXMainTouchBarControllerResources.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using R = VXMainTouchBarControllerResources;
using ImageRef = objc::Ref<ns::Image>;

// Taking the field as a template argument makes each getter a plain function that fits the method
// table: image<&R::Images::sort> returns images().sort.
template <ImageRef R::Images::*field>
ImageRef image(const R& resources) {
  return resources.images().*field;
}

}  // namespace

VX_CLASS(VXMainTouchBarControllerResources,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithShowOnlyFavoritesEnabledImage:showOnlyFavoritesDisabledImage:searchImage:editObjectImage:"
              "deleteObjectImage:copyUsernameImage:copyPasswordImage:sortImage:screenshotImage:",
              [](R& r, const ImageRef& enabled, const ImageRef& disabled, const ImageRef& search, const ImageRef& edit,
                 const ImageRef& remove, const ImageRef& username, const ImageRef& password, const ImageRef& sort,
                 const ImageRef& screenshot) {
                // Fills Images by position, so the arguments must follow the struct's field order.
                // They share one type, so the compiler would not notice a swap.
                r.init({enabled, disabled, search, edit, remove, username, password, sort, screenshot});
              }},
             {"showOnlyFavoritesEnabledImage", &image<&R::Images::showOnlyFavoritesEnabled>},
             {"showOnlyFavoritesDisabledImage", &image<&R::Images::showOnlyFavoritesDisabled>},
             {"searchImage", &image<&R::Images::search>},
             {"editObjectImage", &image<&R::Images::editObject>},
             {"deleteObjectImage", &image<&R::Images::deleteObject>},
             {"copyUsernameImage", &image<&R::Images::copyUsername>},
             {"copyPasswordImage", &image<&R::Images::copyPassword>},
             {"sortImage", &image<&R::Images::sort>},
             {"screenshotImage", &image<&R::Images::screenshot>},
         });

objc::Ref<R> R::make(Images images) {
  // If init throws, this reference is the sole owner and the unfinished object is destroyed.
  auto resources = std::make_shared<R>();
  resources->init(std::move(images));
  return resources;
}

void R::init(Images images) {
  // Looks at every image before anything is stored, so a refusal leaves images_ as it was.
  for (const auto* each : {&images.showOnlyFavoritesEnabled, &images.showOnlyFavoritesDisabled, &images.search,
                           &images.editObject, &images.deleteObject, &images.copyUsername, &images.copyPassword,
                           &images.sort, &images.screenshot})
    if (!*each)
      throw ns::Exception("NSInvalidArgumentException",
                          "-[VXMainTouchBarControllerResources init]: every Touch Bar image is required");
  images_ = std::move(images);
}
