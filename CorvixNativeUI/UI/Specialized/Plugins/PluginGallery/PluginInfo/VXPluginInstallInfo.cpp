/*
 * Builds the description of one plug-in from either a gallery record or the nine arguments of the
 * Objective-C initializer. Both ways end in the first make(), which fills a fresh object; after
 * that the class offers getters only. The record way parses the id, decodes the icons and passes
 * both address texts through resolvedAddress(), which joins them to the base and then drops a
 * result that has left the base's origin. The initializer way checks its arguments one by one and
 * takes addresses as they come, without that origin test.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginInfo/VXPluginInstallInfo.h"

#include <algorithm>
#include <cctype>

#include "CorvixNativeUI/Core/Extensions/ArgumentChecks.h"
#include "CorvixNativeUI/Core/Extensions/ImageAdditions.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using ImageRef = objc::Ref<ns::Image>;
using URLRef = objc::Ref<ns::URL>;

constexpr const char* initializer =
    "-[VXPluginInstallInfo initWithID:Name:publisherName:smallIcon:largeIcon:fallbackIcon:humanReadableVersion:"
    "releaseNotesURL:updateURL:]";

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// plain char can give for bytes outside ASCII.
std::string lowerCased(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// An explicit port wins; otherwise https counts as 443 and http as 80, so an address that spells
// out :443 equals an https base without a port. Other schemes without a port give nothing.
std::optional<std::int64_t> effectivePort(const ns::URL& url) {
  if (const auto port = url.port()) return port;
  const auto scheme = lowerCased(url.scheme().value_or(""));
  if (scheme == "https") return 443;
  if (scheme == "http") return 80;
  return std::nullopt;
}

// Same scheme and host in any case, same port once defaults are filled in, and no user information
// but the base's own.
bool staysOn(const ns::URL& address, const ns::URL& base) {
  // The address must have a host of its own: without that test a missing host would equal a base
  // that also has none, since both would read as empty text.
  return lowerCased(address.scheme().value_or("")) == lowerCased(base.scheme().value_or("")) &&
         address.host().has_value() && lowerCased(*address.host()) == lowerCased(base.host().value_or("")) &&
         effectivePort(address) == effectivePort(base) && address.user() == base.user() &&
         address.password() == base.password();
}

// Gives null for a missing text, an unparsable one or an address that leaves the base. The check
// comes after joining because plain concatenation can change the host: a text starting with @
// turns the base's host into user information.
URLRef resolvedAddress(const std::optional<std::string>& text, const URLRef& base) {
  if (!text) return nullptr;
  if (!base) return ns::URL::withString(*text);
  auto joined = VXPluginInstallInfo::joinedAddress(*text, base);
  return joined && staysOn(*joined, *base) ? joined : nullptr;
}

ImageRef decodedIcon(const std::optional<std::string>& base64) {
  return base64 ? vx_imageWithBase64String(*base64) : nullptr;
}

}  // namespace

VX_CLASS(VXPluginInstallInfo,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithID:Name:publisherName:smallIcon:largeIcon:fallbackIcon:humanReadableVersion:releaseNotesURL:"
              "updateURL:",
              [](VXPluginInstallInfo&, const objc::Value& id, const objc::Value& name, const objc::Value& publisherName,
                 const objc::Value& smallIcon, const objc::Value& largeIcon, const objc::Value& fallbackIcon,
                 const objc::Value& version, const objc::Value& releaseNotesURL, const objc::Value& updateURL) {
                // Only a real UUID object passes, not its text form. invalidArgument raises, so
                // the pointer is not null when it is read below.
                const auto* uuid = id.uuid();
                if (!uuid) arguments::invalidArgument(initializer, "identifier");
                auto nameText = arguments::requiredString(name, initializer, "name");
                auto publisher = arguments::requiredString(publisherName, initializer, "publisher name");
                // The two sized icons and both addresses may be nil, but a value of another class
                // still raises; the fallback icon is required.
                auto small = arguments::optionalObject<ns::Image>(smallIcon, initializer, "small icon");
                auto large = arguments::optionalObject<ns::Image>(largeIcon, initializer, "large icon");
                auto fallback = arguments::requiredObject<ns::Image>(fallbackIcon, initializer, "fallback icon");
                auto versionText = arguments::requiredString(version, initializer, "version");
                auto notes = arguments::optionalObject<ns::URL>(releaseNotesURL, initializer, "release-notes address");
                auto update = arguments::optionalObject<ns::URL>(updateURL, initializer, "update address");
                return VXPluginInstallInfo::make(*uuid, std::move(nameText), std::move(publisher), std::move(small),
                                                 std::move(large), std::move(fallback), std::move(versionText),
                                                 std::move(notes), std::move(update));
              }},
             {"id", &VXPluginInstallInfo::id},
             {"name", &VXPluginInstallInfo::name},
             {"publisherName", &VXPluginInstallInfo::publisherName},
             {"smallIcon", &VXPluginInstallInfo::smallIcon},
             {"largeIcon", &VXPluginInstallInfo::largeIcon},
             {"fallbackIcon", &VXPluginInstallInfo::fallbackIcon},
             {"humanReadableVersion", &VXPluginInstallInfo::humanReadableVersion},
             {"releaseNotesURL", &VXPluginInstallInfo::releaseNotesURL},
             {"updateURL", &VXPluginInstallInfo::updateURL},
         });

objc::Ref<VXPluginInstallInfo> VXPluginInstallInfo::make(ns::UUID id, std::string name, std::string publisherName,
                                                         ImageRef smallIcon, ImageRef largeIcon, ImageRef fallbackIcon,
                                                         std::string humanReadableVersion, URLRef releaseNotesURL,
                                                         URLRef updateURL) {
  auto info = std::make_shared<VXPluginInstallInfo>();
  info->id_ = id;
  info->name_ = std::move(name);
  info->publisherName_ = std::move(publisherName);
  info->smallIcon_ = std::move(smallIcon);
  info->largeIcon_ = std::move(largeIcon);
  info->fallbackIcon_ = std::move(fallbackIcon);
  info->humanReadableVersion_ = std::move(humanReadableVersion);
  info->releaseNotesURL_ = std::move(releaseNotesURL);
  info->updateURL_ = std::move(updateURL);
  return info;
}

objc::Ref<VXPluginInstallInfo> VXPluginInstallInfo::make(const plugingallery::PluginInfo& record,
                                                         const URLRef& pluginsBaseURL, ImageRef pluginFallbackIcon) {
  // The id is the one part of a record that can make the whole result null; a bad icon or address
  // merely leaves its own field empty.
  const auto id = ns::UUID::fromString(record.id);
  if (!id) return nullptr;
  const auto& extended = record.extendedPluginInfo;
  // Without extended information the plug-in still gets an object, with empty texts, no icons of
  // its own and no addresses, so it can be identified but not downloaded.
  if (!extended)
    return make(*id, "", "", nullptr, nullptr, std::move(pluginFallbackIcon), record.humanReadableVersion(), nullptr,
                nullptr);
  return make(*id, extended->name, extended->publisherName.value_or(""), decodedIcon(extended->icon48Data),
              decodedIcon(extended->icon256Data), std::move(pluginFallbackIcon), record.humanReadableVersion(),
              resolvedAddress(extended->releaseNotesURL, pluginsBaseURL),
              resolvedAddress(extended->updateURL, pluginsBaseURL));
}

URLRef VXPluginInstallInfo::joinedAddress(const std::string& text, const URLRef& base) {
  std::string prefix = base->absoluteString();
  // A text that already begins with the base is taken whole and keeps its own letter case. A
  // longer host that starts with the base's text passes here too, which is why resolvedAddress()
  // compares hosts afterwards.
  if (lowerCased(text).starts_with(lowerCased(prefix))) return ns::URL::withString(text);
  std::string_view rest = text;
  // One of two meeting slashes is dropped: a base ending in / and the text /x.pkz end in /x.pkz,
  // not //x.pkz. No slash is ever added, so a base ending in /p and the text x.pkz end in /px.pkz.
  if (prefix.ends_with('/') && rest.starts_with('/')) {
    // For a text of just / the base gives up its slash instead, so the text is not left empty and
    // the result still ends in one slash.
    if (rest.size() >= 2)
      rest.remove_prefix(1);
    else if (prefix.size() > 1)
      prefix.pop_back();
  }
  return ns::URL::withString(prefix + std::string(rest));
}
