/*
 * Checks that sheets report their end to a modal delegate, for a plain window begun through the
 * application and for the save and open panels. Sheets begin by Objective-C selector, so argument
 * conversion is covered along with the behaviour. The fixture's delegate appends what it is sent
 * to a list, which the tests then compare in order.
 */
#include "Platform/AppKit/SavePanel.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/OpenPanel.h"
#include "Platform/ObjC/Send.h"

namespace {

// One did-end message as the delegate received it: the selector, then its three arguments in
// order.
struct Ended {
  std::string selector;
  objc::Value sheet;
  std::int64_t code;
  objc::Value context;
};

class SheetEndTests : public testing::Test {
 protected:
  // The application is shared by the whole process, so its state would otherwise carry over into
  // the next test.
  void TearDown() override { ns::Application::shared()->reset(); }

  // Records each message with exactly three arguments and answers with an empty value. The handler
  // captures the fixture, so the delegate must not be messaged after the test ends.
  objc::Ref<objc::ForeignObject> modalDelegate() {
    return objc::ForeignObject::make({}, [this](objc::Selector s, std::span<const objc::Value> args) {
      if (args.size() == 3) ended.push_back({s.name(), args[0], args[1].int64Value(), args[2]});
      return objc::Value();
    });
  }
  std::vector<Ended> ended;
};

TEST_F(SheetEndTests, TheApplicationsSheetEndsWithTheDidEndSelectorCodeAndContext) {
  const auto app = ns::Application::shared();
  const auto window = ns::Window::make({0, 0, 400, 300});
  const auto sheet = ns::Window::make({0, 0, 200, 100});
  const auto delegate = modalDelegate();
  objc::send(objc::Value(app), "beginSheet:modalForWindow:modalDelegate:didEndSelector:contextInfo:", sheet, window,
             objc::Value(delegate), "sheetDidEnd:returnCode:contextInfo:", std::uint64_t{42});
  EXPECT_EQ(window->attachedSheet(), sheet);
  // The code is passed on as given: -3 goes in here and -3 is expected in the record.
  objc::send(objc::Value(app), "endSheet:returnCode:", sheet, std::int64_t{-3});
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].selector, "sheetDidEnd:returnCode:contextInfo:");
  EXPECT_TRUE(objc::identical(ended[0].sheet, objc::Value(sheet)));
  EXPECT_EQ(ended[0].code, -3);
  EXPECT_EQ(ended[0].context.uint64Value(), 42u);
  EXPECT_EQ(window->attachedSheet(), nullptr);

  // The same sheet ended above, so isSheet can only be true here if this call attached it despite
  // the nil window.
  objc::send(objc::Value(app), "beginSheet:modalForWindow:modalDelegate:didEndSelector:contextInfo:", sheet, objc::Value(),
             objc::Value(delegate), "sheetDidEnd:returnCode:contextInfo:", objc::Value());
  EXPECT_FALSE(sheet->isSheet()) << "no window, no sheet";
}

TEST_F(SheetEndTests, PanelsRunAsSheetsOfTheGivenWindowAndEndWithTheirButtons) {
  const auto window = ns::Window::make({0, 0, 600, 400});
  const auto delegate = modalDelegate();
  const auto save = ns::SavePanel::make();
  objc::send(objc::Value(save), "beginSheetForDirectory:file:modalForWindow:modalDelegate:didEndSelector:contextInfo:",
             "/tmp", "report.txt", window, objc::Value(delegate), "savePanelDidEnd:returnCode:contextInfo:", std::uint64_t{1});
  EXPECT_EQ(window->attachedSheet(), save);
  EXPECT_EQ(save->directory(), "/tmp");
  EXPECT_EQ(save->nameFieldStringValue(), "report.txt");
  // Ending the first sheet frees the window for the next one and makes the save panel's record
  // ended[0].
  save->ok();

  const auto open = ns::OpenPanel::make();
  objc::send(objc::Value(open),
             "beginSheetForDirectory:file:types:modalForWindow:modalDelegate:didEndSelector:contextInfo:", objc::Value(),
             objc::Value(), objc::Array{"rdp", "vnc"}, window, objc::Value(delegate), "openPanelDidEnd:returnCode:contextInfo:",
             std::uint64_t{2});
  EXPECT_EQ(window->attachedSheet(), open);
  EXPECT_EQ(open->allowedFileTypes(), (std::vector<std::string>{"rdp", "vnc"}));
  objc::send(objc::Value(open), "cancel:", objc::Value());

  ASSERT_EQ(ended.size(), 2u);
  EXPECT_EQ(ended[0].selector, "savePanelDidEnd:returnCode:contextInfo:");
  EXPECT_EQ(ended[0].code, ns::ModalResponse::ok);
  EXPECT_EQ(ended[1].selector, "openPanelDidEnd:returnCode:contextInfo:");
  EXPECT_EQ(ended[1].code, ns::ModalResponse::cancel);
  // The contexts 1 and 2 differ, so a context left over from the save panel would show up here.
  EXPECT_EQ(ended[1].context.uint64Value(), 2u);
  EXPECT_TRUE(objc::isKindOfClass(objc::Value(open), objc::requireClass("NSSavePanel")));
}

}  // namespace
