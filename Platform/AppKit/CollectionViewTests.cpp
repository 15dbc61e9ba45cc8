/*
 * Drives a collection view with its flow layout, item reuse, selection and mouse handling through
 * a window, a scripted data source and delegate, and messages sent by selector. A shared fixture
 * builds the view; its foreign object answers from counts_ and records what the delegate is told
 * in heard_, so a test can change counts_, reload, act, and then compare frames, selections and
 * recorded calls. Items are a counting subclass, which lets the tests tell a reused item from a
 * new one. The closing tests use no fixture and check index paths, sets, nibs, colours and context
 * menus by themselves.
 */
#include "Platform/AppKit/CollectionView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/CollectionViewFlowLayout.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Reference.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

// An item that counts what the collection view tells it.
class CountingItem final : public CollectionViewItem {
 public:
  OBJC_OBJECT
  void setSelected(bool selected) override {
    // Counted before forwarding. The base call is still needed, because the tests also read
    // isSelected().
    ++selectionCalls;
    CollectionViewItem::setSelected(selected);
  }
  // Only counts, without forwarding to the base class. A rise of one means the item was handed out
  // again from the reuse queue.
  void prepareForReuse() override { ++reuses; }
  // Expected to reach 1 and stay there, whether the item came from a registered class or from an
  // interface file.
  void viewDidLoad() override { ++loads; }
  int selectionCalls = 0;
  int reuses = 0;
  int loads = 0;
};

OBJC_CLASS(CountingItem, "CollectionViewTestsItem", .alloc = objc::allocate<CountingItem>,
           .superclass = "NSCollectionViewItem");

namespace {

using Paths = std::vector<std::pair<std::int64_t, std::int64_t>>;  // (section, item)

// Turns a set into a sorted list, because a set promises no order and the expectations compare
// whole lists. Pairs sort by section first, then item, so {1, 0} comes after {0, 2}. Members that
// are not index paths are left out.
Paths pathsOf(const objc::Ref<Set>& set) {
  Paths paths;
  for (const auto& path : set->objectsOfType<IndexPath>()) paths.emplace_back(path->section(), path->item());
  std::ranges::sort(paths);
  return paths;
}

// The inverse of pathsOf. IndexPath::make takes the item first and the section second, the
// opposite of the pairs here, so {1, 0} becomes make(0, 1).
objc::Ref<Set> setOf(const Paths& paths) {
  std::vector<objc::Ref<IndexPath>> made;
  for (const auto& [section, item] : paths) made.push_back(IndexPath::make(item, section));
  return Set::make(made);
}

// Runs during static initialisation and registers a builder under an interface file's name, which
// the nib tests later ask for. The flag keeps the outcome so that a test can assert it.
const bool itemFileAdded = InterfaceBuilders::addObjects("CollectionViewTestsItemFile", [](const objc::Id&) {
  auto item = std::make_shared<CountingItem>();
  auto view = View::make({0, 0, 80, 50});
  auto label = TextField::makeLabel("");
  view->addSubview(label);
  item->setView(view);
  // The label is both a subview of the item's view and its text field outlet; the nib test checks
  // the two links against each other.
  item->setTextField(label);
  // With the plain view first, taking the front object would not find the item; it has to be
  // looked for by type.
  return objc::Array{objc::Value(View::make()), objc::Value(item)};
});

// Two sections (five items, then two under a 20-point header) of 80 × 50 items with 10-point
// insets and spacings in a 300-point-wide view: three items a row.
class CollectionViewTests : public ::testing::Test {
 protected:
  // The member initialisers below have already run, so window_, view_ and source_ exist here. The
  // view goes into the window because mouse events carry window coordinates and are matched
  // against its window.
  CollectionViewTests() {
    window_->setContentView(View::make({0, 0, 300, 400}));
    window_->contentView()->addSubview(view_);
    const auto layout = CollectionViewFlowLayout::make();
    // Three items take 3 × 80 + 2 × 10 = 260 of the 280 points between the insets; a fourth would
    // need 350.
    layout->setItemSize({80, 50});
    layout->setSectionInset({10, 10, 10, 10});
    view_->setCollectionViewLayout(layout);
    // Registration comes before the data source is set, because its handler calls
    // makeItem("ITEM"), which throws for an unknown identifier.
    view_->registerClass(&CountingItem::runtimeClass(), "ITEM");
    // Puts a class that is not an item under an item identifier, for the test that makeItem
    // refuses it.
    view_->registerClass(&View::runtimeClass(), View::runtimeClass().name());
    // Headers appear only once a test gives the layout a header height.
    view_->registerSupplementaryClass(&View::runtimeClass(), CollectionView::elementKindSectionHeader, "HEADER");
    view_->setSelectable(true);
    view_->setDelegate(source_);
    view_->setDataSource(source_);
  }

  // Null when the view has no item at that path or the item is not a CountingItem.
  objc::Ref<CountingItem> item(std::int64_t section, std::int64_t index) {
    return std::dynamic_pointer_cast<CountingItem>(view_->itemAtIndexPath(IndexPath::make(index, section)));
  }
  // In the view's own coordinates, which event() converts to the window's. Item (0, 0) at {10, 10,
  // 80, 50} gives {50, 35}.
  Point centre(std::int64_t section, std::int64_t index) {
    const auto frame = view_->frameForItemAtIndexPath(IndexPath::make(index, section));
    return {frame.midX(), frame.midY()};
  }
  objc::Ref<Event> event(Event::Type type, Point point, std::uint64_t flags, const objc::Ref<Window>& window) {
    Event::Fields fields;
    fields.type = type;
    fields.window = window;
    // Converted through view_ even when the event names another window, so such an event has the
    // coordinates of a real hit and differs in its window alone.
    fields.locationInWindow = view_->convertPointToView(point, nullptr);
    fields.modifierFlags = flags;
    fields.clickCount = 1;
    return Event::make(std::move(fields));
  }
  // Both halves are needed: the press only highlights, and the release commits the selection.
  void click(Point point, std::uint64_t flags = 0) {
    objc::send(objc::Value(view_), "mouseDown:", event(Event::Type::leftMouseDown, point, flags, window_));
    objc::send(objc::Value(view_), "mouseUp:", event(Event::Type::leftMouseUp, point, flags, window_));
  }

  // One entry for each section, holding its number of items. Declared ahead of source_, whose
  // handler reads it through this, so it is built earlier and destroyed later.
  std::vector<std::int64_t> counts_{5, 2};
  // Each entry is Select or Deselect with the sorted paths, in the order the delegate was told.
  std::vector<std::pair<std::string, Paths>> heard_;
  objc::Ref<objc::ForeignObject> source_ = objc::ForeignObject::make(
      {"NSCollectionViewDataSource", "NSCollectionViewDelegate"},
      [this](objc::Selector selector, std::span<const objc::Value> args) -> objc::Value {
        const std::string name(selector.name());
        // Converted before the selector is looked at, so each message must have the collection
        // view as its first argument.
        const auto view = objc::from<objc::Ref<CollectionView>>(args[0]);
        if (name == "numberOfSectionsInCollectionView:") return std::int64_t(counts_.size());
        // There is no bounds check, so the view may ask only about sections below counts_.size().
        if (name == "collectionView:numberOfItemsInSection:") return counts_[std::size_t(args[1].int64Value())];
        if (name == "collectionView:itemForRepresentedObjectAtIndexPath:")
          return view->makeItem("ITEM", objc::from<objc::Ref<IndexPath>>(args[1]));
        if (name == "collectionView:viewForSupplementaryElementOfKind:atIndexPath:")
          return view->makeSupplementaryView(objc::from<std::string>(args[1]), "HEADER",
                                             objc::from<objc::Ref<IndexPath>>(args[2]));
        // The verb is cut out of the selector: "collectionView:did" is 18 characters long. In the
        // select form "Items" starts at 24, so 6 characters, "Select", are taken; in the other it
        // starts at 26, which gives "Deselect".
        if (name == "collectionView:didSelectItemsAtIndexPaths:" || name == "collectionView:didDeselectItemsAtIndexPaths:")
          heard_.emplace_back(name.substr(18, name.find("Items") - 18), pathsOf(objc::from<objc::Ref<Set>>(args[1])));
        return {};
      });
  objc::Ref<Window> window_ = Window::make({0, 0, 300, 400});
  objc::Ref<CollectionView> view_ = CollectionView::make({0, 0, 300, 400});
};

TEST_F(CollectionViewTests, TheFlowLayoutFillsRowsWithinTheWidthAndPlacesHeaders) {
  const auto frame = [&](std::int64_t section, std::int64_t index) {
    return view_->frameForItemAtIndexPath(IndexPath::make(index, section));
  };
  EXPECT_EQ(frame(0, 0), (Rect{10, 10, 80, 50}));
  // Columns start at 10, 100 and 190, a step of 80 + 10. The 20 points left over in the row are
  // not spread between the items.
  EXPECT_EQ(frame(0, 2), (Rect{190, 10, 80, 50}));
  EXPECT_EQ(frame(0, 3), (Rect{10, 70, 80, 50}));
  // Section 0 has two rows and is 10 + 50 + 10 + 50 + 10 = 130 high; the top inset of section 1
  // brings its row to 140.
  EXPECT_EQ(frame(1, 1), (Rect{100, 140, 80, 50}));
  // An index past the end of its section gives an empty frame, not an exception.
  EXPECT_EQ(frame(1, 2), Rect{});
  EXPECT_EQ(view_->supplementaryView(CollectionView::elementKindSectionHeader, IndexPath::make(0, 1)), nullptr)
      << "no header height, no header";
  // The height is 130 for section 0 plus 10 + 50 + 10 for section 1.
  EXPECT_EQ(view_->contentSize(), (Size{300, 200}));
  EXPECT_EQ(item(0, 4)->view()->frame(), frame(0, 4));
  EXPECT_EQ(item(0, 4)->view()->superview(), view_);
  EXPECT_EQ(item(0, 4)->collectionView(), view_);

  // {-1, -1} stands for a null path, so a miss can be compared like a hit.
  const auto at = [&](Point point) {
    const auto path = view_->indexPathForItemAtPoint(point);
    return path ? std::pair{path->section(), path->item()} : std::pair<std::int64_t, std::int64_t>{-1, -1};
  };
  EXPECT_EQ(at({15, 15}), (std::pair<std::int64_t, std::int64_t>{0, 0}));
  // Item 0 ends at x = 90 and item 1 starts at 100. The click cases use the same point as empty
  // space.
  EXPECT_EQ(at({95, 15}), (std::pair<std::int64_t, std::int64_t>{-1, -1})) << "between items";
  EXPECT_EQ(at({150, 180}), (std::pair<std::int64_t, std::int64_t>{1, 1}));
  EXPECT_EQ(view_->numberOfItemsInSection(1), 2);
  // The data source handler would index counts_ out of range, so the view must answer 0 without
  // passing section 7 on.
  EXPECT_EQ(view_->numberOfItemsInSection(7), 0);
  EXPECT_EQ(view_->visibleItems().size(), 7u);

  // A narrower view lays the same items out in two columns.
  view_->setFrameSize({200, 400});
  // Two items need 170 of the 180 points, so item 2 wraps. No reload is asked for: the change of
  // width alone must redo the layout.
  EXPECT_EQ(frame(0, 2), (Rect{10, 70, 80, 50}));
  // Three rows make section 0 190 high, and the single row of section 1 adds 70.
  EXPECT_EQ(objc::send<Size>(objc::Value(view_->collectionViewLayout()), "collectionViewContentSize"),
            (Size{200, 260}));

  for (const double bad : {-1.0, std::nan(""), double(INFINITY)})
    EXPECT_THROW(std::dynamic_pointer_cast<CollectionViewFlowLayout>(view_->collectionViewLayout())->setItemSize({bad, 10}),
                 Exception);
}

TEST_F(CollectionViewTests, HeadersComeFromTheDataSourceWhereTheLayoutGivesThemRoom) {
  // Only the height counts here: the width of 1 is ignored and the headers come out 300 wide.
  std::dynamic_pointer_cast<CollectionViewFlowLayout>(view_->collectionViewLayout())->setHeaderReferenceSize({1, 20});
  view_->reloadData();
  const auto header = [&](std::int64_t section) {
    return view_->supplementaryView(CollectionView::elementKindSectionHeader, IndexPath::make(0, section));
  };
  ASSERT_TRUE(header(1));
  EXPECT_EQ(header(0)->frame(), (Rect{0, 0, 300, 20}));
  // A header lies outside the section's inset: 20 for the first header and 130 for its section put
  // this one at 150. The items below it start at 150 + 20 + 10 = 180.
  EXPECT_EQ(header(1)->frame(), (Rect{0, 150, 300, 20}));
  EXPECT_EQ(header(1)->superview(), view_);
  EXPECT_EQ(view_->frameForItemAtIndexPath(IndexPath::make(0, 1)), (Rect{10, 180, 80, 50}));
  // Compared as sets, because a reload may hand the same two views out in swapped places.
  const std::set<objc::Ref<View>> before{header(0), header(1)};
  view_->reloadData();
  EXPECT_EQ((std::set<objc::Ref<View>>{header(0), header(1)}), before) << "reused";
}

TEST_F(CollectionViewTests, AsADocumentViewItTakesTheClipViewsWidthAndAtLeastItsHeight) {
  auto scroll = ScrollView::make({0, 0, 200, 500});
  scroll->setDocumentView(view_);
  view_->layoutItems();
  // Two columns need only 260 points of height, so the clip view's 500 wins.
  EXPECT_EQ(view_->frame().size, (Size{200, 500}));
  EXPECT_EQ(view_->frameForItemAtIndexPath(IndexPath::make(0, 1)), (Rect{10, 200, 80, 50}));
  counts_ = {30};
  view_->reloadData();
  view_->layoutItems();
  // Thirty items in two columns make 15 rows: 10 + 15 × 50 + 14 × 10 + 10 = 910, now more than the
  // clip view's height.
  EXPECT_EQ(view_->frame().size, (Size{200, 15 * 60 + 10}));
  EXPECT_EQ(view_->enclosingScrollView(), scroll);
}

TEST_F(CollectionViewTests, ItemsAreReusedAfterAReloadAndReplacedOneByOne) {
  const auto first = item(0, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->loads, 1);
  EXPECT_EQ(first->reuseIdentifier(), "ITEM");
  std::vector<objc::Ref<CollectionViewItem>> before = view_->visibleItems();
  view_->reloadData();
  // Checked before the next call that lays items out, since reuse puts the item's view back into
  // the collection view.
  EXPECT_EQ(first->view()->superview(), nullptr) << "given up";
  const auto after = view_->visibleItems();
  ASSERT_EQ(after.size(), before.size());
  for (const auto& made : after) EXPECT_NE(std::ranges::find(before, made), before.end()) << "no new items";
  EXPECT_EQ(first->reuses, 1);

  const auto reloaded = item(0, 3);
  // Compared with the count so far, because this item has already been through the queue in the
  // full reload.
  const int reuses = reloaded->reuses;
  // {4, 4} names no existing section and must be passed over without disturbing the valid path.
  view_->reloadItemsAtIndexPaths(setOf({{0, 3}, {4, 4}}));
  ASSERT_TRUE(item(0, 3));
  EXPECT_EQ(reloaded->reuses, reuses + 1) << "made again, from the reuse queue";
  EXPECT_EQ(item(0, 3)->view()->frame(), (Rect{10, 70, 80, 50}));
  EXPECT_EQ(item(0, 3)->view()->superview(), view_);

  EXPECT_THROW(view_->makeItem("UNKNOWN", IndexPath::make(0, 0)), Exception);
  // The fixture did register this identifier, so the failure comes from the class and not from a
  // missing registration.
  EXPECT_THROW(view_->makeItem(View::runtimeClass().name(), IndexPath::make(0, 0)), Exception) << "not an item";
}

TEST_F(CollectionViewTests, AnItemFromAnInterfaceFileComesWithItsOutletsAndLoadsOnce) {
  ASSERT_TRUE(itemFileAdded);
  EXPECT_EQ(Nib::make("CollectionViewTestsNoFile"), nullptr);
  view_->registerNib(Nib::make("CollectionViewTestsItemFile"), "FILE");
  const auto made = std::dynamic_pointer_cast<CountingItem>(view_->makeItem("FILE", IndexPath::make(0, 0)));
  ASSERT_TRUE(made);
  // The builder sets the item's view directly, yet viewDidLoad must still be called, and only
  // once.
  EXPECT_EQ(made->loads, 1);
  ASSERT_TRUE(made->textField());
  EXPECT_EQ(made->textField()->superview(), made->view());
}

TEST_F(CollectionViewTests, CodeSelectsWithoutTheDelegateAndItemsHearOnlyTheirOwnChanges) {
  view_->setSelectionIndexPaths(setOf({{0, 1}}));
  EXPECT_TRUE(item(0, 1)->isSelected());
  // Without multiple selection the new path replaces {0, 1} instead of joining it. The second
  // argument is kept as the last scroll position.
  view_->selectItemsAtIndexPaths(setOf({{0, 2}}), 0x200);
  EXPECT_EQ(pathsOf(view_->selectionIndexPaths()), (Paths{{0, 2}})) << "one at a time without multiple selection";
  EXPECT_EQ(view_->lastScrollPosition(), 0x200u);
  view_->setAllowsMultipleSelection(true);
  view_->selectItemsAtIndexPaths(setOf({{0, 2}, {1, 0}, {9, 9}}), 0);
  EXPECT_EQ(pathsOf(view_->selectionIndexPaths()), (Paths{{0, 2}, {1, 0}})) << "paths out of range are dropped";
  // The item was selected by the earlier call and stayed in the set through this one, so
  // setSelected was not sent again.
  EXPECT_EQ(item(0, 2)->selectionCalls, 1) << "staying selected is no change";
  view_->deselectItemsAtIndexPaths(setOf({{1, 0}}));
  EXPECT_FALSE(item(1, 0)->isSelected());
  view_->selectAll(objc::Value());
  EXPECT_EQ(view_->selectionIndexPaths()->count(), 7u);
  view_->deselectAll(objc::Value());
  EXPECT_EQ(view_->selectionIndexPaths()->count(), 0u);
  // The four changes are: selected at the start, deselected when {0, 2} took over, selected by
  // selectAll and deselected by deselectAll.
  EXPECT_EQ(item(0, 1)->selectionCalls, 4);
  EXPECT_TRUE(heard_.empty());

  // A reload keeps the selected paths still in range, and new items show them.
  view_->setSelectionIndexPaths(setOf({{0, 1}, {0, 4}}));
  // Three items leave indices 0 to 2 in section 0, so {0, 4} drops out and {0, 1} stays.
  counts_ = {3, 2};
  view_->reloadData();
  EXPECT_EQ(pathsOf(view_->selectionIndexPaths()), (Paths{{0, 1}}));
  EXPECT_TRUE(item(0, 1)->isSelected());
}

struct ClickCase {
  const char* name;
  bool multiple;
  bool emptyAllowed;
  // Set by code, which does not notify the delegate.
  Paths before;
  std::vector<std::pair<std::int64_t, std::uint64_t>> clicks;  // item of section 0 (-1: empty space), flags
  Paths after;
  // Expected delegate calls in order. A click that both drops and adds paths is told as Deselect,
  // then Select.
  std::vector<std::pair<std::string, Paths>> heard;
};

TEST_F(CollectionViewTests, ClicksSelectAsThePlatformDoes) {
  constexpr auto command = Event::command;
  constexpr auto shift = Event::shift;
  const std::vector<ClickCase> cases = {
      {"a plain click selects only the item", true, true, {{0, 0}, {0, 1}}, {{2, 0}}, {{0, 2}},
       {{"Deselect", {{0, 0}, {0, 1}}}, {"Select", {{0, 2}}}}},
      {"a click on the selected item is no change", false, true, {{0, 2}}, {{2, 0}}, {{0, 2}}, {}},
      {"device-dependent bits alone are a plain click", true, true, {{0, 0}}, {{2, 0x100}}, {{0, 2}},
       {{"Deselect", {{0, 0}}}, {"Select", {{0, 2}}}}},
      {"Command toggles with multiple selection", true, true, {{0, 0}}, {{2, command}, {0, command}}, {{0, 2}},
       {{"Select", {{0, 2}}}, {"Deselect", {{0, 0}}}}},
      {"Command is a plain click without it", false, true, {{0, 0}}, {{2, command}}, {{0, 2}},
       {{"Deselect", {{0, 0}}}, {"Select", {{0, 2}}}}},
      {"Shift extends from the last click", true, true, {}, {{1, 0}, {4, shift}}, {{0, 1}, {0, 2}, {0, 3}, {0, 4}},
       {{"Select", {{0, 1}}}, {"Select", {{0, 2}, {0, 3}, {0, 4}}}}},
      {"empty space deselects", true, true, {{0, 3}}, {{-1, 0}}, {}, {{"Deselect", {{0, 3}}}}},
      {"empty space keeps a selection that may not be empty", true, false, {{0, 3}}, {{-1, 0}}, {{0, 3}}, {}},
      {"the last item cannot be toggled off when empty is not allowed", true, false, {{0, 3}}, {{3, command}},
       {{0, 3}}, {}},
  };
  // One view serves all the cases, so each resets both modes and the selection. The Shift case
  // makes its own starting point with a plain click on item 1; the Shift click on 4 then reports
  // only 2, 3 and 4 as new.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view_->setAllowsMultipleSelection(c.multiple);
    view_->setAllowsEmptySelection(c.emptyAllowed);
    view_->setSelectionIndexPaths(setOf(c.before));
    // Emptied after the setup, so that only what the clicks cause is compared.
    heard_.clear();
    for (const auto& [index, flags] : c.clicks) click(index < 0 ? Point{95, 15} : centre(0, index), flags);
    EXPECT_EQ(pathsOf(view_->selectionIndexPaths()), c.after);
    EXPECT_EQ(heard_, c.heard);
  }
}

TEST_F(CollectionViewTests, TheMouseDownHighlightsAndTheUpSelects) {
  view_->setAllowsMultipleSelection(true);
  view_->setSelectionIndexPaths(setOf({{0, 1}}));
  const auto press = [&](std::int64_t index, std::uint64_t flags) {
    objc::send(objc::Value(view_), "mouseDown:", event(Event::Type::leftMouseDown, centre(0, index), flags, window_));
  };
  // The release carries no flags, so a toggle asked for with Command must have been decided on the
  // press.
  const auto release = [&](std::int64_t index) {
    objc::send(objc::Value(view_), "mouseUp:", event(Event::Type::leftMouseUp, centre(0, index), 0, window_));
  };
  press(0, 0);
  EXPECT_EQ(item(0, 0)->highlightState(), CollectionViewItem::HighlightState::forSelection);
  EXPECT_FALSE(item(0, 0)->isSelected());
  release(0);
  EXPECT_EQ(item(0, 0)->highlightState(), CollectionViewItem::HighlightState::none);
  EXPECT_TRUE(item(0, 0)->isSelected());
  press(0, Event::command);
  EXPECT_EQ(item(0, 0)->highlightState(), CollectionViewItem::HighlightState::forDeselection);
  release(0);
  EXPECT_FALSE(item(0, 0)->isSelected());

  view_->setSelectable(false);
  click(centre(0, 2));
  EXPECT_FALSE(item(0, 2)->isSelected()) << "not selectable";
}

TEST_F(CollectionViewTests, EventsOfAnotherWindowOrNoneFindNoItem) {
  const auto other = Window::make({0, 0, 300, 400});
  EXPECT_EQ(view_->indexPathForEvent(event(Event::Type::leftMouseDown, centre(0, 0), 0, other)), nullptr);
  EXPECT_EQ(view_->indexPathForEvent(nullptr), nullptr);
  // The same point with the right window does find an item, which shows that the window was what
  // ruled it out above.
  ASSERT_TRUE(view_->indexPathForEvent(event(Event::Type::leftMouseDown, centre(0, 0), 0, window_)));
  objc::send(objc::Value(view_), "mouseDown:", event(Event::Type::leftMouseDown, centre(0, 0), 0, other));
  objc::send(objc::Value(view_), "mouseUp:", event(Event::Type::leftMouseUp, centre(0, 0), 0, other));
  EXPECT_FALSE(item(0, 0)->isSelected());
}

TEST_F(CollectionViewTests, TheDelegateNarrowsWhatTheUserSelects) {
  // Replaces the delegate only; source_ still supplies the items. From here on heard_ is filled by
  // this handler, and with selections alone.
  auto narrowing = objc::ForeignObject::make(
      {"NSCollectionViewDelegate"}, [this](objc::Selector selector, std::span<const objc::Value> args) -> objc::Value {
        const std::string name(selector.name());
        if (name == "collectionView:shouldSelectItemsAtIndexPaths:") {
          auto paths = pathsOf(objc::from<objc::Ref<Set>>(args[1]));
          // The second member of a pair is the item index, so odd items are refused.
          std::erase_if(paths, [](const auto& path) { return path.second % 2 == 1; });
          return setOf(paths);
        }
        if (name == "collectionView:didSelectItemsAtIndexPaths:")
          heard_.emplace_back("Select", pathsOf(objc::from<objc::Ref<Set>>(args[1])));
        return {};
      });
  view_->setDelegate(narrowing);
  view_->setAllowsMultipleSelection(true);
  click(centre(0, 1));
  // Filtering leaves an empty set: nothing is selected, and didSelect is not called either, as
  // heard_ shows at the end.
  EXPECT_EQ(view_->selectionIndexPaths()->count(), 0u);
  click(centre(0, 0));
  click(centre(0, 3), Event::shift);
  // Extending from item 0 to item 3 would add 1, 2 and 3; the filter keeps only 2.
  EXPECT_EQ(pathsOf(view_->selectionIndexPaths()), (Paths{{0, 0}, {0, 2}}));
  EXPECT_EQ(heard_, (std::vector<std::pair<std::string, Paths>>{{"Select", {{0, 0}}}, {"Select", {{0, 2}}}}));
}

TEST(CollectionViewValueTests, IndexPathsSetsAndNibsAnswerTheirSelectors) {
  const auto path = objc::send(objc::getClass("NSIndexPath"), "indexPathForItem:inSection:", 3, 1);
  EXPECT_EQ(objc::send<std::int64_t>(path, "item"), 3);
  EXPECT_EQ(objc::send<std::int64_t>(path, "section"), 1);
  EXPECT_TRUE(objc::send<bool>(path, "isEqual:", IndexPath::make(3, 1)));
  EXPECT_FALSE(objc::send<bool>(path, "isEqual:", IndexPath::make(1, 3)));
  // Sections count before items: section 1, item 3 comes ahead of section 2, item 0, hence -1.
  EXPECT_EQ(objc::send<std::int64_t>(path, "compare:", IndexPath::make(0, 2)), -1);
  EXPECT_THROW(objc::send(path, "indexAtPosition:", 2), Exception);

  // The two index paths are separate objects with equal values, so membership has to go by
  // equality and not by identity.
  const auto set = objc::send(objc::getClass("NSSet"), "setWithArray:",
                              objc::Array{path, objc::Value(IndexPath::make(3, 1)), objc::Value("x"), objc::Value()});
  EXPECT_EQ(objc::send<std::uint64_t>(set, "count"), 2u) << "equal members once, nil never";
  EXPECT_TRUE(objc::send<bool>(set, "containsObject:", IndexPath::make(3, 1)));
  EXPECT_TRUE(objc::send<bool>(set, "containsObject:", "x"));
  EXPECT_FALSE(objc::send<bool>(set, "containsObject:", IndexPath::make(0, 0)));
  // Of two equal members the set keeps the first, so the very object passed in comes back.
  EXPECT_TRUE(objc::identical(objc::send(set, "anyObject"), path));
  EXPECT_TRUE(objc::send(objc::send(objc::getClass("NSSet"), "set"), "anyObject").isNil());

  EXPECT_TRUE(objc::send(objc::getClass("NSNib"), "initWithNibNamed:bundle:", "CollectionViewTestsNoFile", objc::Value())
                  .isNil());
  const auto nib = objc::send(objc::getClass("NSNib"), "initWithNibNamed:bundle:", "CollectionViewTestsItemFile",
                              objc::Value());
  // Serves as the out parameter: the method stores the array of top-level objects in it.
  const auto objects = objc::Reference::make();
  ASSERT_TRUE(objc::send<bool>(nib, "instantiateWithOwner:topLevelObjects:", objc::Value(), objects));
  ASSERT_NE(objects->value().array(), nullptr);
  EXPECT_EQ(objects->value().array()->size(), 2u);
}

TEST(CollectionViewValueTests, AColourMadeFromALayersValueIsThatValue) {
  const auto color = Color::make(0.2, 0.4, 0.6, 0.35);
  const auto fixed = objc::send(objc::Value(color), "CGColor");
  const auto back = objc::send<objc::Ref<Color>>(objc::getClass("NSColor"), "colorWithCGColor:", fixed);
  ASSERT_TRUE(back);
  // Equality has no tolerance and includes the colour space, so the round trip must keep both the
  // space and the exact components.
  EXPECT_TRUE(back->isEqual(objc::Value(color)));
  EXPECT_TRUE(objc::send(objc::getClass("NSColor"), "colorWithCGColor:", objc::Value()).isNil());
  EXPECT_TRUE(Color::system("selectedContentBackgroundColor"));
}

TEST(CollectionViewValueTests, ARightClickPopsTheViewsMenuUpOrGoesAlongTheChain) {
  const auto window = Window::make({0, 0, 200, 200});
  const auto view = View::make({0, 0, 100, 100});
  window->contentView()->addSubview(view);
  std::vector<objc::Ref<Menu>> opened;
  // Plays a user who opens the menu and dismisses it without choosing. It holds the local vector
  // by reference.
  Application::shared()->setMenuResponder([&](const objc::Ref<Menu>& open) {
    opened.push_back(open);
    open->cancelTracking();
  });
  Event::Fields fields;
  fields.type = Event::Type::rightMouseDown;
  fields.window = window;
  fields.locationInWindow = {10, 10};
  const auto press = Event::make(std::move(fields));
  // The view has no menu yet, so the event passes on and nothing opens.
  objc::send(objc::Value(view), "rightMouseDown:", press);
  EXPECT_TRUE(opened.empty());
  const auto menu = Menu::make("context");
  objc::send(objc::Value(view), "setMenu:", menu);
  EXPECT_TRUE(objc::identical(objc::send(objc::Value(view), "menuForEvent:", press), objc::Value(menu)));
  objc::send(objc::Value(view), "rightMouseDown:", press);
  // Cleared ahead of the ASSERT, which returns early on failure: the shared application would
  // otherwise keep a callback into a vector that is gone.
  Application::shared()->setMenuResponder(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], menu);
  EXPECT_EQ(menu->trackedView(), view);
}

}  // namespace
}  // namespace ns
