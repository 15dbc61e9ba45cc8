#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Data/VXDataContainer.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETObjectProtocol.h"
#include "CorvixNativeUI/Plugin/PluginManager/VXPluginManager.h"
#include "Platform/ObjC/Value.h"

// Checks, inside the running application, that native code and the managed program agree: it walks
// and reads the data containers of a store, probes a document that denies everything, reads managed
// objects by property name and lists the plug-in manager. Results go to the logger of the run; a
// test's error is logged and the run goes on; a broken contract stops the program.
class VXRuntimeTests final : public objc::Object {
 public:
  VXRuntimeTests();
  static const objc::Ref<VXRuntimeTests>& shared();
  OBJC_OBJECT

  // Installs the logger (nil: a nil logger) and runs the tests of the parameters, in their order,
  // until one is missing. Nil parameters count as none.
  void runTestsAfterLoadingOptions(const objc::Ref<VXLogger>& logger, const std::optional<objc::Dictionary>& parameters);

  // The tests, for native callers.
  ns::Result<void> testDataStore(VXDataStore& dataStore);
  ns::Result<void> recursivelyPrintDataContainerInfo(const objc::Ref<VXDataContainer>& dataContainer);
  ns::Result<void> testDenyEverything(const objc::Ref<VXDataContainer>& dataContainer);
  ns::Result<void> testDotNETTypes(const objc::Ref<VXDotNETObjectProtocol>& dotNETCorvaneStore);
  ns::Result<void> testPluginManager(VXPluginManager& pluginManager);

  objc::Ref<VXLogger> logger() const { return logger_.load(); }
  const objc::Ref<VXLogCategory>& logCategory() const { return logCategory_; }

  // The user-defaults setting holding the phrase that authorises reflection reads, and the phrase
  // used when the setting holds no text: the one the managed containers accept.
  static constexpr const char* reflectionAuthenticationKey = "RuntimeTestsReflectionAuthentication";
  static constexpr const char* defaultReflectionAuthentication = "7F3B9C2E-RUNTIME-TESTS-REFLECTION-OK";

 private:
  void log(const std::string& message, VXLogLevel level = VXLogLevel::verbose) const;
  void log(const std::string& message, VXLogLevel level, const objc::Ref<VXLogCategory>& category) const;
  // The phrase of the authorised reflection context, read at each dump.
  static std::string reflectionAuthentication();

  const objc::Ref<VXLogCategory> logCategory_;
  std::atomic<std::shared_ptr<VXLogger>> logger_;
};
