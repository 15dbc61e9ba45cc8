/*
 * Checks that observers are told of real changes, with the values they asked for, and no longer
 * once removed or freed. Most of the checks go through the shared application's effective
 * appearance, where stub observers append each message to a list in the fixture. The last test
 * drives KeyValueObservers directly, without the application.
 */
#include "Platform/AppKit/KeyValueObserving.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/Null.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

struct Change {
  std::string keyPath;
  std::string oldName;  // "null" for NSNull, "" when the change has no old value
  std::string newName;
};

// Keeps three cases apart: an absent key gives an empty string, NSNull gives "null", and an
// appearance gives its name.
std::string nameIn(const objc::Dictionary& change, const char* key) {
  const auto it = change.find(key);
  if (it == change.end()) return "";
  if (Null::isNull(it->second)) return "null";
  return objc::send<std::string>(it->second, "name");
}

class KeyValueObservingTests : public ::testing::Test {
 protected:
  // The application is shared by the whole process, so the appearances set here would otherwise
  // leak into later tests.
  void TearDown() override { Application::shared()->reset(); }

  // The callback captures the fixture and writes to changes_, so the observer must not outlive it.
  // Arguments arrive in selector order: path, object, change, context.
  objc::Ref<objc::ForeignObject> observer() {
    return objc::ForeignObject::make({}, [this](objc::Selector selector, std::span<const objc::Value> args) {
      EXPECT_EQ(selector.name(), "observeValueForKeyPath:ofObject:change:context:");
      EXPECT_EQ(args[1].object() ? *args[1].object() : nullptr, objc::Id(Application::shared()));
      const auto& change = *args[2].dictionary();
      changes_.push_back({*args[0].string(), nameIn(change, KeyValueObservers::changeOldKey),
                          nameIn(change, KeyValueObservers::changeNewKey)});
      return objc::Value();
    });
  }

  std::vector<Change> changes_;
};

TEST_F(KeyValueObservingTests, TheApplicationTellsEachChangeOfItsEffectiveAppearance) {
  const auto app = Application::shared();
  const auto both = observer();
  // The local variable matters: registrations are weak, so an observer passed as a temporary would
  // be gone before the first change.
  const auto oldOnly = observer();
  objc::send(objc::Value(app), "addObserver:forKeyPath:options:context:", objc::Value(both), "effectiveAppearance",
             std::uint64_t{3}, objc::Value());
  app->addObserver(oldOnly, "effectiveAppearance", KeyValueObservers::optionOld, {});
  app->addObserver(oldOnly, "appearance", KeyValueObservers::optionOld, {});

  app->setAppearance(Appearance::darkAqua());
  app->setSystemAppearance(Appearance::darkAqua());  // hidden by the application's own: no change
  app->setAppearance(nullptr);                       // now the system's, still dark: no change
  app->setSystemAppearance(nullptr);                 // light again
  // Two of the four calls change the effective appearance, light to dark and back, and each is
  // told to two observers: 2 x 2 = 4. The oldOnly registration for "appearance" adds none.
  ASSERT_EQ(changes_.size(), 4u);
  const std::string dark = Appearance::darkAquaName, light = Appearance::aquaName;
  EXPECT_EQ(changes_[0].oldName, light);
  EXPECT_EQ(changes_[0].newName, dark);
  // Entry 1 is oldOnly's report of the first change; it did not ask for the new value, so that key
  // is absent.
  EXPECT_EQ(changes_[1].oldName, light);
  EXPECT_EQ(changes_[1].newName, "");
  EXPECT_EQ(changes_[2].oldName, dark);
  EXPECT_EQ(changes_[2].newName, light);

  changes_.clear();
  objc::send(objc::Value(app), "removeObserver:forKeyPath:", objc::Value(both), "effectiveAppearance");
  app->setAppearance(Appearance::darkAqua());
  // Only oldOnly is left on this path, so one change gives one report.
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_EQ(changes_[0].keyPath, "effectiveAppearance");
}

TEST_F(KeyValueObservingTests, AReleasedObserverIsNoLongerTold) {
  {
    // The block's end drops the only strong reference, leaving an expired entry that must be
    // skipped.
    const auto gone = observer();
    Application::shared()->addObserver(gone, "effectiveAppearance", KeyValueObservers::optionOld, {});
  }
  Application::shared()->setAppearance(Appearance::darkAqua());
  EXPECT_TRUE(changes_.empty());
}

TEST(KeyValueObserversTests, AMissingValueIsNull) {
  std::vector<std::string> olds;
  const auto observer = objc::ForeignObject::make({}, [&](objc::Selector, std::span<const objc::Value> args) {
    olds.push_back(nameIn(*args[2].dictionary(), KeyValueObservers::changeOldKey));
    return objc::Value();
  });
  KeyValueObservers observers;
  observers.add(observer, "appearance", KeyValueObservers::optionOld, {});
  // The old value is nil but was asked for, so it arrives as NSNull instead of being left out.
  observers.didChange({}, "appearance", {}, objc::Value(Appearance::aqua()));
  // No entry has this path, so the list must still hold a single "null".
  observers.didChange({}, "other", {}, {});
  EXPECT_EQ(olds, std::vector<std::string>{"null"});
}

}  // namespace
}  // namespace ns
