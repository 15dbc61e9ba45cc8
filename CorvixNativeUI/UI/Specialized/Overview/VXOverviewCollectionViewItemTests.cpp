/*
 * Checks the tile's states on real tiles that a grid makes from the registered interface file,
 * with a small data source answering for three items. Loading, selection and reuse are each read
 * back from the layer and the outlets. The last test leaves the grid aside and makes tiles with no
 * outlets at all, directly from a nib and through the runtime.
 */
#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionViewItem.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/CollectionViewFlowLayout.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Nib.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace {

using objc::Ref;
using Tile = VXOverviewCollectionViewItem;

// The tile's own file without the pill and the spinner.
const bool partialFileAdded = ns::InterfaceBuilders::addObjects("VXOverviewCollectionViewItemTestsPartial", [](const objc::Id&) {
  // Only the view is set, so the screenshot, icon and name outlets stay null as well.
  const auto tile = Tile::make();
  tile->setView(ns::View::make({0, 0, 100, 80}));
  return objc::Array{objc::Value(tile)};
});

// Layers keep colours resolved for the appearance, so both sides are compared resolved.
bool same(const Ref<ns::Color>& a, const Ref<ns::Color>& b) {
  // A null on either side counts as different, so a layer without a colour fails the check.
  return a && b && a->resolved()->isEqual(objc::Value(b->resolved()));
}

// Three tiles from the tile's interface file in a grid of a visible window.
class VXOverviewCollectionViewItemTests : public ::testing::Test {
 protected:
  // The nib is registered before the data source is set, because the source's first answer may
  // already ask for a "TILE".
  VXOverviewCollectionViewItemTests() {
    window->contentView()->addSubview(grid);
    grid->registerNib(ns::Nib::make(Tile::interfaceFileName), "TILE");
    grid->setDataSource(source);
  }

  // Null if the grid shows no tile at that index, which would stop a test at its first use.
  Ref<Tile> tile(std::int64_t index) {
    return std::dynamic_pointer_cast<Tile>(grid->itemAtIndexPath(ns::IndexPath::make(index, 0)));
  }

  // A collection view doesn't own its data source, so the fixture has to keep this object alive.
  // It answers the item count and the tile for an index path, the second argument in both cases
  // being what is asked about; other selectors get an empty value.
  Ref<objc::ForeignObject> source = objc::ForeignObject::make(
      {"NSCollectionViewDataSource"}, [](objc::Selector selector, std::span<const objc::Value> args) -> objc::Value {
        const std::string name(selector.name());
        if (name == "collectionView:numberOfItemsInSection:") return std::int64_t(3);
        if (name == "collectionView:itemForRepresentedObjectAtIndexPath:")
          return objc::from<Ref<ns::CollectionView>>(args[0])->makeItem("TILE", objc::from<Ref<ns::IndexPath>>(args[1]));
        return {};
      });
  Ref<ns::Window> window = ns::Window::make({0, 0, 900, 400});
  Ref<ns::CollectionView> grid = ns::CollectionView::make({0, 0, 900, 400});
};

TEST_F(VXOverviewCollectionViewItemTests, ATileIsConfiguredOnceWhenItsViewLoads) {
  const auto first = tile(0);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->didLoad());
  const auto layer = first->view()->layer();
  EXPECT_EQ(layer->cornerRadius(), 6.0);
  EXPECT_EQ(layer->borderWidth(), 1.5);
  EXPECT_TRUE(same(layer->backgroundColor(), ns::Color::clear()));
  EXPECT_TRUE(same(layer->borderColor(), ns::Color::clear()));
  EXPECT_TRUE(first->progressIndicator()->isHidden());
  EXPECT_FALSE(first->progressIndicator()->isAnimating());
  EXPECT_TRUE(first->textField() && first->metalImageView() && first->iconImageView() && first->pillView());

  // The radius of 2 serves as a marker: a second configuration would put it back to 6.
  layer->setCornerRadius(2);
  objc::send(objc::Value(first), "viewDidLoad");
  EXPECT_EQ(layer->cornerRadius(), 2) << "later calls do nothing";
  EXPECT_EQ(&first->objcClass(), objc::getClass("CorvixNativeUI.VXOverviewCollectionViewItem"));
}

// The four pill colours cover both fallbacks. The pill's colour sets fill and outline; black and
// none give the system tint for both; clear gives the system tint as fill but keeps a clear
// outline.
TEST_F(VXOverviewCollectionViewItemTests, SelectionTintsInThePillsColourOrTheSystemsAndHidesThePill) {
  // The tile uses the pill's colour unchanged, so the alpha of 0.35 is already part of it here.
  const auto teal = ns::Color::make(0.1, 0.6, 0.6, 1)->withAlphaComponent(0.35);
  const auto systemTint = Tile::defaultSelectionColor();
  EXPECT_EQ(systemTint->alphaComponent(), 0.35);
  const std::vector<std::pair<const char*, Ref<ns::Color>>> pillColours{
      {"a pill colour", teal}, {"black", ns::Color::black()}, {"clear", ns::Color::clear()}, {"none", nullptr}};
  for (const auto& [what, colour] : pillColours) {
    const auto t = tile(1);
    t->pillView()->setBackgroundColor(colour);
    t->pillView()->setBorderColor(colour);
    // These comparisons are between pointers, not colour values, so they ask which row of the
    // table is running. The one for clear further down relies on ns::Color::clear() returning the
    // same object each time.
    const auto expected = colour == teal ? teal : systemTint;
    objc::send(objc::Value(t), "setSelected:", true);
    EXPECT_TRUE(objc::send<bool>(objc::Value(t), "isSelected")) << what;
    EXPECT_TRUE(same(t->view()->layer()->backgroundColor(), expected)) << what;
    // A clear border is a colour the tile keeps: only black falls back.
    const auto border = colour == ns::Color::clear() ? ns::Color::clear() : expected;
    EXPECT_TRUE(same(t->view()->layer()->borderColor(), border)) << what;
    EXPECT_TRUE(t->pillView()->isHidden()) << what;
    // Deselecting must undo everything within the pass, because the next colour is tried on the
    // same tile.
    t->setSelected(false);
    EXPECT_FALSE(t->isSelected());
    EXPECT_TRUE(same(t->view()->layer()->backgroundColor(), ns::Color::clear())) << what;
    EXPECT_TRUE(same(t->view()->layer()->borderColor(), ns::Color::clear())) << what;
    EXPECT_FALSE(t->pillView()->isHidden()) << what;
  }
}

// Every part is first given something to lose, so that the empty state at the end can only come
// from the reuse.
TEST_F(VXOverviewCollectionViewItemTests, AReusedTileIsEmptyAndUnselected) {
  const auto t = tile(2);
  t->metalImageView()->setImage(ns::Image::make({40, 30}));
  t->iconImageView()->setImage(ns::Image::make({16, 16}));
  t->pillView()->setBackgroundColor(ns::Color::red());
  t->pillView()->setBorderColor(ns::Color::red());
  t->progressIndicator()->setHidden(false);
  t->progressIndicator()->startAnimation({});
  // Selected through the grid, so that the grid and the tile agree before the reload.
  grid->setSelectionIndexPaths(ns::Set::make(std::vector{ns::IndexPath::make(2, 0)}));
  ASSERT_TRUE(t->isSelected());

  // The reload gives the tiles back to the grid, the selection is dropped so it isn't applied
  // again, and the layout then makes the grid ask for tiles at once.
  grid->reloadData();
  grid->setSelectionIndexPaths(nullptr);
  grid->layoutItems();
  const auto items = grid->visibleItems();
  // The tile may return at another index, so it is looked for among all visible ones. Without this
  // check the lines below could be looking at a tile that was never reused.
  ASSERT_NE(std::ranges::find(items, t), items.end()) << "the tile came back for reuse";
  EXPECT_FALSE(t->isSelected());
  EXPECT_EQ(t->metalImageView()->image(), nullptr);
  EXPECT_EQ(t->iconImageView()->image(), nullptr);
  EXPECT_EQ(t->pillView()->backgroundColor(), nullptr);
  EXPECT_EQ(t->pillView()->borderColor(), nullptr);
  EXPECT_FALSE(t->progressIndicator()->isAnimating());
  EXPECT_TRUE(t->progressIndicator()->isHidden());
  // Visible again, because reuse deselects the tile and that shows the pill, even one without
  // colours.
  EXPECT_FALSE(t->pillView()->isHidden());
}

// Each step reaches for outlets that are null here and must pass over them. Without a pill to ask,
// selection uses the system tint.
TEST_F(VXOverviewCollectionViewItemTests, MissingOutletsLeaveTheirPartAlone) {
  const auto objects = ns::Nib::make("VXOverviewCollectionViewItemTestsPartial")->instantiate(nullptr);
  ASSERT_TRUE(objects && objects->size() == 1);
  const auto t = objc::from<Ref<Tile>>(objects->front());
  t->viewDidLoad();
  t->setSelected(true);
  EXPECT_TRUE(same(t->view()->layer()->backgroundColor(), Tile::defaultSelectionColor()));
  t->prepareForReuse();
  EXPECT_FALSE(t->isSelected());

  // The runtime initialiser loads no view, so the tile isn't configured and its outlets are null.
  // The checks avoid view(), which could start the loading.
  const objc::Value made = objc::send(objc::send(objc::Value(objc::getClass("CorvixNativeUI.VXOverviewCollectionViewItem")), "alloc"),
                                      "initWithNibName:bundle:", objc::Value(), objc::Value());
  const auto plain = objc::from<Ref<Tile>>(made);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->didLoad());
  EXPECT_EQ(plain->pillView(), nullptr);
}

}  // namespace
