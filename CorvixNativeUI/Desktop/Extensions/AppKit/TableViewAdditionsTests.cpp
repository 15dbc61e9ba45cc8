/*
 * Tests the buffered row rectangle and the scrolling built on it, then the line rectangles of a
 * layout manager. The table tests share a small builder that puts rows of 20 points into a view of
 * 110, so expected positions follow from simple sums. Functions are called directly and also by
 * selector, and both ways must agree.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/TableViewAdditions.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/LayoutManagerAdditions.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextLayout.h"
#include "Platform/AppKit/TextStorage.h"
#include "Platform/ObjC/Reference.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

// A data source of a fixed number of rows.
class FixedRowsSource final : public objc::Object {
 public:
  explicit FixedRowsSource(std::int64_t rows) : rows_(rows) {}
  OBJC_OBJECT
  std::int64_t numberOfRowsInTableView(const objc::Value&) const { return rows_; }

 private:
  std::int64_t rows_;
};

// Registers the source under a runtime name, so that the table can ask it for its row count by
// selector.
OBJC_CLASS(FixedRowsSource, "CorvixTestFixedRowsSource",
           .instanceMethods = {{"numberOfRowsInTableView:", &FixedRowsSource::numberOfRowsInTableView}});

namespace {

// Holds the source beside the table, so that a test does not depend on the table keeping its data
// source alive.
struct Table {
  objc::Ref<FixedRowsSource> source;
  objc::Ref<ns::TableView> table;
  objc::Ref<ns::ScrollView> scrollView;
  // The clip view's origin is the scroll offset: 0 at the top, and 2000 - 110 = 1890 at the very
  // end of 100 rows.
  double scrolledTo() const { return scrollView->contentView()->bounds().origin.y; }
};

// Rows 20 points high in a scroll view 110 points high.
Table tableOf(std::int64_t rows, bool inScrollView = true) {
  // The table starts with no height of its own; the first test checks that 100 rows have made it
  // 2000 points high.
  Table t{std::make_shared<FixedRowsSource>(rows), ns::TableView::make({0, 0, 200, 0}), nullptr};
  t.table->setRowHeight(20);
  t.table->setDataSource(t.source);
  if (inScrollView) {
    t.scrollView = ns::ScrollView::make({0, 0, 200, 110});
    t.scrollView->setDocumentView(t.table);
  }
  return t;
}

TEST(NSTableViewExtensionsTests, BufferRowsAreAddedAsFarAsTheyFit) {
  const auto t = tableOf(100);
  EXPECT_EQ(t.table->frame().size.height, 2000);
  struct Case {
    std::int64_t row, buffer;
    ns::Rect expected;
  };
  // Row r starts at 20 r, so rows 48 to 52 start at 960 and take 100 points. At row 0 the top
  // strip lies inside the row and adds nothing, which leaves rows 0 to 2 with 60 points.
  const Case cases[] = {
      {50, 3, {0, 960, 200, 100}},   // rows 48 to 52: 47 to 53 would be 140 points
      {50, 0, {0, 1000, 200, 20}},   // no buffer: the row itself
      {50, -2, {0, 1000, 200, 20}},
      {0, 2, {0, 0, 200, 60}},       // up to the top edge
      {99, 2, {0, 1940, 200, 60}},   // down to the bottom edge
      {100, 2, {}},                  // outside the table
      {-1, 2, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vx_rectForRow(*t.table, c.row, c.buffer), c.expected) << c.row << " buffer " << c.buffer;
  EXPECT_EQ(objc::send<ns::Rect>(t.table, "vx_rectForRow:fittingBufferRowCount:", 50, 3), (ns::Rect{0, 960, 200, 100}));

  // Without a scroll view nothing fits: the row's own rectangle.
  const auto bare = tableOf(100, false);
  EXPECT_EQ(vx_rectForRow(*bare.table, 50, 3), (ns::Rect{0, 1000, 200, 20}));
  // With no rows at all, row 0 is already outside the table.
  EXPECT_EQ(vx_rectForRow(*tableOf(0).table, 0, 3), ns::Rect{}) << "an empty table";
}

TEST(NSTableViewExtensionsTests, ScrollingBringsTheRowAndItsBufferIntoSight) {
  auto t = tableOf(100);
  // The rectangle ends at 1060, so from offset 0 the view moves down to 1060 - 110 = 950 and no
  // further.
  vx_scrollRowToVisible(*t.table, 50, 3);
  EXPECT_EQ(t.scrolledTo(), 960 + 100 - 110) << "the buffered rectangle's far edge, as little as it takes";
  // Rows 0 to 2 now lie above the visible part, which starts at 950, so the view has to move back
  // up.
  vx_scrollRowToVisible(*t.table, 0, 2);
  EXPECT_EQ(t.scrolledTo(), 0) << "fully to the top";
  objc::send(t.table, "vx_scrollRowToVisible:bufferRowCount:", 99, 2);
  EXPECT_EQ(t.scrolledTo(), 2000 - 110) << "fully to the bottom";

  // No buffer scrolls as scrollRowToVisible: does.
  for (const std::int64_t buffer : {0, -1}) {
    // Two fresh tables, both at offset 0, since the outcome of a scroll depends on where it
    // starts.
    auto a = tableOf(100), b = tableOf(100);
    vx_scrollRowToVisible(*a.table, 70, buffer);
    b.table->scrollRowToVisible(70);
    EXPECT_EQ(a.scrolledTo(), b.scrolledTo());
    EXPECT_EQ(a.scrolledTo(), 70 * 20 + 20 - 110) << "the row's far edge at the bottom";
  }
  // Rows outside and empty tables move nothing.
  vx_scrollRowToVisible(*t.table, 500, 3);
  // The table still stands at 1890 from the scroll to row 99, so an unchanged offset shows that
  // neither call moved it.
  vx_scrollRowToVisible(*t.table, -5, 3);
  EXPECT_EQ(t.scrolledTo(), 2000 - 110);
  auto empty = tableOf(0);
  vx_scrollRowToVisible(*empty.table, 0, 3);
  EXPECT_EQ(empty.scrolledTo(), 0);
}

TEST(NSLayoutManagerExtensionsTests, ARangeGivesOneRectangleForEachLineItCovers) {
  // Characters 0 to 4 are a, b, the line break, c and d. The range {1, 3} therefore takes b, the
  // break and c, and touches both lines.
  const auto storage = ns::TextStorage::make("ab\ncd");
  const auto manager = ns::LayoutManager::make();
  // The height is unbounded and 300 points are ample for two letters, so the line break alone
  // splits the text.
  const auto container = ns::TextContainer::make({300, ns::TextContainer::unbounded});
  // The same font measures "ab" further down; with another one the widths could not be compared.
  storage->addAttribute(ns::TextStorage::fontAttribute, objc::Value(ns::Font::systemFont(13)), {0, storage->length()});
  manager->addTextContainer(container);
  storage->addLayoutManager(manager);

  const auto two = vx_rectsForCharacterRange(*manager, {1, 3}, {0, 0}, container);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_GT(two[0].origin.x, container->lineFragmentPadding()) << "from b, after a";
  EXPECT_DOUBLE_EQ(two[1].origin.x, container->lineFragmentPadding()) << "from c, the line's start";
  EXPECT_DOUBLE_EQ(two[1].origin.y, two[0].origin.y + two[0].size.height);
  EXPECT_GT(two[0].size.width, 0);

  const auto one = vx_rectsForCharacterRange(*manager, {0, 2}, {0, 0}, container);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_NEAR(one[0].size.width, ns::TextLayout::size("ab", ns::Font::systemFont(13), std::nullopt).width, 0.01);

  // In turn: a start at the text's end, one far past it, an empty range, and one whose end, 2^62 +
  // 2^63, is beyond the signed 64-bit range.
  for (const ns::Range outside : {ns::Range{5, 1}, ns::Range{40, 2}, ns::Range{2, 0},
                                  ns::Range{std::size_t{1} << 62, std::size_t{1} << 63}}) {
    EXPECT_TRUE(vx_rectsForCharacterRange(*manager, outside, {0, 0}, container).empty()) << outside.location;
  }
  EXPECT_TRUE(vx_rectsForCharacterRange(*manager, {0, 2}, {0, 0}, ns::TextContainer::make()).empty())
      << "a container the manager does not hold";

  // The platform's selector returns its count through a reference argument, so the test passes an
  // object to receive it and checks it beside the list.
  const auto count = objc::Reference::make();
  const auto platform = objc::send<std::vector<ns::Rect>>(
      manager, "rectArrayForCharacterRange:withinSelectedCharacterRange:inTextContainer:rectCount:", ns::Range{1, 3},
      ns::Range{0, 0}, container, count);
  EXPECT_EQ(platform, two);
  EXPECT_EQ(count->value().uint64Value(), 2u);
  EXPECT_EQ(objc::send<std::vector<ns::Rect>>(
                manager, "vx_rectsForCharacterRange:withinSelectedCharacterRange:inTextContainer:", ns::Range{1, 3},
                ns::Range{0, 0}, container),
            two);
}

}  // namespace
