#pragma once

#include <string>

#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginInfo/PluginInfo.h"
#include "Platform/AppKit/Image.h"
#include "Platform/Base/UUID.h"
#include "Platform/Foundation/URL.h"

// One plug-in about to be installed, updated or uninstalled. Set once; equal only to itself.
class VXPluginInstallInfo final : public objc::Object {
 public:
  VXPluginInstallInfo() = default;
  static objc::Ref<VXPluginInstallInfo> make(ns::UUID id, std::string name, std::string publisherName,
                                             objc::Ref<ns::Image> smallIcon, objc::Ref<ns::Image> largeIcon,
                                             objc::Ref<ns::Image> fallbackIcon, std::string humanReadableVersion,
                                             objc::Ref<ns::URL> releaseNotesURL, objc::Ref<ns::URL> updateURL);
  // From a gallery record: nothing when its id is no UUID. Addresses are joined to the base as the
  // page expects, then kept only when they stay on the base's scheme, host and port without user
  // information of their own; without a base they stand as given.
  static objc::Ref<VXPluginInstallInfo> make(const plugingallery::PluginInfo& record,
                                             const objc::Ref<ns::URL>& pluginsBaseURL,
                                             objc::Ref<ns::Image> pluginFallbackIcon);
  // The address text joined to the base as the gallery page relies on, before any origin check.
  static objc::Ref<ns::URL> joinedAddress(const std::string& text, const objc::Ref<ns::URL>& base);
  OBJC_OBJECT

  const ns::UUID& id() const { return id_; }
  const std::string& name() const { return name_; }
  const std::string& publisherName() const { return publisherName_; }
  const objc::Ref<ns::Image>& smallIcon() const { return smallIcon_; }
  const objc::Ref<ns::Image>& largeIcon() const { return largeIcon_; }
  const objc::Ref<ns::Image>& fallbackIcon() const { return fallbackIcon_; }
  const std::string& humanReadableVersion() const { return humanReadableVersion_; }
  const objc::Ref<ns::URL>& releaseNotesURL() const { return releaseNotesURL_; }
  const objc::Ref<ns::URL>& updateURL() const { return updateURL_; }

 private:
  ns::UUID id_;
  std::string name_;
  std::string publisherName_;
  objc::Ref<ns::Image> smallIcon_;
  objc::Ref<ns::Image> largeIcon_;
  objc::Ref<ns::Image> fallbackIcon_;
  std::string humanReadableVersion_;
  objc::Ref<ns::URL> releaseNotesURL_;
  objc::Ref<ns::URL> updateURL_;
};
