/*
 * Judges a plug-in's signature against an application's team, and offers that rule and plug-in
 * signing to the runtime. The two-argument check supplies the main bundle and hands over to the
 * three-argument one. That one reads the plug-in, then the application, then compares team
 * identifiers, and returns at the first step that fails with the later flags left false. Signing
 * is a separate path that shares no state with the check.
 */
#include "CorvixNativeUI/Plugin/PluginCodeSignature/VXPluginCodeSignature.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Bundles/VXCodeSignature.h"
#include "Platform/ObjC/Registration.h"

using Self = VXPluginCodeSignature;

VX_CLASS(VXPluginCodeSignature,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithPluginHasValidCodeSignature:appHasValidCodeSignature:pluginWasSignedBySameTeamAsApp:",
              &Self::initWithPluginHasValidCodeSignature},
             {"pluginHasValidCodeSignature", &Self::pluginHasValidCodeSignature},
             {"appHasValidCodeSignature", &Self::appHasValidCodeSignature},
             {"pluginWasSignedBySameTeamAsApp", &Self::pluginWasSignedBySameTeamAsApp},
             {"allValid", &Self::allValid},
         },
         .classMethods = {
             {"codeSignatureForPluginAtFileURL:logger:",
              [](const objc::Ref<ns::URL>& url, const objc::Ref<VXLogger>& logger) {
                // The lambda selects the two-argument overload; the bare member name stands for
                // two functions and could not be registered by address alone.
                return Self::codeSignatureForPluginAtFileURL(url, logger);
              }},
             {"signPluginAtPath:withSigningIdentity:error:", &Self::signPluginAtPath},
         });

void VXPluginCodeSignature::initWithPluginHasValidCodeSignature(bool plugin, bool app, bool sameTeam) {
  pluginHasValidCodeSignature_ = plugin;
  appHasValidCodeSignature_ = app;
  pluginWasSignedBySameTeamAsApp_ = sameTeam;
}

objc::Ref<VXPluginCodeSignature> VXPluginCodeSignature::codeSignatureForPluginAtFileURL(
    const objc::Ref<ns::URL>& url, const objc::Ref<VXLogger>& logger) {
  return codeSignatureForPluginAtFileURL(url, logger, ns::Bundle::main());
}

objc::Ref<VXPluginCodeSignature> VXPluginCodeSignature::codeSignatureForPluginAtFileURL(
    const objc::Ref<ns::URL>& url, const objc::Ref<VXLogger>& logger, const objc::Ref<ns::Bundle>& app) {
  const auto warn = [&](const std::string& message, const std::string& details) {
    if (logger) logger->log(message, VXLogLevel::warning, VXLogCategory::pluginManager(), details);
  };
  const auto& options = VXCodeSignatureOptions::defaultOptions();
  const auto plugin = VXCodeSignature::make(url, options);
  if (!plugin) {
    // A null URL gives an empty path between the quotes instead of being dereferenced.
    warn(fmt::format("Failed to read code signature of plugin bundle at path \"{}\".", url ? url->path() : std::string()),
         plugin.error()->localizedDescription());
    return make(false, false, false);
  }
  // A signature that was read but is not valid returns without a log line, unlike one that cannot
  // be read. The application has not been looked at yet, so its false flag here means "not
  // examined".
  if (!(*plugin)->isValidSignature()) return make(false, false, false);
  const auto own = VXCodeSignature::make(app, options);
  if (!own) {
    warn("Failed to read code signature of app.", own.error()->localizedDescription());
    return make(true, false, false);
  }
  const auto pluginTeam = (*plugin)->signatureInfoTeamIdentifier().value_or("");
  // A missing identifier and an empty one both arrive here as an empty string. Both sides must be
  // tested before the comparison, because two empty identifiers would compare equal and count as
  // the same team.
  if (pluginTeam.empty()) {
    warn("Failed to compare team identifier of plugin to team identifier of app.", "Team identifier of plugin is not set");
    return make(true, true, false);
  }
  const auto appTeam = (*own)->signatureInfoTeamIdentifier().value_or("");
  if (appTeam.empty()) {
    warn("Failed to compare team identifier of plugin to team identifier of app.", "Team identifier of app is not set");
    return make(true, true, false);
  }
  // The comparison is exact: "TEAM123" against "team123" gives true, true, false.
  return make(true, true, pluginTeam == appTeam);
}

// The caller chooses just the item and the identity. Force replaces a signature that is already
// there, and preserving entitlements carries over those of the old signature.
ns::Result<void> VXPluginCodeSignature::signPluginAtPath(const objc::Ref<ns::URL>& url, const std::string& identity) {
  const auto options = VXCodeSigningOptions::make();
  options->setDeep(true);
  options->setForce(true);
  options->setStrict(true);
  options->setPreserveEntitlements(true);
  return VXCodeSignature::signItemAtPath(url, identity, options);
}
