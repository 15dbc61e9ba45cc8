#include "Platform/AppKit/Popover.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

class PopoverTests : public testing::Test {
 protected:
  void TearDown() override { ns::Application::shared()->reset(); }

  objc::Ref<objc::ForeignObject> recordingDelegate() {
    return objc::ForeignObject::make({"NSPopoverDelegate"}, [this](objc::Selector s, std::span<const objc::Value>) {
      calls.push_back(s.name());
      return objc::Value();
    });
  }
  std::vector<std::string> calls;
};

TEST_F(PopoverTests, ShowingRecordsWhereAndClosingTellsTheDelegate) {
  const auto window = ns::Window::make({0, 0, 400, 300});
  const auto anchor = ns::View::make({10, 10, 50, 20});
  window->contentView()->addSubview(anchor);
  const auto content = ns::ViewController::make();
  content->setView(ns::View::make({0, 0, 120, 80}));
  const auto popover = ns::Popover::make();
  const auto delegate = recordingDelegate();
  popover->setDelegate(delegate);
  popover->setContentViewController(content);
  popover->setBehavior(ns::Popover::Behavior::transient);

  objc::send(objc::Value(popover), "showRelativeToRect:ofView:preferredEdge:", ns::Rect{}, anchor, std::uint64_t{3});
  EXPECT_TRUE(popover->isShown());
  EXPECT_EQ(popover->positioningView(), anchor);
  EXPECT_EQ(popover->positioningRect(), anchor->bounds()) << "an empty rectangle means the view's bounds";
  EXPECT_EQ(popover->preferredEdge(), ns::RectEdge::maxY);
  EXPECT_EQ(popover->contentSize(), (ns::Size{120, 80}));

  popover->close();
  popover->close();
  EXPECT_FALSE(popover->isShown());
  EXPECT_EQ(calls, (std::vector<std::string>{"popoverWillShow:", "popoverDidShow:", "popoverWillClose:", "popoverDidClose:"}));
}

TEST_F(PopoverTests, APopoverWithoutAViewInAWindowOrWithoutContentRaises) {
  const auto popover = ns::Popover::make();
  popover->setContentViewController(ns::ViewController::make());
  EXPECT_THROW(popover->show({}, nullptr, ns::RectEdge::minX), ns::Exception);
  EXPECT_THROW(popover->show({}, ns::View::make(), ns::RectEdge::minX), ns::Exception);
  const auto window = ns::Window::make({0, 0, 100, 100});
  EXPECT_THROW(ns::Popover::make()->show({}, window->contentView(), ns::RectEdge::minX), ns::Exception);
  EXPECT_FALSE(popover->isShown());
}

}  // namespace
