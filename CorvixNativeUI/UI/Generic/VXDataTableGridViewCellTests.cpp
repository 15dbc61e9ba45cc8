/*
 * Checks the grid cell by drawing it into a graphics context that records operations, and
 * comparing those instead of pixels. draw sends the drawing message by selector, and rectsOf picks
 * out the rectangles of one kind of operation, so layouts can be written as tables of numbers.
 * Other tests read an operation's detail string for the shortened text or for the background style
 * an icon was given. The rest cover copying, a copy of the wrong class and a cell decoded from an
 * archive.
 */
#include "CorvixNativeUI/UI/Generic/VXDataTableGridViewCell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/ObjC/Send.h"

namespace {

using Op = ns::GraphicsContext::Operation;

std::vector<Op> draw(const objc::Ref<ns::Cell>& cell, ns::Rect frame, const objc::Ref<ns::View>& view = nullptr) {
  auto context = ns::GraphicsContext::make();
  // Makes the new context the current one while the cell draws; drawText draws nothing without a
  // current context.
  const ns::GraphicsContext::Scope scope(*context, ns::GraphicsContext::Placement{});
  objc::send(cell, "drawInteriorWithFrame:inView:", frame, view);
  return context->operations();
}

// The image is 32 by 32, so the 16 by 16 rectangles expected below come from the cell's icon size
// and not from the image.
objc::Ref<ns::Image> icon(const char* name, bool isTemplate = false) {
  auto image = ns::Image::make({32, 32});
  image->setName(name);
  image->setTemplate(isTemplate);
  return image;
}

// Without a right icon the array has two items, so the cell also meets an array shorter than
// three.
objc::Value row(const objc::Value& text, const objc::Ref<ns::Image>& left, const objc::Ref<ns::Image>& right = nullptr) {
  objc::Array items{text, objc::Value(left)};
  if (right) items.push_back(objc::Value(right));
  return objc::Value(std::move(items));
}

std::vector<ns::Rect> rectsOf(const std::vector<Op>& ops, const char* kind) {
  std::vector<ns::Rect> rects;
  for (const auto& op : ops)
    if (op.kind == kind) rects.push_back(op.rect);
  return rects;
}

TEST(VXDataTableGridViewCellTests, IconsShowOnlyInWideEnoughCellsAndTheTextMakesRoomForThem) {
  const auto left = icon("GridLeftIcon");
  const auto right = icon("GridRightIcon");
  struct Case {
    objc::Value value;
    double width;
    std::vector<ns::Rect> images;
    std::vector<ns::Rect> texts;
  };
  const double x = 10, y = 20, h = 18;
  // The numbers follow from the cell's defaults. At width 40 the left icon is still missing and
  // the text has all 40; at 41 it shows and the text keeps 41 - 22 = 19. At 50 the right icon is
  // left out and the text has 28, while at 61 both icons show and 17 remain. A number in place of
  // the text leaves the icons but no text, and an array item that is no image counts as no icon.
  const std::vector<Case> cases = {
      {objc::Value("Plain"), 100, {}, {{x, y + 1.5, 100, h}}},
      {row(objc::Value("One"), left), 40, {}, {{x, y + 1.5, 40, h}}},
      {row(objc::Value("One"), left), 41, {{x + 2, y + 1, 16, 16}}, {{x + 22, y + 1.5, 19, h}}},
      {row(objc::Value("Two"), left, right), 50, {{x + 2, y + 1, 16, 16}}, {{x + 22, y + 1.5, 28, h}}},
      {row(objc::Value("Two"), left, right), 61, {{x + 2, y + 1, 16, 16}, {x + 61 - 18, y + 1, 16, 16}},
       {{x + 22, y + 1.5, 17, h}}},
      {row(objc::Value(std::int64_t{5}), left, right), 61, {{x + 2, y + 1, 16, 16}, {x + 61 - 18, y + 1, 16, 16}}, {}},
      {objc::Value(objc::Array{objc::Value("Only text"), objc::Value("not an image")}), 100, {}, {{x, y + 1.5, 100, h}}},
      {objc::Value(objc::Array{}), 100, {}, {}},
      {objc::Value("Plain"), 0, {}, {}},
      {objc::Value(std::int64_t{12}), 100, {}, {}},
      {objc::Value(), 100, {}, {}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Adds the case's index to a failure message, as the cases have no names.
    SCOPED_TRACE(i);
    const auto cell = VXDataTableGridViewCell::make();
    cell->setObjectValue(cases[i].value);
    const auto ops = draw(cell, {x, y, cases[i].width, h});
    EXPECT_EQ(rectsOf(ops, "image"), cases[i].images);
    EXPECT_EQ(rectsOf(ops, "text"), cases[i].texts);
  }
  const auto flat = VXDataTableGridViewCell::make();
  flat->setObjectValue(objc::Value("Plain"));
  EXPECT_TRUE(draw(flat, {0, 0, 100, 0}).empty()) << "no height, no text";
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  flat->setObjectValue(row(objc::Value("Any"), left, right));
  // No output is expected for these frames; drawing only has to return. NaN and negative widths
  // fail the width tests, while the huge frame passes them all.
  for (const ns::Rect bad : {ns::Rect{nan, nan, nan, nan}, ns::Rect{0, 0, -80, -10}, ns::Rect{0, 0, 1e308, 1e308}})
    (void)draw(flat, bad);
}

TEST(VXDataTableGridViewCellTests, ALongTextIsCutWithAnEllipsisOnOneLine) {
  const auto cell = VXDataTableGridViewCell::make();
  const std::string text = "A log message far too long for the narrow column of the table it sits in";
  cell->setObjectValue(objc::Value(text));
  const auto ops = draw(cell, {0, 0, 80, 18});
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_TRUE(ops[0].detail.ends_with("\u2026")) << ops[0].detail;
  // The ellipsis is three bytes in UTF-8, so dropping 3 leaves the kept part, which must be the
  // beginning of the text.
  EXPECT_TRUE(text.starts_with(ops[0].detail.substr(0, ops[0].detail.size() - 3)));
  EXPECT_EQ(draw(cell, {0, 0, 2000, 18})[0].detail, text) << "a wide column shows it whole";
}

TEST(VXDataTableGridViewCellTests, TemplateIconsTurnLightOnlyWhenAllSixConditionsHold) {
  const auto window = ns::Window::make({0, 0, 300, 200});
  const auto table = ns::Control::make({0, 0, 200, 100});
  window->contentView()->addSubview(table);
  // A second control in the same window, so that the focus can leave the table while the window
  // stays key.
  const auto other = ns::Control::make({0, 100, 50, 20});
  window->contentView()->addSubview(other);
  auto& app = *ns::Application::shared();

  const auto templateIcon = icon("GridTemplateIcon", true);
  const auto plainIcon = icon("GridPlainIcon");
  const auto cell = VXDataTableGridViewCell::make();
  // The background style the icon was drawn with, in the recorded detail.
  const auto iconStyle = [&](const objc::Ref<ns::Image>& image) {
    cell->setObjectValue(row(objc::Value("Entry"), image));
    const auto ops = draw(cell, {0, 0, 100, 18}, table);
    const auto it = std::ranges::find(ops, std::string("image"), &Op::kind);
    // The search string is 11 characters long, so this takes the one character after it: 1 is
    // expected for emphasized and 0 for normal. An icon that was not drawn gives an empty string,
    // which matches neither.
    return it == ops.end() ? std::string() : it->detail.substr(it->detail.find("background ") + 11, 1);
  };
  // Sets five of the six conditions and so also undoes what an earlier case broke. The sixth,
  // being a template, belongs to the image.
  const auto allHold = [&] {
    table->setAppearance(nullptr);
    cell->setHighlighted(true);
    app.activate();
    window->makeKeyWindow();
    window->makeFirstResponder(table);
  };
  allHold();
  EXPECT_EQ(iconStyle(templateIcon), "1");
  // Each entry breaks a single condition. The first does nothing itself, because the loop passes
  // the plain icon for it.
  const std::vector<std::pair<const char*, std::function<void()>>> breaks = {
      {"not a template", [] {}},
      {"dark", [&] { table->setAppearance(ns::Appearance::darkAqua()); }},
      {"not selected", [&] { cell->setHighlighted(false); }},
      {"application inactive", [&] { app.deactivate(); }},
      {"window not key", [&] { ns::Window::make({0, 0, 10, 10})->makeKeyWindow(); }},
      {"table not first responder", [&] { window->makeFirstResponder(other); }},
  };
  for (const auto& [name, off] : breaks) {
    SCOPED_TRACE(name);
    // Without this, conditions broken by earlier cases would stay broken, and a later case could
    // pass without its own change having any effect.
    allHold();
    off();
    EXPECT_EQ(iconStyle(std::string(name) == "not a template" ? plainIcon : templateIcon), "0");
  }
  // The application object is shared, so its active state would otherwise outlast this test.
  app.deactivate();
}

TEST(VXDataTableGridViewCellTests, ACopySharesTheInnerCellsAndDrawsAsItsOriginalAfterThatIsGone) {
  auto original = objc::send<objc::Ref<VXDataTableGridViewCell>>(objc::getClass("VXDataTableGridViewCell"), "init");
  ASSERT_TRUE(original);
  const auto value = row(objc::Value("Copied"), icon("GridCopyIcon"));
  original->setObjectValue(value);
  const auto before = draw(original, {0, 0, 120, 18});
  const auto copy = objc::send<objc::Ref<VXDataTableGridViewCell>>(original, "copyWithZone:", objc::Value());
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->imageCell(), original->imageCell());
  EXPECT_EQ(copy->textCell(), original->textCell());
  EXPECT_TRUE(identical(copy->objectValue(), value));
  EXPECT_TRUE(identical(original->objectValue(), value)) << "the original keeps its value";
  // Copying empties the original for a while; an equal drawing shows that its value and inner
  // cells were put back.
  EXPECT_EQ(draw(original, {0, 0, 120, 18}), before);
  // From here on the copy's own references alone must keep the shared inner cells alive.
  original.reset();
  EXPECT_EQ(draw(copy, {0, 0, 120, 18}), before);
}

}  // namespace

// A subclass whose runtime copy is a plain cell.
class GridCellCopiedAsPlainCell final : public VXDataTableGridViewCell {
 public:
  OBJC_OBJECT
};

// Allocating a plain ns::Cell makes the cast in copyCell give null, which leads to its fatal
// branch.
OBJC_CLASS(GridCellCopiedAsPlainCell, "GridCellCopiedAsPlainCell", .alloc = objc::allocate<ns::Cell>,
           .superclass = "VXDataTableGridViewCell");

namespace {

TEST(VXDataTableGridViewCellDeathTest, ACopyOfAnotherClassStopsTheProgram) {
  // The statement runs in a child process whose error output is matched against the text, so the
  // test program itself goes on.
  EXPECT_DEATH(std::make_shared<GridCellCopiedAsPlainCell>()->copyCell(), "Failed to copy VXDataTableGridViewCell");
}

TEST(VXDataTableGridViewCellTests, ACellFromAnArchiveHasItsValueAndDefaults) {
  // The archive holds an ordinary cell. Mapping its class name to the grid cell's class before
  // decoding makes the same data come back as a grid cell.
  const auto plain = ns::Cell::make();
  plain->setStringValue("archived");
  const auto archiver = ns::KeyedArchiver::make();
  archiver->encodeObject(objc::Value(plain), "cell");
  archiver->finishEncoding();
  const auto unarchiver = ns::KeyedUnarchiver::make(archiver->encodedData());
  ASSERT_TRUE(unarchiver);
  (*unarchiver)->setClassForClassName(&VXDataTableGridViewCell::runtimeClass(), "NSCell");
  const auto cell = objc::from<objc::Ref<VXDataTableGridViewCell>>((*unarchiver)->decodeObject("cell"));
  ASSERT_TRUE(cell);
  EXPECT_EQ(rectsOf(draw(cell, {0, 0, 100, 18}), "text"), (std::vector<ns::Rect>{{0, 1.5, 100, 18}}));
  // The archived plain cell had no inner cells, so these come from the grid cell's constructor.
  EXPECT_TRUE(cell->imageCell() && cell->textCell());
  EXPECT_TRUE(cell->textCell()->font()->isEqual(objc::Value(VXDataTableGridViewCell::defaultFont())));
  // A null coder makes the initializer return an empty value instead of a cell.
  EXPECT_TRUE(objc::send(objc::getClass("VXDataTableGridViewCell"), "initWithCoder:", objc::Value()).isNil());
}

}  // namespace
