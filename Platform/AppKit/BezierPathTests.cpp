/*
 * Checks paths at three levels: the operations a graphics context records, the pixels Cairo
 * paints, and the messages the runtime class answers. The recording tests draw inside a Scope,
 * which makes the context current, and then inspect its operations.
 */
#include "Platform/AppKit/BezierPath.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/CairoCanvas.h"
#include "Platform/AppKit/Color.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(BezierPathTests, FillAndStrokeRecordTheShapesWithTheColoursSetForThem) {
  const auto context = GraphicsContext::make();
  {
    // The scope's origin of 10, 20 is added to recorded shapes, so the inner oval at 1, 1 is
    // expected at 11, 21 below.
    const GraphicsContext::Scope scope(*context, {10, 20, false, {0, 0, 100, 100}, 1});
    const auto ring = BezierPath::oval({0, 0, 16, 16});
    ring->append(BezierPath::oval({1, 1, 14, 14}));
    ring->setWindingRule(BezierPath::WindingRule::evenOdd);
    const auto red = Color::makeSRGB(1, 0, 0, 1);
    red->setFill();
    ring->fill();
    ring->setLineWidth(2);
    // Set after the fill, so the recorded fill must keep red while the stroke gets white.
    Color::white()->set();
    ring->stroke();
    ring->setLineWidth(-1);
    EXPECT_EQ(ring->lineWidth(), 2) << "a negative width is refused";
  }
  const auto& ops = context->operations();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, "fillPath");
  EXPECT_EQ(ops[0].rect, (Rect{10, 20, 16, 16}));
  EXPECT_TRUE(ops[0].evenOdd);
  ASSERT_EQ(ops[0].path.size(), 2u);
  EXPECT_EQ(ops[0].path[1], (PathPart{PathPart::Kind::oval, {11, 21, 14, 14}}));
  EXPECT_EQ(ops[0].color->redComponent(), 1);
  EXPECT_EQ(ops[1].kind, "strokePath");
  EXPECT_EQ(ops[1].lineWidth, 2);
  EXPECT_EQ(ops[1].color, Color::white());
}

TEST(BezierPathTests, DynamicColoursAreRecordedAsTheVariantOfTheDrawingAppearance) {
  const auto context = GraphicsContext::make();
  // The colour is obtained before the dark appearance is active, so the variant has to be chosen
  // later, inside the block.
  const auto red = Color::system("systemRedColor");
  Appearance::darkAqua()->performAsCurrentDrawingAppearance([&] {
    const GraphicsContext::Scope scope(*context, {});
    red->setFill();
    BezierPath::rect({0, 0, 4, 4})->fill();
  });
  ASSERT_EQ(context->operations().size(), 1u);
  EXPECT_NEAR(context->operations()[0].color->greenComponent(), 0.271, 1e-9);
}

TEST(BezierPathTests, CairoFillsTheEvenOddRingAndLeavesItsInsideClear) {
  auto canvas = CairoCanvas::make(20, 20, {20, 20});
  ASSERT_TRUE(canvas);
  // The centre lies in both ovals, an even count, and stays clear; the point 10, 1 lies only in
  // the outer one and is painted. Under the non-zero rule the centre is filled too.
  const std::vector<PathPart> ring{{PathPart::Kind::oval, {0, 0, 20, 20}}, {PathPart::Kind::oval, {4, 4, 12, 12}}};
  canvas->fillPath(ring, true, *Color::makeSRGB(0, 0, 1, 1));
  const auto bitmap = canvas->bitmap();
  EXPECT_EQ(bitmap->pixelAt(10, 10).alpha, 0) << "the inner oval is a hole";
  EXPECT_EQ(bitmap->pixelAt(10, 1), (RGBAPixel{0, 0, 255, 255})) << "the rim is painted";
  EXPECT_EQ(bitmap->pixelAt(0, 0).alpha, 0) << "outside the oval";

  auto solid = CairoCanvas::make(20, 20, {20, 20});
  solid->fillPath(ring, false, *Color::makeSRGB(0, 0, 1, 1));
  EXPECT_EQ(solid->bitmap()->pixelAt(10, 10).alpha, 255) << "non-zero fills both";
  solid->strokePath({{PathPart::Kind::rect, {5, 5, 10, 10}}}, 2, *Color::white());
  EXPECT_EQ(solid->bitmap()->pixelAt(5, 10), (RGBAPixel{255, 255, 255, 255}));
}

TEST(BezierPathTests, TheRuntimeClassBuildsAndAppendsPaths) {
  const objc::Value cls(&BezierPath::runtimeClass());
  const auto path = objc::send<objc::Ref<BezierPath>>(cls, "bezierPathWithOvalInRect:", Rect{0, 0, 2, 2});
  // The path is both receiver and argument: one part becomes two, and the walk must not follow the
  // parts being added.
  objc::send(objc::Value(path), "appendBezierPath:", path);
  objc::send(objc::Value(path), "appendBezierPath:", objc::Value());
  objc::send(objc::Value(path), "setWindingRule:", std::int64_t{1});
  EXPECT_EQ(path->parts().size(), 2u) << "appending itself doubles it once; nil adds nothing";
  EXPECT_EQ(path->windingRule(), BezierPath::WindingRule::evenOdd);
  // The two parts coincide, so their union is still the original rectangle.
  EXPECT_EQ(objc::send<Rect>(objc::Value(path), "bounds"), (Rect{0, 0, 2, 2}));
}

}  // namespace
}  // namespace ns
