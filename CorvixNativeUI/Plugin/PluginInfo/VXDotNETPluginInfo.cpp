/*
 * Serves a plug-in description out of property wrappers bound to one managed object. The
 * constructor keeps the object and has it bind the wrappers, and from then on a getter returns
 * what its wrapper yields, with no copy held beside it. Runtime callers use the method table taken
 * from VXPluginInfo, so both kinds of caller see the same properties.
 */
#include "CorvixNativeUI/Plugin/PluginInfo/VXDotNETPluginInfo.h"

#include "Platform/ObjC/Registration.h"

// Made only natively, over the managed object: no initializer.
VX_CLASS(VXDotNETPluginInfo, .protocols = {"VXPluginInfo"}, .instanceMethods = VXPluginInfo::methods());

// The parameter has been moved from by the time the body runs, so binding must go through
// instance_. The wrappers are already constructed at that point, but no shared pointer owns this
// object yet, which is why a plain reference is passed. A null instance is accepted here and
// leaves the wrappers unbound.
VXDotNETPluginInfo::VXDotNETPluginInfo(objc::Ref<VXDotNETObjectProtocol> instance) : instance_(std::move(instance)) {
  if (instance_) instance_->bindDotNETWrappers(*this);
}

// Returns the addresses of the 26 wrappers in the order of their declaration. A wrapper added to
// the header needs an entry here as well, or it is missing from the list. The pointers lead into
// this object and must not be used after it is gone.
VXDotNETWrapperList VXDotNETPluginInfo::dotNETWrappers() {
  return {&id_,
          &name_,
          &pluginDescription_,
          &shortDescription_,
          &objectTypeName_,
          &supportedProtocols_,
          &version_,
          &versionForDisplay_,
          &minAppVersion_,
          &maxAppVersion_,
          &pluginURL_,
          &bundleURL_,
          &updateURL_,
          &publisherName_,
          &publisherURL_,
          &publisherEMail_,
          &supportURL_,
          &supportEMail_,
          &licenseType_,
          &licenseURL_,
          &icon48Data_,
          &icon256Data_,
          &releaseNotesURL_,
          &markedAsIncompatibleInRepository_,
          &frameworks_,
          &pluginFrameworks_};
}

ns::UUID VXDotNETPluginInfo::id() { return id_.wrappedValue(); }
std::string VXDotNETPluginInfo::name() { return name_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::pluginDescription() { return pluginDescription_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::shortDescription() { return shortDescription_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::objectTypeName() { return objectTypeName_.wrappedValue(); }
// An absent list and an empty one stay distinct: the first is an empty optional, the second an
// optional holding a vector of size 0.
std::optional<std::vector<std::string>> VXDotNETPluginInfo::supportedProtocols() {
  return supportedProtocols_.wrappedValue();
}
objc::Ref<VXSemanticVersion> VXDotNETPluginInfo::version() { return version_.wrappedValue(); }
// Read from a managed property of its own, not formatted from version(), so the two can differ.
std::string VXDotNETPluginInfo::versionForDisplay() { return versionForDisplay_.wrappedValue(); }
objc::Ref<VXSemanticVersion> VXDotNETPluginInfo::minAppVersion() { return minAppVersion_.wrappedValue(); }
objc::Ref<VXSemanticVersion> VXDotNETPluginInfo::maxAppVersion() { return maxAppVersion_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::pluginURL() { return pluginURL_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::bundleURL() { return bundleURL_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::updateURL() { return updateURL_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::publisherName() { return publisherName_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::publisherURL() { return publisherURL_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::publisherEMail() { return publisherEMail_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::supportURL() { return supportURL_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::supportEMail() { return supportEMail_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::licenseType() { return licenseType_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::licenseURL() { return licenseURL_.wrappedValue(); }
// The icon strings are passed on as they come; nothing is decoded here.
std::optional<std::string> VXDotNETPluginInfo::icon48Data() { return icon48Data_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::icon256Data() { return icon256Data_.wrappedValue(); }
std::optional<std::string> VXDotNETPluginInfo::releaseNotesURL() { return releaseNotesURL_.wrappedValue(); }
// There is no third state for the caller: the wrapper is of the required kind, so an undelivered
// flag is not reported as false.
bool VXDotNETPluginInfo::markedAsIncompatibleInRepository() { return markedAsIncompatibleInRepository_.wrappedValue(); }
std::optional<std::vector<std::string>> VXDotNETPluginInfo::frameworks() { return frameworks_.wrappedValue(); }
std::optional<std::vector<std::string>> VXDotNETPluginInfo::pluginFrameworks() {
  return pluginFrameworks_.wrappedValue();
}
