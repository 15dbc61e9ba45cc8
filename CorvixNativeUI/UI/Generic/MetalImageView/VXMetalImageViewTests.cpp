/*
 * Checks the image view by its child view and by what it draws, on a system where no Metal device
 * is found. Images are given only a size, and drawnImage reads the rectangle back from the
 * recorded drawing operations, so the expected positions follow from arithmetic alone. The runtime
 * cases reach the same class by sending selectors instead of calling C++ methods, and the death
 * tests cover initialisers of the drawing view that stop the program.
 */
#include "CorvixNativeUI/UI/Generic/MetalImageView/VXMetalImageView.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/ObjC/Send.h"

namespace {

using objc::Ref;

Ref<ns::Image> imageOf(double width, double height) { return ns::Image::make({width, height}); }

// Where the last drawing put the image, in the view's coordinates; nothing when none was drawn.
std::optional<ns::Rect> drawnImage(ns::View& view) {
  // A later image operation overwrites an earlier one, so the last one counts.
  std::optional<ns::Rect> rect;
  const auto context = view.display();
  for (const auto& operation : context->operations())
    if (operation.kind == "image") rect = operation.rect;
  return rect;
}

TEST(VXMetalImageViewTests, WithoutMetalAPlainImageViewFillsTheView) {
  EXPECT_TRUE(ns::MetalDevice::copyAllDevices().empty());
  EXPECT_EQ(ns::MetalDevice::createSystemDefaultDevice(), nullptr);
  EXPECT_EQ(VXMetalImageRenderView::makeWithFrame({0, 0, 10, 10}), nullptr);

  const auto view = VXMetalImageView::make({0, 0, 400, 400});
  EXPECT_FALSE(view->metalIsSupported());
  EXPECT_EQ(view->metalView(), nullptr);
  const auto imageView = view->imageView();
  ASSERT_NE(imageView, nullptr);
  EXPECT_EQ(view->subviews(), std::vector<Ref<ns::View>>{imageView});
  EXPECT_FALSE(imageView->translatesAutoresizingMaskIntoConstraints());
  EXPECT_EQ(imageView->imageScaling(), ns::ImageScaling::proportionallyDown);
  // One constraint for each edge.
  EXPECT_EQ(view->constraints().size(), 4u);
  EXPECT_EQ(imageView->frame(), ns::Rect(0, 0, 400, 400));
  view->setFrameSize({300, 120});
  EXPECT_EQ(imageView->frame(), ns::Rect(0, 0, 300, 120)) << "the pins hold on every resize";
}

TEST(VXMetalImageViewTests, ImagesAreFittedAndCentredByTheUpScalingRule) {
  struct Case {
    double width, height;
    bool upScaling;
    ns::Rect drawn;
  };
  // Without up-scaling, 100 x 50 keeps its size and is centred at (400 - 100) / 2 = 150 and (400 -
  // 50) / 2 = 175. With it, the smaller ratio of 400 / 100 and 400 / 50 is 4, which gives 400 x
  // 200 at y = 100. An image of 800 x 400 is halved to that same rectangle in both modes.
  for (const auto& [width, height, upScaling, drawn] : std::vector<Case>{
           {100, 50, false, {150, 175, 100, 50}},
           {100, 50, true, {0, 100, 400, 200}},
           {800, 400, false, {0, 100, 400, 200}},
           {800, 400, true, {0, 100, 400, 200}},
       }) {
    const auto view = VXMetalImageView::make({0, 0, 400, 400});
    view->setEnableUpScaling(upScaling);
    const auto image = imageOf(width, height);
    view->setImage(image);
    EXPECT_EQ(view->image(), image);
    EXPECT_EQ(drawnImage(*view), drawn) << width << " x " << height << (upScaling ? " up" : "");
  }
}

TEST(VXMetalImageViewTests, SwitchingUpScalingNilImagesAndResizingChangeTheNextDrawing) {
  const auto view = VXMetalImageView::make({0, 0, 400, 400});
  view->setImage(imageOf(100, 50));
  view->setEnableUpScaling(true);
  EXPECT_EQ(drawnImage(*view), ns::Rect(0, 100, 400, 200));
  view->setEnableUpScaling(false);
  EXPECT_EQ(drawnImage(*view), ns::Rect(150, 175, 100, 50));

  view->setImage(nullptr);
  EXPECT_EQ(view->image(), nullptr);
  EXPECT_EQ(drawnImage(*view), std::nullopt);
  view->setImage(imageOf(800, 400));
  EXPECT_EQ(drawnImage(*view), ns::Rect(0, 100, 400, 200));
  // The smaller ratio is now 200 / 800, so the image becomes 200 x 100 and sits at (400 - 100) / 2
  // = 150.
  view->setFrameSize({200, 400});
  EXPECT_EQ(drawnImage(*view), ns::Rect(0, 150, 200, 100)) << "kept fitted when resized";
}

TEST(VXMetalImageViewTests, EveryInitialiserMakesTheDrawingViewAndKeepsTheStoredScaling) {
  const objc::Value cls(objc::getClass("VXMetalImageView"));
  const auto fromFrame = objc::send<Ref<VXMetalImageView>>(cls, "initWithFrame:", ns::Rect{0, 0, 400, 400});
  const auto fromArchive = objc::send<Ref<VXMetalImageView>>(cls, "initWithCoder:", objc::Value());
  for (const auto& view : {fromFrame, fromArchive}) {
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->imageView(), nullptr);
    EXPECT_FALSE(objc::send<bool>(objc::Value(view), "metalIsSupported"));
  }
  // Sent after the set-up, the choice must reach the image view that already exists.
  objc::send(objc::Value(fromFrame), "setEnableUpScaling:", true);
  EXPECT_TRUE(objc::send<bool>(objc::Value(fromFrame), "enableUpScaling"));
  EXPECT_EQ(fromFrame->imageView()->imageScaling(), ns::ImageScaling::proportionallyUpOrDown);
  objc::send(objc::Value(fromFrame), "setImage:", imageOf(100, 50));
  EXPECT_EQ(drawnImage(*fromFrame), ns::Rect(0, 100, 400, 200));
}

TEST(VXMetalImageRenderViewDeathTests, ItsOtherInitialisersStop) {
  // This style runs the test binary again for the child process instead of only forking, which
  // matters when other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const objc::Value cls(objc::getClass("CorvixNativeUI.VXMetalImageRenderView"));
  // The parentheses are escaped because the expected text is a regular expression.
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithFrame:device:", ns::Rect{}, objc::Value()),
               "init\\(coder:\\) has not been implemented");
}

}  // namespace
