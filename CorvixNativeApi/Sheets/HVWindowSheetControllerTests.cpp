/*
 * Tests the controller mostly through messages sent by selector, and checks the overlays, the ends
 * that reach the modal delegate and the lines in the system log. The fixture puts two views side
 * by side in one window to act as tabs, and foreign objects note visibility requests and sheet
 * ends in its vectors. Doubles registered under platform class names let the controller find table
 * rows and dimming windows without the real frameworks. A print double keeps the arguments of its
 * begin operation, so a test begins a sheet first and then plays the panel's end by hand.
 */
#include "CorvixNativeApi/Sheets/HVWindowSheetController.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/OpenPanel.h"
#include "Platform/Foundation/Null.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/Foundation/ValueObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

// Test doubles with runtime classes live outside the anonymous namespace, so their registrations
// are not unused internal functions.
namespace sheet_doubles {

// Stands for a panel of a framework the model lacks: it keeps what its begin operation was given,
// so the test can end it as the panel would.
class PrintOperationDouble final : public objc::Object {
 public:
  OBJC_OBJECT
  void run(const objc::Value& window, const objc::Value& delegate, const objc::Value& selector, const objc::Value& context) {
    // Stored before the hook runs, so the hook could already finish the sheet.
    arguments = {window, delegate, selector, context};
    if (onRun) onRun(window);
  }
  // Acts as the panel at its end, sending the stored selector to the stored delegate with this
  // object as the sheet. It needs a run before it, since it indexes the arguments. They are not
  // cleared, so a second call plays a repeated end.
  void finish(std::int64_t code) {
    objc::send(arguments[1], *arguments[2].string(), objc::Value(self()), code, arguments[3]);
  }
  // Window, delegate, selector and context in that order; empty until the operation has been run,
  // which lets a test prove that a begin was refused.
  objc::Array arguments;
  // Runs in the middle of the begin operation, where a real panel would bring up its windows.
  std::function<void(const objc::Value& window)> onRun;
};
// The row is found through the runtime class name, so the double is registered under the name of
// the platform's print operation.
OBJC_CLASS(PrintOperationDouble, "NSPrintOperation", .alloc = objc::allocate<PrintOperationDouble>,
           .instanceMethods = {{"runOperationModalForWindow:delegate:didRunSelector:contextInfo:", &PrintOperationDouble::run}});

// A class of a table row that does not answer its row's operation.
class SilentPictureTaker final : public objc::Object {
 public:
  OBJC_OBJECT
};
// Registered without instance methods: the row lookup succeeds, and the begin then fails on the
// missing operation.
OBJC_CLASS(SilentPictureTaker, "IKPictureTaker", .alloc = objc::allocate<SilentPictureTaker>);

class DimmingWindow final : public ns::Window {
 public:
  OBJC_OBJECT
};
// The name equals sheetDimmingWindowClass, which the controller looks up in the runtime, and the
// superclass lets the object pass as a window.
OBJC_CLASS(DimmingWindow, "NSSheetEffectDimmingWindow", .alloc = objc::allocate<DimmingWindow>, .superclass = "NSWindow");

}  // namespace sheet_doubles

namespace {

using sheet_doubles::DimmingWindow;
using sheet_doubles::PrintOperationDouble;
using sheet_doubles::SilentPictureTaker;

// Initialized with a content rectangle so that it has a content view, whose alpha is what the
// controller changes and the test reads.
objc::Ref<DimmingWindow> makeDimmingWindow() {
  auto window = std::make_shared<DimmingWindow>();
  window->initWithContentRect({0, 0, 800, 600}, ns::Window::borderless);
  return window;
}

// One call to the modal delegate: the selector it was sent and its three arguments in order.
struct Ended {
  std::string selector;
  objc::Value sheet;
  objc::Value code;
  objc::Value context;
};

// The members are built before SetUp runs, so the window, views and foreign objects exist when the
// controller is made. The fixture owns window and delegate, which the controller holds only
// weakly.
class HVWindowSheetControllerTests : public testing::Test {
 protected:
  void SetUp() override {
    // The sink captures the fixture, so TearDown has to take it out again before the fixture is
    // destroyed.
    ns::setSystemLogSink([this](std::string_view line) { log.emplace_back(line); });
    window->contentView()->addSubview(viewA);
    window->contentView()->addSubview(viewB);
    // Made by a message to the runtime class, which also exercises the registration and not just
    // the C++ members.
    controller = objc::send(objc::Value(&objc::requireClass("HVWindowSheetController")), "initWithWindow:delegate:", window,
                            objc::Value(delegate));
  }
  void TearDown() override {
    ns::setSystemLogSink(nullptr);
    // The version belongs to the whole process, so a test that changes it would otherwise affect
    // the ones after it.
    ns::ProcessInfo::processInfo().setOperatingSystemVersion(ns::ProcessInfo::defaultOperatingSystemVersion);
  }

  // The cast is unchecked; it holds because SetUp gets the object from this very class.
  HVWindowSheetController& native() { return static_cast<HVWindowSheetController&>(**controller.object()); }
  // Reaches the overlay through the sheet attached to it, so the result is null for a panel that
  // attaches no window, such as the print double.
  objc::Ref<ns::Window> overlayOf(const objc::Ref<ns::View>& view) {
    const auto sheet = native().sheetAttachedToView(view);
    return sheet ? sheet->sheetParent() : nullptr;
  }
  // Takes runtime values, so a test can leave out the delegate, selector or context by passing an
  // empty value.
  void beginSheet(const objc::Ref<ns::Window>& sheet, const objc::Ref<ns::View>& view, const objc::Value& modal,
                  const objc::Value& selector, const objc::Value& context) {
    objc::send(controller, "beginSheet:modalForView:modalDelegate:didEndSelector:contextInfo:", sheet, view, modal, selector,
               context);
  }

  UserDriver driver;
  std::vector<std::string> log;
  std::vector<objc::Ref<ns::View>> visibilityRequests;
  std::vector<Ended> ended;
  // The handler does not look at the selector, so whatever message arrives is noted as a request
  // for the view in its first argument.
  const objc::Ref<objc::ForeignObject> delegate = objc::ForeignObject::make(
      {"HVWindowSheetControllerDelegate"}, [this](objc::Selector, std::span<const objc::Value> args) {
        visibilityRequests.push_back(objc::from<objc::Ref<ns::View>>(args[0]));
        return objc::Value();
      });
  // Names no protocol and still receives any end selector, because the controller lets foreign
  // objects answer whatever they are sent.
  const objc::Ref<objc::ForeignObject> modalDelegate =
      objc::ForeignObject::make({}, [this](objc::Selector s, std::span<const objc::Value> args) {
        ended.push_back({s.name(), args[0], args[1], args[2]});
        return objc::Value();
      });
  const objc::Ref<ns::Window> window = ns::Window::make({100, 50, 800, 600});
  // With the window at (100, 50), this view lies at (100, 50) on screen and the other one at (500,
  // 50).
  const objc::Ref<ns::View> viewA = ns::View::make({0, 0, 400, 550});
  const objc::Ref<ns::View> viewB = ns::View::make({400, 0, 400, 550});
  objc::Value controller;
};

// Follows one sheet through its whole life: begun on the first view, hidden by switching to the
// second, shown again after the window has moved, and ended through the application.
TEST_F(HVWindowSheetControllerTests, ASheetSitsOverItsViewFollowsTheActiveViewAndEndsAtTheCaller) {
  const auto sheet = ns::Window::make({0, 0, 300, 200});
  // The context goes in as a bare number, is boxed as a pointer on the way and has to come out as
  // the same number at the end.
  beginSheet(sheet, viewA, objc::Value(modalDelegate), "sheetDidEnd:returnCode:contextInfo:", std::uint64_t{0xC0FFEE});

  ASSERT_TRUE(objc::send<bool>(controller, "isSheetAttachedToView:", viewA));
  EXPECT_FALSE(objc::send<bool>(controller, "isSheetAttachedToView:", viewB));
  EXPECT_TRUE(objc::identical(objc::send(controller, "sheetAttachedToView:", viewA), objc::Value(sheet)));
  const auto overlay = overlayOf(viewA);
  ASSERT_TRUE(overlay);
  EXPECT_EQ(objc::classOf(objc::Value(overlay))->name(), "HVWSCOverlayWindow");
  // The view's origin (0, 0) in the window's content plus the window's origin (100, 50).
  EXPECT_EQ(overlay->frame(), (ns::Rect{100, 50, 400, 550})) << "the view's rectangle on screen";
  EXPECT_EQ(overlay->parentWindow(), window);
  EXPECT_EQ(overlay->styleMask(), ns::Window::borderless);
  EXPECT_FALSE(overlay->isOpaque());
  EXPECT_FALSE(overlay->hasShadow());
  EXPECT_EQ(overlay->backgroundColor(), ns::Color::clear());
  EXPECT_TRUE(overlay->ignoresMouseEvents());
  EXPECT_EQ(overlay->collectionBehavior(), 8u);
  EXPECT_EQ(native().activeView(), viewA);

  // A value other than the usual 1, so that getting it back proves it was remembered and not just
  // reset.
  sheet->setAlphaValue(0.9);
  const ns::Rect placed = sheet->frame();
  objc::send(controller, "setActiveView:", viewB);
  EXPECT_EQ(sheet->alphaValue(), 0);
  EXPECT_FALSE(sheet->contentView()->autoresizesSubviews());
  EXPECT_EQ(sheet->frame(), placed) << "hiding does not move it";

  // Moves the window by (200, 30) while the sheet is hidden, from (100, 50) to (300, 80). The
  // sheet is expected back with the same shift.
  window->setFrameOrigin({300, 80});
  objc::send(controller, "setActiveView:", viewA);
  EXPECT_EQ(sheet->alphaValue(), 0.9);
  EXPECT_TRUE(sheet->contentView()->autoresizesSubviews());
  EXPECT_EQ(sheet->frame(), placed.offsetBy(200, 30)) << "at the same place relative to its overlay";
  EXPECT_EQ(overlay->frame(), (ns::Rect{300, 80, 400, 550}));

  // Bit 40 lies outside 32 bits, so a code narrowed on the way would arrive as 0.
  objc::send(objc::Value(ns::Application::shared()), "endSheet:returnCode:", sheet, std::int64_t{1} << 40);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].selector, "sheetDidEnd:returnCode:contextInfo:");
  EXPECT_TRUE(objc::identical(ended[0].sheet, objc::Value(sheet)));
  EXPECT_EQ(ended[0].code.int64Value(), std::int64_t{1} << 40) << "an application sheet's code is 64-bit";
  EXPECT_EQ(ended[0].context.uint64Value(), 0xC0FFEEu) << "the caller's context pointer";
  // From here on the checks show that the end took everything down: the record, the child window
  // and the overlay itself.
  EXPECT_FALSE(native().isSheetAttachedToView(viewA));
  EXPECT_TRUE(window->childWindows().empty());
  EXPECT_TRUE(overlay->isClosed());
  EXPECT_TRUE(objc::send<objc::Array>(controller, "viewsWithAttachedSheets").empty());
}

// The sheet has to be taken down in full even when there is nobody to tell.
TEST_F(HVWindowSheetControllerTests, WithoutAModalDelegateOrADidEndSelectorNobodyIsTold) {
  struct Case {
    const char* what;
    objc::Value modal;
    objc::Value selector;
  };
  const Case cases[] = {
      {"no delegate", objc::Value(), "sheetDidEnd:returnCode:contextInfo:"},
      {"the null placeholder", objc::Value(ns::Null::null()), "sheetDidEnd:returnCode:contextInfo:"},
      {"no selector", objc::Value(modalDelegate), objc::Value()},
  };
  // The cases share one view, so a record left over from one would make the next begin fail.
  for (const auto& c : cases) {
    const auto sheet = ns::Window::make({0, 0, 300, 200});
    beginSheet(sheet, viewA, c.modal, c.selector, objc::Value());
    ASSERT_TRUE(native().isSheetAttachedToView(viewA)) << c.what;
    ns::Application::shared()->endSheet(sheet, 1);
    EXPECT_FALSE(native().isSheetAttachedToView(viewA)) << c.what;
    EXPECT_TRUE(window->childWindows().empty()) << c.what;
  }
  EXPECT_TRUE(ended.empty());
}

// An open panel is also a kind of save panel, so the lookups first make sure that each gets the
// row of its own class.
TEST_F(HVWindowSheetControllerTests, AnOpenPanelIsBegunThroughItsOwnRowAndEndsWithA32BitCode) {
  const auto panel = ns::OpenPanel::make();
  ASSERT_EQ(HVWindowSheetController::infoForSheet(panel)->className, "NSOpenPanel");
  ASSERT_EQ(HVWindowSheetController::infoForSheet(ns::SavePanel::make())->className, "NSSavePanel");
  const objc::Value null(ns::Null::null());
  // Directory, file, types, window, delegate, selector and context, as the panel's operation
  // orders them. The null in fourth place is where the overlay goes, while the first three must
  // reach the panel unchanged.
  objc::send(controller, "beginSystemSheet:modalForView:withParameters:", panel, viewB,
             objc::Array{"/tmp", objc::Value(), objc::Array{"rdp"}, null, objc::Value(modalDelegate),
                         objc::Value(ns::ValueObject::makeSelector("openPanelDidEnd:returnCode:contextInfo:")),
                         objc::Value(ns::ValueObject::makePointer(9))});
  EXPECT_EQ(overlayOf(viewB), panel->sheetParent());
  EXPECT_EQ(panel->allowedFileTypes(), (std::vector<std::string>{"rdp"}));
  EXPECT_EQ(panel->directory(), "/tmp");
  // Ends the sheet as the user's confirmation would.
  panel->ok();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].selector, "openPanelDidEnd:returnCode:contextInfo:");
  EXPECT_EQ(ended[0].code.int64Value(), ns::ModalResponse::ok);
  EXPECT_EQ(ended[0].context.uint64Value(), 9u);
}

// Checks both directions of the swap: what the panel is given in place of the caller's values, and
// what the caller gets back when the panel ends.
TEST_F(HVWindowSheetControllerTests, APanelOfAMissingRowReachesItsDelegateWithAnEightBitCode) {
  const auto print = std::make_shared<PrintOperationDouble>();
  objc::send(controller, "beginSystemSheet:modalForView:withParameters:", objc::Value(print), viewA,
             objc::Array{objc::Value(), objc::Value(modalDelegate), objc::Value(ns::ValueObject::makeSelector("printed:code:context:")),
                         objc::Value(ns::ValueObject::makePointer(5))});
  ASSERT_EQ(print->arguments.size(), 4u);
  const auto overlay = objc::from<objc::Ref<ns::Window>>(print->arguments[0]);
  ASSERT_TRUE(overlay);
  EXPECT_EQ(objc::classOf(print->arguments[0])->name(), "HVWSCOverlayWindow");
  EXPECT_EQ(overlay->parentWindow(), window);
  EXPECT_TRUE(objc::identical(print->arguments[1], controller)) << "the controller stands in as delegate";
  EXPECT_EQ(*print->arguments[2].string(), "sheetDidEnd:returnCode8:contextInfo:");
  EXPECT_TRUE(objc::identical(print->arguments[3], objc::Value(viewA))) << "the view is the context";

  // 0x1FF is 511; its low 8 bits are 0xFF, which is -1 as a signed number.
  print->finish(0x1FF);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].selector, "printed:code:context:");
  EXPECT_EQ(ended[0].code.int64Value(), -1) << "narrowed to 8 bits";
  EXPECT_EQ(ended[0].context.uint64Value(), 5u);
  EXPECT_FALSE(native().isSheetAttachedToView(viewA));

  // The context is still the view, but its record went with the first end.
  print->finish(3);
  // A text and an empty value stand in for contexts that are no view; both are dropped before a
  // record is looked up.
  objc::send(controller, "sheetDidEnd:returnCode32:contextInfo:", objc::Value(print), std::int64_t{1}, "not a view");
  objc::send(controller, "sheetDidEnd:returnCode64:contextInfo:", objc::Value(print), std::int64_t{1}, objc::Value());
  EXPECT_EQ(ended.size(), 1u) << "a repeated or stray end does nothing";
}

// Each case breaks one condition and leaves the others in order, so the expected line shows which
// check refused it.
TEST_F(HVWindowSheetControllerTests, RefusedSheetsAreLoggedAndLeaveTheControllerAsItWas) {
  const auto first = ns::Window::make({0, 0, 300, 200});
  // Occupies the first view, which serves the last case and gives the others a state that must not
  // change.
  beginSheet(first, viewA, objc::Value(modalDelegate), objc::Value(), objc::Value());
  const auto overlay = overlayOf(viewA);
  log.clear();

  const objc::Value print(std::make_shared<PrintOperationDouble>());
  // Four values, the number the print operation takes, so cases that use them do not fail on the
  // count.
  const objc::Array four{objc::Value(), objc::Value(), objc::Value(), objc::Value()};
  // The expected text is a part of the line, because the message for an occupied view begins with
  // the view's own description.
  struct Case {
    const char* what;
    objc::Value panel;
    objc::Ref<ns::View> view;
    objc::Array parameters;
    std::string logged;
  };
  const Case cases[] = {
      {"a class of no row", objc::Value(ns::Window::make({})), viewB, four,
       "Failed to find info for sheet of type NSWindow"},
      {"a row's class without its operation", objc::Value(std::make_shared<SilentPictureTaker>()), viewB, four,
       "HVWindowSheetController: IKPictureTaker does not answer beginPictureTakerSheetForWindow:withDelegate:didEndSelector:contextInfo:"},
      {"no panel", objc::Value(), viewB, four, "HVWindowSheetController: a sheet needs a panel and a view"},
      {"no view", print, nullptr, four, "HVWindowSheetController: a sheet needs a panel and a view"},
      {"too few parameters", print, viewB, objc::Array{objc::Value(), objc::Value()},
       "HVWindowSheetController: runOperationModalForWindow:delegate:didRunSelector:contextInfo: takes 4 parameters, not 2"},
      {"a view that has a sheet", print, viewA, four, "already has a sheet; the NSPrintOperation is not begun"},
  };
  // One line for each refusal, and afterwards the same view, overlay and active view as before.
  for (const auto& c : cases) {
    log.clear();
    objc::send(controller, "beginSystemSheet:modalForView:withParameters:", c.panel, c.view, c.parameters);
    ASSERT_EQ(log.size(), 1u) << c.what;
    EXPECT_NE(log[0].find(c.logged), std::string::npos) << c.what << ": " << log[0];
    EXPECT_EQ(native().viewsWithAttachedSheets(), std::vector<objc::Ref<ns::View>>{viewA}) << c.what;
    EXPECT_EQ(window->childWindows(), std::vector<objc::Ref<ns::Window>>{overlay}) << c.what;
    EXPECT_EQ(native().activeView(), viewA) << c.what;
  }
  // The same double served three of the cases, and none of them got as far as its operation.
  EXPECT_TRUE(static_cast<PrintOperationDouble&>(**print.object()).arguments.empty()) << "never sent";

  log.clear();
  // This refusal comes from beginSheet itself, before a parameter list is built.
  objc::send(controller, "beginSheet:modalForView:modalDelegate:didEndSelector:contextInfo:", objc::Value(), viewB,
             objc::Value(), objc::Value(), objc::Value());
  EXPECT_EQ(log.size(), 1u) << "no sheet";
  EXPECT_EQ(native().viewsWithAttachedSheets().size(), 1u);
}

// One dimming window is there before the sheet and another arrives with it; only the second may be
// hidden, and only from the version limit on.
TEST_F(HVWindowSheetControllerTests, DimmingWindowsThatTheSheetBroughtAreHiddenFromBigSurOn) {
  struct Case {
    ns::OperatingSystemVersion system;
    bool hidden;
  };
  // One system on each side of the limit, run through the same steps.
  for (const auto& c : {Case{{11, 0, 0}, true}, Case{{10, 15, 0}, false}}) {
    ns::ProcessInfo::processInfo().setOperatingSystemVersion(c.system);
    EXPECT_EQ(objc::send<bool>(objc::Value(&objc::requireClass("HVWindowSheetController")), "isMacOSBigSurOrHigher"), c.hidden);
    const auto before = makeDimmingWindow();
    window->addChildWindow(before, ns::View::WindowOrdering::above);
    const auto brought = makeDimmingWindow();
    const auto print = std::make_shared<PrintOperationDouble>();
    // Adds the window inside the begin operation, between the controller's two scans, so it counts
    // as brought by the sheet.
    print->onRun = [&](const objc::Value&) { window->addChildWindow(brought, ns::View::WindowOrdering::above); };
    objc::send(controller, "beginSystemSheet:modalForView:withParameters:", objc::Value(print), viewA,
               objc::Array{objc::Value(), objc::Value(), objc::Value(), objc::Value()});
    EXPECT_EQ(brought->contentView()->alphaValue(), c.hidden ? 0 : 1) << c.system.majorVersion;
    EXPECT_EQ(before->contentView()->alphaValue(), 1) << "one that was there before stays";
    // The overlay is a child window as well at this point, but it is not of the dimming class and
    // so is not listed.
    EXPECT_EQ(HVWindowSheetController::sheetDimmingWindowsOfWindow(window, {before}), std::vector<objc::Ref<ns::Window>>{brought});
    // Frees the view for the next pass, whose begin would otherwise be refused.
    print->finish(0);
    window->removeChildWindow(before);
    window->removeChildWindow(brought);
  }
}

// Covers the two links between an overlay and its view: the frame, which goes from view to
// overlay, and the request to be shown, which goes the other way.
TEST_F(HVWindowSheetControllerTests, TheActiveViewsFrameMovesItsOverlayAndTheOverlayAsksForItsView) {
  beginSheet(ns::Window::make({0, 0, 200, 100}), viewA, objc::Value(), objc::Value(), objc::Value());
  // Beginning this sheet makes the second view the active one, so the first is inactive in the
  // checks that follow.
  beginSheet(ns::Window::make({0, 0, 200, 100}), viewB, objc::Value(), objc::Value(), objc::Value());
  EXPECT_EQ(native().activeView(), viewB);
  const auto overlayA = overlayOf(viewA);
  const auto overlayB = overlayOf(viewB);

  // The new origin (380, 10) plus the window's (100, 50) gives (480, 60).
  viewB->setFrame({380, 10, 420, 500});
  EXPECT_EQ(overlayB->frame(), (ns::Rect{480, 60, 420, 500}));
  viewA->setFrame({0, 0, 300, 300});
  EXPECT_EQ(overlayA->frame(), (ns::Rect{100, 50, 400, 550})) << "an inactive view's overlay stays";

  // Ordering the inactive view's overlay to the front is how a request by the system looks to the
  // controller, which must name that view to its delegate.
  objc::send(objc::Value(overlayA), "makeKeyAndOrderFront:", objc::Value());
  EXPECT_EQ(visibilityRequests, std::vector<objc::Ref<ns::View>>{viewA});
  EXPECT_EQ(objc::send<ns::Rect>(controller, "window:willPositionSheet:usingRect:", window, objc::Value(), ns::Rect{5, 6, 7, 8}),
            (ns::Rect{5, window->frame().size.height, 7, 8}))
      << "at the frame height, title bar included";
  // This view was not added to a window, so it has no place on screen.
  EXPECT_EQ(objc::send<ns::Rect>(controller, "screenFrameOfView:", ns::View::make({1, 2, 3, 4})), ns::zeroRect);
}

}  // namespace
