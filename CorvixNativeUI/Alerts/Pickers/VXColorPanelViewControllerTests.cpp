/*
 * Checks the colour panel controller against the process-wide shared panel, calling viewWillAppear
 * and viewWillDisappear directly in place of a popover. Each test embeds the panel's content, acts
 * through the segmented control, the user driver or a selector, and then looks at where the
 * content sits and what the delegate or toolbar target recorded. The panel outlives each test, so
 * its content has to be given back, and the fixture restores its toolbar.
 */
#include "CorvixNativeUI/Alerts/Pickers/VXColorPanelViewController.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/ColorPanel.h"
#include "Platform/AppKit/ColorSwatch.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

// Records the colours a controller reports.
class RecordingColorPanelDelegate final : public VXColorPanelViewControllerDelegate {
 public:
  // Keeps every report in order, so a change reported twice shows up as a second entry.
  void colorPanelViewControllerDidChangeColor(const objc::Ref<VXColorPanelViewController>&,
                                              const objc::Ref<ns::Color>& color) override {
    colors.push_back(color);
  }
  std::vector<objc::Ref<ns::Color>> colors;
};

// The target of the toolbar items a test puts into the panel's toolbar.
class ToolbarItemTarget final : public objc::Object {
 public:
  OBJC_OBJECT
  std::vector<std::string> pressed;
};

// Registered with the runtime so that "press:" can reach it by selector, the way the controller
// sends an item's action.
OBJC_CLASS(ToolbarItemTarget, "VXColorPanelViewControllerTestsTarget",
           .instanceMethods = {{"press:", [](ToolbarItemTarget& t, const objc::Ref<ns::ToolbarItem>& item) {
                                  t.pressed.push_back(item->itemIdentifier());
                                }}});

namespace {

class VXColorPanelViewControllerTests : public testing::Test {
 protected:
  // Tests replace the toolbar of the shared panel; the one found here is put back in TearDown.
  void SetUp() override { toolbar = ns::ColorPanel::shared()->toolbar(); }
  void TearDown() override {
    ns::ColorPanel::shared()->setToolbar(toolbar);
    ns::ColorPanel::shared()->orderOut();
  }

  // A toolbar of three items, the middle one without an image.
  objc::Ref<ns::Toolbar> toolbarWithImagelessItem(const std::string& selected) {
    auto made = ns::Toolbar::make("test");
    std::vector<objc::Ref<ns::ToolbarItem>> items;
    for (const auto* name : {"first", "imageless", "third"}) {
      auto item = ns::ToolbarItem::make(name);
      if (std::string(name) != "imageless") item->setImage(ns::Image::make({24, 24}));
      item->setToolTip(std::string(name) + " tip");
      // The imageless item gets a target, an action and a tip like the others, so only its missing
      // image can be what leaves it out.
      item->setTarget(target);
      item->setAction("press:");
      items.push_back(item);
    }
    made->setItems(items);
    made->setSelectedItemIdentifier(selected);
    return made;
  }

  UserDriver driver;
  objc::Ref<ns::Toolbar> toolbar;
  objc::Ref<ToolbarItemTarget> target = std::make_shared<ToolbarItemTarget>();
};

TEST_F(VXColorPanelViewControllerTests, TheViewIsThePanelContentAndTheControlAboveItWithItsMargins) {
  const auto controller = VXColorPanelViewController::make();
  const auto content = ns::ColorPanel::shared()->contentView();
  const auto size = content->bounds().size;
  // The first call of view() loads the view, so its size is settled before anything is embedded.
  EXPECT_EQ(controller->view()->frame(), (ns::Rect{0, 0, size.width, size.height + 34}));
  const auto window = ns::Window::make({0, 0, 400, 400});
  window->contentView()->addSubview(controller->view());
  controller->viewWillAppear();
  EXPECT_EQ(controller->colorView(), content);
  EXPECT_EQ(content->superview(), controller->view());
  const auto& control = controller->toolbarView();
  ASSERT_TRUE(control);
  const double height = control->fittingSize().height;
  // With content 300 high and a control 20 high, y is 334 - 20 - 10 = 304, which leaves the bottom
  // margin of 4 above the content's height. The width loses the side margin of 6 twice.
  EXPECT_EQ(control->frame(), (ns::Rect{6, size.height + 34 - height - 10, size.width - 12, height}));
  EXPECT_TRUE(control->refusesFirstResponder());
  // Holds because every item of the panel's own toolbar has an image; the imageless case has its
  // own test.
  EXPECT_EQ(control->segmentCount(), std::int64_t(toolbar->items().size()));
  EXPECT_EQ(control->selectedSegment(), 0);
  EXPECT_EQ(control->toolTipForSegment(0), toolbar->items()[0]->toolTip());
  EXPECT_EQ(control->alignmentForSegment(0), ns::SegmentedControl::alignmentRight);

  // One point inside the right edge lies in the last segment, however many there are.
  driver.click(control, 0, {control->bounds().size.width - 1, 5});
  EXPECT_EQ(ns::ColorPanel::shared()->mode(), ns::ColorPanel::crayon) << "the last segment switches to the last picker";
  controller->unembedColorPanel();
  // The click changed the mode of the shared panel, which would otherwise carry over into later
  // tests.
  ns::ColorPanel::shared()->setMode(ns::ColorPanel::wheel);
}

TEST_F(VXColorPanelViewControllerTests, TheSwatchSearchGoesDepthFirstEachViewBeforeItsChildren) {
  const auto root = ns::View::make();
  const auto branch = ns::View::make(), leaf = ns::View::make();
  const auto deep = std::make_shared<ns::ColorSwatch>(), shallow = std::make_shared<ns::ColorSwatch>();
  // The deep swatch sits three levels down in the first branch, the shallow one directly under the
  // root but after that branch. A search level by level would answer the shallow one.
  root->addSubview(branch);
  branch->addSubview(leaf);
  leaf->addSubview(deep);
  root->addSubview(shallow);
  EXPECT_EQ(VXColorPanelViewController::findSwatchInSubviews(root), deep);
  EXPECT_EQ(VXColorPanelViewController::findSwatchInSubviews(branch), deep);
  EXPECT_FALSE(VXColorPanelViewController::findSwatchInSubviews(deep)) << "a view is not its own subview";

  // The cast rests on the class name the search matched. The swatch is looked up before embedding,
  // while the content is still in the panel, and stays the same object when the content moves.
  const auto swatch = std::static_pointer_cast<ns::ColorSwatch>(
      VXColorPanelViewController::findSwatchInSubviews(ns::ColorPanel::shared()->contentView()));
  ASSERT_TRUE(swatch);
  const auto before = swatch->updateCount();
  const auto controller = VXColorPanelViewController::make();
  controller->viewWillAppear();
  EXPECT_EQ(swatch->updateCount(), before + 1) << "embedding refreshes the panel's swatch";
  controller->viewWillDisappear();
}

TEST_F(VXColorPanelViewControllerTests, SegmentsAndToolbarItemsStayMatchedAroundAnImagelessItem) {
  ns::ColorPanel::shared()->setToolbar(toolbarWithImagelessItem("third"));
  const auto controller = VXColorPanelViewController::make();
  controller->viewWillAppear();
  const auto control = controller->toolbarView();
  ASSERT_EQ(control->segmentCount(), 2);
  EXPECT_EQ(control->selectedSegment(), 1) << "the third item is the second segment";
  EXPECT_EQ(control->toolTipForSegment(1), "third tip");
  // The action reads the selected segment from its sender, so the selection is set before each
  // send. Segment 1 must press item 2, the third, and segment 0 item 0.
  control->setSelectedSegment(1);
  objc::send(objc::Value(controller), "toolbarSegment_action:", control);
  control->setSelectedSegment(0);
  objc::send(objc::Value(controller), "toolbarSegment_action:", control);
  EXPECT_EQ(target->pressed, (std::vector<std::string>{"third", "first"}));
  controller->unembedColorPanel();

  // Two ways to have no selection: the selected item has no segment of its own, or there is no
  // toolbar and so no segments at all.
  const struct {
    objc::Ref<ns::Toolbar> toolbar;
    std::int64_t segments;
  } noSelection[] = {{toolbarWithImagelessItem("imageless"), 2}, {nullptr, 0}};
  for (const auto& row : noSelection) {
    ns::ColorPanel::shared()->setToolbar(row.toolbar);
    // The same controller is embedded again for each row, so segments left over from an earlier
    // toolbar would show in the count.
    controller->viewWillAppear();
    EXPECT_EQ(controller->toolbarView()->segmentCount(), row.segments);
    EXPECT_EQ(controller->toolbarView()->selectedSegment(), -1);
    // A selection of -1 must be turned away before it is used as an index.
    objc::send(objc::Value(controller), "toolbarSegment_action:", controller->toolbarView());
    controller->unembedColorPanel();
  }
  EXPECT_EQ(target->pressed.size(), 2u) << "no segment presses nothing";
}

TEST_F(VXColorPanelViewControllerTests, ShowingHidesTheFloatingPanelAndGivingBackRestoresIt) {
  const auto& panel = ns::ColorPanel::shared();
  const auto content = panel->contentView();
  panel->orderFront();
  const auto controller = VXColorPanelViewController::make();
  const auto delegate = std::make_shared<RecordingColorPanelDelegate>();
  controller->setDelegate(delegate);
  controller->viewWillAppear();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(controller->isObserving());

  // Appearing twice with no disappearing between them: the first observation has to be dropped, or
  // red would be reported twice.
  controller->viewWillAppear();
  const auto red = ns::Color::makeSRGB(1, 0, 0, 1);
  UserDriver::pickColor(red);
  EXPECT_EQ(delegate->colors, std::vector{red}) << "embedding again observes once";

  controller->viewWillDisappear();
  EXPECT_FALSE(controller->isObserving());
  EXPECT_EQ(content->window(), panel);
  EXPECT_EQ(content->superview(), panel->frameView());
  EXPECT_TRUE(controller->view()->subviews().empty());
  controller->unembedColorPanel();
  EXPECT_EQ(content->superview(), panel->frameView()) << "giving back twice changes nothing";
  UserDriver::pickColor(ns::Color::white());
  EXPECT_EQ(delegate->colors.size(), 1u) << "not observing once given back";

  // This controller never loaded its view or held any content, so unembedding must leave the panel
  // as it is.
  const auto fresh = VXColorPanelViewController::make();
  fresh->unembedColorPanel();
  EXPECT_EQ(content->window(), panel) << "giving back first changes nothing";
}

TEST_F(VXColorPanelViewControllerTests, AChangeWithoutDelegateIsDroppedAndGivingBackLeavesAnotherHostsContent) {
  const auto content = ns::ColorPanel::shared()->contentView();
  const auto first = VXColorPanelViewController::make(), second = VXColorPanelViewController::make();
  first->viewWillAppear();
  // Picked while the controller observes but has no delegate yet.
  UserDriver::pickColor(ns::Color::black());
  const auto delegate = std::make_shared<RecordingColorPanelDelegate>();
  first->setDelegate(delegate);
  EXPECT_TRUE(delegate->colors.empty()) << "a change nobody heard is not replayed";

  // The second controller takes the content while the first still remembers it. Unembedding the
  // first must compare superviews, or it would pull the content out of the second one's view.
  second->viewWillAppear();
  EXPECT_EQ(content->superview(), second->view());
  first->unembedColorPanel();
  EXPECT_EQ(content->superview(), second->view()) << "the first controller no longer holds the content";
  second->unembedColorPanel();
  EXPECT_EQ(content->window(), ns::ColorPanel::shared());
}

TEST_F(VXColorPanelViewControllerTests, AControllerFreedWhileEmbeddedGivesTheContentBack) {
  const auto content = ns::ColorPanel::shared()->contentView();
  {
    // The scope holds the only owning reference, so leaving it runs the destructor with the
    // content still embedded.
    const auto controller = VXColorPanelViewController::make();
    controller->viewWillAppear();
    EXPECT_NE(content->window(), ns::ColorPanel::shared());
  }
  EXPECT_EQ(content->window(), ns::ColorPanel::shared());
  // Nothing is compared here: the pick makes the panel notify its observers after the controller
  // is gone, and must pass over the expired one.
  UserDriver::pickColor(ns::Color::white());
}

TEST_F(VXColorPanelViewControllerTests, TheClassIsKnownOnlyByItsFrameworkName) {
  EXPECT_FALSE(objc::getClass("VXColorPanelViewController"));
  const auto* cls = objc::getClass("CorvixNativeUI.VXColorPanelViewController");
  ASSERT_TRUE(cls);
  // Created through the runtime by class and selector, without the C++ make.
  const auto controller = objc::send(objc::Value(cls), "init");
  EXPECT_TRUE(objc::respondsToSelector(controller, "toolbarSegment_action:"));
  // Unembedding is a C++ method only and is not in the registered method table.
  EXPECT_FALSE(objc::respondsToSelector(controller, "unembedColorPanel"));
}

}  // namespace
