/*
 * Tests the manager's index, its choice of variants and its behaviour under threads. Most checks
 * compare pointers, so they show which object was found and not just an equal colour. The threaded
 * tests share locals by reference and join their threads before those locals go away.
 */
#include "CorvixNativeUI/Colors/VXColorManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "Platform/ObjC/Send.h"

namespace {

// Each call makes a new palette and a new colour, so two results share the name "Basic.Red" but
// differ as objects.
objc::Ref<VXColorPalette> basicWithRed() {
  auto palette = VXColorPalette::make("Basic");
  palette->addColor(VXColor::make("Red", ns::Color::makeSRGB(1, 0, 0, 1)));
  return palette;
}

TEST(VXColorManagerTests, TheIndexIsTheCollectionAtItsLastAssignment) {
  const auto manager = VXColorManager::make();
  EXPECT_EQ(manager->colorNamed("Basic.Red"), nullptr);
  EXPECT_TRUE(manager->automaticColor()->isEqual(objc::Value(ns::Color::black())));
  EXPECT_TRUE(manager->automaticDarkColor()->isEqual(objc::Value(ns::Color::white())));

  const auto first = basicWithRed();
  const auto second = basicWithRed();
  const auto collection = VXColorPaletteCollection::make({first, second});
  manager->setColorPalettes(collection);
  EXPECT_EQ(manager->colorPalettes(), collection);
  // Both palettes yield the same key: the manager keeps the last one indexed, while the
  // collection's own search returns the first.
  EXPECT_EQ(manager->colorNamed("Basic.Red"), second->colorAtIndex(0));
  EXPECT_EQ(collection->colorNamed("Basic.Red"), first->colorAtIndex(0));
  // The index needs the whole key in its exact case; a bare "Red" misses here although a palette's
  // own look-up would accept it.
  for (const char* missing : {"Red", "basic.red", "Basic.Basic.Red", "", ".Red"})
    EXPECT_EQ(manager->colorNamed(missing), nullptr) << missing;

  // The palette changes after the assignment, so the index misses the new colour until the same
  // collection is assigned again.
  second->addColor(VXColor::make("Teal", ns::Color::makeSRGB(0, 0.5, 0.5, 1)));
  EXPECT_EQ(manager->colorNamed("Basic.Teal"), nullptr);
  manager->setColorPalettes(collection);
  EXPECT_EQ(manager->colorNamed("Basic.Teal"), second->colorAtIndex(1));
  manager->setColorPalettes(nullptr);
  EXPECT_EQ(manager->colorNamed("Basic.Red"), nullptr);
}

TEST(VXColorManagerTests, ContextsFallBackToTheMainColour) {
  const auto manager = VXColorManager::make();
  const auto palette = basicWithRed();
  const auto red = palette->colorAtIndex(0);
  red->setLightColor(ns::Color::white());
  manager->setColorPalettes(VXColorPaletteCollection::make({palette}));
  // Only the light variant is set: context 1 finds no dark one and gives the main colour, 0 gives
  // white, and the unknown 7 gives the main colour.
  EXPECT_EQ(manager->colorNamed("Basic.Red", std::uint64_t{1}), red->color());
  EXPECT_EQ(manager->colorNamed("Basic.Red", std::uint64_t{0}), ns::Color::white());
  EXPECT_EQ(manager->colorNamed("Basic.Red", std::uint64_t{7}), red->color());
  EXPECT_EQ(manager->colorNamed("Basic.Blue", std::uint64_t{0}), nullptr);

  const objc::Value m(manager);
  EXPECT_TRUE(objc::identical(objc::send(m, "colorNamed:preferDark:", "Basic.Red", true), objc::Value(red->color())));
  EXPECT_TRUE(objc::identical(objc::send(m, "colorNamed:preferDark:", "Basic.Red", false), objc::Value(ns::Color::white())));
  EXPECT_TRUE(objc::identical(objc::send(m, "colorNamed:preferContext:", "Basic.Red", std::uint64_t{7}), objc::Value(red->color())));
  // A nil name is answered with nil and raises nothing.
  EXPECT_TRUE(objc::send(m, "colorNamed:", objc::Value()).isNil());
  EXPECT_TRUE(objc::identical(objc::send(m, "colorNamed:", "Basic.Red"), objc::Value(red)));
}

TEST(VXColorManagerTests, TheSharedManagerIsMadeOnceUnderConcurrentFirstReads) {
  constexpr int readers = 8;
  std::latch start(readers);
  std::vector<const VXColorManager*> seen(readers);
  std::vector<std::thread> threads;
  for (int i = 0; i < readers; ++i)
    threads.emplace_back([&, i] {
      // Holds the threads until all eight have arrived, so that their first calls to shared()
      // overlap.
      start.arrive_and_wait();
      seen[static_cast<std::size_t>(i)] = VXColorManager::shared().get();
    });
  for (auto& t : threads) t.join();
  for (const auto* manager : seen) EXPECT_EQ(manager, seen.front());
  EXPECT_TRUE(objc::identical(objc::send(objc::Value(&objc::requireClass("VXColorManager")), "shared"),
                              objc::Value(VXColorManager::shared())));
}

// Look-ups from other threads while the collection is reassigned see the old index or the new one.
TEST(VXColorManagerTests, LookUpsRacingAnAssignmentSeeAWholeIndex) {
  const auto manager = VXColorManager::make();
  // The same collection is assigned throughout, so "Basic.Red" belongs to every index the reader
  // can load, and a single miss would mean an incomplete one.
  const auto collection = VXColorPaletteCollection::make({basicWithRed()});
  manager->setColorPalettes(collection);
  std::atomic<bool> done = false;
  std::atomic<int> misses = 0;
  std::thread reader([&] {
    while (!done)
      if (!manager->colorNamed("Basic.Red")) ++misses;
  });
  for (int i = 0; i < 2000; ++i) manager->setColorPalettes(collection);
  // Must come before the join, since the reader loops until it sees this flag.
  done = true;
  reader.join();
  EXPECT_EQ(misses, 0);
}

}  // namespace
