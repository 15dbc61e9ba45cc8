/*
 * Drives the colour picker through its laid-out grid, its setters and its runtime messages, and
 * checks what the grid shows, what the delegate hears and when the shared colour panel is visible.
 * The fixture fills one palette collection, puts the controller's view in a window and moves a
 * virtual clock by hand, so the reload that the controller defers runs when a test asks for it.
 * Tests call lay first and settle second, because cell widths and a selection made before the view
 * differ between the two. Two hand-built views, registered by name, stand in for the default one
 * where a scroll view or a flow layout must be absent.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerViewController.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerViewItem.h"
#include "Platform/AppKit/ColorPanel.h"
#include "Platform/AppKit/CollectionViewFlowLayout.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using C = VXColorPickerViewController;
using Selection = Ref<VXColorPickerSelection>;

class RecordingPickerDelegate final : public objc::Object, public VXColorPickerViewControllerDelegate {
 public:
  void colorPickerViewControllerDidChangeSelection(const Ref<C>&, const Selection& selection) override {
    // Keeps the picks in order, so a test can check both how many calls came and which selection
    // each one carried.
    selections.push_back(selection);
  }
  std::vector<Selection> selections;
};

// The grid without its scroll view, and with a layout that is no flow layout.
const bool withoutScrollView = ns::InterfaceBuilders::addView("ColorPickerTestsWithoutScrollView", [](const objc::Id& owner) {
  auto view = ns::View::make({0, 0, 230, 225});
  auto grid = VXColorPickerCollectionView::make({0, 0, 230, 225});
  view->addSubview(grid);
  std::dynamic_pointer_cast<C>(owner)->setCollectionView(grid);
  return view;
});
const bool withoutFlowLayout = ns::InterfaceBuilders::addView("ColorPickerTestsWithoutFlowLayout", [](const objc::Id& owner) {
  auto view = ns::View::make({0, 0, 230, 225});
  auto scroll = ns::ScrollView::make({0, 0, 230, 225});
  auto grid = VXColorPickerCollectionView::make({0, 0, 230, 225});
  // The plain base layout has no item size or section inset, which are what the flow layout gives
  // for sizing cells and headers.
  grid->setCollectionViewLayout(ns::CollectionViewLayout::make());
  scroll->setDocumentView(grid);
  view->addSubview(scroll);
  std::dynamic_pointer_cast<C>(owner)->setCollectionView(grid);
  return view;
});

class VXColorPickerViewControllerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    // Virtual time has to be on before a view is laid out, or the deferred reload would depend on
    // real time and not on settle.
    ns::Clock::shared().useVirtualTime(true);
    basic_->addColor(red_);
    basic_->addColor(VXColor::make("Green", ns::Color::makeSRGB(0, 1, 0, 1)));
    basic_->addColor(VXColor::make("Blue", ns::Color::makeSRGB(0, 0, 1, 1)));
    terminal_->addColor(terminalRed_);
    palettes_->addColorPalette(basic_);
    palettes_->addColorPalette(terminal_);
    palettes_->addColorPalette(empty_);
    controller_->setDelegate(delegate_);
  }
  void TearDown() override {
    // The panel is shared by the whole process, so one left open would leak into the next test.
    // Asking sharedExists first avoids creating a panel just to hide it.
    if (ns::ColorPanel::sharedExists()) ns::ColorPanel::shared()->orderOut();
    ns::Clock::shared().reset();
  }
  // The view in a window, laid out, before the deferred reload.
  void lay(const Ref<C>& controller) {
    window_->contentView()->addSubview(controller->view());
    // Called by hand because no run loop lays out the window here; layoutItems then creates the
    // cells and headers that the tests look up.
    controller->viewWillLayout();
    controller->collectionView()->layoutItems();
  }
  // Runs the deferred reload and lays the grid out again, since the reload may replace cells. It
  // works on controller_, whichever controller was given to lay.
  void settle() {
    ns::Clock::shared().advance(C::deferredReloadDelay);
    controller_->collectionView()->layoutItems();
  }
  ns::Size size(std::int64_t item, std::int64_t section) {
    return controller_->collectionView()->frameForItemAtIndexPath(ns::IndexPath::make(item, section)).size;
  }
  // Sends a press and a release at the middle of an item, so the pick goes through the grid's own
  // mouse handling. The grid must be in a window and laid out, or there is no frame to aim at.
  void click(std::int64_t item, std::int64_t section) {
    const auto grid = controller_->collectionView();
    const auto frame = grid->frameForItemAtIndexPath(ns::IndexPath::make(item, section));
    for (const auto& [selector, type] : {std::pair{"mouseDown:", ns::Event::Type::leftMouseDown},
                                         std::pair{"mouseUp:", ns::Event::Type::leftMouseUp}}) {
      ns::Event::Fields fields;
      fields.type = type;
      fields.window = grid->window();
      // Event locations are in window coordinates; converting to a null view means converting to
      // the window.
      fields.locationInWindow = grid->convertPointToView({frame.midX(), frame.midY()}, nullptr);
      fields.clickCount = 1;
      objc::send(objc::Value(grid), selector, ns::Event::make(std::move(fields)));
    }
  }
  std::string headerText(std::int64_t section) {
    const auto header = controller_->collectionView()->supplementaryView(ns::CollectionView::elementKindSectionHeader,
                                                                          ns::IndexPath::make(0, section));
    // Tells a missing header apart from one with an empty title, which is what section 0 has.
    if (!header) return "<none>";
    return std::dynamic_pointer_cast<ns::TextField>(header->subviews().front())->stringValue();
  }

  UserDriver driver_;
  Ref<VXColor> red_ = VXColor::make("Red", ns::Color::red());
  // Same name and colour as red_ but a separate object, so a test can tell whether a colour is
  // found by what it looks like or by which one it is.
  Ref<VXColor> terminalRed_ = VXColor::make("Red", ns::Color::red());
  Ref<VXColorPalette> basic_ = VXColorPalette::make("Basic");
  // Unlike the other two palettes, this one gets no section in the grid, so Empty comes right
  // after Basic.
  Ref<VXColorPalette> terminal_ = VXColorPalette::make("Terminal", false, true);
  Ref<VXColorPalette> empty_ = VXColorPalette::make("Empty");
  Ref<VXColorPaletteCollection> palettes_ = VXColorPaletteCollection::make();
  // Made while the collection is still empty. Members are initialized in declaration order, so
  // palettes_ must stay above this line; SetUp then fills the same collection before a test lays
  // out the grid.
  Ref<C> controller_ = C::make(palettes_);
  Ref<RecordingPickerDelegate> delegate_ = std::make_shared<RecordingPickerDelegate>();
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 400, 400});
};

TEST_F(VXColorPickerViewControllerTests, TheGridHasTheSpecialEntriesAPalettePerSectionAndTheCustomEntry) {
  lay(controller_);
  const auto grid = controller_->collectionView();
  // One section for the special entries, one each for Basic and Empty, and one for the custom
  // entry make 4. An empty palette still has its section and header, with 0 items.
  ASSERT_EQ(grid->numberOfSections(), 4);
  EXPECT_EQ(grid->numberOfItemsInSection(0), 2);
  EXPECT_EQ(grid->numberOfItemsInSection(1), 3);
  EXPECT_EQ(grid->numberOfItemsInSection(2), 0);
  EXPECT_EQ(grid->numberOfItemsInSection(3), 1);
  EXPECT_EQ(headerText(0), "");
  EXPECT_EQ(headerText(1), "Basic");
  EXPECT_EQ(headerText(2), "Empty");
  EXPECT_EQ(headerText(3), "Custom Color");
  EXPECT_EQ(grid->backgroundColors().size(), 1u);
  EXPECT_TRUE(ns::Color::clear()->isEqual(objc::Value(grid->backgroundColors().front())));

  const auto automatic = std::dynamic_pointer_cast<VXColorPickerLabeledViewItem>(grid->itemAtIndexPath(ns::IndexPath::make(0, 0)));
  ASSERT_TRUE(automatic);
  EXPECT_EQ(automatic->textField()->stringValue(), "Automatic");
  EXPECT_EQ(std::dynamic_pointer_cast<VXColorPickerLabeledViewItem>(grid->itemAtIndexPath(ns::IndexPath::make(1, 0)))
                ->textField()->stringValue(),
            "Use Color from Parent Folder");
  EXPECT_EQ(std::dynamic_pointer_cast<VXColorPickerLabeledViewItem>(grid->itemAtIndexPath(ns::IndexPath::make(0, 3)))
                ->textField()->stringValue(),
            "Select Custom Color");
  const auto swatch = std::dynamic_pointer_cast<VXColorPickerViewItem>(grid->itemAtIndexPath(ns::IndexPath::make(0, 1)));
  ASSERT_TRUE(swatch);
  EXPECT_EQ(swatch->view()->toolTip(), "Red");
  ASSERT_TRUE(swatch->representedObject().string());
  // The cell carries the colour's full name as its represented object, while the tooltip shows the
  // short name.
  EXPECT_EQ(*swatch->representedObject().string(), red_->fullName());
  EXPECT_TRUE(swatch->colorView()->color()->isEqual(objc::Value(ns::Color::red())));

  // The labelled cells span the grid less both insets, 16 points narrower until the deferred reload.
  const auto layout = std::dynamic_pointer_cast<ns::CollectionViewFlowLayout>(grid->collectionViewLayout());
  const auto insets = grid->enclosingScrollView()->contentInsets();
  const double full = grid->bounds().size.width - insets.left - insets.right - layout->sectionInset().left -
                      layout->sectionInset().right;
  // Read before settle on purpose: the 16 points are taken off only while the workaround flag is
  // set, and the deferred reload clears it and restores the full width.
  EXPECT_EQ(size(0, 0), (ns::Size{full - 16, 20}));
  EXPECT_EQ(size(0, 1), layout->itemSize());
  EXPECT_TRUE(controller_->enableWorkaroundForAutolayoutBug());
  settle();
  EXPECT_FALSE(controller_->enableWorkaroundForAutolayoutBug());
  EXPECT_EQ(size(0, 3), (ns::Size{full, 20}));
}

TEST_F(VXColorPickerViewControllerTests, SwitchedOffEntriesKeepTheirPlaceAsHiddenCellsAndShortenThePicker) {
  lay(controller_);
  settle();
  const auto grid = controller_->collectionView();
  struct Case {
    bool automatic, inherited;
    double height;
  };
  // Each switched-off entry takes its 20-point row from the height: 227 - 20 = 207 for either one,
  // and 227 - 40 = 187 for both.
  for (const auto& c : std::vector<Case>{{true, true, 227}, {false, true, 207}, {true, false, 207}, {false, false, 187}}) {
    controller_->setIsAutomaticColorEnabled(c.automatic);
    controller_->setIsInheritedColorEnabled(c.inherited);
    grid->layoutItems();
    EXPECT_EQ(controller_->preferredContentSize().height, c.height);
    EXPECT_EQ(controller_->preferredContentSize().width, grid->collectionViewLayout()->collectionViewContentSize().width);
    // The count stays at 2 whatever is switched off, so item 0 is still automatic and item 1 still
    // inherited, and index paths need no shifting.
    EXPECT_EQ(grid->numberOfItemsInSection(0), 2);
    EXPECT_EQ(static_cast<bool>(std::dynamic_pointer_cast<VXColorPickerHiddenViewItem>(
                  grid->itemAtIndexPath(ns::IndexPath::make(0, 0)))),
              !c.automatic);
    if (!c.automatic) {
      // A hidden cell keeps a tiny size of 0.1 by 0.1 instead of zero.
      EXPECT_EQ(size(0, 0), (ns::Size{0.1, 0.1}));
    }
    const auto header = grid->supplementaryView(ns::CollectionView::elementKindSectionHeader, ns::IndexPath::make(0, 0));
    // The header of section 0 shrinks only when both entries are off; one remaining entry keeps it
    // at 5 points.
    const double headerHeight = c.automatic || c.inherited ? 5 : 0.1;
    if (header) {
      EXPECT_EQ(header->frame().size.height, headerHeight);
    }
  }
  // Without a view the size falls back to the plain width and height.
  const auto unloaded = C::make(palettes_);
  unloaded->setIsAutomaticColorEnabled(false);
  EXPECT_EQ(unloaded->preferredContentSize(), (ns::Size{230, 205}));
}

TEST_F(VXColorPickerViewControllerTests, SettingTheSelectionSelectsOnlyWhatTheGridCanShowAndNeverTellsTheDelegate) {
  lay(controller_);
  settle();
  const auto grid = controller_->collectionView();
  const auto blue = basic_->colorAtIndex(2);
  const auto paletteBlue = VXColorPickerSelection::selectionWithColor(blue, basic_);
  controller_->setSelection(paletteBlue);
  ASSERT_TRUE(controller_->selection());
  EXPECT_EQ(controller_->selection()->colorPaletteColor(), blue);
  // Setting a selection also scrolls it into view.
  EXPECT_EQ(grid->lastScrollPosition(), C::scrollPositionNearestHorizontalEdge);

  // Values the grid cannot show leave the selection on blue.
  controller_->setIsAutomaticColorEnabled(false);
  int index = 0;
  // The four cases fail for different reasons: an entry that is switched off, a palette without a
  // section, a colour that is not in the given palette although its twin red_ is, and no colour at
  // all.
  for (const auto& unshown : std::vector<Selection>{
           VXColorPickerSelection::automaticColorSelection(),
           VXColorPickerSelection::selectionWithColor(terminalRed_, terminal_),
           VXColorPickerSelection::selectionWithColor(terminalRed_, basic_),
           VXColorPickerSelection::selectionWithColor(nullptr, basic_)}) {
    SCOPED_TRACE(index++);
    controller_->setSelection(unshown);
    ASSERT_TRUE(controller_->selection());
    EXPECT_EQ(controller_->selection()->colorPaletteColor(), blue);
  }
  controller_->setSelection(VXColorPickerSelection::inheritColorSelection());
  // Compares pointers: the inherit selection is one shared object, and the getter hands back that
  // same object.
  EXPECT_EQ(controller_->selection(), VXColorPickerSelection::inheritColorSelection());

  const auto custom = ns::Color::makeSRGB(0.2, 0.4, 0.6, 1);
  controller_->setSelection(VXColorPickerSelection::selectionWithCustomColor(custom));
  ASSERT_TRUE(controller_->selection());
  EXPECT_EQ(controller_->selection()->selectionType(), VXColorPickerSelectionType::custom);
  // Selecting a custom colour also stores it as the controller's custom colour and repaints the
  // swatch of the custom entry, so the three stay in step.
  EXPECT_EQ(controller_->customColor(), custom);
  EXPECT_EQ(std::dynamic_pointer_cast<VXColorPickerViewItem>(grid->itemAtIndexPath(ns::IndexPath::make(0, 3)))
                ->colorView()->color(),
            custom);

  // Automatic switched off: item 0 of section 0 selected reads as none.
  grid->setSelectionIndexPaths(ns::Set::make(std::vector<Ref<ns::IndexPath>>{ns::IndexPath::make(0, 0)}));
  EXPECT_FALSE(controller_->selection());
  controller_->setSelection(nullptr);
  EXPECT_TRUE(grid->selectedIndexPaths().empty());
  // Covers all the changes above, the direct one on the grid included: only user picks are
  // reported.
  EXPECT_TRUE(delegate_->selections.empty());
}

TEST_F(VXColorPickerViewControllerTests, ASelectionSetBeforeTheViewIsShownAfterTheDeferredReload) {
  controller_->setSelection(VXColorPickerSelection::selectionWithColor(basic_->colorAtIndex(1), basic_));
  // With no grid to select in yet, the controller keeps the index path and applies it later.
  ASSERT_TRUE(controller_->indexPathToSelectAfterLoadingView());
  lay(controller_);
  EXPECT_FALSE(controller_->selection());
  // Laying out alone does not apply the kept path, and 0.1 seconds is still too early; the full
  // delay that settle adds brings the reload about.
  ns::Clock::shared().advance(0.1);
  EXPECT_FALSE(controller_->selection());
  settle();
  ASSERT_TRUE(controller_->selection());
  EXPECT_EQ(controller_->selection()->colorPaletteColor(), basic_->colorAtIndex(1));
  EXPECT_EQ(controller_->collectionView()->lastScrollPosition(), C::scrollPositionNearestHorizontalEdge);
  // The kept path is used once and then dropped, so a later reload cannot bring back an old
  // selection.
  EXPECT_FALSE(controller_->indexPathToSelectAfterLoadingView());

  // A controller gone before the deferred block leaves it nothing to do.
  auto gone = C::make(palettes_);
  lay(gone);
  // The window would go on holding the view, so it is taken out before the last reference here is
  // dropped. There is nothing to expect afterwards: the step passes if running the clock past the
  // delay does not crash.
  gone->view()->removeFromSuperview();
  gone.reset();
  ns::Clock::shared().advance(C::deferredReloadDelay);
}

TEST_F(VXColorPickerViewControllerTests, PicksAndTheCustomEntryReachTheDelegateAndTheColourPanelSendsCustomColours) {
  const auto anchor = ns::View::make({10, 10, 20, 20});
  window_->contentView()->addSubview(anchor);
  const auto popover = ns::Popover::make();
  // The popover puts the grid in its own window, not in window_, which is why click takes the
  // window from the grid.
  popover->setContentViewController(controller_);
  popover->show({}, anchor, ns::RectEdge::maxX);
  controller_->collectionView()->layoutItems();
  // The reload has to be over before the first click, as the cells and their frames may change
  // with it.
  settle();

  click(1, 1);
  ASSERT_EQ(delegate_->selections.size(), 1u);
  EXPECT_EQ(delegate_->selections[0]->colorPaletteColor(), basic_->colorAtIndex(1));
  EXPECT_EQ(delegate_->selections[0]->colorPalette(), basic_);
  click(0, 0);
  ASSERT_EQ(delegate_->selections.size(), 2u);
  EXPECT_EQ(delegate_->selections[1], VXColorPickerSelection::automaticColorSelection());

  const auto& panel = ns::ColorPanel::shared();
  // Turned on beforehand so that the check below proves the click turns alpha off, and does not
  // just find a default.
  panel->setShowsAlpha(true);
  click(0, 3);
  ASSERT_EQ(delegate_->selections.size(), 3u);
  EXPECT_EQ(delegate_->selections[2]->selectionType(), VXColorPickerSelectionType::custom);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(panel->showsAlpha());
  EXPECT_EQ(panel->mode(), C::colorPanelWheelMode);
  // With no target the panel's action goes along the responder chain, so the panel keeps no tie to
  // this picker.
  EXPECT_FALSE(panel->target());
  // The custom entry is already selected, so a second click changes no selection and the delegate
  // is not called again.
  click(0, 3);
  EXPECT_EQ(delegate_->selections.size(), 3u);

  // The panel's change travels the responder chain of the popover's key content window.
  controller_->collectionView()->window()->makeFirstResponder(controller_->collectionView());
  const auto picked = ns::Color::makeSRGB(0.1, 0.5, 0.9, 1);
  UserDriver::pickColor(picked);
  ASSERT_EQ(delegate_->selections.size(), 4u);
  EXPECT_EQ(delegate_->selections[3]->customColor(), picked);
  EXPECT_EQ(controller_->customColor(), picked);
  EXPECT_EQ(controller_->selection()->customColor(), picked);

  // A non-custom pick hides the panel this picker showed.
  click(2, 1);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(delegate_->selections.size(), 5u);
  popover->close();
}

TEST_F(VXColorPickerViewControllerTests, DisappearingHidesOnlyAPanelThisPickerShowed) {
  lay(controller_);
  settle();
  const auto& panel = ns::ColorPanel::shared();
  // Opened by the test and not by a click in the picker, so the picker must leave it alone when it
  // disappears.
  panel->orderFront();
  controller_->viewWillDisappear();
  EXPECT_TRUE(panel->isVisible());
  panel->orderOut();
  // Calls the click callback directly, without a mouse event or a selection change: the click
  // alone opens the panel and marks it as shown by this picker.
  controller_->colorPickerCollectionViewDidClickOnIndexPath(controller_->collectionView(), ns::IndexPath::make(0, 3));
  EXPECT_TRUE(panel->isVisible());
  controller_->viewWillDisappear();
  EXPECT_FALSE(panel->isVisible());
  // Clicks on other items are not the custom entry's.
  controller_->colorPickerCollectionViewDidClickOnIndexPath(controller_->collectionView(), ns::IndexPath::make(0, 1));
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(VXColorPickerViewControllerTests, NilColoursAreRefusedAndTheOldOnesKept) {
  // The setters are called as runtime messages with nil, the way a caller outside C++ would reach
  // them. The exception comes before the stored colour is touched, so the defaults are still there
  // below.
  for (const char* selector : {"setAutomaticColor:", "setAutomaticDarkColor:", "setInheritedColor:",
                               "setInheritedDarkColor:", "setCustomColor:"}) {
    EXPECT_THROW(objc::send(objc::Value(controller_), selector, objc::Value()), ns::Exception) << selector;
  }
  EXPECT_EQ(controller_->automaticColor(), ns::Color::black());
  EXPECT_EQ(controller_->automaticDarkColor(), ns::Color::white());
  EXPECT_EQ(controller_->customColor(), ns::Color::black());
}

TEST_F(VXColorPickerViewControllerTests, AGridWithoutScrollViewOrFlowLayoutSizesNothing) {
  const auto bare = C::make(palettes_, "ColorPickerTestsWithoutScrollView");
  window_->contentView()->addSubview(bare->view());
  bare->viewWillLayout();
  const auto path = [](std::int64_t item, std::int64_t section) { return ns::IndexPath::make(item, section); };
  const auto grid = bare->collectionView();
  // The width of a labelled cell depends on the scroll view's insets, so without a scroll view the
  // size is zero. A palette swatch needs just the layout's itemSize and keeps it.
  EXPECT_EQ(bare->sizeForItem(grid, {}, path(0, 0)), (ns::Size{}));
  EXPECT_EQ(bare->sizeForItem(grid, {}, path(0, 1)),
            std::dynamic_pointer_cast<ns::CollectionViewFlowLayout>(grid->collectionViewLayout())->itemSize());
  bare->setIsInheritedColorEnabled(false);
  // A switched-off entry gets its fixed hidden size without asking the scroll view.
  EXPECT_EQ(bare->sizeForItem(grid, {}, path(1, 0)), (ns::Size{0.1, 0.1}));

  const auto unflowed = C::make(palettes_, "ColorPickerTestsWithoutFlowLayout");
  window_->contentView()->addSubview(unflowed->view());
  unflowed->viewWillLayout();
  // Without a flow layout all three kinds of item, and the header below, come out as zero, as
  // there is no itemSize or inset to build on.
  for (const auto& p : {path(0, 0), path(0, 1), path(0, 3)})
    EXPECT_EQ(unflowed->sizeForItem(unflowed->collectionView(), {}, p), (ns::Size{}));
  EXPECT_EQ(unflowed->referenceSizeForHeader(unflowed->collectionView(), {}, 1), (ns::Size{}));
}

using VXColorPickerViewControllerDeathTests = VXColorPickerViewControllerTests;

TEST_F(VXColorPickerViewControllerDeathTests, RequestsOutsideTheDataSourcesCountsStopTheProgram) {
  // In this style the child process runs the test again from its start up to the statement that
  // should die, so it does not inherit threads in an unknown state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  lay(controller_);
  const auto grid = controller_->collectionView();
  const auto item = [&](std::int64_t i, std::int64_t s) { controller_->itemForIndexPath(grid, ns::IndexPath::make(i, s)); };
  // Each request is just past what the grid offers: section 0 has items 0 and 1, there are 4
  // sections, and Basic has 3 colours.
  EXPECT_DEATH(item(2, 0), "asked for item index != 0 or 1 in section 0 which should not exist");
  EXPECT_DEATH(item(0, 7), "was asked for color palette item index which does not exist");
  EXPECT_DEATH(item(5, 1), "was asked for color palette color item index which does not exist");
  EXPECT_DEATH(controller_->viewForSupplementaryElement(grid, "Footer", ns::IndexPath::make(0, 1)),
               "asked for unsupported kind");
  EXPECT_DEATH(controller_->viewForSupplementaryElement(grid, ns::CollectionView::elementKindSectionHeader,
                                                        ns::IndexPath::make(0, 9)),
               "asked for color palette index which does not exist");
  const objc::Value cls(&C::runtimeClass());
  // The expected text is a regular expression, so the brackets are escaped to match literally.
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithNibName:bundle:", objc::Value(), objc::Value()), "unavailable");

  // Interface files registered for the wrong cell classes.
  struct Case {
    const char* identifier;
    std::int64_t item, section;
    const char* message;
  };
  for (const auto& c : std::vector<Case>{{C::labeledItemIdentifier, 0, 0, "type VXColorPickerLabeledViewItem"},
                                         {C::itemIdentifier, 0, 1, "type VXColorPickerViewItem"},
                                         {C::hiddenItemIdentifier, 0, 0, "type VXColorPickerHiddenViewItem"}}) {
    // The statement runs in the child process, so the wrong class and the switched-off entry do
    // not carry over to the next case. The hidden case needs automatic off first, because item 0
    // of section 0 is otherwise a labelled cell.
    EXPECT_DEATH(
        {
          if (std::string(c.identifier) == C::hiddenItemIdentifier) controller_->setIsAutomaticColorEnabled(false);
          grid->registerClass(&ns::CollectionViewItem::runtimeClass(), c.identifier);
          item(c.item, c.section);
        },
        c.message);
  }
}

}  // namespace
