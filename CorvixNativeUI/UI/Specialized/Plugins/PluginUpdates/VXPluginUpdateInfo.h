/*
 * Carries the text, icons and addresses of one plug-in update to the row that shows it. Objects
 * come from make or, for Objective-C callers, from the long initializer selector; afterwards the
 * class offers nothing but const getters. Either sized icon and the release-notes address may be
 * null, so readers must test those before use.
 */
#pragma once

#include <string>

#include "Platform/AppKit/Image.h"
#include "Platform/Foundation/URL.h"

// One available plug-in update, as the managed program hands it to the updates window. Immutable;
// equal only to itself.
class VXPluginUpdateInfo final : public objc::Object {
 public:
  VXPluginUpdateInfo() = default;
  // Null is accepted for both sized icons and the notes address, and the row's tests also pass a
  // null bundle address here.
  static objc::Ref<VXPluginUpdateInfo> make(std::string name, std::string publisherName, objc::Ref<ns::Image> smallIcon,
                                            objc::Ref<ns::Image> largeIcon, objc::Ref<ns::Image> fallbackIcon,
                                            std::string humanReadableInstalledVersion,
                                            std::string humanReadableUpdateVersion, bool isInstalledVersionIncompatible,
                                            objc::Ref<ns::URL> releaseNotesURL, objc::Ref<ns::URL> bundleURL);
  OBJC_OBJECT

  const std::string& name() const { return name_; }
  const std::string& publisherName() const { return publisherName_; }
  const objc::Ref<ns::Image>& smallIcon() const { return smallIcon_; }
  const objc::Ref<ns::Image>& largeIcon() const { return largeIcon_; }
  const objc::Ref<ns::Image>& fallbackIcon() const { return fallbackIcon_; }
  const std::string& humanReadableInstalledVersion() const { return humanReadableInstalledVersion_; }
  const std::string& humanReadableUpdateVersion() const { return humanReadableUpdateVersion_; }
  bool isInstalledVersionIncompatible() const { return isInstalledVersionIncompatible_; }
  const objc::Ref<ns::URL>& releaseNotesURL() const { return releaseNotesURL_; }
  const objc::Ref<ns::URL>& bundleURL() const { return bundleURL_; }

 private:
  std::string name_;
  std::string publisherName_;
  objc::Ref<ns::Image> smallIcon_;
  objc::Ref<ns::Image> largeIcon_;
  // The last resort in the row's icon choice, which uses it without a null test when neither sized
  // icon exists.
  objc::Ref<ns::Image> fallbackIcon_;
  std::string humanReadableInstalledVersion_;
  std::string humanReadableUpdateVersion_;
  bool isInstalledVersionIncompatible_ = false;
  // Null means the update has no notes; the row then reports an error instead of starting a
  // download.
  objc::Ref<ns::URL> releaseNotesURL_;
  objc::Ref<ns::URL> bundleURL_;
};
