/*
 * Tests the to-do button, its resource set and the hover image button by driving real views in a
 * window. Images carry names kept in a map keyed by address, so a test can tell which image a
 * button shows. Each fixture puts one button in a key window with a recorder as its target, then a
 * driver moves the pointer and presses. Tests that install a shared resource set clear it again,
 * because it outlives the fixture.
 */
#include "CorvixNativeUI/UI/Generic/ToDoButton/VXToDoButton.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>

#include "CorvixNativeUI/UI/Generic/VXHoverImageButton.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

// The buttons' target: counts the actions it is sent.
class SmallButtonActionRecorder final : public objc::Object {
 public:
  OBJC_OBJECT
  void clicked(const objc::Value&) { ++count; }
  // Tests set this back to zero when they check several clicks in turn.
  int count = 0;
};

OBJC_CLASS(SmallButtonActionRecorder, "SmallButtonActionRecorder",
           .instanceMethods = {{"clicked:", &SmallButtonActionRecorder::clicked}});

namespace {

using objc::Ref;
using Images = VXToDoButtonResources::Images;

// Images told apart by the name the test gives them.
std::map<const ns::Image*, std::string>& names() {
  static std::map<const ns::Image*, std::string> known;
  return known;
}

Ref<ns::Image> named(const std::string& name) {
  // Holding the images for the whole run keeps their addresses from being reused, which would mix
  // up the names in the map.
  static std::vector<Ref<ns::Image>> kept;
  kept.push_back(ns::Image::make({16, 16}));
  names()[kept.back().get()] = name;
  return kept.back();
}

Ref<VXToDoButtonResources> resources() {
  // The order follows the fields of Images: open before completed, normal before hover, 14 before
  // 24.
  return VXToDoButtonResources::make({named("a14"), named("a24"), named("ah14"), named("ah24"), named("c14"),
                                      named("c24"), named("ch14"), named("ch24")});
}

// An image that was not made by named makes at() throw, so a stray image fails the test instead of
// passing as "none".
std::string nameOf(const Ref<ns::Image>& image) { return image ? names().at(image.get()) : "none"; }

class VXToDoButtonTests : public ::testing::Test {
 protected:
  void SetUp() override {
    // The button's tracking area is active in the key window, so the window is made key before any
    // hover is driven.
    window_->makeKeyAndOrderFront();
    window_->contentView()->addSubview(button_);
    button_->setResources(resources());
    button_->setTarget(recorder_);
    button_->setAction("clicked:");
    button_->updateTrackingAreas();
  }
  void clickReleasingAt(ns::Point point) {
    // The release is queued before the press because mouseDown does not return until it gets a
    // mouse-up. The press at (20, 20) lands in the button, which spans 10 to 34 on both axes.
    driver_.queueReleaseAt(window_, point);
    driver_.pressAt(window_, {20, 20});
  }

  UserDriver driver_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 200, 100});
  // A width of 24 is the smallest that takes the large images.
  Ref<VXToDoButton> button_ = VXToDoButton::make({10, 10, 24, 24});
  Ref<SmallButtonActionRecorder> recorder_ = std::make_shared<SmallButtonActionRecorder>();
};

TEST_F(VXToDoButtonTests, TheWidthPicksTheImageSizeAndResourcesComeFromTheSharedSet) {
  EXPECT_EQ(nameOf(button_->image()), "a24");
  EXPECT_EQ(nameOf(button_->alternateImage()), "c24");
  // 23.9 is just under the limit, and reset is what makes the button look at its width again.
  button_->setFrameSize({23.9, 24});
  button_->reset();
  EXPECT_EQ(nameOf(button_->image()), "a14");

  VXToDoButtonResources::setSharedResources(nullptr);
  const auto bare = VXToDoButton::make({0, 0, 24, 24});
  EXPECT_EQ(bare->resources(), nullptr);
  EXPECT_EQ(bare->image(), nullptr);
  const auto shared = resources();
  VXToDoButtonResources::setSharedResources(shared);
  EXPECT_EQ(VXToDoButton::make({0, 0, 24, 24})->resources(), shared);
  // The button made while no set was shared stays without one after a set is installed.
  EXPECT_EQ(bare->resources(), nullptr);
  VXToDoButtonResources::setSharedResources(nullptr);
}

TEST_F(VXToDoButtonTests, AReleaseInsideTogglesShowsTheNewHoverImageAndSendsTheActionOnce) {
  driver_.moveMouseInto(button_);
  EXPECT_EQ(nameOf(button_->image()), "ah24");
  // Each row gives the state before the click, the state after it and the image shown. The pointer
  // stays inside, so hover images are expected; mixed goes to on, just as off does.
  const std::vector<std::tuple<std::int64_t, std::int64_t, const char*>> cases = {
      {ns::ControlState::off, ns::ControlState::on, "ch24"},
      {ns::ControlState::on, ns::ControlState::off, "ah24"},
      {ns::ControlState::mixed, ns::ControlState::on, "ch24"},
  };
  for (const auto& [before, after, image] : cases) {
    SCOPED_TRACE(before);
    // Allowed so that the mixed row can be set at all.
    button_->setAllowsMixedState(true);
    button_->setState(before);
    recorder_->count = 0;
    clickReleasingAt({20, 20});
    EXPECT_EQ(button_->state(), after);
    EXPECT_EQ(nameOf(button_->image()), image);
    EXPECT_EQ(recorder_->count, 1);
  }
  // The last row leaves the button on, yet image() is the open one: without hover the completed
  // image sits in the alternate slot.
  driver_.moveMouseOut(button_);
  EXPECT_EQ(nameOf(button_->image()), "a24");
}

TEST_F(VXToDoButtonTests, AReleaseOutsideOrADisabledButtonChangesNothing) {
  clickReleasingAt({60, 20});
  // The top edge counts as inside, the bottom edge as outside.
  clickReleasingAt({20, 10});
  // Neither release counted: x 60 is past the right edge at 34, and y 10 lies on the bottom edge.
  EXPECT_EQ(button_->state(), ns::ControlState::off);
  EXPECT_EQ(recorder_->count, 0);
  // y 34 is the top edge, 10 plus 24, so this release toggles the button and sends the one action
  // counted below.
  clickReleasingAt({20, 34});
  EXPECT_EQ(button_->state(), ns::ControlState::on);

  button_->setEnabled(false);
  clickReleasingAt({20, 20});
  driver_.moveMouseInto(button_);
  EXPECT_EQ(button_->state(), ns::ControlState::on);
  EXPECT_EQ(recorder_->count, 1);
  // A disabled button ignores the pointer, so the normal image stays.
  EXPECT_EQ(nameOf(button_->image()), "a24");
}

TEST_F(VXToDoButtonTests, APressNobodyReleasesFailsAfterTheTimeOutInsteadOfHanging) {
  // No release is queued in this test, so the wait can end only through this limit. The handler
  // turns the time-out into a test failure, which the next line expects and absorbs.
  ns::Application::shared()->setUnansweredModalTimeout(0.2, [](const std::string& message) { ADD_FAILURE() << message; });
  EXPECT_NONFATAL_FAILURE(driver_.pressAt(window_, {20, 20}), "got no event");
  EXPECT_EQ(button_->state(), ns::ControlState::off);
}

TEST_F(VXToDoButtonTests, AnArchivedButtonShowsTheSharedImagesOfItsWidth) {
  const auto shared = resources();
  VXToDoButtonResources::setSharedResources(shared);
  const auto archiver = ns::KeyedArchiver::make();
  // A plain button is archived and then read as a to-do button, so the images must come from the
  // shared set and not from the archive.
  objc::send(objc::Value(ns::Button::make({0, 0, 14, 14})), "encodeWithCoder:", archiver);
  archiver->finishEncoding();
  const auto unarchiver = ns::KeyedUnarchiver::make(archiver->encodedData());
  ASSERT_TRUE(unarchiver);
  const auto loaded = objc::send<Ref<VXToDoButton>>(objc::Value(objc::getClass("VXToDoButton")), "initWithCoder:",
                                                     objc::Value(*unarchiver));
  // Cleared before the checks, so a failed assertion cannot leave the set behind for other tests.
  // It also shows that the loaded button holds its own reference.
  VXToDoButtonResources::setSharedResources(nullptr);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->resources(), shared);
  EXPECT_EQ(nameOf(loaded->image()), "a14");
  EXPECT_EQ(nameOf(loaded->alternateImage()), "c14");
}

TEST_F(VXToDoButtonTests, AResourceSetWithAHoleIsRefused) {
  EXPECT_THROW(VXToDoButtonResources::make({named("a14"), nullptr, named("ah14"), named("ah24"), named("c14"),
                                            named("c24"), named("ch14"), named("ch24")}),
               ns::Exception);
  // Creation through plain new must still give a button, even with no set shared.
  const auto made = objc::send(objc::Value(objc::getClass("VXToDoButton")), "new");
  EXPECT_NE(made.object(), nullptr);
}

class VXHoverImageButtonTests : public ::testing::Test {
 protected:
  void SetUp() override {
    window_->makeKeyAndOrderFront();
    window_->contentView()->addSubview(button_);
    button_->setInactiveImage(named("normal"));
    button_->setActiveImage(named("lit"));
    button_->setTarget(recorder_);
    button_->setAction("clicked:");
    button_->updateTrackingAreas();
  }

  UserDriver driver_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 200, 100});
  Ref<VXHoverImageButton> button_ = VXHoverImageButton::make({10, 10, 20, 20});
  Ref<SmallButtonActionRecorder> recorder_ = std::make_shared<SmallButtonActionRecorder>();
};

// Follows one press through its images: lit under the pointer, normal while held, lit again on
// release. A second release without a press, and a press made after the pointer has left, both
// leave the count at 1.
TEST_F(VXHoverImageButtonTests, HoverLightsItAndAPressReleasedOverItSendsTheActionOnce) {
  driver_.moveMouseInto(button_);
  EXPECT_EQ(nameOf(button_->image()), "lit");
  driver_.mouseDown(button_);
  EXPECT_EQ(nameOf(button_->image()), "normal");
  driver_.mouseUp(button_);
  EXPECT_EQ(nameOf(button_->image()), "lit");
  driver_.mouseUp(button_);
  EXPECT_EQ(recorder_->count, 1);
  driver_.moveMouseOut(button_);
  EXPECT_EQ(nameOf(button_->image()), "normal");
  driver_.mouseDown(button_);
  driver_.mouseUp(button_);
  EXPECT_EQ(recorder_->count, 1);
}

TEST_F(VXHoverImageButtonTests, AnArchivedButtonTakesItsImagesFromTheImageAndTheAlternateImage) {
  const auto archived = ns::Button::make({0, 0, 20, 20});
  // The two sizes tell the images apart after decoding, when the loaded objects are new and have
  // no entry in the name map.
  archived->setImage(ns::Image::make({16, 16}));
  archived->setAlternateImage(ns::Image::make({18, 18}));
  const auto archiver = ns::KeyedArchiver::make();
  objc::send(objc::Value(archived), "encodeWithCoder:", archiver);
  archiver->finishEncoding();
  const auto unarchiver = ns::KeyedUnarchiver::make(archiver->encodedData());
  ASSERT_TRUE(unarchiver);
  const auto loaded = objc::send<Ref<VXHoverImageButton>>(objc::Value(objc::getClass("VXHoverImageButton")),
                                                           "initWithCoder:", objc::Value(*unarchiver));
  ASSERT_TRUE(loaded && loaded->inactiveImage() && loaded->activeImage());
  EXPECT_EQ(loaded->inactiveImage()->size(), (ns::Size{16, 16}));
  EXPECT_EQ(loaded->activeImage()->size(), (ns::Size{18, 18}));
  // The alternate image has moved to the active image, so its slot ends up empty.
  EXPECT_EQ(loaded->alternateImage(), nullptr);
}

TEST_F(VXHoverImageButtonTests, ResetsShowTheNormalImageAndKeepHoverAndPress) {
  // Four ways to trigger a reset; re-adding the button to its superview and setting hidden to
  // false count among them.
  const std::vector<std::pair<const char*, std::function<void()>>> resets = {
      {"resetImage", [&] { button_->resetImage(); }},
      {"prepareForReuse", [&] { objc::send(objc::Value(button_), "prepareForReuse"); }},
      {"superview", [&] { window_->contentView()->addSubview(button_); }},
      {"hidden", [&] { button_->setHidden(false); }},
  };
  for (const auto& [name, reset] : resets) {
    SCOPED_TRACE(name);
    driver_.moveMouseInto(button_);
    driver_.mouseDown(button_);
    // The press has put the normal image back, so the pointer enters again to light the button.
    // Otherwise the reset would have nothing visible to change.
    driver_.moveMouseInto(button_);
    ASSERT_EQ(nameOf(button_->image()), "lit");
    reset();
    EXPECT_EQ(nameOf(button_->image()), "normal");
    EXPECT_TRUE(button_->isInside());
    EXPECT_TRUE(button_->isPressed());
    // Ends the press, so the next row starts with the button released.
    driver_.mouseUp(button_);
  }
}

}  // namespace
