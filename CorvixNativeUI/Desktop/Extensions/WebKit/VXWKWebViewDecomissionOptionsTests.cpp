/*
 * Checks the options class mostly through the runtime, by selector, so that the registration is
 * tested along with the C++ code behind it. The cases cover the initializer, the shared instance
 * and the refusal of a plain init.
 */
#include "CorvixNativeUI/Desktop/Extensions/WebKit/VXWKWebViewDecomissionOptions.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "Platform/ObjC/Send.h"

namespace {

objc::Value optionsClass() { return objc::Value(&objc::requireClass("VXWKWebViewDecomissionOptions")); }

// Reads the getters in the order of the initializer's arguments, so a result can be compared
// directly with the arguments that went in.
std::array<bool, 4> switches(const objc::Value& options) {
  return {objc::send<bool>(options, "nullifyUIDelegate"), objc::send<bool>(options, "nullifyNavigationDelegate"),
          objc::send<bool>(options, "stopLoading"), objc::send<bool>(options, "removeUserScripts")};
}

TEST(VXWKWebViewDecomissionOptionsTests, TheDesignatedInitializerSetsEachSwitchOnItsOwn) {
  // The rows with a single true would expose two switches that were swapped or tied together; the
  // last two cover none and all.
  const std::vector<std::array<bool, 4>> cases = {
      {true, false, false, false}, {false, true, false, false}, {false, false, true, false},
      {false, false, false, true}, {false, false, false, false}, {true, true, true, true}};
  for (const auto& c : cases) {
    const auto options = objc::send(optionsClass(), "initWithNullifyUIDelegate:nullifyNavigationDelegate:stopLoading:removeUserScripts:",
                                    c[0], c[1], c[2], c[3]);
    EXPECT_EQ(switches(options), c);
  }
}

TEST(VXWKWebViewDecomissionOptionsTests, AllIsOneInstanceWithEverySwitchOnEvenWhenFirstAskedConcurrently) {
  std::vector<const VXWKWebViewDecomissionOptions*> seen(8);
  std::vector<std::thread> threads;
  // Each thread writes only its own slot, and the joins below come before the slots are read, so
  // no lock is needed.
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = VXWKWebViewDecomissionOptions::all().get(); });
  for (auto& thread : threads) thread.join();
  for (const auto* options : seen) EXPECT_EQ(options, seen.front());
  const auto viaRuntime = objc::send(optionsClass(), "all");
  // The runtime's class method has to give the same object as the C++ call, not an equal copy.
  EXPECT_EQ(objc::from<objc::Ref<VXWKWebViewDecomissionOptions>>(viaRuntime).get(), seen.front());
  EXPECT_EQ(switches(viaRuntime), (std::array<bool, 4>{true, true, true, true}));
}

TEST(VXWKWebViewDecomissionOptionsDeathTest, APlainInitStopsTheProgram) {
  EXPECT_DEATH(objc::send(optionsClass(), "init"), "VXWKWebViewDecomissionOptions: init\\(\\) has not been implemented");
}

}  // namespace
