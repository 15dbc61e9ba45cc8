/*
 * Exercises the shared font popover through C++ calls and Objective-C messages: borrowing the font
 * panel's content, giving it back, and reporting picks. A pick goes from the user driver to the
 * font manager, on to its target, the responder, which forwards it to the manager's delegate.
 * While the popover is shown that delegate is the popover, which updates its selected font and
 * tells the foreign delegate, where the size is recorded. The popover, manager and panel are
 * shared by the tests, so each one has to leave them as it found them.
 */
#include "CorvixNativeUI/Alerts/Pickers/VXFontPanelPopover.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/FontManagerAdditions.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

// Takes the font manager's changes as a text view would, and hands them to the manager's
// delegate.
class ForwardingFontResponder final : public ns::Responder {
 public:
  OBJC_OBJECT
  int changes = 0;
};

OBJC_CLASS(ForwardingFontResponder, "VXFontPanelPopoverTestsResponder", .superclass = "NSResponder",
           .instanceMethods = {{"changeFont:", [](ForwardingFontResponder& r, const objc::Ref<ns::FontManager>& manager) {
                                  // Counted before forwarding, so a pick that finds no delegate on
                                  // the manager still shows up here.
                                  ++r.changes;
                                  vx_forwardChangeFontToDelegateIfPossible(*manager);
                                }}});

namespace {

class VXFontPanelPopoverTests : public testing::Test {
 protected:
  void SetUp() override {
    window->contentView()->addSubview(anchor);
    manager->setTarget(responder);
    popover->setDelegate(delegate->adapter<VXFontPanelPopoverDelegate>());
  }
  void TearDown() override {
    // Closed before the manager is cleared: closing puts back the target and delegate the manager
    // had, which would undo a reset made earlier.
    popover->closeWithAnimation(false);
    popover->setDelegate(nullptr);
    manager->setTarget(nullptr);
    manager->setDelegate(nullptr);
  }

  UserDriver driver;
  const objc::Ref<VXFontPanelPopover>& popover = VXFontPanelPopover::shared();
  const objc::Ref<ns::FontManager>& manager = VXFontPanelPopover::sharedFontManager();
  objc::Ref<ns::Window> window = ns::Window::make({0, 0, 600, 400});
  objc::Ref<ns::View> anchor = ns::View::make({10, 10, 80, 24});
  objc::Ref<ForwardingFontResponder> responder = std::make_shared<ForwardingFontResponder>();
  // Declared before the delegate whose callback appends to it, so it is destroyed after that
  // delegate.
  std::vector<double> sizes;
  objc::Ref<objc::ForeignObject> delegate =
      objc::ForeignObject::make({"VXFontPanelPopoverDelegate"}, [this](objc::Selector s, std::span<const objc::Value> args) {
        EXPECT_EQ(s.name(), "fontPanelPopover:didChangeFont:");
        // Argument 0 is the popover and argument 1 the picked font.
        sizes.push_back(objc::from<objc::Ref<ns::Font>>(args[1])->pointSize());
        return objc::Value();
      });
};

TEST_F(VXFontPanelPopoverTests, TheSharedInstanceStartsWithTheSystemFontInASemitransientPopover) {
  const objc::Value cls(&VXFontPanelPopover::runtimeClass());
  EXPECT_EQ(objc::send<objc::Ref<VXFontPanelPopover>>(cls, "shared"), popover);
  EXPECT_EQ(objc::send<objc::Ref<ns::FontManager>>(cls, "sharedFontManager"), ns::FontManager::shared());
  const auto panel = objc::send<objc::Ref<ns::FontPanel>>(cls, "sharedFontPanel");
  ASSERT_TRUE(panel) << "made on first use";
  EXPECT_EQ(panel, ns::FontPanel::shared(false));
  EXPECT_EQ(popover->popover()->behavior(), ns::Popover::Behavior::semitransient);
  EXPECT_EQ(popover->viewController()->view()->frame(), (ns::Rect{0, 0, 500, 250}));
  const auto font = popover->selectedFont();
  ASSERT_TRUE(font);
  EXPECT_EQ(font->pointSize(), ns::Font::systemFontSize);
  objc::send(objc::Value(popover), "setRepresentedObject:", "mine");
  EXPECT_EQ(*objc::send(objc::Value(popover), "representedObject").string(), "mine");
  // The popover outlives the test, so the object set above is taken out again.
  objc::send(objc::Value(popover), "setRepresentedObject:", objc::Value());
}

TEST_F(VXFontPanelPopoverTests, ShowingBorrowsThePanelContentAndClosingPutsItBackInItsFrame) {
  const auto panel = VXFontPanelPopover::sharedFontPanel();
  const auto content = panel->contentView();
  const auto frame = content->frame();
  // Put on screen first, so that the check below sees showing the popover close it.
  panel->makeKeyAndOrderFront();
  objc::send(objc::Value(popover), "showRelativeToRect:ofView:preferredEdge:", ns::Rect{}, anchor, std::uint64_t{1});
  EXPECT_FALSE(panel->isVisible()) << "the floating panel closes";
  EXPECT_TRUE(popover->popover()->isShown());
  EXPECT_EQ(content->superview(), popover->viewController()->view());
  // One point taller than the 500 by 250 view that holds it.
  EXPECT_EQ(content->frame(), (ns::Rect{0, 0, 500, 251}));
  EXPECT_TRUE(vx_delegate(*manager).object() && *vx_delegate(*manager).object() == popover);

  const auto other = ns::View::make({200, 10, 40, 20});
  window->contentView()->addSubview(other);
  // Shown again without closing in between, so the content is already inside the popover's view
  // when this runs.
  popover->showRelativeToRect({}, other, ns::RectEdge::maxY);
  EXPECT_EQ(popover->popover()->positioningView(), other) << "showing again re-anchors";
  EXPECT_EQ(content->superview(), popover->viewController()->view());
  // A single subview proves the second show did not embed the content twice.
  EXPECT_EQ(popover->viewController()->view()->subviews().size(), 1u);

  objc::send(objc::Value(popover), "close");
  EXPECT_FALSE(popover->popover()->isShown());
  EXPECT_EQ(content->window(), panel);
  // The frame was read before the content was borrowed, so this catches a size left over from the
  // popover.
  EXPECT_EQ(content->frame(), frame);
}

TEST_F(VXFontPanelPopoverTests, APickForwardedByTheResponderReachesTheDelegateUntilThePopoverCloses) {
  const auto dejaVu = ns::Font::family("DejaVu Sans", false, false, 13);
  ASSERT_TRUE(dejaVu);
  objc::send(objc::Value(popover), "setSelectedFont:", dejaVu);
  popover->showRelativeToRect({}, anchor, ns::RectEdge::maxX);
  // With no family given only the size changes: DejaVu Sans at 13 becomes DejaVu Sans at 18.
  UserDriver::pickFont({.family = std::nullopt, .size = 18});
  EXPECT_EQ(sizes, std::vector{18.0});
  EXPECT_EQ(popover->selectedFont()->pointSize(), 18);
  EXPECT_EQ(popover->selectedFont()->familyName(), "DejaVu Sans");

  // The senders here are an object of another class and then nil; neither may be taken for a font
  // manager, so the one size recorded so far stays the only one.
  objc::send(objc::Value(popover), "changeFont:", objc::Value(responder));
  objc::send(objc::Value(popover), "changeFont:", objc::Value());
  objc::send(objc::Value(popover), "changeAttributes:", objc::Value());
  EXPECT_EQ(sizes.size(), 1u) << "a sender that is not the font manager changes nothing";

  UserDriver::clickOutsidePopovers();
  EXPECT_FALSE(popover->popover()->isShown());
  EXPECT_EQ(manager->target(), responder) << "the target the manager had";
  EXPECT_TRUE(vx_delegate(*manager).isNil()) << "the delegate it had";
  // The manager still sends this pick to the responder, which makes two changes, but its delegate
  // is nil again, so the forward goes nowhere and the recorded sizes stay at one.
  UserDriver::pickFont({.family = std::nullopt, .size = 30});
  EXPECT_EQ(responder->changes, 2);
  EXPECT_EQ(sizes.size(), 1u) << "after closing, a pick for another text no longer reaches the popover";
}

TEST_F(VXFontPanelPopoverTests, TheSelectedFontReachesTheManagerWhileClosedAndNilKeepsIt) {
  const auto mono = ns::Font::family("DejaVu Sans Mono", false, false, 11);
  popover->setSelectedFont(mono);
  EXPECT_EQ(manager->selectedFont(), mono);
  objc::send(objc::Value(popover), "setSelectedFont:", objc::Value());
  EXPECT_EQ(popover->selectedFont(), mono);
  // Puts the system font back, because another test expects the shared popover to start with it.
  popover->setSelectedFont(ns::Font::systemFont(ns::Font::systemFontSize));
}

TEST_F(VXFontPanelPopoverTests, AnAnchorMissingOrOutsideAWindowBorrowsAndShowsNothing) {
  const auto content = VXFontPanelPopover::sharedFontPanel()->contentView();
  // Covers both ways to have no window: no view at all, and a view that was never added to one.
  for (const auto& view : {objc::Ref<ns::View>(), ns::View::make({0, 0, 10, 10})}) {
    objc::send(objc::Value(popover), "showRelativeToRect:ofView:preferredEdge:", ns::Rect{}, view, std::uint64_t{0});
    EXPECT_FALSE(popover->popover()->isShown());
    // The content must still sit in the font panel, since a refused show may not borrow it first.
    EXPECT_EQ(content->window(), ns::FontPanel::shared(false));
    EXPECT_TRUE(vx_delegate(*manager).isNil());
  }
}

}  // namespace
