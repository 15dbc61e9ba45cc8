/*
 * Checks which localizer the manager hands out for a bundle, what ends up in its cache, and that
 * the runtime's selectors give the same answers as the C++ calls. Most tests make their own
 * manager, so that the cache starts empty and its size can be checked exactly. One test lets
 * several threads miss the same bundles together, and the last expects the process to end when no
 * bundle is given.
 */
#include "CorvixNativeUI/Core/Localization/VXLocalizationManager.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryBundle.h"

namespace {

TEST(VXLocalizationManagerTests, TheMainBundleGetsTheMainLocalizerWithoutTheCache) {
  const auto manager = VXLocalizationManager::make();
  EXPECT_EQ(manager->localizer(ns::Bundle::main()), VXBundleLocalizer::main());
  EXPECT_TRUE(manager->cachedLocalizers().empty());
}

TEST(VXLocalizationManagerTests, OtherBundlesGetOneCachedLocalizerEach) {
  const TemporaryBundle first("First.app"), second("Second.app");
  // Only the first bundle gets a table, so "Open" is translated through it and comes back
  // unchanged through the second.
  first.writeResource("en.lproj/Localizable.strings", "\"Open\" = \"Open it\";");
  const auto manager = VXLocalizationManager::make();
  const auto localizer = manager->localizer(first.bundle());
  EXPECT_EQ(manager->localizer(first.bundle()), localizer);
  EXPECT_NE(manager->localizer(second.bundle()), localizer);
  EXPECT_EQ(manager->cachedLocalizers().size(), 2u);
  EXPECT_EQ(manager->cachedLocalizer(first.bundle()), localizer);
  EXPECT_EQ(manager->localize("Open", first.bundle()), "Open it");
  EXPECT_EQ(manager->localize("Open", second.bundle()), "Open");
  // The cache belongs to the instance: a second manager knows nothing of the two entries above.
  EXPECT_TRUE(VXLocalizationManager::make()->cachedLocalizers().empty());
}

TEST(VXLocalizationManagerTests, ManyThreadsShareTheCache) {
  std::vector<std::unique_ptr<TemporaryBundle>> folders;
  // The folders list keeps the temporary bundles alive until the threads are done; this list holds
  // the references that serve as cache keys.
  std::vector<objc::Ref<ns::Bundle>> bundles;
  for (int i = 0; i < 4; ++i) {
    folders.push_back(std::make_unique<TemporaryBundle>());
    bundles.push_back(folders.back()->bundle());
  }
  const auto manager = VXLocalizationManager::make();
  constexpr int threadCount = 8;
  // Holds every thread back until all eight have arrived, so that their first look-ups overlap and
  // the cache is read and written at once.
  std::latch start(threadCount);
  std::vector<std::thread> threads;
  for (int t = 0; t < threadCount; ++t) {
    threads.emplace_back([&] {
      start.arrive_and_wait();
      for (int round = 0; round < 200; ++round)
        for (const auto& bundle : bundles) EXPECT_EQ(manager->localize("Key", bundle), "Key");
    });
  }
  // The cache is examined only after all threads have ended, when no store can still replace an
  // entry.
  for (auto& thread : threads) thread.join();
  const auto cache = manager->cachedLocalizers();
  ASSERT_EQ(cache.size(), bundles.size());
  // Threads that raced may have used localizers that were replaced later, so only the settled
  // state is compared: one entry per bundle, and that entry is what the manager hands out.
  for (const auto& bundle : bundles) EXPECT_EQ(manager->localizer(bundle), cache.at(bundle));
}

TEST(VXLocalizationManagerTests, TheRuntimeReachesTheSharedAndNewManagers) {
  const TemporaryBundle app;
  app.writeResource("en.lproj/Localizable.strings", "\"Open\" = \"Open it\";");
  const objc::Value cls(&objc::requireClass("VXLocalizationManager"));
  const auto shared = objc::send(cls, "shared");
  EXPECT_TRUE(identical(shared, objc::send(cls, "shared")));
  // "new" makes a manager with its own cache, apart from the shared one.
  const auto fresh = objc::send(cls, "new");
  EXPECT_FALSE(identical(fresh, shared));
  const auto localizer = objc::send(fresh, "localizerForBundle:", app.bundle());
  EXPECT_TRUE(identical(localizer, objc::send(fresh, "localizerForBundle:", app.bundle())));
  EXPECT_TRUE(identical(objc::send(fresh, "localizerForBundle:", ns::Bundle::main()), objc::Value(VXBundleLocalizer::main())));
  EXPECT_EQ(objc::send<std::string>(fresh, "localize:forBundle:", "Open", app.bundle()), "Open it");
}

}  // namespace

namespace {

TEST(VXLocalizationManagerDeathTests, ABundleIsRequired) {
  EXPECT_DEATH(VXLocalizationManager::make()->localizer(nullptr), "VXLocalizationManager: localizerForBundle: needs a bundle");
  // The localizer's own initializer refuses nil as well, with a message that names its class.
  EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass("VXBundleLocalizer")), "initWithBundle:", objc::Value()),
               "VXBundleLocalizer: initWithBundle: needs a bundle");
}

}  // namespace
