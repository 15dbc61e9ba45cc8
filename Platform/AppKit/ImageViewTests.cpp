/*
 * Checks the rectangle an image view computes for each scaling mode, and that the mode survives
 * being set and read by message. The geometry cases share one 200 x 100 view size, so their
 * expected rectangles can be compared directly.
 */
#include "Platform/AppKit/ImageView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(ImageViewTests, EachScalingFitsAndCentresTheImage) {
  struct Case {
    ImageScaling scaling;
    Size image;
    Rect drawn;
  };
  // Enlarging 50 x 20 takes min(4, 5) = 4, giving 200 x 80 with 10 left above and below. Zero and
  // NaN widths must yield the zero rectangle.
  for (const auto& [scaling, image, drawn] : std::vector<Case>{
           {ImageScaling::proportionallyDown, {50, 20}, {75, 40, 50, 20}},
           {ImageScaling::proportionallyDown, {400, 100}, {0, 25, 200, 50}},
           {ImageScaling::proportionallyUpOrDown, {50, 20}, {0, 10, 200, 80}},
           {ImageScaling::axesIndependently, {50, 20}, {0, 0, 200, 100}},
           {ImageScaling::none, {400, 100}, {-100, 0, 400, 100}},
           {ImageScaling::proportionallyDown, {0, 20}, {}},
           {ImageScaling::proportionallyDown, {NAN, 20}, {}},
       }) {
    const auto view = ImageView::make({0, 0, 200, 100});
    view->setImageScaling(scaling);
    view->setImage(Image::make(image));
    EXPECT_EQ(view->imageRect(), drawn) << int(scaling) << ": " << image.width << " x " << image.height;
  }
  EXPECT_EQ(ImageView::make({0, 0, 10, 10})->imageRect(), Rect());
}

TEST(ImageViewTests, TheScalingCrossesAsThePlatformsNumbers) {
  const auto view = ImageView::make();
  objc::send(objc::Value(view), "setImageScaling:", std::uint64_t(3));
  EXPECT_EQ(view->imageScaling(), ImageScaling::proportionallyUpOrDown);
  // 17 is above the highest mode, 3, so the setter drops it and the earlier value is read back.
  objc::send(objc::Value(view), "setImageScaling:", std::uint64_t(17));
  EXPECT_EQ(objc::send<std::uint64_t>(objc::Value(view), "imageScaling"), 3u);
}

}  // namespace
}  // namespace ns
