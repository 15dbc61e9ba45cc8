/*
 * Passes a key text on to a localizer, from free functions and from NSString methods. Lookup and
 * filling are left to the localizer. The selector forms add a null check, since they receive a
 * pointer where the functions take a reference.
 */
#include "CorvixNativeUI/Core/Localization/StringLocalizationAdditions.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSString",
    .instanceMethods =
        {
            {"vx_localized:",
             [](const std::string& self, const objc::Ref<VXLocalizer>& localizer) {
               return localizer ? vx_localized(self, *localizer) : self;
             }},
            {"vx_localized:arguments:",
             [](const std::string& self, const objc::Ref<VXLocalizer>& localizer, const std::vector<std::string>& arguments) {
               // Without a localizer the arguments are dropped, and placeholders in the key stay
               // unfilled.
               return localizer ? vx_localized(self, *localizer, arguments) : self;
             }},
        },
}};

}  // namespace

std::string vx_localized(const std::string& key, const VXLocalizer& localizer) { return localizer.localize(key); }

std::string vx_localized(const std::string& key, const VXLocalizer& localizer, const std::vector<std::string>& arguments) {
  return localizer.localize(key, arguments);
}

// Meant for keys with numbered braces such as "{0}"; unlike the other two functions it has no
// selector in the registration above.
std::string vx_localizedDotNETFormat(const std::string& key, const VXLocalizer& localizer,
                                     const std::vector<std::string>& arguments) {
  return localizer.localizeDotNETFormatString(key, arguments);
}
