/*
 * Declares the native interface to a plug-in's description and ties it to runtime selectors. One
 * macro list holds a row per property, with its C++ type, member name and selector; the class
 * members, the registrations and the adapter for foreign objects are all produced from it. A
 * property is therefore added or renamed in its row, and classes that adopt the protocol have to
 * follow. The type also states the contract: an std::optional may be absent, while a plain type,
 * such as that of id or version, leaves no room for a missing value.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Values/VXSemanticVersion.h"
#include "Platform/Base/UUID.h"
#include "Platform/ObjC/Protocol.h"

// The description of one installed plug-in. Addresses are plain text; the icons are image data in
// Base64. The selector "description" is the plug-in's description, nil when it has none, so its
// member is pluginDescription and never an object's printed form.
#define VX_PLUGIN_INFO_PROTOCOL(X, C)                                                                 \
  X(C, ns::UUID, id, "id", )                                                                          \
  X(C, std::string, name, "name", )                                                                   \
  X(C, std::optional<std::string>, pluginDescription, "description", )                               \
  X(C, std::optional<std::string>, shortDescription, "shortDescription", )                            \
  X(C, std::optional<std::string>, objectTypeName, "objectTypeName", )                                \
  X(C, std::optional<std::vector<std::string>>, supportedProtocols, "supportedProtocols", )           \
  X(C, objc::Ref<VXSemanticVersion>, version, "version", )                                            \
  X(C, std::string, versionForDisplay, "versionForDisplay", )                                         \
  X(C, objc::Ref<VXSemanticVersion>, minAppVersion, "minAppVersion", )                                \
  X(C, objc::Ref<VXSemanticVersion>, maxAppVersion, "maxAppVersion", )                                \
  X(C, std::optional<std::string>, pluginURL, "pluginURL", )                                          \
  X(C, std::optional<std::string>, bundleURL, "bundleURL", )                                          \
  X(C, std::optional<std::string>, updateURL, "updateURL", )                                          \
  X(C, std::optional<std::string>, publisherName, "publisherName", )                                  \
  X(C, std::optional<std::string>, publisherURL, "publisherURL", )                                    \
  X(C, std::optional<std::string>, publisherEMail, "publisherEMail", )                                \
  X(C, std::optional<std::string>, supportURL, "supportURL", )                                        \
  X(C, std::optional<std::string>, supportEMail, "supportEMail", )                                    \
  X(C, std::optional<std::string>, licenseType, "licenseType", )                                      \
  X(C, std::optional<std::string>, licenseURL, "licenseURL", )                                        \
  X(C, std::optional<std::string>, icon48Data, "icon48Data", )                                        \
  X(C, std::optional<std::string>, icon256Data, "icon256Data", )                                      \
  X(C, std::optional<std::string>, releaseNotesURL, "releaseNotesURL", )                              \
  X(C, bool, markedAsIncompatibleInRepository, "markedAsIncompatibleInRepository", )                  \
  X(C, std::optional<std::vector<std::string>>, frameworks, "frameworks", )                           \
  X(C, std::optional<std::vector<std::string>>, pluginFrameworks, "pluginFrameworks", )

// Callers hold infos as references to this base and need not know whether a managed object, a
// native class or a foreign object answers. For the optional lists, nullopt means that nothing was
// given and differs from an empty list.
class VXPluginInfo {
 public:
  virtual ~VXPluginInfo() = default;
  // Expands the list above into the member declarations, so a member's name and type are looked up
  // in its row, not here.
  OBJC_PROTOCOL_MEMBERS(VX_PLUGIN_INFO_PROTOCOL)

  // The registrations of the protocol's selectors, for native classes that adopt it.
  static std::vector<objc::MethodDef> methods();
};

// Lets an object from outside native code that adopts the protocol be used as a VXPluginInfo, by
// turning member calls into the selectors of the list.
OBJC_FOREIGN_ADAPTER(VXPluginInfo, VX_PLUGIN_INFO_PROTOCOL)
