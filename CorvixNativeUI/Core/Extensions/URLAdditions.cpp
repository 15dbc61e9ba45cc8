/*
 * Opens URLs and finds the applications for them through the shared workspace, and builds
 * "mailto:" URLs. Whether a URL can be opened is decided by the same lookup that finds its
 * application, and the bundle is loaded from the path that this lookup returns. The functions are
 * also registered on NSURL, where the mail selectors with fewer parts rely on the default
 * arguments of the C++ function.
 */
#include "CorvixNativeUI/Core/Extensions/URLAdditions.h"

#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "Platform/AppKit/Workspace.h"
#include "Platform/ObjC/Registration.h"

namespace {

std::string percentEncodedQueryValue(const std::string& value) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : value) {
    // std::isalnum is undefined for negative values, and a signed char is negative for bytes from
    // 0x80 up. The unsigned value also keeps both digit indexes within 0 to 15.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded.push_back(c);
    } else {
      // Encoding goes byte by byte, so a UTF-8 "é" (C3 A9) becomes "%C3%A9". A space becomes
      // "%20".
      encoded.push_back('%');
      encoded.push_back(digits[byte >> 4]);
      encoded.push_back(digits[byte & 0x0F]);
    }
  }
  return encoded;
}

const objc::CategoryRegistration category{{
    .className = "NSURL",
    .instanceMethods =
        {
            {"vx_open", [](const ns::URL& self) { vx_open(self); }},
            {"vx_canOpen", [](const ns::URL& self) { return vx_canOpen(self); }},
            {"vx_urlOfAppBundleThatCanOpenThisURL",
             [](const ns::URL& self) { return vx_urlOfAppBundleThatCanOpenThisURL(self); }},
            {"vx_appBundleThatCanOpenThisURL", [](const ns::URL& self) { return vx_appBundleThatCanOpenThisURL(self); }},
        },
    .classMethods =
        {
            {"vx_mailToURLWithEmailAddress:", [](const std::string& address) { return vx_mailToURL(address); }},
            {"vx_mailToURLWithEmailAddress:subject:",
             [](const std::string& address, const std::string& subject) { return vx_mailToURL(address, subject); }},
            {"vx_mailToURLWithEmailAddress:subject:body:",
             [](const std::string& address, const std::string& subject, const std::string& body) {
               return vx_mailToURL(address, subject, body);
             }},
        },
}};

}  // namespace

void vx_open(const ns::URL& url) { ns::Workspace::sharedWorkspace()->openURL(url); }

objc::Ref<ns::URL> vx_urlOfAppBundleThatCanOpenThisURL(const ns::URL& url) {
  return ns::Workspace::sharedWorkspace()->urlForApplicationToOpenURL(url);
}

bool vx_canOpen(const ns::URL& url) { return vx_urlOfAppBundleThatCanOpenThisURL(url) != nullptr; }

objc::Ref<ns::Bundle> vx_appBundleThatCanOpenThisURL(const ns::URL& url) {
  const auto application = vx_urlOfAppBundleThatCanOpenThisURL(url);
  // A missing application has no path to ask for, so null is passed on before it is used.
  return application ? ns::Bundle::atPath(application->path()) : nullptr;
}

objc::Ref<ns::URL> vx_mailToURL(const std::string& emailAddress, const std::string& subject, const std::string& body) {
  if (vx_isNilOrEmptyOrWhitespace(std::string_view(emailAddress))) return nullptr;
  std::string text = "mailto:" + emailAddress;
  if (!ns::URL::withString(text)) return nullptr;
  std::vector<std::string> items;
  if (!vx_isNilOrEmptyOrWhitespace(std::string_view(subject))) items.push_back("subject=" + percentEncodedQueryValue(subject));
  if (!vx_isNilOrEmptyOrWhitespace(std::string_view(body))) items.push_back("body=" + percentEncodedQueryValue(body));
  // The first item present gets "?", whichever it is, so a body without a subject gives "?body="
  // and both together give "?subject=...&body=...".
  for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "?" : "&") + items[i];
  return ns::URL::withString(text);
}
