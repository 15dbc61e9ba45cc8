#pragma once

#include <string>

#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

// Whether a plug-in bundle is validly signed by the application's own team. Immutable.
class VXPluginCodeSignature final : public objc::Object {
 public:
  VXPluginCodeSignature() = default;
  VXPluginCodeSignature(bool plugin, bool app, bool sameTeam)
      : pluginHasValidCodeSignature_(plugin), appHasValidCodeSignature_(app), pluginWasSignedBySameTeamAsApp_(sameTeam) {}
  static objc::Ref<VXPluginCodeSignature> make(bool plugin, bool app, bool sameTeam) {
    return std::make_shared<VXPluginCodeSignature>(plugin, app, sameTeam);
  }
  OBJC_OBJECT

  // The runtime's initWithPluginHasValidCodeSignature:appHasValidCodeSignature:pluginWasSignedBySameTeamAsApp:.
  void initWithPluginHasValidCodeSignature(bool plugin, bool app, bool sameTeam);

  bool pluginHasValidCodeSignature() const { return pluginHasValidCodeSignature_; }
  bool appHasValidCodeSignature() const { return appHasValidCodeSignature_; }
  bool pluginWasSignedBySameTeamAsApp() const { return pluginWasSignedBySameTeamAsApp_; }
  bool allValid() const { return pluginHasValidCodeSignature_ && appHasValidCodeSignature_ && pluginWasSignedBySameTeamAsApp_; }

  // The rule against the running application's main bundle; every problem is one of the four
  // outcomes, logged at warning level in "Plugin Manager" (a nil logger logs nothing).
  static objc::Ref<VXPluginCodeSignature> codeSignatureForPluginAtFileURL(const objc::Ref<ns::URL>& url,
                                                                          const objc::Ref<VXLogger>& logger);
  // The same against another application bundle (for tests and tools only).
  static objc::Ref<VXPluginCodeSignature> codeSignatureForPluginAtFileURL(const objc::Ref<ns::URL>& url,
                                                                          const objc::Ref<VXLogger>& logger,
                                                                          const objc::Ref<ns::Bundle>& app);
  // Signs deep, forced, strict and keeping entitlements; the signing error unchanged.
  static ns::Result<void> signPluginAtPath(const objc::Ref<ns::URL>& url, const std::string& identity);

 private:
  bool pluginHasValidCodeSignature_ = false;
  bool appHasValidCodeSignature_ = false;
  bool pluginWasSignedBySameTeamAsApp_ = false;
};
