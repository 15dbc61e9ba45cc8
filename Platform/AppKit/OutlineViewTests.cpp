/*
 * Drives an OutlineView inside a window and scroll view with a small in-memory tree, and checks
 * its rows, expansion, selection, geometry, drags and drops. Tree answers the outline's data
 * source and delegate selectors through one ForeignObject handler and logs part of that traffic in
 * heard, so a test can change the tree, act on the outline and compare both its state and the log.
 * The fixture builds the items, attaches the Tree and turns points in the outline's coordinates
 * into events. Tests that read heard clear it first, because earlier calls can leave entries in
 * it.
 */
#include "Platform/AppKit/OutlineView.h"

#include <gtest/gtest.h>

#include <set>

#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

// An item of the test tree: a name and children.
class OutlineTestItem final : public objc::Object {
 public:
  // Children are shared references, so a test can hold the very object its parent lists. The
  // identity checks depend on that.
  explicit OutlineTestItem(std::string itemName, std::vector<objc::Ref<OutlineTestItem>> itemChildren = {})
      : name(std::move(itemName)), children(std::move(itemChildren)) {}
  OBJC_OBJECT
  std::string name;
  std::vector<objc::Ref<OutlineTestItem>> children;
  // Set by a test to turn the item into a group row, which Tree also makes 30 points high instead
  // of 20.
  bool group = false;
};

OBJC_CLASS(OutlineTestItem, "OutlineTestItem");

// The outline's target: the clicked row of each action.
class OutlineClickRecorder final : public objc::Object {
 public:
  OBJC_OBJECT
  void clicked(const objc::Value& sender) { rows.push_back(objc::send<std::int64_t>(sender, "clickedRow")); }
  // One entry per action received; a click below the rows adds -1.
  std::vector<std::int64_t> rows;
};

// The selector is registered by name because the test gives the outline its action as the string
// "clicked:".
OBJC_CLASS(OutlineClickRecorder, "OutlineClickRecorder", .instanceMethods = {{"clicked:", &OutlineClickRecorder::clicked}});

namespace ns {
namespace {

using Item = objc::Ref<OutlineTestItem>;

// Gives null for nil and for an object of another class. The handler relies on null meaning the
// root when children are asked for; where it dereferences the result directly, the outline must
// pass a real item.
Item itemOf(const objc::Value& value) {
  const auto* object = value.object();
  return object ? std::dynamic_pointer_cast<OutlineTestItem>(*object) : nullptr;
}

// Data source and delegate of a tree of test items, through the runtime, recording what it hears.
struct Tree {
  std::vector<Item> roots;
  std::vector<std::string> heard;
  // Holds names rather than items, so every item with a listed name is refused.
  std::set<std::string> unselectable;
  bool writes = true;
  std::uint64_t validation = DragOperation::move;
  // When set, each validation moves the drop to this item and child index before it answers. It
  // stays in force until a test resets it.
  std::optional<std::pair<objc::Value, std::int64_t>> retarget;
  std::vector<std::pair<objc::Value, std::int64_t>> accepted;
  // The handler captures this, so a Tree must stay at the address where it was built; a copy or a
  // move would leave the handler pointing at the old one.
  objc::Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"NSOutlineViewDataSource", "NSOutlineViewDelegate"},
      [this](objc::Selector selector, std::span<const objc::Value> args) -> objc::Value {
        const std::string name(selector.name());
        // Notifications have to be sorted out first: their only argument is a Notification, while
        // the selectors below carry the outline as args[0]. The colon in names such as
        // "outlineView:isItemExpandable:" keeps them from matching this prefix.
        if (name.starts_with("outlineViewItem")) {
          const auto notification = objc::from<objc::Ref<Notification>>(args[0]);
          heard.push_back(name + " " + itemOf(notification->userInfo().at("NSObject"))->name);
          return {};
        }
        const auto outline = objc::from<objc::Ref<OutlineView>>(args[0]);
        if (name == "outlineView:numberOfChildrenOfItem:") {
          const auto item = itemOf(args[1]);
          // A nil item asks about the top level, so the count comes from roots.
          return static_cast<std::int64_t>(item ? item->children.size() : roots.size());
        }
        if (name == "outlineView:child:ofItem:") {
          const auto item = itemOf(args[2]);
          heard.push_back("child of " + (item ? item->name : std::string("root")));
          const auto& list = item ? item->children : roots;
          // An index outside the list throws from at() instead of reading past the end.
          return objc::Value(list.at(static_cast<std::size_t>(args[1].int64Value())));
        }
        if (name == "outlineView:shouldExpandItem:" || name == "outlineView:shouldCollapseItem:") return true;
        if (name == "outlineView:isItemExpandable:") return !itemOf(args[1])->children.empty();
        if (name == "outlineView:isGroupItem:") return itemOf(args[1])->group;
        if (name == "outlineView:shouldSelectItem:") return !unselectable.contains(itemOf(args[1])->name);
        if (name == "outlineView:heightOfRowByItem:") return itemOf(args[1])->group ? 30.0 : 20.0;
        if (name == "outlineView:viewForTableColumn:item:") {
          // Depends on the prototype the fixture registers as "Cell"; without a TableCellView from
          // it, the next line would dereference null.
          auto cell = std::dynamic_pointer_cast<TableCellView>(outline->makeViewWithIdentifier("Cell", nullptr));
          cell->setObjectValue(itemOf(args[2])->name);
          // The column is nil when the outline asks for a view that spans a whole group row, so
          // the log tells the two kinds of request apart.
          heard.push_back(std::string(args[1].isNil() ? "no column" : "column") + " for " + itemOf(args[2])->name);
          return objc::Value(cell);
        }
        if (name == "outlineView:writeItems:toPasteboard:") {
          const auto board = objc::from<objc::Ref<Pasteboard>>(args[2]);
          const auto item = PasteboardItem::make();
          // Only the first item of the array is written, which is enough for a press on a single
          // row.
          item->setString(itemOf(args[1].array()->at(0))->name, "test.item");
          board->writeObjects({objc::Value(item)});
          // The name is already on the pasteboard by now, so a refusal is expressed by the answer
          // alone.
          return writes;
        }
        if (name == "outlineView:validateDrop:proposedItem:proposedChildIndex:") {
          heard.push_back("validate " + (args[2].isNil() ? std::string("root") : itemOf(args[2])->name) + " " +
                          std::to_string(args[3].int64Value()));
          // Retargeting happens during the validation call, so the outline must read its drop
          // target again after the data source returns.
          if (retarget) outline->setDropItem(retarget->first, retarget->second);
          return validation;
        }
        if (name == "outlineView:acceptDrop:item:childIndex:") {
          accepted.emplace_back(args[2], args[3].int64Value());
          return true;
        }
        return {};
      });
};

Item make(const std::string& name, std::vector<Item> children = {}) {
  return std::make_shared<OutlineTestItem>(name, std::move(children));
}

class OutlineViewTests : public ::testing::Test {
 protected:
  // The cell prototype and the roots are in place before the data source is attached, so the
  // outline can ask for rows and views from then on. The first test expects A, B and C without
  // calling reloadData.
  OutlineViewTests() {
    outline_->setRowHeight(20);
    outline_->addTableColumn(TableColumn::make("Name"));
    outline_->registerViewPrototype("Cell", [] { return TableCellView::make(); });
    scroll_->setDocumentView(outline_);
    window_->contentView()->addSubview(scroll_);
    window_->makeKeyAndOrderFront();
    tree_.roots = {a_, b_, c_};
    outline_->setDelegate(tree_.object);
    outline_->setDataSource(tree_.object);
  }
  ~OutlineViewTests() override { window_->close(); }

  std::vector<std::string> rowNames() const {
    std::vector<std::string> names;
    for (std::int64_t row = 0; row < outline_->numberOfRows(); ++row) names.push_back(itemOf(outline_->itemAtRow(row))->name);
    return names;
  }
  // Events carry window coordinates, so the point is converted from the outline's own; a null view
  // stands for the window.
  objc::Ref<Event> mouse(Event::Type type, Point inOutline) {
    Event::Fields fields;
    fields.type = type;
    fields.locationInWindow = outline_->convertPointToView(inOutline, nullptr);
    fields.window = window_;
    return Event::make(fields);
  }
  // The outline is its own drag source here, and mask is what that source allows. The location is
  // converted to window coordinates as for mouse events.
  objc::Ref<DraggingInfo> info(const objc::Ref<Pasteboard>& board, std::uint64_t mask = DragOperation::every,
                               Point inOutline = {}) {
    DraggingInfo::Fields fields;
    fields.pasteboard = board;
    fields.source = outline_;
    fields.sourceOperationMask = mask;
    fields.location = outline_->convertPointToView(inOutline, nullptr);
    return DraggingInfo::make(fields);
  }
  void click(Point inOutline) {
    outline_->mouseDown(mouse(Event::Type::leftMouseDown, inOutline));
    outline_->mouseUp(mouse(Event::Type::leftMouseUp, inOutline));
  }

  // Members are initialised in declaration order, so a1_ and a2_ must come before a_, which lists
  // them. The items and tree_ also come before outline_, so the outline is destroyed while its
  // data source still exists.
  Item a1_ = make("a1"), a2_ = make("a2", {make("a2x")}), a_ = make("A", {a1_, a2_});
  Item b_ = make("B", {make("b1")}), c_ = make("C");
  Tree tree_;
  objc::Ref<Window> window_ = Window::make({0, 0, 300, 400});
  objc::Ref<ScrollView> scroll_ = ScrollView::make({0, 0, 300, 400});
  // The height starts at 0 and the outline sizes itself to its rows.
  objc::Ref<OutlineView> outline_ = OutlineView::make({0, 0, 300, 0});
};

TEST_F(OutlineViewTests, RowsFollowExpansionAndItemsAreToldApartByIdentity) {
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(outline_->rowForItem(a1_), -1);
  EXPECT_EQ(outline_->rowForItem(make("A")), -1) << "an item of the same name is another item";

  outline_->expandItem(a_);
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"A", "a1", "a2", "B", "C"}));
  EXPECT_TRUE(outline_->isItemExpanded(a_));
  EXPECT_FALSE(outline_->isItemExpanded(a2_));
  // A is row 0 and a1 row 1, so a2 is row 2; its own child a2x stays hidden because a2 is
  // collapsed.
  EXPECT_EQ(outline_->rowForItem(a2_), 2);
  EXPECT_TRUE(identical(outline_->parentForItem(a2_), objc::Value(a_)));
  EXPECT_TRUE(outline_->parentForItem(a_).isNil());
  EXPECT_EQ(outline_->levelForItem(a2_), 1);
  EXPECT_EQ(outline_->levelForRow(0), 0);
  // Five rows are shown, numbered 0 to 4, so row 5 is just past the end and gives nil.
  EXPECT_TRUE(outline_->itemAtRow(5).isNil());
  EXPECT_EQ(outline_->numberOfChildrenOfItem(a_), 2);
  EXPECT_TRUE(identical(outline_->childOfItem(1, a_), objc::Value(a2_)));

  outline_->expandItem(c_);
  EXPECT_EQ(rowNames().size(), 5u) << "a leaf does not expand";
  outline_->collapseItem(a_);
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"A", "B", "C"}));

  // Everything, children included; a reload keeps what is expanded.
  objc::send(outline_, "expandItem:expandChildren:", objc::Value(), true);
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"A", "a1", "a2", "a2x", "B", "b1", "C"}));
  outline_->reloadData();
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"A", "a1", "a2", "a2x", "B", "b1", "C"}));
  // A is no longer offered, so its whole subtree goes, while B keeps its expansion although it
  // moved from the last but one place to the end.
  tree_.roots = {c_, b_};
  outline_->reloadData();
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"C", "B", "b1"}));
  objc::send(outline_, "collapseItem:collapseChildren:", objc::Value(), true);
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"C", "B"}));
}

TEST_F(OutlineViewTests, ChildrenAreAskedAnewOnEveryExpansion) {
  tree_.heard.clear();
  outline_->expandItem(b_);
  outline_->collapseItem(b_);
  outline_->expandItem(b_);
  // The two expansions each read b1 again; the collapse between them discards what was read.
  EXPECT_EQ(std::count(tree_.heard.begin(), tree_.heard.end(), "child of B"), 2);
}

TEST_F(OutlineViewTests, ExpansionsAreNotifiedWithTheItemAndTheAnimatorMarksThemAnimated) {
  std::vector<std::string> posted;
  const auto token = NotificationCenter::defaultCenter()->addObserver("", objc::Value(outline_),
                                                                       [&](const objc::Ref<Notification>& n) {
                                                                         posted.push_back(n->name());
                                                                       });
  tree_.heard.clear();
  objc::send(outline_->animator(), "expandItem:", a_);
  outline_->collapseItem(a_);
  // The observer writes to posted by reference, so it is removed before that vector goes out of
  // scope.
  NotificationCenter::defaultCenter()->removeObserver(token);
  // Expanding also logs child and view requests; only the notification entries are compared.
  std::erase_if(tree_.heard, [](const std::string& s) { return !s.starts_with("outlineViewItem"); });
  EXPECT_EQ(tree_.heard, (std::vector<std::string>{"outlineViewItemWillExpand: A", "outlineViewItemDidExpand: A",
                                                   "outlineViewItemWillCollapse: A", "outlineViewItemDidCollapse: A"}));
  EXPECT_EQ(posted, (std::vector<std::string>{OutlineView::itemWillExpandNotification, OutlineView::itemDidExpandNotification,
                                              OutlineView::itemWillCollapseNotification,
                                              OutlineView::itemDidCollapseNotification}));
  // Each change sends a will and a did message but is recorded once, so four notifications stand
  // for two changes.
  ASSERT_EQ(outline_->expansionChanges().size(), 2u);
  EXPECT_TRUE(outline_->expansionChanges()[0].expanded);
  EXPECT_TRUE(outline_->expansionChanges()[0].animated);
  EXPECT_FALSE(outline_->expansionChanges()[1].expanded);
  EXPECT_FALSE(outline_->expansionChanges()[1].animated);
}

TEST_F(OutlineViewTests, RowsHaveTheDelegatesHeightsAndViewsAndGroupRowsSpanTheRow) {
  a_->group = true;
  outline_->expandItem(a_);
  // Cleared after the expansion, so the view requests checked below come from the reload.
  tree_.heard.clear();
  outline_->reloadData();
  EXPECT_EQ(outline_->rectOfRow(0), (Rect{0, 0, 300, 30}));
  EXPECT_EQ(outline_->rectOfRow(1), (Rect{0, 30, 300, 20}));
  EXPECT_EQ(outline_->rowAtPoint({5, 29}), 0);
  // A row owns its top edge but not its bottom one: row 0 covers 0 up to 30, so y = 29 is row 0
  // and y = 30 is row 1.
  EXPECT_EQ(outline_->rowAtPoint({5, 30}), 1);
  EXPECT_EQ(outline_->rowAtPoint({5, 500}), -1);
  EXPECT_EQ(outline_->frame().size.height, 30 + 4 * 20);
  EXPECT_TRUE(std::find(tree_.heard.begin(), tree_.heard.end(), "no column for A") != tree_.heard.end());
  EXPECT_TRUE(std::find(tree_.heard.begin(), tree_.heard.end(), "column for a1") != tree_.heard.end());
  EXPECT_EQ(outline_->viewAtColumn(0, 0, false)->frame(), (Rect{0, 0, 300, 30}));
  // a1 is at level 1: 16 points of indentation plus 16 for the triangle put the view at x = 32,
  // leaving 300 - 32 = 268 for its width.
  EXPECT_EQ(outline_->viewAtColumn(0, 1, false)->frame(), (Rect{32, 30, 268, 20})) << "one level in, after the triangle";
  EXPECT_EQ(outline_->rowForView(outline_->viewAtColumn(0, 2, false)), 2);
  EXPECT_EQ(outline_->frameOfOutlineCellAtRow(0), Rect{}) << "a group row shows no triangle";
  // a2 starts below the group row and a1, at 30 + 20 = 50, and its triangle sits after one level
  // of indentation, at x = 16.
  EXPECT_EQ(outline_->frameOfOutlineCellAtRow(2), (Rect{16, 50, 16, 20}));
  EXPECT_EQ(outline_->frameOfOutlineCellAtRow(1), Rect{}) << "a leaf has none";
}

TEST_F(OutlineViewTests, AClickSelectsOnlyWhatTheDelegateAllowsWhileCodeSelectsAnything) {
  tree_.unselectable = {"B"};
  const auto target = std::make_shared<OutlineClickRecorder>();
  const auto& clicked = target->rows;
  outline_->setTarget(target);
  outline_->setAction("clicked:");
  click({100, 30});
  EXPECT_EQ(outline_->selectedRow(), -1) << "B refuses";
  click({100, 10});
  EXPECT_EQ(outline_->selectedRow(), 0);
  click({100, 30});
  EXPECT_EQ(outline_->selectedRow(), 0) << "B refuses, so the selection stays where it was";
  outline_->selectRow(1);
  EXPECT_EQ(outline_->selectedRow(), 1);
  click({100, 300});
  // Each of the four clicks sends the action, even the one B refuses and the one at y = 300 below
  // the rows. Selecting row 1 in code adds no entry.
  EXPECT_EQ(clicked, (std::vector<std::int64_t>{1, 0, 1, -1}));

  // The triangle toggles without an action; a disabled outline takes no click.
  click({8, 10});
  // The point (8, 10) is inside A's triangle, which covers x from 0 to 16 in the first row.
  EXPECT_TRUE(outline_->isItemExpanded(a_));
  click({8, 10});
  EXPECT_FALSE(outline_->isItemExpanded(a_));
  EXPECT_EQ(clicked.size(), 4u);
  objc::send(outline_, "setEnabled:", false);
  click({100, 30});
  click({8, 10});
  EXPECT_EQ(outline_->selectedRow(), 1);
  EXPECT_FALSE(outline_->isItemExpanded(a_));
  EXPECT_EQ(clicked.size(), 4u);
}

TEST_F(OutlineViewTests, APressAndDragAsksTheDataSourceToWriteTheRowAndBeginsADragFromTheOutline) {
  // The list of begun sessions outlives a test, so it is emptied before and after.
  DraggingSession::forgetBegun();
  // Each pass is a new press on B with two drag moves. The first pass begins nothing and the
  // second begins one session, not one per move.
  for (const bool writes : {false, true}) {
    tree_.writes = writes;
    outline_->mouseDown(mouse(Event::Type::leftMouseDown, {100, 30}));
    outline_->mouseDragged(mouse(Event::Type::leftMouseDragged, {100, 40}));
    outline_->mouseDragged(mouse(Event::Type::leftMouseDragged, {100, 50}));
  }
  const auto sessions = DraggingSession::begun();
  ASSERT_EQ(sessions.size(), 1u) << "one drag per press, none when the data source writes nothing";
  EXPECT_EQ(sessions[0]->source(), outline_);
  EXPECT_EQ(sessions[0]->draggingPasteboard(), Pasteboard::withName(PasteboardNameDrag));
  EXPECT_EQ(sessions[0]->draggingPasteboard()->stringForType("test.item"), "B");
  ASSERT_EQ(sessions[0]->draggingItems().size(), 1u);
  EXPECT_EQ(sessions[0]->draggingItems()[0]->draggingFrame(), outline_->rectOfRow(1));
  EXPECT_EQ(sessions[0]->sourceOperationMask(DraggingContext::withinApplication), DragOperation::every);
  EXPECT_EQ(sessions[0]->sourceOperationMask(DraggingContext::outsideApplication), DragOperation::copy);
  DraggingSession::forgetBegun();
}

TEST_F(OutlineViewTests, ADropIsValidatedRetargetedAndAcceptedOnlyAfterAnOperation) {
  const auto board = Pasteboard::make();
  // The local variable hides the member function of the same name, so the call needs this->.
  const auto info = this->info(board);
  EXPECT_FALSE(outline_->acceptProposedDrop(info)) << "nothing was validated";

  tree_.validation = DragOperation::none;
  EXPECT_EQ(outline_->proposeDrop(info, a_, 1), DragOperation::none);
  EXPECT_FALSE(outline_->acceptProposedDrop(info));
  EXPECT_TRUE(tree_.accepted.empty());

  tree_.validation = DragOperation::move;
  tree_.retarget = std::pair{objc::Value(b_), std::int64_t{0}};
  EXPECT_EQ(outline_->proposeDrop(info, a_, 1), DragOperation::move);
  EXPECT_TRUE(outline_->acceptProposedDrop(info));
  ASSERT_EQ(tree_.accepted.size(), 1u);
  EXPECT_TRUE(identical(tree_.accepted[0].first, objc::Value(b_)));
  EXPECT_EQ(tree_.accepted[0].second, 0);
  EXPECT_FALSE(outline_->acceptProposedDrop(info)) << "one acceptance per validation";

  const auto copyOnly = this->info(board, DragOperation::copy);
  // The data source still answers move, but the source's mask holds only copy, so no allowed
  // operation remains.
  EXPECT_EQ(outline_->proposeDrop(copyOnly, a_, 1), DragOperation::none) << "an operation the source does not allow";
}

TEST_F(OutlineViewTests, APointerProposesOntoAnItemOrBetweenItems) {
  outline_->expandItem(a_);  // rows: A, a1, a2, B, C at 20 points each
  const auto board = Pasteboard::make();
  struct Case {
    double y;
    const char* proposal;
  };
  // A row is 20 points high, so its outer quarters are 5 points each. At y = 18, the lower quarter
  // of A, the next row is A's first child, hence index 0 in A. At y = 58, the lower quarter of a2,
  // the drop goes after a2, index 2 in A, because a2 is collapsed. At y = 62, the upper quarter of
  // B, it goes before B, index 1 in the root.
  for (const Case& c : std::vector<Case>{{10, "validate A -1"},
                                         {2, "validate root 0"},
                                         {18, "validate A 0"},
                                         {30, "validate a1 -1"},
                                         {58, "validate A 2"},
                                         {62, "validate root 1"},
                                         {300, "validate root 3"}}) {
    tree_.heard.clear();
    objc::send(outline_, "draggingEntered:", info(board, DragOperation::every, {100, c.y}));
    // Entering must cause exactly one validation and no fresh reading of children.
    ASSERT_EQ(tree_.heard.size(), 1u);
    EXPECT_EQ(tree_.heard[0], c.proposal) << c.y;
  }
}

}  // namespace
}  // namespace ns
