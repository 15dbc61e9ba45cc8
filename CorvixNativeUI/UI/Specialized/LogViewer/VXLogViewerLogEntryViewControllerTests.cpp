/*
 * Checks the log entry detail pane both through runtime messages and through direct calls: what it
 * shows for a full entry, for changed identifiers and for no entry, and how it refuses bad
 * construction. The panes under test share one resources object, so an icon can be compared by
 * identity. Order matters in these tests, because an entry set before the view loads is dropped by
 * the load and has to be set again.
 */
#include "CorvixNativeUI/UI/Specialized/LogViewer/VXLogViewerLogEntryViewController.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLocalizer.h"

namespace {

using C = VXLogViewerLogEntryViewController;

// The static is made on the first call and returned by later ones. The icon check relies on this:
// a fresh set per call would hold different image objects and the comparison would fail.
objc::Ref<VXLogViewerViewControllerResources> resources() {
  static const auto made = VXLogViewerViewControllerResources::make(
      {ns::Image::make({16, 16}), ns::Image::make({16, 16}), ns::Image::make({16, 16}), ns::Image::make({16, 16}),
       ns::Image::make({16, 16}), ns::Image::make({16, 16}), ns::Image::make({16, 16})});
  return made;
}

// Gives each checked field its own value, so that two swapped fields cannot pass. One identifier
// is written in braces and the other bare, and the two long texts use different line breaks, to
// show that the pane keeps both kinds.
objc::Ref<VXLogEntry> fullEntry() {
  VXLogEntry::Fields fields;
  fields.entryID = "E-1";
  fields.timeStamp = ns::Date::fromUnixTime(1797627903);
  fields.severity = VXLogLevel::warning;
  fields.localHost = "host.local";
  fields.localUser = "alice";
  fields.remoteURI = "rdp://server";
  fields.remoteUser = "bob";
  fields.objectID = "{00000000-0000-0000-0000-000000000000}";
  fields.objectDisplayName = "Server";
  fields.objectType = "RDP";
  fields.action = "Connect";
  fields.message = "first line\nsecond line";
  fields.details = "why\r\nand how";
  fields.pluginID = "00000000-0000-0000-0000-000000000000";
  fields.pluginName = "Plugin";
  fields.pluginVersion = "1.2";
  return VXLogEntry::make(std::move(fields));
}

// Made through the runtime by its qualified name, as the viewer's owner would reach it.
objc::Ref<C> pane(const RecordingLocalizer& localizer) {
  // The message goes to the class and an initialised instance comes back, so no separate
  // allocation step is needed.
  const objc::Value made = objc::send(objc::Value(objc::getClass("CorvixNativeUI.VXLogViewerLogEntryViewController")),
                                      "initWithLocalizer:resources:", localizer.object(), objc::Value(resources()));
  return objc::from<objc::Ref<C>>(made);
}

TEST(VXLogViewerLogEntryViewControllerTests, AnEntryShowsFieldByFieldWithZeroIdentifiersBlank) {
  // The brackets mark what went through the localizer. A label reads "<Severity>:" because the
  // colon is added outside the translation, while a bare "Warning" shows that the value was never
  // translated.
  RecordingLocalizer localizer([](const std::string& key) { return "<" + key + ">"; });
  const auto shown = pane(localizer);
  const auto entry = fullEntry();
  // Kept before the view loads, then dropped by the first load.
  shown->setLogEntry(entry);
  // Setting an entry must not load the view as a side effect.
  EXPECT_FALSE(shown->isViewLoaded());
  shown->view();
  EXPECT_EQ(shown->logEntry(), nullptr);
  EXPECT_EQ(shown->textFieldDateAndTime()->stringValue(), "");

  shown->setLogEntry(entry);
  EXPECT_EQ(shown->textFieldSeverityLabel()->stringValue(), "<Severity>:");
  EXPECT_EQ(shown->textFieldPluginIDLabel()->stringValue(), "<Plugin ID>:");
  EXPECT_EQ(shown->textFieldDetailsLabel()->stringValue(), "<Details>:");
  EXPECT_EQ(shown->textFieldSeverity()->stringValue(), "Warning") << "English under translation";
  EXPECT_EQ(shown->textFieldSeverity()->toolTip(), "Warning");
  EXPECT_EQ(shown->textFieldSeverity()->textColor(), entry->severityColor());
  EXPECT_EQ(shown->imageViewSeverity()->image(), resources()->severityIconWarning());
  // The fields are held here together with their expected texts, because the same list is walked
  // again once the entry is removed, then expecting blanks.
  const std::pair<objc::Ref<ns::TextField>, std::string> values[] = {
      {shown->textFieldDateAndTime(), entry->mediumTimestampString()},
      {shown->textFieldAction(), "Connect"},
      {shown->textFieldObjectID(), ""},
      {shown->textFieldObjectName(), "Server"},
      {shown->textFieldObjectType(), "RDP"},
      {shown->textFieldLocalUser(), "alice"},
      {shown->textFieldLocalHost(), "host.local"},
      {shown->textFieldRemoteUser(), "bob"},
      {shown->textFieldURI(), "rdp://server"},
      {shown->textFieldPluginName(), "Plugin"},
      {shown->textFieldPluginVersion(), "1.2"},
      {shown->textFieldPluginID(), ""},
  };
  for (const auto& [field, text] : values) {
    EXPECT_EQ(field->stringValue(), text);
    EXPECT_EQ(field->toolTip(), text);
  }
  EXPECT_EQ(shown->textViewMessage()->string(), "first line\nsecond line");
  EXPECT_EQ(shown->textViewDetails()->string(), "why\r\nand how");
  // The text views have no look of their own to check against: they are expected to copy font and
  // colour from the date field.
  for (const auto& view : {shown->textViewMessage(), shown->textViewDetails()}) {
    EXPECT_EQ(view->font(), shown->textFieldDateAndTime()->font());
    EXPECT_EQ(view->textColor(), shown->textFieldDateAndTime()->textColor());
  }

  // Other identifiers show as they are.
  auto fields = entry->fields();
  // The second value has an opening brace but no closing one. It is neither the braced nor the
  // bare form used above, so it must appear unchanged instead of blank.
  fields.objectID = "{11111111-2222-3333-4444-555555555555}";
  fields.pluginID = "{00000000-0000-0000-0000-000000000000";
  objc::send(objc::Value(shown), "setLogEntry:", objc::Value(VXLogEntry::make(fields)));
  EXPECT_EQ(shown->textFieldObjectID()->stringValue(), "{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(shown->textFieldPluginID()->stringValue(), "{00000000-0000-0000-0000-000000000000");

  // No entry empties everything.
  objc::send(objc::Value(shown), "setLogEntry:", objc::Value());
  EXPECT_EQ(shown->textFieldSeverity()->stringValue(), "");
  EXPECT_EQ(shown->textFieldSeverity()->toolTip(), "");
  // The severity colour came from the entry, so clearing has to put the standard text colour back,
  // or the old severity would tint whatever comes next.
  EXPECT_EQ(shown->textFieldSeverity()->textColor(), ns::Color::system("textColor"));
  EXPECT_EQ(shown->imageViewSeverity()->image(), nullptr);
  for (const auto& [field, text] : values) {
    EXPECT_EQ(field->stringValue(), "");
    EXPECT_EQ(field->toolTip(), "");
  }
  EXPECT_EQ(shown->textViewMessage()->string(), "");
  EXPECT_EQ(shown->textViewDetails()->string(), "");
}

// The outlet is cut after the load and before the entry is set, so the pane has to fall back when
// it fills the text views. The action field is checked too, as one missing outlet must not stop
// the others from being filled.
TEST(VXLogViewerLogEntryViewControllerTests, WithoutTheDateFieldTheTextViewsTakeTheSmallSystemFontAndLabelColour) {
  RecordingLocalizer localizer;
  const auto shown = C::make(localizer.localizer(), resources());
  shown->view();
  shown->setTextFieldDateAndTime(nullptr);
  shown->setLogEntry(fullEntry());
  EXPECT_EQ(shown->textViewMessage()->font()->pointSize(), ns::Font::smallSystemFontSize);
  EXPECT_EQ(shown->textViewMessage()->textColor(), ns::Color::system("labelColor"));
  EXPECT_EQ(shown->textFieldAction()->stringValue(), "Connect");
}

// Each required argument is left out in turn while the other is valid, so each throw can be traced
// to one missing argument.
TEST(VXLogViewerLogEntryViewControllerTests, MissingArgumentsRaise) {
  RecordingLocalizer localizer;
  const objc::Value cls(objc::getClass("CorvixNativeUI.VXLogViewerLogEntryViewController"));
  EXPECT_THROW(objc::send(cls, "initWithLocalizer:resources:", localizer.object(), objc::Value()), ns::Exception);
  EXPECT_THROW(objc::send(cls, "initWithLocalizer:resources:", objc::Value(), objc::Value(resources())), ns::Exception);
}

TEST(VXLogViewerLogEntryViewControllerDeathTests, UnsupportedInitialisersStopTheProgram) {
  // This style runs the test binary again for the child process instead of continuing from a plain
  // fork, which matters when other threads may already be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const objc::Value cls(objc::getClass("CorvixNativeUI.VXLogViewerLogEntryViewController"));
  // The expected text is a regular expression, so the parentheses are escaped to match literally.
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithNibName:bundle:", objc::Value(), objc::Value()), "not available");
  EXPECT_DEATH(objc::send(cls, "init"), "");
}

}  // namespace
