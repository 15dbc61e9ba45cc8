/*
 * Drives the controller through Objective-C messages, typed keys and recorded program launches,
 * then checks the views, the container and what the delegate heard. The fixture fills an in-memory
 * report and fixes the locale and the time zone, so that date texts can be compared exactly. Two
 * orders matter: a view must be hosted in a window before keys are typed, because typing goes
 * through the window's field editor, and the delegate must be set before the report is assigned,
 * because the assignment is what asks for the folder items.
 */
#include "CorvixNativeUI/UI/Specialized/Dashboards/CrashReport/VXDashboardCrashReportViewController.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "CorvixNativeUI/Crashes/VXIPSCrashTranslator.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/InMemoryDataContainer.h"
#include "testsupport/RecordingPrograms.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using C = VXDashboardCrashReportViewController;

// Two JSON objects on two lines. The text starts with a brace and a quote, which is what marks it
// as JSON; the classic log below starts with a letter.
const std::string jsonLog = "{\"app_name\":\"Corvix\",\"incident_id\":\"E1\"}\n{\"procName\":\"Corvix\",\"pid\":7}";
const std::string textLog = "Process: Corvix [7]\nVersion: 6.0.1\n";

// 18 December 2026, 21:05:03 UTC.
const ns::Date submitted = ns::Date::fromUnixTime(1797627903);

// What the managed program's delegate hears, and the folder items it hands out.
struct Delegate {
  // Holds the stored mail address at the time of each call, whichever field was edited, so its
  // size counts the successful edits.
  std::vector<std::string> updates;
  std::vector<ns::UUID> moves;
  objc::Array items;
  // The handler captures this, so a Delegate has to stay where it was made for as long as messages
  // can reach it. The controller holds its delegate weakly and does not keep it alive.
  objc::Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"VXDashboardCrashReportViewControllerDelegate"}, [this](objc::Selector selector, std::span<const objc::Value> args) {
        const std::string name(selector.name());
        if (name == "dashboardCrashReportViewController:didUpdateCrashReport:") {
          ns::ErrorRef error;
          // Argument 0 is the controller, 1 the report and 2, when present, the folder's UUID. An
          // address that cannot be read is recorded as an empty text.
          const objc::Value email = objc::sendWithError(args[1], "stringForKey:error:", error, "UserEmail");
          updates.push_back(email.string() ? *email.string() : "");
        } else if (name == "dashboardCrashReportViewController:menuItemsForMoveToFolderOfCrashReport:")
          return objc::Value(items);
        else if (name == "dashboardCrashReportViewController:moveCrashReport:toFolderWithID:")
          moves.push_back(*args[2].uuid());
        // The answer to the selectors that return nothing, and to any name not handled above.
        return objc::Value();
      });
};

class VXDashboardCrashReportViewControllerTests : public ::testing::Test {
 protected:
  VXDashboardCrashReportViewControllerTests() {
    // The members have already saved the old locale and time zone here, because default member
    // initialisers run before the constructor's body.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    report_->put("Name", "Crash of Tuesday");
    report_->put("Description", "seen twice");
    report_->put("DateSubmitted", submitted);
    report_->put("UserEmail", "alice@example.com");
    report_->put("ApplicationName", "Corvix");
    report_->put("ApplicationVersion", "6.0.1");
    report_->put("OSName", "Debian");
    report_->put("OSVersion", "12");
    report_->put("SystemInformation", "System Information:\n  Model: Test");
    report_->put("UserComment", "It crashed\nwhile connecting");
    // The blanks and line breaks in front check that a JSON log is recognised when it does not
    // start at the first character, and that they survive into the opened file.
    report_->put("CrashLog", "\n\n  \n" + jsonLog + "\n");
  }
  ~VXDashboardCrashReportViewControllerTests() override {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(locale_, status);
    // ICU takes ownership of the zone, so the unique pointer has to let go of it or it would be
    // deleted twice.
    icu::TimeZone::adoptDefault(zone_.release());
    ns::Application::shared()->reset();
  }

  objc::Ref<C> controller() {
    // Goes through the registered class instead of C::make, so tests built on this helper also
    // cover the method table and its argument conversion.
    const objc::Value made = objc::send(objc::getClass("VXDashboardCrashReportViewController"),
                                        "initWithFileManager:", VXFileManager::defaultManager());
    return objc::from<objc::Ref<C>>(made);
  }
  // Types one character after another through the window's field editor, as keystrokes do.
  static void typeKeys(const objc::Ref<ns::TextField>& field, const std::string& keys) {
    // The assertions end only this helper, not the calling test, which goes on with the failure
    // recorded.
    ASSERT_TRUE(field->window()->makeFirstResponder(field));
    const auto editor = field->currentEditor();
    ASSERT_TRUE(editor);
    editor->selectAll();
    // Clearing the field is a change of its own, so typing "b@c" produces four notifications: one
    // for the empty text and one for each key.
    editor->insertText("");
    for (const char key : keys) editor->insertText(std::string(1, key));
  }
  // Puts the controller's view in a window; typeKeys reaches the field editor through
  // field->window(), so fields must be hosted before they are typed into.
  static objc::Ref<ns::Window> host(const objc::Ref<C>& view) {
    auto window = ns::Window::make({0, 0, 900, 560}, ns::Window::titled);
    window->setContentView(view->view());
    return window;
  }

  // Together with zone_ this keeps the process-wide defaults, which the destructor puts back so
  // that later tests do not inherit en_US and UTC.
  icu::Locale locale_ = icu::Locale::getDefault();
  std::unique_ptr<icu::TimeZone> zone_{icu::TimeZone::createDefault()};
  objc::Ref<InMemoryDataContainer> report_ = InMemoryDataContainer::make();
};

TEST_F(VXDashboardCrashReportViewControllerTests, FieldsShowTheReportWithAJSONLogTranslated) {
  const auto view = controller();
  // The colours are set while the interface file loads, so they hold before any report is
  // assigned.
  EXPECT_EQ(view->textViewCrashLog()->textColor(), ns::Color::system("textColor"));
  EXPECT_EQ(view->textViewUserComment()->textColor(), ns::Color::system("textColor"));
  objc::send(objc::Value(view), "setCrashReportData:", report_);
  EXPECT_EQ(view->textFieldName()->stringValue(), "Crash of Tuesday");
  EXPECT_EQ(view->textFieldDate()->stringValue(), "18.12.2026 21:05:03");
  EXPECT_EQ(view->textFieldEmail()->stringValue(), "alice@example.com");
  EXPECT_EQ(view->textFieldApplicationName()->stringValue(), "Corvix");
  EXPECT_EQ(view->textFieldApplicationVersion()->stringValue(), "6.0.1");
  EXPECT_EQ(view->textFieldSystemOS()->stringValue(), "Debian");
  EXPECT_EQ(view->textFieldSystemVersion()->stringValue(), "12");
  EXPECT_EQ(view->textFieldMachine()->stringValue(), "System Information:\n  Model: Test");
  EXPECT_EQ(view->textFieldDescription()->stringValue(), "seen twice");
  EXPECT_EQ(view->textViewUserComment()->string(), "It crashed\nwhile connecting");
  EXPECT_EQ(view->textViewCrashLog()->string(), VXIPSCrashTranslator::convert("\n\n  \n" + jsonLog + "\n"));
  // The comparison above would also pass if the translator returned its input unchanged; this line
  // shows that the text was really translated.
  EXPECT_TRUE(view->textViewCrashLog()->string().starts_with("Incident Identifier: E1\n"));

  // A classic log shows as stored; unreadable values show empty, the previous log included.
  report_->put("CrashLog", textLog);
  // The views do not watch the container, so the same report is assigned again to make them read
  // the new log.
  view->setCrashReportData(report_);
  EXPECT_EQ(view->textViewCrashLog()->string(), textLog);
  // Only the name can be read from this report, so the other fields have to turn empty instead of
  // keeping the values of the report before.
  const auto broken = InMemoryDataContainer::make();
  broken->put("Name", "Only a name");
  view->setCrashReportData(broken);
  EXPECT_EQ(view->textFieldName()->stringValue(), "Only a name");
  EXPECT_EQ(view->textFieldDate()->stringValue(), "");
  EXPECT_EQ(view->textViewCrashLog()->string(), "");
  EXPECT_EQ(view->textViewUserComment()->string(), "");

  // No report leaves the fields as they were.
  view->setCrashReportData(nullptr);
  EXPECT_EQ(view->textFieldName()->stringValue(), "Only a name");
}

TEST_F(VXDashboardCrashReportViewControllerTests, TheMoveMenuStartsWithAnInertItemThenTheDelegatesFolders) {
  const auto view = controller();
  const auto titles = [&] { return view->popupButtonMoveTo()->itemTitles(); };
  view->setCrashReportData(report_);
  // There is no delegate yet, so nobody is asked for folders and the first item stands alone.
  EXPECT_EQ(titles(), std::vector<std::string>{"Select a folder"});
  EXPECT_FALSE(view->popupButtonMoveTo()->itemArray()[0]->action());
  EXPECT_EQ(view->popupButtonMoveTo()->itemArray()[0]->keyEquivalent(), "");

  Delegate delegate;
  const ns::UUID work = ns::UUID::random();
  auto workItem = ns::MenuItem::make("Work");
  workItem->setRepresentedObject(work);
  auto badItem = ns::MenuItem::make("Named by text");
  // Represents the UUID as text, not as a UUID: the item is listed but does not count as a folder
  // when chosen.
  badItem->setRepresentedObject(work.uuidString());
  // The text in the middle is no menu item and must vanish without disturbing its neighbours.
  delegate.items = {objc::Value(workItem), objc::Value("not a menu item"), objc::Value(badItem)};
  objc::send(objc::Value(view), "setDelegate:", delegate.object);
  // Setting the delegate does not rebuild the menu; the next assignment of a report does.
  view->setCrashReportData(report_);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Select a folder", "Work", "Named by text"}));

  // All three choices send the action, but only "Work" represents a UUID, so exactly one move is
  // expected.
  for (const char* choice : {"Select a folder", "Named by text", "Work"}) {
    view->popupButtonMoveTo()->selectItemWithTitle(choice);
    objc::send(objc::Value(view), "popupButtonMoveTo_action:", objc::Value());
  }
  EXPECT_EQ(delegate.moves, std::vector{work});

  // Without a report the menu keeps only the first item, and nothing moves.
  view->setCrashReportData(nullptr);
  EXPECT_EQ(titles(), std::vector<std::string>{"Select a folder"});
  view->popupButtonMoveToAction();
  EXPECT_EQ(delegate.moves.size(), 1u);
}

TEST_F(VXDashboardCrashReportViewControllerTests, EachKeystrokeWritesTheFieldAndTellsTheDelegate) {
  const auto view = controller();
  const auto window = host(view);
  Delegate delegate;
  view->setDelegate(objc::from<objc::Ref<VXDashboardCrashReportViewControllerDelegate>>(objc::Value(delegate.object)));
  view->setCrashReportData(report_);

  typeKeys(view->textFieldEmail(), "b@c");
  // The first entry comes from clearing the field. The rest show that the address is stored before
  // the delegate is told, since the delegate reads it from the container.
  EXPECT_EQ(delegate.updates, (std::vector<std::string>{"", "b", "b@", "b@c"}));
  EXPECT_EQ(report_->stored("UserEmail")->string() ? *report_->stored("UserEmail")->string() : "", "b@c");

  const struct {
    objc::Ref<ns::TextField> field;
    const char* key;
  } fields[] = {{view->textFieldName(), "Name"},
                {view->textFieldApplicationName(), "ApplicationName"},
                {view->textFieldApplicationVersion(), "ApplicationVersion"},
                {view->textFieldSystemOS(), "OSName"},
                {view->textFieldSystemVersion(), "OSVersion"},
                {view->textFieldMachine(), "SystemInformation"},
                {view->textFieldDescription(), "Description"}};
  for (const auto& f : fields) {
    typeKeys(f.field, " x ");
    EXPECT_EQ(*report_->stored(f.key)->string(), " x ") << f.key << ": written as typed, untrimmed";
  }
  // Four updates from the address, then seven fields with four each, one for clearing and three
  // for the keys of " x ": 32 in all.
  EXPECT_EQ(delegate.updates.size(), 4u + 7u * 4u);

  // A failing write tells nobody; a change from another view's field or from no view does nothing.
  report_->failKey("UserEmail", ns::Error::make("Test", 1, {}));
  typeKeys(view->textFieldEmail(), "z");
  const auto before = delegate.updates.size();
  // Clearing and typing "z" both fail to write, so the count is still 32.
  EXPECT_EQ(before, 4u + 7u * 4u);
  // A second controller of the same class with its own report: its name field has the same role as
  // the first one's but is another object.
  const auto other = controller();
  host(other);
  other->setCrashReportData(InMemoryDataContainer::make());
  const auto stranger = ns::TextField::make();
  // The senders are a field of the other controller, a field in no controller, a text and nil;
  // none matches an outlet of this view.
  for (const objc::Value& sender : {objc::Value(other->textFieldName()), objc::Value(stranger), objc::Value("text"),
                                    objc::Value()})
    objc::send(objc::Value(view), "controlTextDidChange:",
               ns::Notification::make(ns::TextField::didChangeNotification, sender, {}));
  objc::send(objc::Value(view), "controlTextDidChange:", "not a notification");
  EXPECT_EQ(delegate.updates.size(), before);
  // Had the other controller's name field been accepted, its text would have replaced this one.
  EXPECT_EQ(*report_->stored("Name")->string(), " x ");

  // Without a delegate, edits are still written.
  view->setDelegate(nullptr);
  typeKeys(view->textFieldName(), "kept");
  EXPECT_EQ(*report_->stored("Name")->string(), "kept");
}

TEST_F(VXDashboardCrashReportViewControllerTests, TheLogOpensByNameFromATemporaryFileWithItsUntranslatedBytes) {
  TemporaryFolder temporary;
  // Sends the temporary files to a folder of this test, so their place can be checked below.
  const ScopedEnvironmentVariable tmpdir("TMPDIR", temporary.path().c_str());
  TemporaryFolder programs;
  RecordingPrograms recorder(programs.path());
  ASSERT_TRUE(recorder.ready());
  recorder.add("Console.app", "console");
  recorder.add("Unexpectedly.app", "unexpectedly");
  const auto view = controller();
  view->setCrashReportData(report_);

  // Sends the action, waits for the program it should start and returns the path that program was
  // given. The recorded call has the tag on its first line and the path on the second.
  const auto opened = [&](const char* action, const char* tag) -> std::filesystem::path {
    objc::send(objc::Value(view), action, objc::Value());
    const auto call = recorder.nextCall();
    if (!call || !call->starts_with(std::string(tag) + "\n")) {
      // The ASSERT macros return without a value, which a lambda returning a path does not allow,
      // so the failure is added by hand.
      ADD_FAILURE() << action << ": " << call.value_or("no call");
      return {};
    }
    // Cuts the tag with its line break and the final line break: "console\n/x\n" has 11
    // characters, so 2 are taken from position 8, leaving "/x".
    return call->substr(std::string(tag).size() + 1, call->size() - std::string(tag).size() - 2);
  };
  const auto ips = opened("buttonOpenInUnexpectedly_action:", "unexpectedly");
  EXPECT_EQ(ips.extension(), ".ips");
  EXPECT_EQ(ips.parent_path(), temporary.path());
  // The file holds the stored text with its leading blanks, not the translation shown in the view.
  EXPECT_EQ(TemporaryFolder::contents(ips), "\n\n  \n" + jsonLog + "\n");
  // Other users of the machine may have no access at all to the file, since the log is private to
  // the user.
  EXPECT_EQ(std::filesystem::status(ips).permissions() & std::filesystem::perms::others_all,
            std::filesystem::perms::none);

  report_->put("CrashLog", textLog);
  view->setCrashReportData(report_);
  const auto crash = opened("buttonOpenInConsole_action:", "console");
  EXPECT_EQ(crash.extension(), ".crash");
  EXPECT_EQ(TemporaryFolder::contents(crash), textLog);
  // Opening the second log must not remove the file made for the first.
  EXPECT_TRUE(std::filesystem::exists(ips)) << "temporary files stay for the other application";
}

TEST_F(VXDashboardCrashReportViewControllerTests, MailGoesToTheOneStoredAddressWithTheFixedSubject) {
  TemporaryFolder programs;
  RecordingPrograms recorder(programs.path());
  ASSERT_TRUE(recorder.ready());
  // Takes the place of the desktop's opener, so the link can be read from the recorded call and no
  // mail program starts.
  recorder.add("xdg-open", "open");
  const auto view = controller();
  view->setCrashReportData(report_);
  // Changes the container without assigning the report again, so the action has to read the
  // address at the time of the click.
  const auto mail = [&](const char* address) {
    report_->put("UserEmail", address);
    objc::send(objc::Value(view), "buttonEmail_action:", objc::Value());
  };
  // Blank addresses open nothing: the first call the recorder sees is the valid one's.
  for (const char* blank : {"", "  \t", "a b@c.d"}) mail(blank);
  mail("a@b.com");
  EXPECT_EQ(recorder.nextCall(), "open\nmailto:a@b.com?subject=Your%20Corvix%20Crash%20Report\n");
  mail("x@y.z?cc=e@f");
  // Only the question mark is escaped, so "cc=e@f" stays part of the address and the one "?" left
  // starts the subject.
  EXPECT_EQ(recorder.nextCall(), "open\nmailto:x@y.z%3Fcc=e@f?subject=Your%20Corvix%20Crash%20Report\n");
}

TEST(VXDashboardCrashReportMailTests, TheAddressCannotAddRecipientsOrABody) {
  const struct {
    const char* address;
    const char* link;
  } cases[] = {
      {"a@b.com", "mailto:a@b.com?subject=Your%20Corvix%20Crash%20Report"},
      {"x@y.z?cc=a@b&body=hi", "mailto:x@y.z%3Fcc=a@b%26body=hi?subject=Your%20Corvix%20Crash%20Report"},
      {"a@b,c@d;e@f#g", "mailto:a@b%2Cc@d%3Be@f%23g?subject=Your%20Corvix%20Crash%20Report"},
      {"100%@b", "mailto:100%25@b?subject=Your%20Corvix%20Crash%20Report"},
  };
  // In each expected link the only bare "?" is the one before the subject, and no bare "&", "," or
  // ";" is left to start another header field or recipient.
  for (const auto& c : cases) {
    const auto url = C::mailURL(c.address);
    ASSERT_TRUE(url) << c.address;
    EXPECT_EQ(url->absoluteString(), c.link);
  }
  EXPECT_FALSE(C::mailURL("a b@c.d")) << "a blank still invalidates the link";
}

TEST(VXDashboardCrashReportMailTests, OnlyABraceAndAQuoteAfterBlanksMarkAJSONLog) {
  // The third text fails because a blank separates the brace from the quote, the fourth because
  // its first character is a letter, and the empty one because it has no character to test.
  for (const auto& [text, json] : std::vector<std::pair<std::string, bool>>{
           {"{\"a\":1}", true}, {"\n\r\t {\"a\"", true}, {"{ \"a\"", false}, {"Process: {\"", false}, {"", false}})
    EXPECT_EQ(C::isJSONCrashLog(text), json) << text;
}

TEST_F(VXDashboardCrashReportViewControllerTests, BadInputFromTheBridgeIsRefused) {
  const auto view = controller();
  // A text fails in the conversion, and the text field in the next line is an object of the wrong
  // class; both must end in the same kind of exception.
  EXPECT_THROW(objc::send(objc::Value(view), "setCrashReportData:", "not a container"), ns::Exception);
  EXPECT_THROW(objc::send(objc::Value(view), "setCrashReportData:", ns::TextField::make()), ns::Exception);
  EXPECT_THROW(objc::send(objc::getClass("VXDashboardCrashReportViewController"), "initWithFileManager:", objc::Value()),
               ns::Exception);
  // Compares addresses, so the getter has to return the very file manager that was passed in and
  // not an equal one.
  EXPECT_EQ(objc::send(objc::Value(view), "fileManager").object()->get(), VXFileManager::defaultManager().get());
}

TEST(VXDashboardCrashReportViewControllerDeathTests, UnsupportedInitialisersAndMissingOutletsStopTheProgram) {
  // The threadsafe style runs the test program anew for each death test instead of continuing in a
  // forked copy, which matters when other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const objc::Value cls(objc::getClass("VXDashboardCrashReportViewController"));
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithCoder:", objc::Value()),
               "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithNibName:bundle:", objc::Value(), objc::Value()),
               "init\\(nibName:bundle:\\)");
  EXPECT_DEATH(objc::send(cls, "init"), "init");
  // Loading connects the outlets, so one is cleared by hand. Assigning a report then fills the
  // fields in order and stops at the missing one, whose name must be in the message.
  EXPECT_DEATH(
      {
        const auto view = C::make(VXFileManager::defaultManager());
        view->setTextFieldEmail(nullptr);
        view->setCrashReportData(InMemoryDataContainer::make());
      },
      "the outlet textFieldEmail is not connected");
}

}  // namespace
