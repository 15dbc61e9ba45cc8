/*
 * Declares a plug-in description that pairs wrapper members, each created with the name of a
 * managed property, with getters that override VXPluginInfo. The wrapper type settles whether a
 * property is required or optional, and the getter's return type follows that choice. Wrappers get
 * their names during member initialization and their managed object in the constructor body, so a
 * property can be read once construction with a non-null object is done.
 */
#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Intercom/Managed/VXDotNETObjectProtocol.h"
#include "CorvixNativeUI/Intercom/Managed/VXOptionalWrappedDotNETProperty.h"
#include "CorvixNativeUI/Intercom/Managed/VXWrappedDotNETProperty.h"
#include "CorvixNativeUI/Plugin/PluginInfo/VXPluginInfo.h"

// A plug-in description read live from one managed plug-in info object. A required property that the
// managed object does not deliver stops the program; an optional one is absent.
class VXDotNETPluginInfo final : public objc::Object, public VXPluginInfo {
 public:
  // Shares ownership of the managed object for as long as this description lives. Being explicit,
  // it does not let a managed reference turn into a description unnoticed.
  explicit VXDotNETPluginInfo(objc::Ref<VXDotNETObjectProtocol> instance);
  static objc::Ref<VXDotNETPluginInfo> make(objc::Ref<VXDotNETObjectProtocol> instance) {
    return std::make_shared<VXDotNETPluginInfo>(std::move(instance));
  }
  OBJC_OBJECT

  VXDotNETWrapperList dotNETWrappers();

  // The getters are not const, so a const reference to this class cannot be used to read
  // properties.
  ns::UUID id() override;
  std::string name() override;
  std::optional<std::string> pluginDescription() override;
  std::optional<std::string> shortDescription() override;
  std::optional<std::string> objectTypeName() override;
  std::optional<std::vector<std::string>> supportedProtocols() override;
  objc::Ref<VXSemanticVersion> version() override;
  std::string versionForDisplay() override;
  objc::Ref<VXSemanticVersion> minAppVersion() override;
  objc::Ref<VXSemanticVersion> maxAppVersion() override;
  std::optional<std::string> pluginURL() override;
  std::optional<std::string> bundleURL() override;
  std::optional<std::string> updateURL() override;
  std::optional<std::string> publisherName() override;
  std::optional<std::string> publisherURL() override;
  std::optional<std::string> publisherEMail() override;
  std::optional<std::string> supportURL() override;
  std::optional<std::string> supportEMail() override;
  std::optional<std::string> licenseType() override;
  std::optional<std::string> licenseURL() override;
  std::optional<std::string> icon48Data() override;
  std::optional<std::string> icon256Data() override;
  std::optional<std::string> releaseNotesURL() override;
  bool markedAsIncompatibleInRepository() override;
  std::optional<std::vector<std::string>> frameworks() override;
  std::optional<std::vector<std::string>> pluginFrameworks() override;

 private:
  // Const ties a description to one managed object for life and also rules out assigning one
  // description to another. As it is declared before the wrappers, it is destroyed after them, so
  // they do not outlast this reference to their object.
  const objc::Ref<VXDotNETObjectProtocol> instance_;
  // The string is the managed property's name and has to match it. The compiler cannot check the
  // spelling, whereas the C++ member can be renamed freely.
  VXWrappedDotNETProperty<ns::UUID> id_{"ID"};
  VXWrappedDotNETProperty<std::string> name_{"Name"};
  // The native and managed names differ here: pluginDescription() reads "Description". An optional
  // wrapper suits a property that may be missing, and its getter returns std::optional.
  VXOptionalWrappedDotNETProperty<std::string> pluginDescription_{"Description"};
  VXOptionalWrappedDotNETProperty<std::string> shortDescription_{"ShortDescription"};
  VXOptionalWrappedDotNETProperty<std::string> objectTypeName_{"ObjectTypeName"};
  VXOptionalWrappedDotNETProperty<std::vector<std::string>> supportedProtocols_{"SupportedProtocols"};
  // The reference type could hold null, yet the wrapper is the required kind, as it is for the
  // minimum and maximum versions below. Changing one to the optional kind would also change its
  // getter's type and the override in VXPluginInfo.
  VXWrappedDotNETProperty<objc::Ref<VXSemanticVersion>> version_{"Version"};
  VXWrappedDotNETProperty<std::string> versionForDisplay_{"VersionForDisplay"};
  VXWrappedDotNETProperty<objc::Ref<VXSemanticVersion>> minAppVersion_{"MinAppVersion"};
  VXWrappedDotNETProperty<objc::Ref<VXSemanticVersion>> maxAppVersion_{"MaxAppVersion"};
  VXOptionalWrappedDotNETProperty<std::string> pluginURL_{"PluginURL"};
  VXOptionalWrappedDotNETProperty<std::string> bundleURL_{"BundleURL"};
  VXOptionalWrappedDotNETProperty<std::string> updateURL_{"UpdateURL"};
  VXOptionalWrappedDotNETProperty<std::string> publisherName_{"PublisherName"};
  VXOptionalWrappedDotNETProperty<std::string> publisherURL_{"PublisherURL"};
  VXOptionalWrappedDotNETProperty<std::string> publisherEMail_{"PublisherEMail"};
  VXOptionalWrappedDotNETProperty<std::string> supportURL_{"SupportURL"};
  VXOptionalWrappedDotNETProperty<std::string> supportEMail_{"SupportEMail"};
  VXOptionalWrappedDotNETProperty<std::string> licenseType_{"LicenseType"};
  VXOptionalWrappedDotNETProperty<std::string> licenseURL_{"LicenseURL"};
  VXOptionalWrappedDotNETProperty<std::string> icon48Data_{"Icon48Data"};
  VXOptionalWrappedDotNETProperty<std::string> icon256Data_{"Icon256Data"};
  VXOptionalWrappedDotNETProperty<std::string> releaseNotesURL_{"ReleaseNotesURL"};
  // The one boolean among the wrappers, and a required one, so the managed object has to deliver
  // it even when the plug-in is not marked.
  VXWrappedDotNETProperty<bool> markedAsIncompatibleInRepository_{"MarkedAsIncompatibleInRepository"};
  // The two framework lists are independent properties, and one may be absent while the other is
  // present.
  VXOptionalWrappedDotNETProperty<std::vector<std::string>> frameworks_{"Frameworks"};
  VXOptionalWrappedDotNETProperty<std::vector<std::string>> pluginFrameworks_{"PluginFrameworks"};
};
