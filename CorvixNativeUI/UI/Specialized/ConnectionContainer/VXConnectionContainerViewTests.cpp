#include "CorvixNativeUI/UI/Specialized/ConnectionContainer/VXConnectionContainerView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace {

using ns::Rect;
using objc::Ref;
using objc::Value;
using namespace std::chrono_literals;

// Holds the foreign localizer and the list of keys it was asked for. The handler captures `this`
// and writes to `asked`, so the foreign object must not be messaged after the fixture is gone.
struct VXConnectionContainerViewTests : testing::Test {
  Ref<VXLocalizer> localizer() {
    // A further call replaces `foreign` but keeps appending to the same `asked`, so a test that
    // compares the keys has to do so before it makes a second localizer.
    foreign = objc::ForeignObject::make({"VXLocalizer"}, [this](objc::Selector, std::span<const Value> args) {
      asked.push_back(*args[0].string());
      return Value(*args[0].string());
    });
    return foreign->adapter<VXLocalizer>();
  }
  // Runs the main queue until the condition holds.
  static bool settle(const std::function<bool()>& condition) { return ns::RunLoop::main().runUntil(condition, 2s); }

  // Kept as a member so that a test can also pass the raw object in a message, as the worker test
  // does.
  Ref<objc::ForeignObject> foreign;
  std::vector<std::string> asked;
};

TEST_F(VXConnectionContainerViewTests, ANewContainerSpinsCentredAboveConnecting) {
  const auto container = VXConnectionContainerView::make(localizer(), {0, 0, 400, 300});
  // The key is asked for without the ellipsis; the container adds that to the translated text
  // itself.
  EXPECT_EQ(asked, (std::vector<std::string>{"Connecting"}));
  EXPECT_EQ(container->statusText(), "Connecting\u2026");
  EXPECT_EQ(container->autoresizingMask(), ns::View::widthSizable | ns::View::heightSizable);
  const auto& indicator = container->progressIndicator();
  // Centred: (400 - 32) / 2 = 184 across and (300 - 32) / 2 = 134 up.
  EXPECT_EQ(indicator->frame(), (Rect{184, 134, 32, 32}));
  EXPECT_EQ(indicator->style(), ns::ProgressIndicator::Style::spinning);
  EXPECT_FALSE(indicator->isDisplayedWhenStopped());
  EXPECT_TRUE(indicator->isIndeterminate());
  EXPECT_TRUE(indicator->usesThreadedAnimation());
  EXPECT_TRUE(indicator->isAnimating());
  EXPECT_EQ(indicator->autoresizingMask(),
            ns::View::minXMargin | ns::View::maxXMargin | ns::View::minYMargin | ns::View::maxYMargin);
  const auto& status = container->textFieldStatus();
  // The spinner's lower edge is at 134, and 134 - 20 leaves a strip 114 high.
  EXPECT_EQ(status->frame(), (Rect{0, 0, 400, 114})) << "to 20 points below the spinner";
  const auto cell = status->textFieldCell();
  EXPECT_FALSE(cell->isBordered());
  EXPECT_FALSE(cell->isBezeled());
  EXPECT_FALSE(cell->drawsBackground());
  EXPECT_FALSE(status->isEditable());
  EXPECT_FALSE(status->isSelectable());
  EXPECT_EQ(status->font()->pointSize(), 13);
  EXPECT_EQ(cell->alignment(), ns::TextAlignment::center);
  EXPECT_EQ(status->textColor(), ns::Color::system("labelColor"));
  EXPECT_EQ(cell->lineBreakMode(), ns::ParagraphStyle::LineBreakMode::byTruncatingTail);
  EXPECT_TRUE(status->usesSingleLineMode());
  EXPECT_TRUE(cell->truncatesLastVisibleLine());
  EXPECT_EQ(status->autoresizingMask(),
            ns::View::widthSizable | ns::View::heightSizable | ns::View::minYMargin | ns::View::maxYMargin);
  ASSERT_EQ(container->subviews().size(), 2u);
  EXPECT_EQ(container->subviews()[0], indicator);
  EXPECT_EQ(container->subviews()[1], status);

  // At a height of 60 the spinner starts at (60 - 32) / 2 = 14, so the strip would be 14 - 20 = -6
  // high; it has to stop at 0.
  const auto low = VXConnectionContainerView::make(localizer(), {0, 0, 200, 60});
  EXPECT_EQ(low->textFieldStatus()->frame().size.height, 0) << "never a negative strip";
}

TEST_F(VXConnectionContainerViewTests, StatusAndProgressChangeOnTheMainQueue) {
  const auto container = VXConnectionContainerView::make(localizer(), {0, 0, 400, 300});
  container->setStatusText("Authenticating");
  // This must be read before `settle`, since running the main queue would apply the new text.
  EXPECT_EQ(container->statusText(), "Connecting\u2026") << "queued, not yet applied";
  EXPECT_TRUE(settle([&] { return container->statusText() == "Authenticating"; }));
  objc::send(Value(container), "setStatusText:", Value());
  EXPECT_TRUE(settle([&] { return container->statusText().empty(); })) << "nil reads as empty";

  container->hideProgress();
  EXPECT_TRUE(settle([&] { return container->progressIndicator()->isHidden(); }));
  EXPECT_FALSE(container->progressIndicator()->isAnimating());
  EXPECT_TRUE(container->textFieldStatus()->isHidden());
  // Queued while the field is hidden and ahead of the show, so once the spinner is visible again
  // the text has been applied too.
  container->setStatusText("Kept");
  container->showProgress();
  EXPECT_TRUE(settle([&] { return !container->progressIndicator()->isHidden(); }));
  EXPECT_TRUE(container->progressIndicator()->isAnimating());
  EXPECT_FALSE(container->textFieldStatus()->isHidden());
  EXPECT_EQ(container->statusText(), "Kept");
}

TEST_F(VXConnectionContainerViewTests, SessionViewsFillTheContainerAboveTheStatusOnce) {
  const auto container = VXConnectionContainerView::make(localizer(), {0, 0, 400, 300});
  const auto session = ns::View::make({5, 5, 10, 10});
  container->addSessionView(session);
  EXPECT_EQ(session->frame(), (Rect{0, 0, 400, 300}));
  EXPECT_EQ(session->autoresizingMask(), ns::View::widthSizable | ns::View::heightSizable);
  // An odd frame makes a second fitting visible: had the repeated add filled the container again,
  // this would be back at 400 by 300.
  session->setFrame({1, 2, 3, 4});
  container->addSessionView(session);
  EXPECT_EQ(session->frame(), (Rect{1, 2, 3, 4})) << "a repeated add keeps the frame";
  ASSERT_EQ(container->subviews().size(), 3u);
  EXPECT_EQ(container->subviews()[2], session);

  const auto parent = ns::View::make({0, 0, 800, 600});
  parent->addSubview(container);
  // Nil, the container itself and its own parent: the last two would make the view tree a cycle.
  // The count staying at 3 shows that none was added.
  for (const auto& refused : {objc::Ref<ns::View>(), objc::Ref<ns::View>(container), parent})
    objc::send(Value(container), "addSessionView:", Value(refused));
  EXPECT_EQ(container->subviews().size(), 3u);

  container->setFrameSize({500, 400});
  // In 500 by 400 the origin moves to (500 - 32) / 2 = 234 and (400 - 32) / 2 = 184.
  EXPECT_EQ(container->progressIndicator()->frame().origin, (ns::Point{234, 184})) << "the spinner stays centred";
  const auto later = ns::View::make();
  container->addSessionView(later);
  EXPECT_EQ(later->frame(), (Rect{0, 0, 500, 400}));
  container->setFrameSize({600, 450});
  EXPECT_EQ(later->frame(), (Rect{0, 0, 600, 450}));
  // Index 0 is the spinner and 1 the status line, so index 2 means the new view went below the
  // earlier session view, not on top of it.
  EXPECT_EQ(container->subviews()[2], later) << "the newest sits right above the status line";
}

TEST_F(VXConnectionContainerViewTests, AWorkerMakesAndDrivesItWhileTheMainThreadBuildsTheViews) {
  // The call also fills `foreign`, which the worker passes to the initializer.
  const auto shared = localizer();
  Ref<VXConnectionContainerView> made;
  std::atomic<int> step{0};
  std::string read;
  std::thread worker([&] {
    made = objc::send<Ref<VXConnectionContainerView>>(Value(objc::getClass("VXConnectionContainerView")),
                                                      "initWithLocalizer:frame:", Value(foreign), Rect{0, 0, 400, 300});
    step = 1;
    made->setStatusText("From a worker");
    made->hideProgress();
    step = 2;
    read = made->statusText();
    made->addSessionView(ns::View::make());
    step = 3;
  });
  // The main thread has to keep running its queue here, because the worker waits on it for the
  // views and the reads. Joining before step 3 would leave the two threads waiting for each other.
  EXPECT_TRUE(settle([&] { return step == 3; }));
  worker.join();
  ASSERT_TRUE(made);
  // `made` and `read` are plain variables written by the worker; reading them is sound because the
  // join comes first.
  EXPECT_EQ(read, "From a worker") << "the queued change ran before the waiting read";
  EXPECT_TRUE(made->progressIndicator()->isHidden());
  EXPECT_EQ(made->subviews().size(), 3u);
}

TEST_F(VXConnectionContainerViewTests, ANilLocalizerIsRefused) {
  try {
    objc::send(Value(objc::getClass("VXConnectionContainerView")), "initWithLocalizer:frame:", Value(), Rect{0, 0, 10, 10});
    ADD_FAILURE() << "no exception";
  } catch (const ns::Exception& e) {
    EXPECT_EQ(e.name(), "NSInvalidArgumentException");
  }
}

TEST(VXConnectionContainerViewDeathTests, ArchivesAndPlainFramesAreNotSupported) {
  // The threadsafe style runs the test program anew for the dying statement instead of continuing
  // in a forked copy, which matters when other threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Value cls(objc::getClass("VXConnectionContainerView"));
  // The expected message is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithFrame:", Rect{0, 0, 10, 10}), "unimplemented initializer");
  EXPECT_DEATH(objc::send(cls, "init"), "unimplemented initializer");
}

}  // namespace
