#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdatesViewController.h"

#include <gtest/gtest.h>

#include <atomic>

#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdatesTableCellView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WebKitTestSupport.h"
#include "testsupport/LoopbackHTTPServer.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/UserDriver.h"
#include "testsupport/WebEngineTesting.h"

namespace {

using objc::Ref;
using C = VXPluginUpdatesViewController;

class VXPluginUpdatesViewControllerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    CORVIX_REQUIRE_WEB_ENGINE();
    // The name in the path comes back in the body: /notes/A gives "Notes of A". The pattern takes
    // only letters, digits and underscores, so names given to update() must keep to these.
    server_.routes().Get(R"(/notes/(\w+))", [this](const httplib::Request& request, httplib::Response& r) {
      ++requests_;
      r.set_content("Notes of " + request.matches[1].str(), "text/plain");
    });
    server_.start();
    // The handler captures the shared list and not the fixture. It answers every message with an
    // empty value, as both delegate methods return nothing.
    delegate_ = objc::ForeignObject::make({"VXPluginUpdatesViewControllerDelegate"},
                                          [calls = calls_](objc::Selector selector, std::span<const objc::Value>) {
                                            calls->push_back(std::string(selector.name()));
                                            return objc::Value();
                                          });
  }

  // The name doubles as the last part of the release notes address, which ties each update to its
  // own reply. All updates share fallback_, so a header row showing it had neither a small nor a
  // large icon.
  Ref<VXPluginUpdateInfo> update(const std::string& name, bool incompatible = false, Ref<ns::Image> small = nullptr,
                                 Ref<ns::Image> large = nullptr) {
    return VXPluginUpdateInfo::make(name, "Corvane", std::move(small), std::move(large), fallback_, "1.0", "2.0",
                                    incompatible, ns::URL::withString(server_.url("/notes/" + name)), nullptr);
  }

  // Made by name as the managed program does, shown in a window.
  Ref<C> show(const std::vector<Ref<VXPluginUpdateInfo>>& updates) {
    objc::Array list;
    for (const auto& u : updates) list.emplace_back(objc::Id(u));
    // Going through alloc and the init selector also exercises the method table and its argument
    // checks, which a direct C++ call would pass by.
    const auto controller = objc::send<Ref<C>>(
        objc::send(objc::Value(objc::getClass("VXPluginUpdatesViewController")), "alloc"),
        "initWithLocalizer:logger:enableURLConnectionLogging:pluginUpdateInfos:warningImage:", localizer_.object(),
        objc::Value(logger_), false, objc::Value(std::move(list)), objc::Value(warning_));
    objc::send(objc::Value(controller), "setDelegate:", objc::Value(delegate_));
    // Asking for the view loads it, which runs the builder and viewDidLoad; from here on
    // outlineView() is set and has its rows.
    window_->contentView()->addSubview(controller->view());
    window_->makeKeyAndOrderFront();
    return controller;
  }

  LoopbackHTTPServer server_;
  // Atomic because the server may count on another thread while the test reads.
  std::atomic<int> requests_ = 0;
  UserDriver driver_;
  RecordingLocalizer localizer_{[](const std::string& key) { return key; }};
  Ref<RecordingLogger> logger_ = RecordingLogger::make();
  Ref<ns::Image> fallback_ = ns::Image::make({16, 16});
  // Kept by the fixture because the controller holds the warning image only weakly; the same goes
  // for delegate_.
  Ref<ns::Image> warning_ = ns::Image::make({12, 12});
  std::shared_ptr<std::vector<std::string>> calls_ = std::make_shared<std::vector<std::string>>();
  Ref<objc::ForeignObject> delegate_;
  Ref<ns::Window> window_ = ns::Window::make({100, 100, 560, 600});
};

// The three updates cover the three icon choices: A has both and shows the small one, B has only
// the large one, C has none and shows the fallback. Only A is incompatible, yet all three marks
// carry the warning image, since just the hidden flag differs.
TEST_F(VXPluginUpdatesViewControllerTests, HeaderRowsShowNameIconAndTheMarkOnlyForIncompatibleUpdates) {
  const auto small = ns::Image::make({16, 16});
  const auto large = ns::Image::make({256, 256});
  const auto a = update("A", true, small, large);
  const auto b = update("B", false, nullptr, large);
  const auto c = update("C");
  const auto controller = show({a, b, c});
  const auto outline = controller->outlineView();
  ASSERT_EQ(outline->numberOfRows(), 3);
  const struct {
    Ref<ns::Image> icon;
    bool marked;
  } expected[] = {{small, true}, {large, false}, {fallback_, false}};
  for (std::int64_t row = 0; row < 3; ++row) {
    // The last argument asks the outline to make the cell if the row has none yet.
    const auto cell = std::dynamic_pointer_cast<VXPluginUpdatesTableCellView>(outline->viewAtColumn(0, row, true));
    ASSERT_NE(cell, nullptr) << row;
    EXPECT_EQ(cell->textField()->stringValue(), controller->pluginUpdateInfos()[static_cast<std::size_t>(row)]->name());
    EXPECT_EQ(cell->imageView()->image(), expected[row].icon) << row;
    EXPECT_EQ(cell->imageViewWarning()->image(), warning_);
    EXPECT_EQ(cell->imageViewWarning()->isHidden(), !expected[row].marked) << row;
    EXPECT_EQ(outline->rectOfRow(row).size.height, C::headerRowHeight);
  }
  EXPECT_EQ(large->size(), (ns::Size{256, 256})) << "the header row does not resize the update's icon";
  EXPECT_EQ(requests_, 0) << "nothing is downloaded before a row opens";

  // The tree: updates have one detail item each, which has none; nothing is a group.
  const auto detail = controller->childOfItem(0, objc::Value(objc::Id(a)));
  EXPECT_EQ(controller->numberOfChildrenOfItem(objc::Value(objc::Id(a))), 1);
  EXPECT_EQ(controller->numberOfChildrenOfItem(detail), 0);
  EXPECT_FALSE(controller->isItemExpandable(detail));
  EXPECT_EQ(controller->heightOfRowByItem(detail), C::detailsRowHeight);
  EXPECT_NE(*controller->childOfItem(0, objc::Value(objc::Id(a))).object(), *detail.object()) << "made afresh";
  // With three updates the root's children are 0 to 2, so 3 is the first index past the end.
  EXPECT_TRUE(controller->childOfItem(3, objc::Value()).isNil());

  // An empty list is valid and is not refused.
  const auto empty = show({});
  EXPECT_EQ(empty->outlineView()->numberOfRows(), 0);
  EXPECT_EQ(empty->numberOfChildrenOfItem(objc::Value()), 0);
}

// Row numbers shift as rows open. At first A is row 0 and B row 1. With A open its detail row is 1
// and B moves to 2, three rows in all. Once B is open instead, A is 0, B is 1 and B's detail row
// is 2.
TEST_F(VXPluginUpdatesViewControllerTests, OneRowOpensAtATimeAndTheDelegateHearsOnlyTheSwitch) {
  const auto a = update("A");
  const auto b = update("B");
  const auto controller = show({a, b});
  const auto outline = controller->outlineView();
  const auto expansions = [&] { return outline->expansionChanges(); };

  driver_.clickRow(outline, 0);
  ASSERT_EQ(outline->numberOfRows(), 3);
  EXPECT_EQ(outline->rectOfRow(1).size.height, C::detailsRowHeight);
  ASSERT_FALSE(expansions().empty());
  // Animated because the click goes through the outline's animator.
  EXPECT_TRUE(expansions().back().expanded && expansions().back().animated);
  EXPECT_EQ(*calls_, (std::vector<std::string>{"pluginUpdatesViewControllerWillExpand:"}));
  EXPECT_EQ(outline->selectedRow(), -1);
  // The detail row shows A's view, and A's notes come.
  const auto rowA = controller->detailViewController(0);
  const auto cell = outline->viewAtColumn(0, 1, true);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(rowA->view()->superview(), cell);
  // 63 is 1 + 2 + 4 + 8 + 16 + 32, all six autoresizing flags of an NSView, as viewForItem sets
  // them.
  EXPECT_EQ(rowA->view()->autoresizingMask(), 63u);
  EXPECT_FALSE(rowA->view()->isHidden());
  // The notes arrive asynchronously, so the run loop has to turn until the text is there or the
  // patience runs out.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return rowA->textViewReleaseNotes()->string() == "Notes of A"; },
                                           webkittest::patience));
  EXPECT_EQ(requests_, 1);

  // B opens: A closes at once, B animates, the delegate hears one will-expand and no collapse.
  const auto before = expansions().size();
  driver_.clickRow(outline, 2);
  // Two changes for one click. A's collapse is listed first because collapseAll runs inside
  // itemWillExpand, before B's expansion is complete.
  ASSERT_EQ(expansions().size(), before + 2);
  EXPECT_FALSE(expansions()[before].expanded);
  EXPECT_FALSE(expansions()[before].animated);
  EXPECT_TRUE(expansions()[before + 1].expanded && expansions()[before + 1].animated);
  // A's collapse adds no entry here: itemDidCollapse finds the marker set and leaves the delegate
  // out.
  EXPECT_EQ(*calls_, (std::vector<std::string>{"pluginUpdatesViewControllerWillExpand:",
                                               "pluginUpdatesViewControllerWillExpand:"}));
  EXPECT_TRUE(rowA->view()->isHidden());
  EXPECT_FALSE(outline->isItemExpanded(objc::Value(objc::Id(a))));
  // Waits for B's own request; A's notes were the first.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return requests_ == 2; }, webkittest::patience));

  // A click on the detail row selects and changes nothing.
  driver_.clickRow(outline, 2);
  EXPECT_EQ(outline->selectedRow(), -1);
  EXPECT_EQ(outline->numberOfRows(), 3);
  EXPECT_EQ(calls_->size(), 2u);

  // B again closes it; the delegate hears the collapse.
  driver_.clickRow(outline, 1);
  // No other row is opening this time, so the marker is empty and the collapse is reported.
  EXPECT_EQ(outline->numberOfRows(), 2);
  EXPECT_EQ(calls_->back(), "pluginUpdatesViewControllerDidCollapse:");
  EXPECT_EQ(calls_->size(), 3u);

  // The disclosure triangle runs the same handling.
  driver_.clickDisclosureTriangle(outline, 0);
  // Whichever way a row is opened, the will and did notifications have to keep the delegate
  // informed.
  EXPECT_EQ(outline->numberOfRows(), 3);
  EXPECT_EQ(calls_->back(), "pluginUpdatesViewControllerWillExpand:");
  driver_.clickDisclosureTriangle(outline, 0);
  EXPECT_EQ(outline->numberOfRows(), 2);
  EXPECT_EQ(calls_->back(), "pluginUpdatesViewControllerDidCollapse:");
  EXPECT_EQ(outline->selectedRow(), -1);
}

TEST_F(VXPluginUpdatesViewControllerTests, BadArgumentsAreRefusedAndTheOutlineIsLetGo) {
  const auto cls = objc::Value(objc::getClass("VXPluginUpdatesViewController"));
  // Leaves only the updates and the image open, so each call below has a single bad argument.
  const auto init = [&](objc::Value updates, objc::Value image) {
    return objc::send(objc::send(cls, "alloc"),
                      "initWithLocalizer:logger:enableURLConnectionLogging:pluginUpdateInfos:warningImage:",
                      localizer_.object(), objc::Value(logger_), false, std::move(updates), std::move(image));
  };
  // The first entry is valid; the string in second place is what checkedUpdates refuses.
  EXPECT_THROW(init(objc::Value(objc::Array{objc::Value(objc::Id(update("A"))), objc::Value("B")}), objc::Value(warning_)),
               ns::Exception);
  EXPECT_THROW(init(objc::Value("no list"), objc::Value(warning_)), ns::Exception);
  // The empty array passes, so the exception comes from the missing image.
  EXPECT_THROW(init(objc::Value(objc::Array{}), objc::Value()), ns::Exception);
  EXPECT_TRUE(objc::getClass("VXPluginUpdatesViewController")->conformsTo("NSOutlineViewDelegate"));

  auto controller = show({update("A")});
  const auto outline = controller->outlineView();
  // One update means that index 0 is the only valid one.
  EXPECT_EQ(controller->detailViewController(1), nullptr);
  // This must be the last strong reference, or the destructor would not run here. The outline
  // lives on in the test's own reference and in the window, and must have lost its data source.
  controller.reset();
  EXPECT_TRUE(outline->dataSource() == nullptr);
}

// EXPECT_DEATH runs each statement in a child process and matches its error output against a
// regular expression, hence the escaped parentheses. No fixture is needed, as the program stops
// inside the initializer.
TEST(VXPluginUpdatesViewControllerDeathTests, UnsupportedInitializersStopTheProgram) {
  const auto cls = objc::Value(objc::getClass("VXPluginUpdatesViewController"));
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithCoder:", objc::Value()),
               "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithNibName:bundle:", objc::Value(), objc::Value()),
               "init\\(nibName:bundle:\\)' for class 'VXPluginUpdatesViewController'");
}

}  // namespace
