/*
 * Runs the runtime tests in a fixed order on objects handed over in a dictionary, and writes their
 * outcome to the logger given with them. Each parameter is first converted to the interface its
 * test needs. A test that returns a failure is logged as an error and the next one still runs. The
 * shared instance keeps the logger after the run, so tests called on it directly later log there
 * too.
 */
#include "CorvixNativeUI/Tests/RuntimeTests/VXRuntimeTests.h"

#include <chrono>
#include <functional>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Logging/VXNilLogger.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETValueConversion.h"
#include "CorvixNativeUI/Plugin/PluginManager/VXDotNETPluginManager.h"
#include "CorvixNativeUI/Tests/RuntimeTests/VXRuntimeTestsText.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXRuntimeTests,
         .instanceMethods = {{"runTestsAfterLoadingOptionsWithLogger:parameters:",
                              &VXRuntimeTests::runTestsAfterLoadingOptions}},
         .classMethods = {{"shared", &VXRuntimeTests::shared}});

// Starting with the nil logger gives log() an object to call before the first run has stored one.
VXRuntimeTests::VXRuntimeTests() : logCategory_(VXLogCategory::debug()), logger_(VXNilLogger::make()) {}

const objc::Ref<VXRuntimeTests>& VXRuntimeTests::shared() {
  // Built on the first call and then reused; the language runs this initialisation once even when
  // several threads arrive together.
  static const objc::Ref<VXRuntimeTests> tests = std::make_shared<VXRuntimeTests>();
  return tests;
}

void VXRuntimeTests::log(const std::string& message, VXLogLevel level) const { log(message, level, logCategory_); }

void VXRuntimeTests::log(const std::string& message, VXLogLevel level, const objc::Ref<VXLogCategory>& category) const {
  logger()->log(message, level, category, "");
}

namespace {

// The parameter as the interface its test takes: a native implementation, or a foreign object
// conforming to the protocol.
template <class T>
objc::Ref<T> adopting(const objc::Dictionary& parameters, const char* key) {
  const auto it = parameters.find(key);
  if (it == parameters.end()) return nullptr;
  // A value of the wrong kind becomes nullptr just like an absent key, so the run reports both as
  // a missing parameter.
  return VXDotNETValueAs<objc::Ref<T>>(it->second).value_or(nullptr);
}

}  // namespace

void VXRuntimeTests::runTestsAfterLoadingOptions(const objc::Ref<VXLogger>& logger,
                                                 const std::optional<objc::Dictionary>& parameters) {
  // Stored first so that the opening line already reaches the new logger. A null logger is
  // replaced because log() calls through the pointer without a check.
  logger_.store(logger ? logger : objc::Ref<VXLogger>(VXNilLogger::make()));
  log("Running runtime tests");
  // none has to outlive given, which refers to it when no parameters came; the run then ends at
  // the dataStore key.
  const objc::Dictionary none;
  const objc::Dictionary& given = parameters ? *parameters : none;

  // Each key with its test, in order; a missing one ends the run.
  using Test = std::function<std::optional<ns::Result<void>>()>;
  const std::pair<const char*, Test> tests[] = {
      {"dataStore",
       [&]() -> std::optional<ns::Result<void>> {
         const auto store = adopting<VXDataStore>(given, "dataStore");
         if (!store) return std::nullopt;
         return testDataStore(*store);
       }},
      {"documentWithDenyEverythingPermissions",
       [&]() -> std::optional<ns::Result<void>> {
         const auto container = adopting<VXDataContainer>(given, "documentWithDenyEverythingPermissions");
         if (!container) return std::nullopt;
         return testDenyEverything(container);
       }},
      {"dotNETStore",
       [&]() -> std::optional<ns::Result<void>> {
         const auto store = adopting<VXDotNETObjectProtocol>(given, "dotNETStore");
         if (!store) return std::nullopt;
         return testDotNETTypes(store);
       }},
      {"pluginManager",
       [&]() -> std::optional<ns::Result<void>> {
         const auto manager = adopting<VXDotNETObjectProtocol>(given, "pluginManager");
         if (!manager) return std::nullopt;
         VXDotNETPluginManager plugins(manager);
         return testPluginManager(plugins);
       }},
  };
  for (const auto& [key, test] : tests) {
    const std::string prefix = std::string("Error while running runtime tests (") + key + "): ";
    const auto result = test();
    // An empty optional means the test never started, while a failure inside it, handled below,
    // comes from the test itself.
    if (!result) {
      log(prefix + "No '" + key + "' parameter", VXLogLevel::error);
      return;
    }
    if (!*result) {
      const ns::ErrorRef& error = result->error();
      log(prefix + (error ? error->description() : std::string("(null)")), VXLogLevel::error);
    }
  }
}

ns::Result<void> VXRuntimeTests::testDataStore(VXDataStore& dataStore) {
  auto roots = dataStore.rootDataContainers();
  if (!roots) return ns::failure(std::move(roots.error()));
  // The clock starts after the roots have been fetched, so the duration covers only the recursive
  // dump. A failure returns early and leaves no duration line.
  const auto start = std::chrono::steady_clock::now();
  for (const auto& root : *roots) {
    if (!root) return ns::failure(vx_errorWithDescription("The data store listed a root data container that is nil"));
    if (auto dumped = recursivelyPrintDataContainerInfo(root); !dumped) return dumped;
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  log("Duration: " + VXRuntimeTestsText::seconds(elapsed.count()), VXLogLevel::information,
      VXLogCategory::application());
  return {};
}
