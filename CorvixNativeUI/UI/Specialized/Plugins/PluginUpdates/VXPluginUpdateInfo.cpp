/*
 * Holds the details of one available plug-in update and offers them to Objective-C callers by
 * selector. The registered initializer receives untyped values, checks them one by one and hands
 * the typed results to make(), which fills a new object. Native callers use make() directly, and
 * it checks nothing, so they have to supply the required values themselves. Nothing here changes
 * an object once make() has returned it.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdateInfo.h"

#include "CorvixNativeUI/Core/Extensions/ArgumentChecks.h"
#include "Platform/ObjC/Registration.h"

namespace {

using ImageRef = objc::Ref<ns::Image>;
using URLRef = objc::Ref<ns::URL>;

// Handed to every argument check along with the argument's label, to say which call was at fault.
// It repeats the selector registered below, so the two have to be changed together.
constexpr const char* initializer =
    "-[VXPluginUpdateInfo initWithName:publisherName:smallIcon:largeIcon:fallbackIcon:humanReadableInstalledVersion:"
    "humanReadableUpdateVersion:isInstalledVersionIncompatible:releaseNotesURL:bundleURL:]";

}  // namespace

// Plain init is registered as unavailable, which leaves the long initializer as the way to create
// an object by selector. That initializer ignores the allocated object it is called on and returns
// the one make() creates. The getters are bound straight to the member functions.
VX_CLASS(VXPluginUpdateInfo,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithName:publisherName:smallIcon:largeIcon:fallbackIcon:humanReadableInstalledVersion:"
              "humanReadableUpdateVersion:isInstalledVersionIncompatible:releaseNotesURL:bundleURL:",
              [](VXPluginUpdateInfo&, const objc::Value& name, const objc::Value& publisherName,
                 const objc::Value& smallIcon, const objc::Value& largeIcon, const objc::Value& fallbackIcon,
                 const objc::Value& installedVersion, const objc::Value& updateVersion, bool incompatible,
                 const objc::Value& releaseNotesURL, const objc::Value& bundleURL) {
                // The arguments are checked in the order of the selector, so the first bad one is
                // the one reported. Separate statements keep that order, as C++ does not fix the
                // order in which the arguments of a single call are evaluated. The incompatible
                // flag already arrives as a bool and needs no check.
                auto nameText = arguments::requiredString(name, initializer, "name");
                auto publisher = arguments::requiredString(publisherName, initializer, "publisher name");
                // Both sized icons may be missing, which is why the fallback icon is required.
                auto small = arguments::optionalObject<ns::Image>(smallIcon, initializer, "small icon");
                auto large = arguments::optionalObject<ns::Image>(largeIcon, initializer, "large icon");
                auto fallback = arguments::requiredObject<ns::Image>(fallbackIcon, initializer, "fallback icon");
                auto installed = arguments::requiredString(installedVersion, initializer, "installed version");
                auto update = arguments::requiredString(updateVersion, initializer, "update version");
                // An update may come without release notes, but not without the address of its
                // bundle.
                auto notes = arguments::optionalObject<ns::URL>(releaseNotesURL, initializer, "release-notes address");
                auto bundle = arguments::requiredObject<ns::URL>(bundleURL, initializer, "bundle address");
                return VXPluginUpdateInfo::make(std::move(nameText), std::move(publisher), std::move(small),
                                                std::move(large), std::move(fallback), std::move(installed),
                                                std::move(update), incompatible, std::move(notes), std::move(bundle));
              }},
             {"name", &VXPluginUpdateInfo::name},
             {"publisherName", &VXPluginUpdateInfo::publisherName},
             {"smallIcon", &VXPluginUpdateInfo::smallIcon},
             {"largeIcon", &VXPluginUpdateInfo::largeIcon},
             {"fallbackIcon", &VXPluginUpdateInfo::fallbackIcon},
             {"humanReadableInstalledVersion", &VXPluginUpdateInfo::humanReadableInstalledVersion},
             {"humanReadableUpdateVersion", &VXPluginUpdateInfo::humanReadableUpdateVersion},
             {"isInstalledVersionIncompatible", &VXPluginUpdateInfo::isInstalledVersionIncompatible},
             {"releaseNotesURL", &VXPluginUpdateInfo::releaseNotesURL},
             {"bundleURL", &VXPluginUpdateInfo::bundleURL},
         });

// Neighbouring parameters share a type: three images, two versions, two addresses. Swapping two of
// them still compiles, so the order has to be compared with the initializer above whenever either
// changes.
objc::Ref<VXPluginUpdateInfo> VXPluginUpdateInfo::make(std::string name, std::string publisherName, ImageRef smallIcon,
                                                       ImageRef largeIcon, ImageRef fallbackIcon,
                                                       std::string humanReadableInstalledVersion,
                                                       std::string humanReadableUpdateVersion,
                                                       bool isInstalledVersionIncompatible, URLRef releaseNotesURL,
                                                       URLRef bundleURL) {
  // The object is filled completely before anyone else can see it. The values are taken by copy
  // and moved on, so a caller that moves its strings in pays for no second copy.
  auto info = std::make_shared<VXPluginUpdateInfo>();
  info->name_ = std::move(name);
  info->publisherName_ = std::move(publisherName);
  info->smallIcon_ = std::move(smallIcon);
  info->largeIcon_ = std::move(largeIcon);
  info->fallbackIcon_ = std::move(fallbackIcon);
  info->humanReadableInstalledVersion_ = std::move(humanReadableInstalledVersion);
  info->humanReadableUpdateVersion_ = std::move(humanReadableUpdateVersion);
  info->isInstalledVersionIncompatible_ = isInstalledVersionIncompatible;
  info->releaseNotesURL_ = std::move(releaseNotesURL);
  info->bundleURL_ = std::move(bundleURL);
  return info;
}
