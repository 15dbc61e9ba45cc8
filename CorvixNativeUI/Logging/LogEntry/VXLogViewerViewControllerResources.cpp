/*
 * Registers the image set with the runtime and fills it. The runtime's long initialiser and the
 * native make both end in initWithImages, so the check for missing images applies equally to
 * either way in.
 */
#include "CorvixNativeUI/Logging/LogEntry/VXLogViewerViewControllerResources.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXLogViewerViewControllerResources;

std::vector<objc::MethodDef> methods() {
  return {
      objc::unavailableInit(),
      {"initWithRefreshButtonIcon:severityIconActivity:severityIconInformation:severityIconWarning:"
       "severityIconError:severityIconDebug:severityIconVerbose:",
       [](Self& self, objc::Ref<ns::Image> refresh, objc::Ref<ns::Image> activity, objc::Ref<ns::Image> information,
          objc::Ref<ns::Image> warning, objc::Ref<ns::Image> error, objc::Ref<ns::Image> debug,
          objc::Ref<ns::Image> verbose) {
         // The braces fill Images by position, so this order must match the struct's fields; as
         // all seven have the same type, a swap would compile and show the wrong icon.
         self.initWithImages({std::move(refresh), std::move(activity), std::move(information), std::move(warning),
                              std::move(error), std::move(debug), std::move(verbose)});
       }},
      {"refreshButtonIcon", &Self::refreshButtonIcon},
      {"severityIconActivity", &Self::severityIconActivity},
      {"severityIconInformation", &Self::severityIconInformation},
      {"severityIconWarning", &Self::severityIconWarning},
      {"severityIconError", &Self::severityIconError},
      {"severityIconDebug", &Self::severityIconDebug},
      {"severityIconVerbose", &Self::severityIconVerbose},
  };
}

}  // namespace

VX_CLASS(VXLogViewerViewControllerResources, .instanceMethods = methods());

// The object exists before its images are checked; if the check raises, the shared pointer frees
// it and the caller gets nothing.
objc::Ref<Self> Self::make(Images images) {
  auto resources = std::make_shared<Self>();
  resources->initWithImages(std::move(images));
  return resources;
}

// All seven are checked before the move, so a failed call leaves images_ as it was.
void Self::initWithImages(Images images) {
  for (const auto* image : {&images.refreshButtonIcon, &images.severityIconActivity, &images.severityIconInformation,
                            &images.severityIconWarning, &images.severityIconError, &images.severityIconDebug,
                            &images.severityIconVerbose})
    if (!*image)
      throw ns::Exception("NSInvalidArgumentException",
                          "-[VXLogViewerViewControllerResources initWithRefreshButtonIcon:…]: every image is required");
  images_ = std::move(images);
}
