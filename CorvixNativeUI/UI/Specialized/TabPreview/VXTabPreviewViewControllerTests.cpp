/*
 * Exercises the tab preview controller both by direct calls and through Objective-C message sends.
 * The fixture switches the shared clock to virtual time, so a test moves the refresh timer by
 * advancing the clock through the driver and then looks at which contexts the delegate recorded.
 * Layout is checked through the constraint constants that the controller changes. The size
 * conversion and the fatal errors are tested without the fixture, as they need neither window nor
 * clock.
 */
#include "CorvixNativeUI/UI/Specialized/TabPreview/VXTabPreviewViewController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;

// Answers each question with a new image of the size it is told, and counts the questions.
class ScreenshotDelegate final : public VXTabPreviewViewControllerDelegate {
 public:
  Ref<ns::Image> tabPreviewViewControllerScreenshotForContextID(const Ref<VXTabPreviewViewController>&,
                                                                const std::string& context) override {
    // Recorded before the answer is chosen, so a question answered with nil counts as well.
    contexts.push_back(context);
    // An empty answer stands for a delegate that has no screenshot.
    return answer ? ns::Image::make(*answer) : nullptr;
  }
  std::vector<std::string> contexts;
  std::optional<ns::Size> answer = ns::Size{1600, 900};
};

class VXTabPreviewViewControllerTests : public ::testing::Test {
 protected:
  // Runs before each test body, so the timers that previews start there follow the virtual clock
  // and no test waits in real time.
  VXTabPreviewViewControllerTests() { ns::Clock::shared().useVirtualTime(true); }

  // A refreshing preview on screen in a visible window.
  Ref<VXTabPreviewViewController> shown(const std::string& context = "session-1") {
    // The interval of 2 seconds is what the clock steps in the tests below are measured against.
    // Setting the delegate after creation is early enough, because the first question comes a full
    // interval later.
    auto preview = VXTabPreviewViewController::make(context, true, 2.0);
    preview->setDelegate(delegate);
    window->contentView()->addSubview(preview->view());
    window->makeKeyAndOrderFront();
    return preview;
  }

  UserDriver driver;
  std::shared_ptr<ScreenshotDelegate> delegate = std::make_shared<ScreenshotDelegate>();
  Ref<ns::Window> window = ns::Window::make({0, 0, 600, 400});
};

// Follows the height constraint through changes of image and size. The empty context and the
// switched-off updates leave the preview without a timer, so every image here comes from the test
// itself.
TEST_F(VXTabPreviewViewControllerTests, ImagesKeepTheirAspectAtTheSizesWidth) {
  const auto preview = VXTabPreviewViewController::make("", false, 1);
  EXPECT_EQ(preview->contextID(), "");
  EXPECT_EQ(preview->size(), VXTabPreviewSize::medium);
  preview->setSize(1);
  EXPECT_TRUE(preview->view()->wantsLayer());
  // The outlet getters load nothing themselves; they are read here because setSize and view have
  // already loaded the interface.
  const auto width = preview->constraintImageWidth(), height = preview->constraintImageHeight();
  ASSERT_TRUE(width && height);
  preview->setImage(ns::Image::make({1600, 900}));
  // Medium is 310 points wide, so a 1600 x 900 image gets 310 * 900 / 1600 = 174.375.
  EXPECT_DOUBLE_EQ(height->constant(), 174.375);
  preview->setImage(nullptr);
  EXPECT_EQ(height->constant(), 3.0);
  EXPECT_EQ(preview->image(), nullptr);

  preview->setImage(ns::Image::make({1600, 900}));
  preview->setSize(2);
  // A new size moves the width at once, but the height is worked out only when an image is set:
  // 174.375 stays until the next one gives 480 * 900 / 1600 = 270.
  EXPECT_EQ(width->constant(), 480);
  EXPECT_DOUBLE_EQ(height->constant(), 174.375) << "the height waits for the next image";
  preview->setImage(ns::Image::make({1600, 900}));
  EXPECT_DOUBLE_EQ(height->constant(), 270);
  preview->setSize(0);
  EXPECT_EQ(width->constant(), 190);
  // The range check has to hold for the runtime's integer argument as well as for a direct call,
  // and a refused value must leave both the size and the width of 190 behind.
  EXPECT_THROW(objc::send(objc::Value(preview), "setSize:", std::int64_t(3)), ns::Exception);
  EXPECT_THROW(preview->setSize(-1), ns::Exception);
  EXPECT_EQ(preview->size(), VXTabPreviewSize::small);
  EXPECT_EQ(width->constant(), 190);

  // These sizes give no usable aspect ratio, as the width is zero or NaN or the height infinite.
  // The height must keep the 270 left by the large image, although the preview is now only 190
  // wide.
  for (const ns::Size odd : {ns::Size{0, 10}, ns::Size{NAN, 10}, ns::Size{10, INFINITY}}) {
    preview->setImage(ns::Image::make(odd));
    EXPECT_DOUBLE_EQ(height->constant(), 270) << odd.width << " x " << odd.height;
  }
  preview->setSize(1);
  preview->setImage(ns::Image::make({1600, 900}));
  const auto set = ns::Image::make({100, 50});
  preview->setImage(set);
  const auto read = preview->image();
  ASSERT_NE(read, nullptr);
  // The copy must be neither the object passed in nor the one the image view holds, so a caller
  // who changes it cannot alter what is on screen.
  EXPECT_NE(read, set);
  EXPECT_NE(read, preview->imageViewScreenshot()->image());
  EXPECT_EQ(read->size(), set->size());
}

TEST_F(VXTabPreviewViewControllerTests, TextsSubtitleLineColourAndAnimation) {
  const auto preview = VXTabPreviewViewController::make("s", false, 1);
  preview->setLabel("Server");
  EXPECT_EQ(preview->label(), "Server");
  const auto top = preview->constraintSubtitleTop();
  preview->setSubtitle("");
  // An empty subtitle is pulled up by its own height, which takes its line out of the layout.
  EXPECT_EQ(top->constant(), -preview->textFieldSubtitle()->bounds().height());
  // Without this check, a subtitle field of zero height would pass the comparison above while
  // nothing had moved.
  EXPECT_LT(top->constant(), 0);
  preview->setSubtitle("10.0.0.1");
  EXPECT_EQ(top->constant(), 1.0);
  EXPECT_EQ(preview->subtitle(), "10.0.0.1");
  // A nil string can only arrive through the runtime; it must read back as an empty subtitle.
  objc::send(objc::Value(preview), "setSubtitle:", objc::Value());
  EXPECT_EQ(preview->subtitle(), "");

  EXPECT_EQ(preview->backgroundColor(), nullptr);
  const auto teal = ns::Color::make(0.1, 0.5, 0.5, 1);
  preview->setBackgroundColor(teal);
  EXPECT_TRUE(preview->backgroundColor()->isEqual(objc::Value(teal)));
  // Nil is accepted and clears the colour, which brings back the state before the first set.
  preview->setBackgroundColor(nullptr);
  EXPECT_EQ(preview->backgroundColor(), nullptr);

  preview->setImageAnimates(false);
  EXPECT_FALSE(preview->imageAnimates());
  EXPECT_FALSE(preview->imageViewScreenshot()->animates());

  // Missing outlets other than the label's make their operation do nothing.
  preview->setImageViewScreenshot(nullptr);
  preview->setConstraintSubtitleTop(nullptr);
  preview->setImage(ns::Image::make({10, 10}));
  EXPECT_EQ(preview->image(), nullptr);
  EXPECT_FALSE(preview->imageAnimates());
  preview->setSubtitle("");
  // Setting a subtitle without its field is ignored, whereas reading it stops the program, as the
  // death test at the end shows.
  preview->setTextFieldSubtitle(nullptr);
  preview->setSubtitle("x");
}

TEST_F(VXTabPreviewViewControllerTests, TheDelegateIsAskedEveryIntervalWhileThePreviewIsOnScreen) {
  EXPECT_FALSE(VXTabPreviewViewController::make("", true, 2.0)->isRefreshing()) << "no timer for an empty context";
  const auto preview = shown();
  ASSERT_TRUE(preview->isRefreshing());
  EXPECT_TRUE(delegate->contexts.empty()) << "nothing at creation";
  // Stops just short of the interval; the next 0.001 seconds complete the 2.0 and must bring
  // exactly one question.
  driver.advanceClock(1.999);
  EXPECT_TRUE(delegate->contexts.empty());
  driver.advanceClock(0.001);
  EXPECT_EQ(delegate->contexts, std::vector<std::string>{"session-1"});
  EXPECT_DOUBLE_EQ(preview->constraintImageHeight()->constant(), 174.375);
  // Four more seconds hold two ticks, which makes three questions in all.
  driver.advanceClock(4);
  EXPECT_EQ(delegate->contexts.size(), 3u);
  // From here the delegate answers nil. The tick must then clear the old screenshot and shrink the
  // height to the 3-point line instead of keeping the last image.
  delegate->answer.reset();
  driver.advanceClock(2);
  EXPECT_EQ(preview->image(), nullptr);
  EXPECT_EQ(preview->constraintImageHeight()->constant(), 3.0);
}

// Each case takes the preview off screen in another way, lets one tick pass, and then undoes all
// the ways at once to show that coming back does not restart the timer.
TEST_F(VXTabPreviewViewControllerTests, ATickOffScreenStopsTheTimerForGood) {
  const std::vector<std::pair<const char*, std::function<void(VXTabPreviewViewController&)>>> offScreen{
      {"hidden window", [&](VXTabPreviewViewController&) { window->orderOut(); }},
      {"hidden screenshot", [](VXTabPreviewViewController& p) { p.imageViewScreenshot()->setHidden(true); }},
      {"hidden ancestor", [](VXTabPreviewViewController& p) { p.view()->setHidden(true); }},
      {"no window", [](VXTabPreviewViewController& p) { p.view()->removeFromSuperview(); }},
  };
  for (const auto& [what, hide] : offScreen) {
    // The delegate and the window are shared by all cases, so each starts with an empty record,
    // and shown() brings the window back to the front.
    delegate->contexts.clear();
    const auto preview = shown();
    hide(*preview);
    // One interval is enough: the tick finds the preview off screen and ends the timer without
    // asking the delegate.
    driver.advanceClock(2);
    EXPECT_FALSE(preview->isRefreshing()) << what;
    window->contentView()->addSubview(preview->view());
    preview->view()->setHidden(false);
    preview->imageViewScreenshot()->setHidden(false);
    window->makeKeyAndOrderFront();
    // Five intervals on screen again without a single question.
    driver.advanceClock(10);
    EXPECT_TRUE(delegate->contexts.empty()) << what;
    // Clears the shared window for the next case's preview.
    preview->view()->removeFromSuperview();
  }
}

// The timer must not own the controller: once the test drops its reference the weak one expires at
// once, and the ticks that would have been due ask nothing.
TEST_F(VXTabPreviewViewControllerTests, AFreedControllerIsNotKeptAliveByItsTimer) {
  auto preview = shown();
  const objc::Weak<VXTabPreviewViewController> weak = preview;
  preview->view()->removeFromSuperview();
  preview.reset();
  EXPECT_TRUE(weak.expired());
  driver.advanceClock(10);
  EXPECT_TRUE(delegate->contexts.empty());
}

// Drives the controller as a caller outside C++ would, with creation, delegate, view and
// properties all going through selectors.
TEST_F(VXTabPreviewViewControllerTests, AForeignDelegateThroughTheRuntimeAndAnAnswerThatIsNoImage) {
  int asked = 0;
  // The handler captures this variable by reference, so assigning it later changes the reply to
  // the next question.
  objc::Value answer(ns::Image::make({800, 400}));
  const auto foreign = objc::ForeignObject::make(
      {"VXTabPreviewViewControllerDelegate"}, [&](objc::Selector selector, std::span<const objc::Value> args) {
        EXPECT_EQ(selector.name(), "tabPreviewViewController:screenshotForContextID:");
        EXPECT_EQ(*args[1].string(), "ctx");
        ++asked;
        return answer;
      });
  const auto preview = objc::send<Ref<VXTabPreviewViewController>>(
      objc::Value(objc::getClass("VXTabPreviewViewController")),
      "initWithContextID:automaticallyUpdateScreenshot:refreshInterval:", "ctx", true, 1.0);
  ASSERT_NE(preview, nullptr);
  objc::send(objc::Value(preview), "setDelegate:", objc::Value(foreign));
  window->contentView()->addSubview(objc::send<Ref<ns::View>>(objc::Value(preview), "view"));
  window->makeKeyAndOrderFront();
  driver.advanceClock(1);
  EXPECT_EQ(asked, 1);
  // An 800 x 400 image at the medium width gives 310 * 400 / 800 = 155.
  EXPECT_DOUBLE_EQ(preview->constraintImageHeight()->constant(), 155);
  // A string reply is cast to an image, which yields nil, so the preview is cleared rather than
  // the call failing.
  answer = objc::Value("not an image");
  driver.advanceClock(1);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(objc::send<objc::Value>(objc::Value(preview), "image").isNil(), true);
  EXPECT_TRUE(objc::send<bool>(objc::Value(preview), "automaticallyUpdateScreenshot"));
  EXPECT_EQ(objc::send<double>(objc::Value(preview), "refreshInterval"), 1.0);
  EXPECT_EQ(objc::send<std::int64_t>(objc::Value(preview), "size"), 1);
}

// The conversion reports values outside the range as nullopt; setSize is where such a value
// becomes an exception.
TEST(VXTabPreviewSizeTests, OnlyZeroToTwoAreSizes) {
  EXPECT_EQ(VXTabPreviewSizeFromInteger(0), VXTabPreviewSize::small);
  EXPECT_EQ(VXTabPreviewSizeFromInteger(2), VXTabPreviewSize::large);
  EXPECT_EQ(VXTabPreviewSizeFromInteger(3), std::nullopt);
  EXPECT_EQ(VXTabPreviewSizeFromInteger(-1), std::nullopt);
  EXPECT_EQ(VXTabPreviewSizeWidth(VXTabPreviewSize::medium), 310);
}

TEST(VXTabPreviewViewControllerDeathTests, ProgrammingErrorsStop) {
  // The threadsafe style runs each dying statement in a freshly started test process, which avoids
  // forking one that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const objc::Value cls(objc::getClass("VXTabPreviewViewController"));
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithNibName:bundle:", objc::Value(), objc::Value()), "init\\(nibName:bundle:\\)");
  // The view is loaded before the outlets are cleared. Otherwise label() would load it on first
  // use and could connect them again, and the program would not stop.
  const auto withoutOutlets = [] {
    auto preview = VXTabPreviewViewController::make("x", false, 1);
    preview->view();
    preview->setTextFieldLabel(nullptr);
    preview->setTextFieldSubtitle(nullptr);
    return preview;
  };
  EXPECT_DEATH(withoutOutlets()->label(), "textFieldLabel is nil");
  EXPECT_DEATH(withoutOutlets()->setLabel("x"), "textFieldLabel is nil");
  EXPECT_DEATH(withoutOutlets()->subtitle(), "textFieldSubtitle is nil");
}

}  // namespace
