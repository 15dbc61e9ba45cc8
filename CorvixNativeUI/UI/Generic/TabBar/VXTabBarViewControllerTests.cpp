/*
 * Drives the bar through its C++ methods, through messages by selector and through a simulated
 * user, then checks the delegate's calls, the views and the log. The fixture gives each of its
 * tests a window, a driver, a recording delegate and a log sink; makeBar puts a loaded bar into
 * that window and fills it. Key changes show at once, but appearance changes are put off to the
 * main queue, so a test must drain or wait before it reads their result. The death tests need no
 * fixture, because the bars they use are broken on purpose.
 */
#include "CorvixNativeUI/UI/Generic/TabBar/VXTabBarViewController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using Material = ns::VisualEffectView::Material;

// Records each call with its index and the bar's labels at that moment.
class RecordingDelegate final : public VXTabBarViewControllerDelegate {
 public:
  // The labels are copied during the call, so they tell whether the list had already changed:
  // should-remove still shows the tab and did-remove no longer does.
  struct Call {
    std::string what;
    std::int64_t index;
    std::vector<std::string> labels;
    friend bool operator==(const Call&, const Call&) = default;
  };

  bool tabBarViewControllerShouldRemoveTab(const Ref<VXTabBarViewController>& bar, std::int64_t index) override {
    record("should-remove", bar, index);
    // Answered after recording, so a refused removal also leaves its question in the list.
    return allowRemoval;
  }
  void tabBarViewControllerDidRemoveTab(const Ref<VXTabBarViewController>& bar, std::int64_t index) override {
    record("did-remove", bar, index);
  }
  void tabBarViewControllerDidSelectTab(const Ref<VXTabBarViewController>& bar, std::int64_t index) override {
    record("did-select", bar, index);
  }

  bool allowRemoval = true;
  std::vector<Call> calls;

 private:
  void record(std::string what, const Ref<VXTabBarViewController>& bar, std::int64_t index) {
    std::vector<std::string> labels;
    for (const auto& cell : bar->cellViewControllers()) labels.push_back(cell->label());
    calls.push_back({std::move(what), index, std::move(labels)});
  }
};

using Labels = std::vector<std::string>;

std::vector<std::string> labelsOf(const VXTabBarViewController& bar) {
  std::vector<std::string> labels;
  for (const auto& cell : bar.cellViewControllers()) labels.push_back(cell->label());
  return labels;
}

class VXTabBarViewControllerTests : public ::testing::Test {
 protected:
  VXTabBarViewControllerTests() {
    // Lines are kept in order of arrival. Any priority other than debug fails the test and names
    // the line.
    ns::setSystemLogEntrySink([this](std::string_view line, ns::SystemLogPriority priority) {
      log_.emplace_back(line);
      EXPECT_EQ(priority, ns::SystemLogPriority::debug) << line;
    });
  }
  ~VXTabBarViewControllerTests() override { ns::setSystemLogSink(nullptr); }

  // A bar in the window with tabs of those labels, the delegate set.
  Ref<VXTabBarViewController> makeBar(const Labels& labels) {
    auto bar = VXTabBarViewController::make();
    // Asking for view() loads it and with it the scroll view, without which addTab below would
    // stop the program.
    window_->contentView()->addSubview(bar->view());
    for (const auto& label : labels) bar->addTab(label, nullptr, {});
    bar->setDelegate(delegate_);
    return bar;
  }
  static Ref<VXTabBarCellViewController> cell(const Ref<VXTabBarViewController>& bar, std::size_t index) {
    return bar->cellViewControllers().at(index);
  }
  // Reads the first tab, so the bar must have one; at() throws otherwise.
  static double tabWidth(const Ref<VXTabBarViewController>& bar) { return cell(bar, 0)->view()->frame().width(); }
  // The middle of a tab, in the window's coordinates.
  static ns::Point middleOf(const Ref<VXTabBarCellViewController>& c) {
    const auto& v = c->view();
    // A null target view means the window's coordinates, the ones the driver's presses are given
    // in.
    return v->convertPointToView({v->bounds().midX(), v->bounds().midY()}, nullptr);
  }
  // Runs the main loop until what is queued on the main queue by now has run.
  void drainMainQueue() {
    bool passed = false;
    // The main queue runs its blocks in order, so once this marker has run, whatever was queued
    // before it has run too.
    dispatch::Queue::main().async([&] { passed = true; });
    EXPECT_TRUE(driver_.waitUntil([&] { return passed; }));
  }
  // Matches any part of a line and gives back whole lines in the order they were logged.
  std::vector<std::string> logged(const std::string& needle) const {
    std::vector<std::string> found;
    for (const auto& line : log_)
      if (line.find(needle) != std::string::npos) found.push_back(line);
    return found;
  }

  UserDriver driver_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 600, 100}, ns::Window::titled);
  // The bar holds its delegate weakly, so the fixture has to own it.
  std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
  std::vector<std::string> log_;
};

TEST_F(VXTabBarViewControllerTests, TabsStandEdgeToEdgeInADocumentAsWideAsThey) {
  const auto bar = makeBar({});
  const auto scroll = bar->scrollView();
  ASSERT_NE(scroll, nullptr);
  EXPECT_FALSE(scroll->hasVerticalScroller());
  // Before the first tab the document has initialDocumentWidth, 50.
  EXPECT_EQ(scroll->documentView()->frame(), (ns::Rect{0, 0, 50, scroll->bounds().height()}));

  // Each call must return the next index, and the label is built from it: 'A' + 2 gives "C".
  for (const std::int64_t expected : {0, 1, 2})
    EXPECT_EQ(bar->addTab(std::string(1, char('A' + expected)), nullptr, {}), expected);
  const double w = tabWidth(bar);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(cell(bar, i)->view()->frame().origin, (ns::Point{i * w, 0}));
  // The first tab replaces the initial width and does not add to it: three tabs give 3 * w, not 50
  // more.
  EXPECT_EQ(scroll->documentView()->frame().size, (ns::Size{3 * w, scroll->bounds().height()}));
  EXPECT_TRUE(scroll->needsLayout());
  EXPECT_EQ(bar->indexOfSelectedTab(), std::nullopt);
  // The same empty answer in both forms: nullopt in C++ and notFound by message.
  EXPECT_EQ(objc::send<std::int64_t>(objc::Value(bar), "indexOfSelectedTab"), VXTabBarViewController::notFound);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(cell(bar, i)->isSelected());
}

TEST_F(VXTabBarViewControllerTests, SelectingTellsTheDelegateEachTimeAndBadIndexesChangeNothing) {
  const auto bar = makeBar({"A", "B", "C"});
  const Labels all{"A", "B", "C"};
  // The rows run in order on one bar. The second repeats the first to show that selecting the
  // selected tab is announced again, and 3 is the first index past the end.
  const struct {
    std::int64_t index;
    bool answer;
    std::vector<RecordingDelegate::Call> calls;
  } cases[] = {
      {1, true, {{"did-select", 1, all}}},
      {1, true, {{"did-select", 1, all}}},
      {5, false, {}},
      {-1, false, {}},
      {3, false, {}},
  };
  for (const auto& c : cases) {
    delegate_->calls.clear();
    EXPECT_EQ(objc::send<bool>(objc::Value(bar), "selectTabAtIndex:", c.index), c.answer) << c.index;
    EXPECT_EQ(delegate_->calls, c.calls) << c.index;
    // The same for each row: the first selects tab 1 and the bad indexes leave it selected.
    EXPECT_EQ(bar->indexOfSelectedTab(), std::optional<std::size_t>(1));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(cell(bar, i)->isSelected(), i == 1);
  }
}

TEST_F(VXTabBarViewControllerTests, RemovalAsksTellsAndSelectsInOrder) {
  using Calls = std::vector<RecordingDelegate::Call>;
  // Each row sets up a selection, removes one tab and gives the exact calls in order. In
  // "unselected before the selected", C moves from index 2 to 1 and is announced again there,
  // though the selection did not change hands.
  const struct {
    const char* name;
    Labels labels;
    std::optional<std::int64_t> selected;
    std::int64_t removed;
    bool allow;
    bool answer;
    Calls calls;
    Labels after;
    std::optional<std::size_t> selectedAfter;
  } cases[] = {
      {"selected middle", {"A", "B", "C"}, 1, 1, true, true,
       {{"should-remove", 1, {"A", "B", "C"}}, {"did-remove", 1, {"A", "C"}}, {"did-select", 0, {"A", "C"}}},
       {"A", "C"}, 0},
      {"selected first", {"A", "B", "C"}, 0, 0, true, true,
       {{"should-remove", 0, {"A", "B", "C"}}, {"did-remove", 0, {"B", "C"}}, {"did-select", 0, {"B", "C"}}},
       {"B", "C"}, 0},
      {"only tab", {"A"}, 0, 0, true, true, {{"should-remove", 0, {"A"}}, {"did-remove", 0, {}}}, {}, std::nullopt},
      {"unselected before the selected", {"A", "B", "C"}, 2, 0, true, true,
       {{"should-remove", 0, {"A", "B", "C"}}, {"did-remove", 0, {"B", "C"}}, {"did-select", 1, {"B", "C"}}},
       {"B", "C"}, 1},
      {"unselected, none selected", {"A", "B"}, std::nullopt, 1, true, true,
       {{"should-remove", 1, {"A", "B"}}, {"did-remove", 1, {"A"}}}, {"A"}, std::nullopt},
      {"refused", {"A", "B", "C"}, 1, 1, false, false, {{"should-remove", 1, {"A", "B", "C"}}}, {"A", "B", "C"}, 1},
      {"bad index", {"A", "B"}, 0, 2, true, false, {}, {"A", "B"}, 0},
  };
  for (const auto& c : cases) {
    const auto bar = makeBar(c.labels);
    if (c.selected) bar->selectTab(*c.selected);
    // Measured before the removal, because the "only tab" row leaves no tab to measure.
    const double w = tabWidth(bar);
    const auto before = bar->scrollView()->documentView()->subviews();
    // Cleared only now, since the selection above has already told the delegate.
    delegate_->calls.clear();
    delegate_->allowRemoval = c.allow;
    EXPECT_EQ(objc::send<bool>(objc::Value(bar), "removeTabAtIndex:", c.removed), c.answer) << c.name;
    EXPECT_EQ(delegate_->calls, c.calls) << c.name;
    EXPECT_EQ(labelsOf(*bar), c.after) << c.name;
    EXPECT_EQ(bar->indexOfSelectedTab(), c.selectedAfter) << c.name;
    // The tabs that are left must close the gap: tab i stands at i * w again.
    for (std::size_t i = 0; i < bar->numberOfTabs(); ++i)
      EXPECT_EQ(cell(bar, i)->view()->frame().origin.x, i * w) << c.name << " tab " << i;
    EXPECT_EQ(bar->scrollView()->documentView()->frame().width(), bar->numberOfTabs() * w) << c.name;
    if (!c.answer) {
      // A refused or impossible removal leaves the same views in the same order.
      EXPECT_EQ(bar->scrollView()->documentView()->subviews(), before) << c.name;
    }
    // The rows share one window, so each bar leaves it before the next one comes.
    bar->view()->removeFromSuperview();
  }
}

TEST_F(VXTabBarViewControllerTests, RepresentedObjectsAreFoundByIdentity) {
  const auto bar = makeBar({});
  const auto red = ns::Color::makeSRGB(1, 0, 0, 1);
  const auto equalRed = ns::Color::makeSRGB(1, 0, 0, 1);
  // The two colours must be equal yet separate objects; otherwise the checks below could not tell
  // identity from equality.
  ASSERT_TRUE(red->isEqual(objc::Value(equalRed)));
  const auto send = [&](const char* selector, auto... args) { return objc::send(objc::Value(bar), selector, args...); };
  // The nil label must arrive as empty text and not prevent the tab from being added.
  send("addTabWithLabel:icon:representedObject:", objc::Value(), objc::Value(), objc::Value(red));
  send("addTabWithLabel:icon:representedObject:", "B", objc::Value(), objc::Value());
  send("addTabWithLabel:icon:representedObject:", "C", objc::Value(), objc::Value());
  EXPECT_EQ(cell(bar, 0)->label(), "");

  const auto index = [&](const objc::Value& object) { return send("indexOfTabWithRepresentedObject:", object).int64Value(); };
  EXPECT_EQ(index(objc::Value(red)), 0);
  EXPECT_EQ(index(objc::Value(equalRed)), VXTabBarViewController::notFound);
  // Tabs 1 and 2 both have no object, and the first of them is found.
  EXPECT_EQ(index(objc::Value()), 1);
  EXPECT_TRUE(objc::identical(send("representedObjectOfTabAtIndex:", std::int64_t{0}), objc::Value(red)));
  EXPECT_TRUE(send("representedObjectOfTabAtIndex:", std::int64_t{7}).isNil());

  EXPECT_TRUE(send("updateTabAtIndex:withRepresentedObject:", std::int64_t{0}, objc::Value()).boolValue());
  EXPECT_EQ(index(objc::Value(red)), VXTabBarViewController::notFound);
  // Tab 0 has just lost its object, so it is now the first without one.
  EXPECT_EQ(index(objc::Value()), 0);
  EXPECT_TRUE(send("updateTabAtIndex:withRepresentedObject:", std::int64_t{2}, objc::Value(equalRed)).boolValue());
  EXPECT_EQ(index(objc::Value(equalRed)), 2);

  // Bad indexes answer NO and change nothing.
  for (const std::int64_t bad : {std::int64_t{-1}, std::int64_t{3}, VXTabBarViewController::notFound}) {
    EXPECT_FALSE(send("updateTabAtIndex:withLabel:", bad, "X").boolValue());
    EXPECT_FALSE(send("updateTabAtIndex:withIcon:", bad, objc::Value()).boolValue());
    EXPECT_FALSE(send("updateTabAtIndex:withRepresentedObject:", bad, objc::Value(red)).boolValue());
    EXPECT_FALSE(send("scrollTabToVisibleAtIndex:", bad).boolValue());
  }
  EXPECT_EQ(labelsOf(*bar), (Labels{"", "B", "C"}));
  // A nil label is not ignored: it replaces "B" with empty text.
  EXPECT_TRUE(send("updateTabAtIndex:withLabel:", std::int64_t{1}, objc::Value()).boolValue());
  EXPECT_EQ(cell(bar, 1)->textFieldLabel()->stringValue(), "");
  EXPECT_TRUE(send("updateTabAtIndex:withLabel:", std::int64_t{1}, "Bee").boolValue());
  EXPECT_EQ(cell(bar, 1)->textFieldLabel()->stringValue(), "Bee");
}

TEST_F(VXTabBarViewControllerTests, SeparatorsTrailingConstantAndLabelCentring) {
  const auto bar = makeBar({"A", "B", "C", "D", "E"});
  const auto leftShown = [&] {
    std::vector<bool> shown;
    // Reads the separator views themselves, so the test sees what the cells did with the bar's
    // answer.
    for (const auto& c : bar->cellViewControllers()) shown.push_back(!c->lineLeftSeparator()->isHidden());
    return shown;
  };
  const auto trailing = [&](std::size_t i) { return cell(bar, i)->constraintVisualEffectViewBackgroundTrailing()->constant(); };
  EXPECT_EQ(leftShown(), (std::vector<bool>{false, false, false, false, false}));
  bar->selectTab(2);
  // C shows its line because it is selected, D because its left neighbour is.
  EXPECT_EQ(leftShown(), (std::vector<bool>{false, false, true, true, false}));
  bar->selectTab(0);
  // The first tab never draws a left line, so selecting it shows only B's.
  EXPECT_EQ(leftShown(), (std::vector<bool>{false, true, false, false, false}));
  bar->selectTab(4);
  // The constant is 1 only for a tab that is both last and selected. D is neither here, and after
  // the next selection E is last but not selected while C is selected but not last.
  EXPECT_EQ(trailing(4), 1.0);
  EXPECT_EQ(trailing(3), 0.0);
  bar->selectTab(2);
  EXPECT_EQ(trailing(4), 0.0);
  EXPECT_EQ(trailing(2), 0.0);

  const auto icon = ns::Image::make({16, 16});
  bar->addTab("F", icon, {});
  // A tab with an icon has its label moved by 11, and taking the icon away brings it back to 0.
  EXPECT_EQ(cell(bar, 5)->constraintLabelCenterAlignment()->constant(), 11.0);
  EXPECT_EQ(cell(bar, 5)->imageViewIcon()->image(), icon);
  EXPECT_EQ(cell(bar, 0)->constraintLabelCenterAlignment()->constant(), 0.0);
  EXPECT_TRUE(bar->updateTabIcon(5, nullptr));
  EXPECT_EQ(cell(bar, 5)->constraintLabelCenterAlignment()->constant(), 0.0);
  EXPECT_EQ(cell(bar, 5)->imageViewIcon()->image(), nullptr);
}

TEST_F(VXTabBarViewControllerTests, MaterialsFollowTheAppearanceAndTheWindowsKeyState) {
  // The bar's material depends on both columns and is selection only when both are false. The
  // selected tab's follows the key state alone.
  const struct {
    bool dark;
    bool key;
    Material bar;
    Material selected;
  } cases[] = {
      {false, false, Material::selection, Material::titlebar},
      {false, true, Material::underPageBackground, Material::contentBackground},
      {true, false, Material::underPageBackground, Material::titlebar},
      {true, true, Material::underPageBackground, Material::contentBackground},
  };
  for (const auto& c : cases) {
    const auto bar = makeBar({"A", "B", "C"});
    bar->selectTab(1);
    window_->setAppearance(c.dark ? ns::Appearance::darkAqua() : ns::Appearance::aqua());
    if (c.key) window_->makeKeyWindow();
    else ns::Application::shared()->setKeyWindow(nullptr);
    // The new appearance reaches the bar only through a block on the main queue.
    drainMainQueue();
    EXPECT_EQ(bar->visualEffectView()->material(), c.bar) << c.dark << c.key;
    EXPECT_EQ(cell(bar, 1)->visualEffectViewBackground()->material(), c.selected) << c.dark << c.key;
    // Only the selected tab shows its background; the others hide theirs whatever the window's
    // state.
    EXPECT_FALSE(cell(bar, 1)->visualEffectViewBackground()->isHidden());
    EXPECT_TRUE(cell(bar, 0)->visualEffectViewBackground()->isHidden());
    EXPECT_TRUE(cell(bar, 2)->visualEffectViewBackground()->isHidden());
    bar->view()->removeFromSuperview();
  }
}

TEST_F(VXTabBarViewControllerTests, BecomingKeyAndAppearanceChangesReapplyTheMaterials) {
  window_->setAppearance(ns::Appearance::aqua());
  const auto bar = makeBar({"A", "B"});
  bar->selectTab(0);
  // Lets the queued updates finish, so the test starts from a settled bar, light and not key.
  drainMainQueue();
  const auto selectedBackground = cell(bar, 0)->visualEffectViewBackground();
  EXPECT_EQ(bar->visualEffectView()->material(), Material::selection);
  EXPECT_EQ(selectedBackground->material(), Material::titlebar);

  window_->makeKeyWindow();
  // Read without draining: a key change is applied while its notification is delivered.
  EXPECT_EQ(bar->visualEffectView()->material(), Material::underPageBackground);
  EXPECT_EQ(selectedBackground->material(), Material::contentBackground);
  const auto other = ns::Window::make({0, 0, 50, 50}, ns::Window::titled);
  // A second window becoming key makes the first one resign, and the first bar hears that.
  other->makeKeyWindow();
  EXPECT_EQ(bar->visualEffectView()->material(), Material::selection);
  EXPECT_EQ(selectedBackground->material(), Material::titlebar);

  // A bar placed into the key window shows the key materials at once.
  const auto placed = VXTabBarViewController::make();
  placed->view();
  // Loaded but in no window, the bar counts as not key.
  EXPECT_EQ(placed->visualEffectView()->material(), Material::selection);
  other->contentView()->addSubview(placed->view());
  // Moving the view into the key window is enough; no notification and no drain is needed.
  EXPECT_EQ(placed->visualEffectView()->material(), Material::underPageBackground);

  // An appearance change is applied on a later pass of the main queue.
  window_->setAppearance(ns::Appearance::darkAqua());
  // The window is no longer key, so the appearance alone decides: selection stays until the queued
  // block has run, and then dark gives the other material.
  EXPECT_EQ(bar->visualEffectView()->material(), Material::selection);
  EXPECT_TRUE(driver_.waitUntil([&] { return bar->visualEffectView()->material() == Material::underPageBackground; }));

  // A bar freed before that pass is left alone.
  auto gone = makeBar({"A"});
  drainMainQueue();
  const objc::Weak<VXTabBarViewController> weak = gone;
  // The background and the view are held here so that they outlive the bar and can still be read.
  const auto background = gone->visualEffectView();
  const auto goneView = gone->view();
  ASSERT_EQ(background->material(), Material::underPageBackground);
  gone = nullptr;
  // Holds only if neither the view nor the observers keep the bar alive.
  ASSERT_TRUE(weak.expired());
  window_->setAppearance(ns::Appearance::aqua());
  drainMainQueue();
  // A living bar would have turned to selection, since the window is now light and not key. The
  // old material shows that nothing acted on the change.
  EXPECT_EQ(background->material(), Material::underPageBackground);
}

TEST_F(VXTabBarViewControllerTests, TheCloseButtonFadesWithTheMouseAndClosesWhenTheDelegateAgrees) {
  window_->orderFront();
  const auto bar = makeBar({"A", "B"});
  const auto first = cell(bar, 0);
  const auto close = first->closeButton();
  EXPECT_EQ(close->alphaValue(), 0.0);
  driver_.moveMouseInto(first->view());
  EXPECT_EQ(close->alphaValue(), 1.0);
  driver_.moveMouseOut(first->view());
  EXPECT_EQ(close->alphaValue(), 0.0);

  driver_.moveMouseInto(first->view());
  delegate_->allowRemoval = false;
  // The button asks the delegate like any other removal, so the refusal keeps both tabs.
  driver_.click(close);
  EXPECT_EQ(labelsOf(*bar), (Labels{"A", "B"}));
  delegate_->allowRemoval = true;
  driver_.click(close);
  EXPECT_EQ(labelsOf(*bar), (Labels{"B"}));
  // No did-select follows, because no tab was selected and the click on the button did not select
  // one.
  EXPECT_EQ(delegate_->calls.back(), (RecordingDelegate::Call{"did-remove", 0, {"B"}}));
}

TEST_F(VXTabBarViewControllerTests, DraggingIsRefusedWhileSwitchedOff) {
  const auto bar = makeBar({"A", "B", "C"});
  const auto b = cell(bar, 1);
  const auto start = b->view()->frame();
  const auto at = middleOf(b);
  // Dragging is off unless it is switched on, so makeBar needs no extra step here.
  driver_.pressAt(window_, at);
  driver_.dragTo({at.x + 30, at.y});
  driver_.dragTo({at.x + 40, at.y});
  driver_.releaseAt({at.x + 40, at.y});
  EXPECT_EQ(b->view()->frame(), start);
  // One line for each of the two drag moves.
  EXPECT_EQ(logged("Prevented B from dragging"),
            (std::vector<std::string>(2, "VXTabBarCellViewController DEBUG - Prevented B from dragging")));
  // The press still selects the tab; only the move is refused.
  EXPECT_EQ(bar->indexOfSelectedTab(), std::optional<std::size_t>(1));
}

TEST_F(VXTabBarViewControllerTests, ADragMovesOneTabSidewaysAndTheDropPutsItBack) {
  const auto bar = makeBar({"A", "B", "C"});
  bar->setIsDragAndDropEnabled(true);
  const auto b = cell(bar, 1);
  const auto c = cell(bar, 2);
  const auto start = b->view()->frame();
  const auto at = middleOf(b);
  driver_.pressAt(window_, at);
  // The press alone brings the tab to the front: the last subview is drawn over the others.
  EXPECT_EQ(b->view()->superview()->subviews().back(), b->view());
  driver_.dragTo({at.x + 30, at.y + 5});
  driver_.dragTo({at.x + 20, at.y + 9});
  // The tab stands 20 from its start, not 50: each move counts from the press, not from the move
  // before. The vertical part, 9, is dropped.
  EXPECT_EQ(b->view()->frame().origin, (ns::Point{start.origin.x + 20, start.origin.y}));
  EXPECT_TRUE(b->isDragging());
  EXPECT_EQ(bar->draggedCell(), b);
  // Two moves but one line, since the drag starts only once.
  EXPECT_EQ(logged("startDraggingCell"), (std::vector<std::string>{"startDraggingCell B"}));

  // Meanwhile no other tab starts a drag or is selected by a press.
  EXPECT_FALSE(bar->startDraggingCell(c));
  delegate_->calls.clear();
  ns::Event::Fields press;
  press.locationInWindow = middleOf(c);
  press.window = window_;
  // Sent straight to the view, because the driver is still holding its own press on B.
  objc::send(objc::Value(c->view()), "mouseDown:", ns::Event::make(press));
  EXPECT_EQ(logged("Prevented mouseDown"),
            (std::vector<std::string>{"VXTabBarCellViewController DEBUG - Prevented mouseDown because tab bar is dragging"}));
  EXPECT_FALSE(c->isSelected());
  EXPECT_TRUE(delegate_->calls.empty());

  driver_.releaseAt({at.x + 20, at.y});
  EXPECT_FALSE(b->isDragging());
  EXPECT_EQ(bar->draggedCell(), nullptr);
  // The drop ignores the distance moved: the tab returns to its slot and the list keeps its order.
  EXPECT_EQ(b->view()->frame(), start);
  EXPECT_EQ(labelsOf(*bar), (Labels{"A", "B", "C"}));
  EXPECT_EQ(bar->indexOfSelectedTab(), std::optional<std::size_t>(1));
  // C still begins where B ends, so the layout has no gap.
  EXPECT_EQ(c->view()->frame().origin.x, start.maxX());
}

TEST_F(VXTabBarViewControllerTests, RemovingTheDraggedTabEndsTheDrag) {
  const auto bar = makeBar({"A", "B", "C"});
  bar->setIsDragAndDropEnabled(true);
  const auto at = middleOf(cell(bar, 1));
  driver_.pressAt(window_, at);
  driver_.dragTo({at.x + 10, at.y});
  ASSERT_TRUE(bar->isDragging());
  // Removed by index in mid-drag, as a caller might do while the mouse is still down.
  EXPECT_TRUE(bar->removeTab(1));
  EXPECT_FALSE(bar->isDragging());
  // The release still arrives, though the tab it belongs to has left the bar.
  driver_.releaseAt({at.x + 10, at.y});

  const auto c = cell(bar, 1);
  // C has moved up to index 1, so the second drag begins on a tab that was shifted by the removal.
  ASSERT_EQ(c->label(), "C");
  const auto from = middleOf(c);
  driver_.pressAt(window_, from);
  driver_.dragTo({from.x + 5, from.y});
  // Works only because the removal cleared the dragged cell; startDraggingCell would otherwise
  // refuse.
  EXPECT_EQ(bar->draggedCell(), c);
  EXPECT_EQ(logged("Started dragging").back(), "VXTabBarCellViewController DEBUG - Started dragging C");
  driver_.releaseAt({from.x + 5, from.y});
}

TEST_F(VXTabBarViewControllerTests, LogLinesAreTheLabelsUnchanged) {
  // Text that reads as format directives, which would come out changed if a label were used as a
  // format string.
  const auto bar = makeBar({"%@ %n 100%"});
  bar->setIsDragAndDropEnabled(true);
  const auto at = middleOf(cell(bar, 0));
  driver_.pressAt(window_, at);
  driver_.dragTo({at.x + 1, at.y});
  driver_.releaseAt({at.x + 1, at.y});
  // The whole log in order: the bar's own line comes between the press and the cell's report that
  // the drag started. A move of 1 is enough to start one.
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "VXTabBarCellViewController DEBUG - mouseDown %@ %n 100%",
                      "startDraggingCell %@ %n 100%",
                      "VXTabBarCellViewController DEBUG - Started dragging %@ %n 100%",
                      "VXTabBarCellViewController DEBUG - mouseUp %@ %n 100%",
                  }));
}

TEST_F(VXTabBarViewControllerTests, ScrollingBringsAMiddleTabIntoTheVisibleArea) {
  const auto bar = makeBar({"A", "B", "C", "D", "E"});
  bar->view()->setFrameSize({200, bar->view()->frame().height()});
  const auto clip = bar->scrollView()->contentView();
  // The scroll view resizes with the bar, so the visible part narrows to 200 as well.
  ASSERT_EQ(clip->bounds().width(), 200);
  // The order jumps back and forth, so the strip has to scroll in both directions.
  for (const std::int64_t index : {2, 0, 4, 1}) {
    EXPECT_TRUE(objc::send<bool>(objc::Value(bar), "scrollTabToVisibleAtIndex:", index));
    // The whole tab must be visible, not just a part of it.
    EXPECT_TRUE(clip->documentVisibleRect().contains(cell(bar, std::size_t(index))->view()->frame())) << index;
  }
}

TEST_F(VXTabBarViewControllerTests, TheDrawingShowsTheSelectedBackgroundAndTheHoveredPlate) {
  window_->setAppearance(ns::Appearance::aqua());
  // Key and light together give the selected tab the material that is expected below as a white
  // fill.
  window_->makeKeyWindow();
  const auto bar = makeBar({"A", "B", "C"});
  bar->selectTab(1);
  const auto b = cell(bar, 1);
  driver_.moveMouseInto(b->view());
  // The mouse enters the tab first and then its button, which gets its plate from being hovered.
  driver_.moveMouseInto(b->closeButton());
  const auto operations = bar->view()->display()->operations();
  // Both frames are converted to the bar's coordinates, because it is the bar's view that is
  // drawn.
  const auto backgroundFrame = b->visualEffectViewBackground()->convertRectToView(
      b->visualEffectViewBackground()->bounds(), bar->view());
  const auto plateFrame = b->closeButton()->convertRectToView(b->closeButton()->bounds(), bar->view());
  const auto has = [&](const ns::GraphicsContext::Operation& wanted) {
    return std::ranges::find(operations, wanted) != operations.end();
  };
  EXPECT_TRUE(has({"fill", backgroundFrame, ns::Color::makeSRGB(1, 1, 1, 1)->description()}));
  EXPECT_TRUE(has({"roundedFill", plateFrame, ns::Color::makeSRGB(0, 0, 0, 0.1)->description(), 2}));
  // Exactly one plate: the buttons that are not under the mouse draw none.
  EXPECT_EQ(std::ranges::count(operations, std::string("roundedFill"), &ns::GraphicsContext::Operation::kind), 1);
}

TEST(VXTabBarViewControllerDeathTests, ProgrammingErrorsStopWithTheirMessages) {
  // The threadsafe style runs each death test in a freshly started process, which matters once a
  // program may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto barClass = objc::Value(objc::getClass("VXTabBarViewController"));
  // The expected text is a regular expression, so its parentheses are escaped.
  EXPECT_DEATH(objc::send(barClass, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(barClass, "initWithNibName:bundle:", objc::Value(), objc::Value()), "not supported");
  // The view was never loaded, so nothing has given the bar a scroll view.
  EXPECT_DEATH(VXTabBarViewController::make()->addTab("A", nullptr, {}), "scrollView is nil");
  // A view set by hand bypasses loadView and its builder, so viewDidLoad finds no scroll view and
  // stops.
  EXPECT_DEATH(
      {
        const auto bar = VXTabBarViewController::make();
        bar->setView(ns::View::make());
        bar->viewDidLoad();
      },
      "Scroll view is nil");
  // The cell's class is looked up under a prefixed name, unlike the bar's.
  const auto cellClass = objc::Value(objc::getClass("CorvixNativeUI.VXTabBarCellViewController"));
  EXPECT_DEATH(objc::send(cellClass, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cellClass, "initWithNibName:bundle:", objc::Value(), objc::Value()), "not supported");
}

}  // namespace
