#include "CorvixNativeUI/Core/Extensions/ImageAdditions.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/BitmapImageRepAdditions.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/ObjC/Send.h"

namespace {

std::string base64PNG(std::int64_t width, std::int64_t height) {
  return ns::base64Encode(*ns::BitmapImageRep::make(width, height)->pngData());
}

TEST(NSImageExtensionsTests, DecodesBase64ImagesEvenWithLineBreaks) {
  std::string text = base64PNG(3, 2);
  text.insert(10, "\r\n");
  text.insert(30, " \t");
  const auto bitmap = vx_bitmapImageRepWithBase64String(text);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->pixelsWide(), 3);
  const auto image = vx_imageWithBase64String(text);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (ns::ImageSize{3, 2}));
  EXPECT_EQ(image->representations().size(), 1u);
}

TEST(NSImageExtensionsTests, TextThatIsNoImageGivesNothing) {
  for (const std::string_view text : {"", "not base64 at all!", "aGVsbG8gd29ybGQ=" /* "hello world" */, "Zm9vY"}) {
    EXPECT_FALSE(vx_bitmapImageRepWithBase64String(text)) << text;
    EXPECT_FALSE(vx_imageWithBase64String(text)) << text;
  }
}

TEST(NSImageExtensionsTests, InitializersBySelector) {
  const std::string text = base64PNG(4, 1);
  const auto bitmap =
      objc::send<objc::Ref<ns::BitmapImageRep>>(objc::getClass("NSBitmapImageRep"), "vx_initWithBase64String:", text);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->pixelsWide(), 4);
  const auto image = objc::send<objc::Ref<ns::Image>>(objc::getClass("NSImage"), "vx_initWithBase64String:", text);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (ns::ImageSize{4, 1}));
  EXPECT_TRUE(objc::send(objc::getClass("NSImage"), "vx_initWithBase64String:", "bm9wZQ==").isNil());

  const objc::Value allocated = objc::send(objc::getClass("NSImage"), "alloc");  // alloc, then initialise
  const auto twoSteps = objc::send<objc::Ref<ns::Image>>(allocated, "vx_initWithBase64String:", text);
  ASSERT_TRUE(twoSteps);
  EXPECT_EQ(twoSteps->size(), (ns::ImageSize{4, 1}));
}

}  // namespace
