/*
 * Turns the dictionary of a saved screen-sharing location into typed settings and offers them to
 * the Objective-C runtime. The registration table ties selectors to the getters and to an
 * initializer wrapper. The initializer stores the dictionary and then reads the settings from it
 * in one pass, so the getters return plain fields without another lookup.
 */
#include "CorvixNativeUI/Import/ScreenSharing/VXScreenSharingLocationRestorationAttributes.h"

#include "CorvixNativeUI/Import/ImportReading.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXScreenSharingLocationRestorationAttributes;

}  // namespace

VX_CLASS(VXScreenSharingLocationRestorationAttributes,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithDictionary:",
              [](Self& self, std::optional<objc::Dictionary> dictionary) {
                // A nil dictionary makes the initializer answer nil with the fields untouched; the
                // dereference below depends on this check.
                if (!dictionary) return objc::Value();
                self.initWithDictionary(std::move(*dictionary));
                return objc::Value(self.self());
              }},
             {"dictionary", &Self::dictionary},
             {"autoClipboard", &Self::autoClipboard},
             {"controlMode", &Self::controlMode},
             {"isFullScreen", &Self::isFullScreen},
             {"quality", &Self::quality},
             {"scalingMode", &Self::scalingMode},
             {"targetAddress", &Self::targetAddress},
             {"windowFrame", &Self::windowFrame},
         });

void VXScreenSharingLocationRestorationAttributes::initWithDictionary(objc::Dictionary dictionary) {
  // The move has to come first: the parameter is spent afterwards, and the reads below go through
  // dictionary_.
  dictionary_ = std::move(dictionary);
  autoClipboard_ = importing::booleanEntry(dictionary_, "autoClipboard", false);
  controlMode_ = importing::integerEntry(dictionary_, "controlMode", 0);
  isFullScreen_ = importing::booleanEntry(dictionary_, "isFullScreen", false);
  quality_ = importing::integerEntry(dictionary_, "quality", 0);
  // Read as a boolean, unlike controlMode and quality, which are integers.
  scalingMode_ = importing::booleanEntry(dictionary_, "scalingMode", false);
  targetAddress_ = importing::stringEntry(dictionary_, "targetAddress");
  windowFrame_ = importing::stringEntry(dictionary_, "windowFrame");
}
