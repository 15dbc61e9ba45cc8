/*
 * Drives the log viewer as the managed program and a user would, with selectors sent through the
 * runtime bridge and with clicks, typing and answered sheets. The fixture owns an in-memory store,
 * a recording logger and localizer, and a scripted delegate; open() builds a viewer from them and
 * shows it in a window. A refresh raises the store's listing count, while typing and sorting work
 * on cached entries, so that count tells the two paths apart. Sheets are answered later, so a
 * handler is registered before the action and the run loop is then turned until the effect shows.
 */
#include "CorvixNativeUI/UI/Specialized/LogViewer/VXLogViewerViewController.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Extensions/PasteboardAdditions.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/SavePanel.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/InMemoryLogStore.h"
#include "testsupport/PrivateBus.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/UserDriver.h"

namespace {

using namespace std::chrono_literals;
using C = VXLogViewerViewController;
using Entry = objc::Ref<VXLogEntry>;
using Logged = RecordingLogger::Entry;

// Six colons, so six arguments in this order: localizer, logger, file manager, extension, store,
// resources. Sending it by name exercises the registered initialiser instead of the C++ make().
constexpr const char* initializer = "initWithLocalizer:logger:fileManager:logFileExtension:logStore:resources:";

// 18 December 2026, 21:05:03 UTC, and so many seconds later.
ns::Date at(double seconds) { return ns::Date::fromUnixTime(1797627903 + seconds); }

// The change runs last, so it can override the defaults. It is a plain function pointer, so a
// lambda passed here must capture nothing. The user "alice" is in each entry made here, which the
// filter test relies on.
Entry entry(std::string id, double seconds, void (*change)(VXLogEntry::Fields&) = nullptr) {
  VXLogEntry::Fields fields;
  fields.entryID = std::move(id);
  fields.timeStamp = at(seconds);
  fields.localHost = "host.local";
  fields.localUser = "alice";
  if (change) change(fields);
  return VXLogEntry::make(std::move(fields));
}

// Takes the message as an argument because entry() accepts no capturing lambda. It copies the
// fields of a finished entry, sets the message and makes a second entry from them; nullopt stands
// for an entry without a message, which differs from an empty one.
Entry withMessage(std::string id, double seconds, std::optional<std::string> message) {
  auto made = entry(std::move(id), seconds);
  auto fields = made->fields();
  fields.message = std::move(message);
  return VXLogEntry::make(std::move(fields));
}

std::vector<std::string> ids(const C::Entries& entries) {
  std::vector<std::string> list;
  for (const auto& e : entries) list.push_back(e->entryID());
  return list;
}

// Every text an alert's window shows: its labels' texts and its buttons' titles.
void collectTexts(const objc::Ref<ns::View>& view, std::vector<std::string>& texts) {
  if (const auto button = std::dynamic_pointer_cast<ns::Button>(view))
    texts.push_back(button->title());
  else if (const auto field = std::dynamic_pointer_cast<ns::TextField>(view))
    texts.push_back(field->stringValue());
  // Descends below matched controls too, so the texts come out in depth-first order, a parent
  // before its subviews.
  for (const auto& sub : view->subviews()) collectTexts(sub, texts);
}
std::vector<std::string> texts(const objc::Ref<ns::Window>& window) {
  std::vector<std::string> found;
  collectTexts(window->contentView(), found);
  return found;
}

// The managed program's delegate: answers whether to warn and which store a file gets, and keeps
// what it heard.
struct Delegate {
  // The defaults warn before clearing and offer no store. A test changes these members at any
  // time, since the handler below reads them at each call.
  bool warn = true;
  objc::Value store;
  ns::ErrorRef error;
  std::vector<std::string> heard;
  std::vector<bool> storedChoices;
  // The handler captures this, so a Delegate must stay where it was built: a copy or a moved one
  // would still answer from the first object's members. It is declared last, so the members it
  // uses exist before it.
  objc::Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"VXLogViewerViewControllerDelegate"}, [this](objc::Selector selector, std::span<const objc::Value> args) {
        const std::string name(selector.name());
        heard.push_back(name);
        if (name == "logViewerViewControllerShouldShowClearLogWarning:") return objc::Value(warn);
        // The viewer is args[0], so the user's choice is args[1]. With the box ticked it arrives
        // as false, meaning that the warning is not to be shown.
        if (name == "logViewerViewController:storeShowClearLogWarning:") storedChoices.push_back(args[1].boolValue());
        if (name == "logViewerViewController:logStoreForFileAtPath:error:") {
          // The path is recorded right after the selector, so heard holds two strings for one such
          // request.
          heard.push_back(*args[1].string());
          // The failure is handed back as the answer itself, not through the error argument. A
          // store takes precedence, so a test that wants the failure must leave store nil.
          if (store.isNil() && error) return objc::Value(error);
          return store;
        }
        return objc::Value();
      });
};

class VXLogViewerViewControllerTests : public ::testing::Test {
 protected:
  // Month names, number formats and clock times depend on ICU's defaults, so they are pinned to
  // one locale and zone. The members locale_ and zone_ are initialised before this body runs and
  // therefore hold the former defaults for the destructor.
  VXLogViewerViewControllerTests() {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
  }
  // The viewer goes before the run loop turns: a timer still armed by a test could otherwise call
  // a foreign store whose lambda refers to that test's dead local variables. The turn lets work
  // already queued run while the store and logger still exist. The ICU defaults come back last,
  // and adoptDefault takes ownership of the zone, hence release().
  ~VXLogViewerViewControllerTests() override {
    viewer_.reset();
    window_.reset();
    ns::RunLoop::main().runUntil([] { return false; }, 0ms);
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(locale_, status);
    icu::TimeZone::adoptDefault(zone_.release());
  }

  // Made once and shared, so a test can compare an image in the view with one from here by
  // identity. The seven images have the same size but are separate objects, so a mixed-up icon
  // still fails the comparison.
  static objc::Ref<VXLogViewerViewControllerResources> resources() {
    static const auto made = VXLogViewerViewControllerResources::make(
        {ns::Image::make({16, 16}), ns::Image::make({16, 16}), ns::Image::make({16, 16}), ns::Image::make({16, 16}),
         ns::Image::make({16, 16}), ns::Image::make({16, 16}), ns::Image::make({16, 16})});
    return made;
  }

  // Made as the managed program makes it, shown in a visible window.
  objc::Ref<C> open(const objc::Value& store) {
    // The store is passed as a Value so that a foreign object can stand in for a C++ store. The
    // initialiser already loads the view, which is why its outlets can be used at once; the
    // delegate is set only afterwards, so nothing during loading can ask it.
    const objc::Value made =
        objc::send(objc::Value(objc::getClass("VXLogViewerViewController")), initializer, localizer_.object(),
                   objc::Value(logger_), objc::Value(VXFileManager::defaultManager()), "log", store,
                   objc::Value(resources()));
    viewer_ = objc::from<objc::Ref<C>>(made);
    window_ = ns::Window::make({0, 0, 900, 640}, ns::Window::titled);
    // Open, Clear and Copy ask in a sheet, and a sheet needs a window. Without this step they
    // would ask nothing, as the test without a window shows.
    window_->setContentView(viewer_->view());
    window_->makeKeyAndOrderFront();
    objc::send(objc::Value(viewer_), "setDelegate:", objc::Value(delegate_.object));
    return viewer_;
  }
  objc::Ref<C> open() { return open(objc::Value(store_)); }
  // Sends the button's action directly, so it works even while the button is disabled. It takes
  // the uncached path and lists the store once if there is one.
  void refresh() { objc::send(objc::Value(viewer_), "buttonRefresh_action:", objc::Value()); }
  // Typing fires the search field's action, which refreshes from the cache when that is filled.
  void filter(const std::string& text) { driver_.type(viewer_->searchFieldMain(), text); }
  // Column comes first, then row, as in viewAtColumn. The column is a position in the table: 0
  // severity, 1 time, 2 object name, 3 action, 4 message.
  objc::Ref<ns::TableCellView> cell(std::int64_t column, std::int64_t row) {
    return std::dynamic_pointer_cast<ns::TableCellView>(viewer_->tableViewLogs()->viewAtColumn(column, row, true));
  }
  std::vector<Logged> logged() const { return logger_->entries(); }
  // What the viewer is expected to log: level error and category "Application", with empty details
  // when it gives no reason. Whole entries are compared, so a wrong level or category fails too.
  static Logged error(std::string message, std::string details = "") {
    return {std::move(message), VXLogLevel::error, "Application", std::move(details)};
  }

  UserDriver driver_;
  // Must stay above store_, whose initialiser takes this folder's path; members are built in
  // declaration order and destroyed in reverse, so the folder also outlives the store.
  TemporaryFolder folder_;
  RecordingLocalizer localizer_;
  objc::Ref<RecordingLogger> logger_ = RecordingLogger::make();
  objc::Ref<InMemoryLogStore> store_ = InMemoryLogStore::make(folder_.path(), "corvix.log");
  Delegate delegate_;
  objc::Ref<C> viewer_;
  objc::Ref<ns::Window> window_;
  icu::Locale locale_ = icu::Locale::getDefault();
  std::unique_ptr<icu::TimeZone> zone_{icu::TimeZone::createDefault()};
};

// Checks the state right after loading, before a refresh: texts, icons, column cells, sort order
// and the detail pane filling its placeholder.
TEST_F(VXLogViewerViewControllerTests, TheViewIsSetUpOnceWithItsTextsAndLoadsNothing) {
  const auto viewer = open();
  EXPECT_EQ(store_->listings(), 0u) << "nothing loads on its own";
  EXPECT_EQ(viewer->textFieldNumberOfEntries()->stringValue(), "0");
  EXPECT_EQ(viewer->textFieldNumberOfEntries()->toolTip(), "0");
  EXPECT_EQ(viewer->textFieldNumberOfEntriesLabel()->stringValue(), "Number of Entries:");
  EXPECT_EQ(viewer->tableColumnSeverity()->title(), "Severity");
  EXPECT_EQ(viewer->tableColumnTimeStamp()->title(), "Date and Time");
  EXPECT_EQ(viewer->tableColumnItemName()->title(), "Object Name");
  EXPECT_EQ(viewer->tableColumnAction()->title(), "Action");
  EXPECT_EQ(viewer->tableColumnMessage()->title(), "Message");
  EXPECT_EQ(viewer->buttonOpenLog()->title(), "Open Log");
  EXPECT_EQ(viewer->buttonRevealInFinder()->title(), "Reveal in Finder");
  EXPECT_EQ(viewer->buttonClear()->title(), "Clear");
  EXPECT_EQ(viewer->buttonRefresh()->toolTip(), "Refresh");
  EXPECT_EQ(viewer->buttonRefresh()->image(), resources()->refreshButtonIcon());
  EXPECT_EQ(viewer->checkBoxAutoRefresh()->title(), "Auto Refresh");
  EXPECT_EQ(viewer->searchFieldMain()->placeholderString(), "Filter");
  EXPECT_EQ(viewer->textFieldDetails()->stringValue(), "Details");
  EXPECT_EQ(localizer_.count("Bonjour"), 0u);

  // Newest first is the starting order. The other tests count on it when they name rows, so
  // changing it moves their expected rows as well.
  const auto& orders = viewer->tableViewLogs()->sortDescriptors();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0]->key(), "TimeStamp");
  EXPECT_FALSE(orders[0]->ascending());
  for (const auto& column : viewer->tableViewLogs()->tableColumns()) {
    ASSERT_TRUE(column->dataCell());
    EXPECT_EQ(column->dataCell()->objcClass().name(), "VXDataTableGridViewCell");
    EXPECT_EQ(column->dataCell()->font()->pointSize(), ns::Font::smallSystemFontSize);
  }
  const auto& pane = viewer->logEntryViewController()->view();
  EXPECT_EQ(pane->superview(), viewer->placeholderViewDetails());
  EXPECT_EQ(pane->frame(), viewer->placeholderViewDetails()->bounds());
  // 63 is 1+2+4+8+16+32, AppKit's six autoresizing flags together: both sizes and all four margins
  // are flexible, so the pane follows its placeholder.
  EXPECT_EQ(pane->autoresizingMask(), 63u);

  // A second awakening changes nothing.
  const auto asked = localizer_.keys().size();
  viewer->awakeFromNib();
  EXPECT_EQ(localizer_.keys().size(), asked);
  EXPECT_EQ(pane->superview(), viewer->placeholderViewDetails());
}

// The angle brackets mark where the translated key ends. "<Number of Entries>:" shows that the
// colon is added afterwards; had it been part of the key, the text would read "<Number of
// Entries:>". The localizer is replaced before open() because the texts are fetched while the view
// loads.
TEST_F(VXLogViewerViewControllerTests, TranslatedTextsGetTheirColonAfterTranslation) {
  localizer_ = RecordingLocalizer([](const std::string& key) { return "<" + key + ">"; });
  const auto viewer = open();
  EXPECT_EQ(viewer->textFieldNumberOfEntriesLabel()->stringValue(), "<Number of Entries>:");
  EXPECT_EQ(viewer->tableColumnTimeStamp()->title(), "<Date and Time>");
  EXPECT_EQ(viewer->textFieldNumberOfEntries()->stringValue(), "0");
  EXPECT_EQ(viewer->logEntryViewController()->textFieldSeverityLabel()->stringValue(), "<Severity>:");
}

TEST_F(VXLogViewerViewControllerTests, TheFilterKeepsEntriesWithTheWholeTextInAnySearchedField) {
  // Each entry covers one question: A and B differ by a space before "disk", C has its text in a
  // custom field, D only in its severity, and E has no message at all.
  store_->setEntries({
      withMessage("A", 1, "x disk"),
      withMessage("B", 2, "xdisk"),
      entry("C", 3, [](VXLogEntry::Fields& f) { f.customFields[6] = "zebra"; }),
      entry("D", 4, [](VXLogEntry::Fields& f) { f.severity = VXLogLevel::error; }),
      withMessage("E", 5, std::nullopt),
  });
  open();
  refresh();
  ASSERT_EQ(store_->listings(), 1u);
  struct Case {
    std::string filter;
    std::vector<std::string> kept;
  };
  const std::vector<std::string> all = {"E", "D", "C", "B", "A"};
  // Blank filters keep everything. Otherwise one leading space is dropped and the rest must match
  // as a whole, ignoring case: "  disk" becomes " disk" and finds only A's "x disk", " disk"
  // becomes "disk" and finds A and B, and "disk " keeps its trailing space and finds nothing.
  // "Error" and "2026" find nothing because severity and time are not searched, while "ALICE"
  // matches the local user of all five.
  const Case cases[] = {
      {"", all},
      {" ", all},
      {" \t ", all},
      {"  disk", {"A"}},
      {" disk", {"B", "A"}},
      {"DISK", {"B", "A"}},
      {"disk ", {}},
      {"zebra", {"C"}},
      {"Error", {}},
      {"2026", {}},
      {"ALICE", all},
  };
  for (const auto& c : cases) {
    filter(c.filter);
    EXPECT_EQ(ids(viewer_->filteredLogEntries()), c.kept) << "\"" << c.filter << "\"";
    EXPECT_EQ(viewer_->textFieldNumberOfEntries()->stringValue(), std::to_string(c.kept.size()));
  }
  EXPECT_EQ(store_->listings(), 1u) << "typing asks the cache, not the store";
}

// Descending is the exact reverse of the stable ascending order, not a second stable sort. By time
// the ascending order is m-b, none, m-a, same-1, same-2, so descending gives same-2 before same-1
// although both have second 10.
TEST_F(VXLogViewerViewControllerTests, SortingIsStableOnTheFirstOrderAndDescendingReversesIt) {
  // The two last messages are the same accented letter, once as a single code point and once as a
  // letter with a combining mark. They must compare equal, so their order shows whether ties keep
  // the store's order.
  store_->setEntries({withMessage("m-b", 1, "beta"), withMessage("none", 2, std::nullopt),
                      withMessage("m-a", 3, "alpha"), withMessage("same-1", 10, "\u00e9"),
                      withMessage("same-2", 10, "e\u0301")});
  const auto viewer = open();
  refresh();
  const auto table = viewer->tableViewLogs();
  EXPECT_EQ(ids(viewer->filteredLogEntries()), (std::vector<std::string>{"same-2", "same-1", "m-a", "none", "m-b"}))
      << "newest first, ties swapped";
  // The first click on a column sorts it ascending and the next one turns it round. The click on
  // the time column further down therefore gives oldest first, although the viewer started with
  // newest first.
  driver_.clickHeader(table, table->columnWithIdentifier("tableViewItemMessage"));
  EXPECT_EQ(ids(viewer->filteredLogEntries()), (std::vector<std::string>{"none", "m-a", "m-b", "same-1", "same-2"}))
      << "absent first; canonically equal messages keep store order";
  driver_.clickHeader(table, table->columnWithIdentifier("tableViewItemMessage"));
  EXPECT_EQ(ids(viewer->filteredLogEntries()), (std::vector<std::string>{"same-2", "same-1", "m-b", "m-a", "none"}));
  driver_.clickHeader(table, table->columnWithIdentifier("tableViewItemDateAndTime"));
  EXPECT_EQ(ids(viewer->filteredLogEntries()), (std::vector<std::string>{"m-b", "none", "m-a", "same-1", "same-2"}));
  EXPECT_EQ(store_->listings(), 1u) << "sorting uses the cache";

  store_->setEntries({entry("warn", 1, [](VXLogEntry::Fields& f) { f.severity = VXLogLevel::warning; }),
                      entry("act", 2, [](VXLogEntry::Fields& f) { f.severity = VXLogLevel::activity; }),
                      entry("verb", 3, [](VXLogEntry::Fields& f) { f.severity = VXLogLevel::verbose; })});
  refresh();
  driver_.clickHeader(table, table->columnWithIdentifier("tableViewItemSeverity"));
  // Severity sorts by its level, not by its name: in alphabetical order "verbose" would come
  // before "warning".
  EXPECT_EQ(ids(viewer->filteredLogEntries()), (std::vector<std::string>{"act", "warn", "verb"}));
  // An order without a key leaves the rows as they are.
  table->setSortDescriptors({ns::SortDescriptor::make(std::nullopt, false)});
  // This is the store's order. The descriptor says descending, yet the rows are not reversed
  // either: without a key the whole sort is skipped.
  EXPECT_EQ(ids(viewer->filteredLogEntries()), (std::vector<std::string>{"warn", "act", "verb"}));
}

// A cell joins the lines of a message with single spaces, and a CR LF pair counts as one break, so
// "first\r\nsecond" gets one space and not two. The detail pane keeps the message unchanged.
TEST_F(VXLogViewerViewControllerTests, CellsShowOneLineAndTheCountHasNoSeparators) {
  store_->setEntries({entry("E-1", 1, [](VXLogEntry::Fields& f) {
    f.severity = VXLogLevel::error;
    f.message = "first\r\nsecond\nthird";
    f.objectDisplayName = "Server";
    f.action = "Connect";
  })});
  const auto viewer = open();
  refresh();
  ASSERT_TRUE(cell(0, 0));
  EXPECT_EQ(cell(0, 0)->textField()->stringValue(), "Error");
  EXPECT_EQ(cell(0, 0)->imageView()->image(), resources()->severityIconError());
  EXPECT_EQ(cell(1, 0)->textField()->stringValue(), viewer->filteredLogEntries()[0]->mediumTimestampString());
  EXPECT_EQ(cell(2, 0)->textField()->stringValue(), "Server");
  EXPECT_EQ(cell(3, 0)->textField()->stringValue(), "Connect");
  EXPECT_EQ(cell(4, 0)->textField()->stringValue(), "first second third");
  // A column the viewer doesn't know and a row past the end both get no view. The list has one
  // entry, so row 1 is the first invalid one.
  EXPECT_FALSE(viewer->viewForTableColumn(ns::TableColumn::make("other"), 0));
  EXPECT_FALSE(viewer->viewForTableColumn(viewer->tableColumnMessage(), 1));
  EXPECT_FALSE(objc::send<bool>(objc::Value(viewer), "tableView:isGroupRow:", objc::Value(viewer->tableViewLogs()), 0));

  driver_.clickRow(viewer->tableViewLogs(), 0);
  EXPECT_EQ(viewer->logEntryViewController()->textViewMessage()->string(), "first\r\nsecond\nthird");

  std::vector<Entry> many;
  for (int i = 0; i < 1234; ++i) many.push_back(entry("N-" + std::to_string(i), i));
  store_->setEntries(many);
  refresh();
  // The fixture's locale is en_US, where a number formatted for the locale would read "1,234".
  EXPECT_EQ(viewer->textFieldNumberOfEntries()->stringValue(), "1234");
  EXPECT_EQ(viewer->textFieldNumberOfEntries()->toolTip(), "1234");
}

// Rows are newest first, so with seconds 1 and 2 the older E-1 is at row 1. After each reload the
// viewer looks for the same object, then for the same identifier, and the detail pane must show
// what the table has selected.
TEST_F(VXLogViewerViewControllerTests, ASelectionSurvivesAReloadByObjectThenByIdentifier) {
  const auto first = entry("E-1", 1);
  const auto second = entry("E-2", 2);
  store_->setEntries({first, second});
  const auto viewer = open();
  refresh();
  const auto table = viewer->tableViewLogs();
  driver_.clickRow(table, 1);
  EXPECT_EQ(viewer->logEntryViewController()->logEntry(), first);

  // Same object, now at another row.
  store_->setEntries({first, second, entry("E-3", 3)});
  // E-3 is the newest and takes row 0, which pushes E-1 from row 1 to row 2. A selection kept by
  // row number would now show E-2.
  refresh();
  EXPECT_EQ(table->selectedRow(), 2);
  EXPECT_EQ(viewer->logEntryViewController()->logEntry(), first);

  // Replaced by a new object with the same identifier.
  const auto replacement = entry("E-1", 0);
  // The replacement has second 0 and E-2 has second 2, so it lands at row 1. The pane must show
  // the new object, not the one it had before.
  store_->setEntries({second, replacement});
  refresh();
  EXPECT_EQ(table->selectedRow(), 1);
  EXPECT_EQ(viewer->logEntryViewController()->logEntry(), replacement);

  // Gone: the pane follows whatever the table keeps.
  store_->setEntries({second});
  refresh();
  EXPECT_EQ(table->selectedRow(), -1);
  EXPECT_EQ(viewer->logEntryViewController()->logEntry(), nullptr);
}

// Removing the store doesn't refresh, so the buttons are updated by the refresh that follows. That
// refresh has nothing to read and leaves the earlier rows alone instead of emptying the table.
TEST_F(VXLogViewerViewControllerTests, WithoutAStoreTheRowsStayAndClearAndRefreshAreDisabled) {
  store_->setEntries({entry("E-1", 1), entry("E-2", 2)});
  const auto viewer = open();
  refresh();
  EXPECT_TRUE(viewer->buttonClear()->isEnabled());
  objc::send(objc::Value(viewer), "setLogStore:", objc::Value());
  refresh();
  EXPECT_EQ(ids(viewer->filteredLogEntries()), (std::vector<std::string>{"E-2", "E-1"}));
  EXPECT_EQ(viewer->tableViewLogs()->numberOfRows(), 2);
  EXPECT_FALSE(viewer->buttonClear()->isEnabled());
  EXPECT_FALSE(viewer->buttonRefresh()->isEnabled());
  EXPECT_TRUE(viewer->buttonOpenLog()->isEnabled());
  // Sent directly, the actions run although their button may be disabled. Without a store Clear
  // returns silently and Reveal logs, which is why exactly one error is expected.
  objc::send(objc::Value(viewer), "buttonClear_action:", objc::Value());
  objc::send(objc::Value(viewer), "buttonRevealInFinder_action:", objc::Value());
  EXPECT_EQ(logged(), (std::vector<Logged>{error("No log file opened")}));
  EXPECT_EQ(store_->clearings(), 0u);
}

// A store of the managed program that answers its listing by a function.
objc::Ref<objc::ForeignObject> foreignStore(std::function<objc::Value()> list) {
  // The function runs at each listing, so a test can change the answer between refreshes through a
  // captured variable. Clearing succeeds, and other selectors get nil.
  return objc::ForeignObject::make({"VXLogStore"}, [list = std::move(list)](objc::Selector selector,
                                                                            std::span<const objc::Value>) {
    if (selector.name() == "logEntriesWithError:") return list();
    if (selector.name() == "clearWithError:") return objc::Value(true);
    return objc::Value();
  });
}

// A listing fails by a failing store, by an answer that is no list, or by an error given as the
// answer. Each leaves one logged error, and the viewer shows no entries in place of a failed
// listing.
TEST_F(VXLogViewerViewControllerTests, AFailingStoreShowsAnEmptyLogAndTheFailureIsLogged) {
  store_->setEntries({entry("E-1", 1)});
  store_->setFailing(true);
  const auto viewer = open();
  refresh();
  EXPECT_TRUE(viewer->filteredLogEntries().empty());
  EXPECT_EQ(logged(), (std::vector<Logged>{error("An error occurred while reading the log", "The log is unavailable")}));

  // Answers that are no list fail too; elements that are no entries are left out.
  const auto kept = entry("E-2", 2);
  objc::Value answer("not a list");
  // Captures answer by reference: assigning to it below changes what the next refresh receives,
  // without installing another store.
  const auto foreign = foreignStore([&] { return answer; });
  objc::send(objc::Value(viewer), "setLogStore:", objc::Value(foreign));
  refresh();
  EXPECT_TRUE(viewer->filteredLogEntries().empty());
  EXPECT_EQ(logged().back(), error("An error occurred while reading the log", "The log store answered no list of entries"));
  // Text, an entry, nil and a number: one element is an entry, so one row remains and the rest is
  // dropped without failing the whole list.
  answer = objc::Value(objc::Array{objc::Value("text"), objc::Value(kept), objc::Value(), objc::Value(std::int64_t(3))});
  refresh();
  EXPECT_EQ(viewer->filteredLogEntries(), C::Entries{kept});
  answer = objc::Value(vx_errorWithDescription("denied"));
  refresh();
  EXPECT_EQ(logged().back(), error("An error occurred while reading the log", "denied"));

  // During an action an exception reaches the caller.
  const auto raising = foreignStore([]() -> objc::Value { throw ns::Exception("NSGenericException", "store broke"); });
  // Installing the store lists nothing, so the exception can only come from the refresh below. A
  // timer tick treats the same exception differently: it logs it, as the auto refresh test shows.
  objc::send(objc::Value(viewer), "setLogStore:", objc::Value(raising));
  EXPECT_THROW(refresh(), ns::Exception);
}

TEST_F(VXLogViewerViewControllerTests, AutoRefreshLoadsOnlyWhileItIsOn) {
  const auto viewer = open();
  const auto box = viewer->checkBoxAutoRefresh();
  // Returns true as soon as the store has been listed more than count times, and false when the
  // time runs out. Checks that expect no load therefore cost their full 200 ms, about ten
  // intervals of 0.02 s, while the 5 s limit is only reached on failure.
  const auto loadsBeyond = [&](std::size_t count, std::chrono::milliseconds within) {
    return ns::RunLoop::main().runUntil([&] { return store_->listings() > count; }, within);
  };
  // A change while off loads nothing and schedules nothing.
  objc::send(objc::Value(viewer), "setAutoRefreshInterval:", 0.02);
  EXPECT_EQ(viewer->autoRefreshInterval(), 0.02);
  EXPECT_FALSE(viewer->autoRefreshTimer());
  EXPECT_FALSE(loadsBeyond(0, 200ms));

  driver_.click(box);
  EXPECT_TRUE(viewer->isAutoRefreshEnabled());
  EXPECT_EQ(store_->listings(), 1u) << "at once";
  // Switching on accounts for the first listing, so going beyond two takes two ticks: one would
  // not show that the timer repeats.
  EXPECT_TRUE(loadsBeyond(2, 5s)) << "and per tick";

  driver_.click(box);
  EXPECT_FALSE(viewer->isAutoRefreshEnabled());
  EXPECT_FALSE(viewer->autoRefreshTimer());
  const auto off = store_->listings();
  EXPECT_FALSE(loadsBeyond(off, 200ms)) << "off, no tick";

  driver_.click(box);
  // Read after the click, so it already includes the load that switching on causes. The new
  // interval adds one more, giving on + 1, and then the count must stand still.
  const auto on = store_->listings();
  objc::send(objc::Value(viewer), "setAutoRefreshInterval:", 0.0);
  EXPECT_EQ(store_->listings(), on + 1) << "interval 0 while on reloads once";
  EXPECT_FALSE(viewer->autoRefreshTimer());
  EXPECT_FALSE(loadsBeyond(on + 1, 200ms));
  // Auto refresh is still on here, so it is the interval alone that prevents the timer. NaN is
  // included because it compares false with everything and would slip past a test written as
  // interval <= 0.
  for (const double interval : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
    viewer->setAutoRefreshInterval(interval);
    EXPECT_FALSE(viewer->autoRefreshTimer()) << interval;
  }

  // A store that raises during a tick is logged; the timer goes on.
  bool raise = true;
  const auto raising = foreignStore([&]() -> objc::Value {
    if (raise) throw ns::Exception("NSGenericException", "store broke");
    return objc::Value(objc::Array{});
  });
  // The order matters. Installing the store lists nothing, but setting the interval reloads at
  // once, outside a tick, where an exception would reach the test. So raise is off for that call
  // and goes on again only afterwards, which leaves the first exception to a tick.
  objc::send(objc::Value(viewer), "setLogStore:", objc::Value(raising));
  raise = false;
  viewer->setAutoRefreshInterval(0.02);
  raise = true;
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !logged().empty(); }, 5s));
  EXPECT_EQ(logged().front(), error("An error occurred while reading the log", "store broke"));
  EXPECT_TRUE(viewer->autoRefreshTimer());
}

// The timer must not keep its viewer alive. The result of open() is left unused on purpose of the
// count of references: a local one would keep the viewer from going away.
TEST_F(VXLogViewerViewControllerTests, AReleasedViewerIsNotReloaded) {
  open();
  viewer_->setAutoRefreshInterval(0.02);
  driver_.click(viewer_->checkBoxAutoRefresh());
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return store_->listings() > 1; }, 5s));
  const objc::Weak<C> weak = viewer_;
  const auto timer = viewer_->autoRefreshTimer();
  ASSERT_TRUE(timer);
  // The window goes too, since its content view belongs to the viewer. The timer stays referenced
  // by the test so that it can still be asked whether it was invalidated.
  viewer_.reset();
  window_.reset();
  EXPECT_FALSE(weak.lock());
  EXPECT_FALSE(timer->isValid());
  const auto count = store_->listings();
  EXPECT_FALSE(ns::RunLoop::main().runUntil([&] { return store_->listings() > count; }, 200ms));
}

TEST_F(VXLogViewerViewControllerTests, RevealShowsAnExistingFileInTheFileManager) {
  PrivateBus bus;
  CORVIX_REQUIRE_PRIVATE_BUS(bus);
  std::mutex mutex;
  std::vector<std::string> shown;
  FakeBusService files(bus.address(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                       "<interface name='org.freedesktop.FileManager1'><method name='ShowItems'>"
                       "<arg type='as' direction='in'/><arg type='s' direction='in'/></method></interface>",
                       [&](const std::string&, GVariant* parameters) -> GVariant* {
                         // The iterator is allocated by g_variant_get and must be freed here,
                         // while the "&s" strings are borrowed from the message. They are
                         // therefore copied into shown before the handler returns.
                         GVariantIter* items = nullptr;
                         const gchar* startup = nullptr;
                         g_variant_get(parameters, "(as&s)", &items, &startup);
                         std::lock_guard lock(mutex);
                         for (const gchar* uri = nullptr; g_variant_iter_loop(items, "&s", &uri);) shown.emplace_back(uri);
                         g_variant_iter_free(items);
                         return g_variant_new("()");
                       });
  ASSERT_TRUE(files.ready());
  // Points the session bus at the private one before the reveal action runs, and only until the
  // end of this test.
  const ScopedEnvironmentVariable address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
  const auto viewer = open();
  objc::send(objc::Value(viewer), "buttonRevealInFinder_action:", objc::Value());
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] {
    std::lock_guard lock(mutex);
    return !shown.empty();
  }, 10s));
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(shown, std::vector<std::string>{"file://" + store_->filePath().string()});
  }
  EXPECT_TRUE(logged().empty());

  // A missing file and a folder are no log file.
  std::filesystem::remove(store_->filePath());
  // First nothing is at the path, then a folder is. Both log the same error, which is why it is
  // expected twice.
  viewer->buttonRevealInFinderAction();
  std::filesystem::create_directory(store_->filePath());
  viewer->buttonRevealInFinderAction();
  EXPECT_EQ(logged(), (std::vector<Logged>{error("The log file does not exist"), error("The log file does not exist")}));
}

// The chosen file reaches the delegate, whose store replaces the current one, and the reload then
// asks the new store. The first store must never be listed.
TEST_F(VXLogViewerViewControllerTests, OpenInstallsTheDelegatesStoreForTheChosenFileAndReloads) {
  const auto other = InMemoryLogStore::make(folder_.path(), "other.log");
  other->setEntries({entry("O-1", 1)});
  std::ofstream(folder_ / "notes.txt") << "x";
  delegate_.store = objc::Value(other);
  const auto viewer = open();
  std::vector<std::string> allowed;
  // Registered before the button is pressed, because the sheet is answered while the run loop
  // turns. The ASSERT inside returns from this lambda only; a failure there shows up again when
  // the wait below times out.
  driver_.whenModal([&](const objc::Ref<ns::Window>& sheet) {
    const auto panel = std::dynamic_pointer_cast<ns::SavePanel>(sheet);
    ASSERT_TRUE(panel);
    allowed = panel->allowedFileTypes();
    panel->setDirectory(folder_.path().string());
    UserDriver::chooseInPanel(panel, {"other.log"});
    UserDriver::confirmPanel(panel);
  });
  objc::send(objc::Value(viewer), "buttonOpenLog_action:", objc::Value());
  ASSERT_TRUE(driver_.waitUntil([&] { return other->listings() > 0; }));
  EXPECT_EQ(allowed, std::vector<std::string>{"log"});
  EXPECT_EQ(objc::send<objc::Ref<InMemoryLogStore>>(objc::Value(viewer), "logStore"), other);
  EXPECT_EQ(ids(viewer->filteredLogEntries()), std::vector<std::string>{"O-1"});
  EXPECT_EQ(store_->listings(), 0u);

  // A cancelled panel changes nothing.
  driver_.whenModal([](const objc::Ref<ns::Window>& sheet) {
    UserDriver::cancelPanel(std::dynamic_pointer_cast<ns::SavePanel>(sheet));
  });
  viewer->buttonOpenLogAction();
  // The other store was listed once after the first open, so a second listing within 0.3 s would
  // mean that cancelling had reloaded.
  EXPECT_FALSE(driver_.waitUntil([&] { return other->listings() > 1; }, 0.3));
  EXPECT_TRUE(logged().empty());
}

// Four failures in turn: a missing file, a folder, an error from the delegate and an answer that
// is no store. The last has no reason to report, so its details are empty. In each case the
// current store stays installed.
TEST_F(VXLogViewerViewControllerTests, AFailedOpenLogsWhyAndKeepsTheStore) {
  const auto viewer = open();
  const auto missing = (folder_ / "missing.log").string();
  objc::send(objc::Value(viewer), "openLogFileAtPath:", missing);
  objc::send(objc::Value(viewer), "openLogFileAtPath:", folder_.path().string());
  delegate_.error = vx_errorWithDescription("unreadable");
  objc::send(objc::Value(viewer), "openLogFileAtPath:", store_->filePath().string());
  delegate_.error = nullptr;
  delegate_.store = objc::Value("no store");
  objc::send(objc::Value(viewer), "openLogFileAtPath:", store_->filePath().string());
  EXPECT_EQ(logged(), (std::vector<Logged>{error("An error occurred while opening a log file", "Log file does not exist"),
                                           error("An error occurred while opening a log file", "Log file does not exist"),
                                           error("An error occurred while opening a log file", "unreadable"),
                                           error("An error occurred while opening a log file")}));
  EXPECT_EQ(viewer->logStore(), std::static_pointer_cast<VXLogStore>(store_));
  EXPECT_EQ(store_->listings(), 0u) << "opening does not refresh";

  // Without a delegate nothing is asked or logged.
  viewer->setDelegate(nullptr);
  viewer->openLogFileAtPath(missing);
  EXPECT_EQ(logged().size(), 4u);
}

// Covers three ways through Clear: cancelled with the box ticked, confirmed while the store
// changes, and run without a warning.
TEST_F(VXLogViewerViewControllerTests, ClearAsksFirstAndRemembersNotToAsk) {
  store_->setEntries({entry("E-1", 1)});
  const auto viewer = open();
  refresh();
  std::vector<std::string> seen;
  bool destructiveSecond = false;
  driver_.whenModal([&](const objc::Ref<ns::Window>& sheet) {
    seen = texts(sheet);
    if (const auto button =
            std::dynamic_pointer_cast<ns::Button>(UserDriver::findControl(sheet->contentView(), "Yes, clear anyway")))
      destructiveSecond = button->hasDestructiveAction();
    driver_.setAlertCheckBox(sheet, true);
    driver_.pressAlertButton(sheet, 0);
  });
  // Cancelling still stores the ticked box, so the stored choice is what the wait looks for. The
  // store must remain uncleared.
  viewer->buttonClearAction();
  ASSERT_TRUE(driver_.waitUntil([&] { return !delegate_.storedChoices.empty(); }));
  for (const char* text : {"Warning",
                           "Clearing the log will also delete it's corresponding file on disk. Are you sure you want to "
                           "continue?",
                           "No, cancel clearing the log", "Yes, clear anyway", "Don't ask again"})
    EXPECT_NE(std::ranges::find(seen, text), seen.end()) << text;
  EXPECT_TRUE(destructiveSecond);
  EXPECT_EQ(delegate_.storedChoices, std::vector<bool>{false});
  EXPECT_EQ(store_->clearings(), 0u);

  // The second button clears the store of the click, even when another is set meanwhile.
  const auto later = InMemoryLogStore::make();
  driver_.whenModal([&](const objc::Ref<ns::Window>& sheet) {
    // Swaps the store while the sheet is open. The clearing must go to the store the user was
    // asked about, while the reload afterwards lists the one installed by then: one clearing for
    // store_, one listing for later.
    viewer->setLogStore(later);
    driver_.pressAlertButton(sheet, 1);
  });
  const auto listed = later->listings();
  viewer->buttonClearAction();
  ASSERT_TRUE(driver_.waitUntil([&] { return store_->clearings() == 1; }));
  EXPECT_EQ(later->clearings(), 0u);
  EXPECT_EQ(later->listings(), listed + 1) << "reloaded after";
  EXPECT_EQ(delegate_.storedChoices.size(), 1u) << "the box was not ticked";
  viewer->setLogStore(store_);

  // Not asked: cleared at once; a failure is logged and the list reloaded.
  delegate_.warn = false;
  store_->setFailing(true);
  const auto before = store_->listings();
  // Without a warning there is no sheet, so the results are checked right after the call. The
  // count reaches 2 because a failing attempt is counted as well. The reload then fails too and
  // logs its own error, hence front() for the clearing's.
  viewer->buttonClearAction();
  EXPECT_EQ(store_->clearings(), 2u);
  EXPECT_EQ(store_->listings(), before + 1);
  EXPECT_EQ(logged().front(), error("An error occurred while clearing the log", "The log is unavailable"));
}

TEST_F(VXLogViewerViewControllerTests, CopyPutsTheAnonymisedOrTheFullReportOnThePasteboard) {
  const auto shown = entry("E-1", 1, [](VXLogEntry::Fields& f) { f.remoteUser = "bob"; });
  store_->setEntries({shown});
  const auto viewer = open();
  const auto& pasteboard = ns::Pasteboard::general();
  // A known text marks the pasteboard as untouched, so a copy is recognised by the text changing.
  vx_setStringValue(*pasteboard, "before");
  bool asked = false;
  driver_.whenModal([&](const objc::Ref<ns::Window>&) { asked = true; });
  // Copies once with no rows and once with a row that isn't selected; neither may ask or change
  // the pasteboard.
  objc::send(objc::Value(viewer), "copy:", objc::Value());
  refresh();
  objc::send(objc::Value(viewer), "copy:", objc::Value());
  EXPECT_FALSE(asked) << "nothing selected";
  EXPECT_EQ(vx_stringValue(*pasteboard), "before");
  driver_.clickRow(viewer->tableViewLogs(), 0);

  struct Case {
    const char* what;
    std::function<void(const objc::Ref<ns::Window>&)> answer;
    std::string copied;
  };
  // Only the first button anonymises. Ending the sheet without a button counts as keeping the full
  // report, the same as the second button.
  const Case cases[] = {
      {"first button", [&](const objc::Ref<ns::Window>& sheet) { driver_.pressAlertButton(sheet, 0); },
       shown->anonymized()->plainTextDescription()},
      {"second button", [&](const objc::Ref<ns::Window>& sheet) { driver_.pressAlertButton(sheet, 1); },
       shown->plainTextDescription()},
      {"dismissed", [&](const objc::Ref<ns::Window>& sheet) { window_->endSheet(sheet); }, shown->plainTextDescription()},
  };
  for (const auto& c : cases) {
    // Reset for each case: two of them copy the same text, so without this the wait would end
    // before the third copy had happened.
    vx_setStringValue(*pasteboard, "before");
    std::vector<std::string> seen;
    driver_.whenModal([&](const objc::Ref<ns::Window>& sheet) {
      seen = texts(sheet);
      c.answer(sheet);
    });
    viewer->copy();
    ASSERT_TRUE(driver_.waitUntil([&] { return vx_stringValue(*pasteboard) != "before"; })) << c.what;
    EXPECT_EQ(vx_stringValue(*pasteboard), c.copied) << c.what;
    for (const char* text : {"Question", "Yes, anonymize the log entries", "No, keep critical information"})
      EXPECT_NE(std::ranges::find(seen, text), seen.end()) << c.what << ": " << text;
  }
  // The cases tell the two reports apart only if their texts differ, so that is checked as well.
  EXPECT_NE(shown->anonymized()->plainTextDescription(), shown->plainTextDescription());
}

TEST_F(VXLogViewerViewControllerTests, WithoutAWindowOpenClearAndCopyAskNothing) {
  store_->setEntries({entry("E-1", 1)});
  const objc::Value made =
      objc::send(objc::Value(objc::getClass("VXLogViewerViewController")), initializer, localizer_.object(),
                 objc::Value(logger_), objc::Value(VXFileManager::defaultManager()), "log", objc::Value(store_),
                 objc::Value(resources()));
  const auto viewer = objc::from<objc::Ref<C>>(made);
  // The typed setter takes the C++ protocol, so the foreign object is wrapped in its adapter;
  // open() sends setDelegate: and passes the object itself.
  viewer->setDelegate(delegate_.object->adapter<VXLogViewerViewControllerDelegate>());
  bool asked = false;
  driver_.whenModal([&](const objc::Ref<ns::Window>&) { asked = true; });
  viewer->buttonRefreshAction();
  // Selects a row so that Copy lacks nothing but the window.
  viewer->tableViewLogs()->selectRow(0);
  viewer->buttonOpenLogAction();
  viewer->buttonClearAction();
  viewer->copy();
  // Gives a sheet that was merely queued time to appear before the test decides that none did. The
  // delegate still wants a warning, so Clear must not go ahead unasked.
  ns::RunLoop::main().runUntil([] { return false; }, 100ms);
  EXPECT_FALSE(asked);
  EXPECT_EQ(store_->clearings(), 0u);
}

// A missing localizer or missing resources raise, while a nil store and a nil extension are
// accepted; a nil extension becomes the empty string.
TEST_F(VXLogViewerViewControllerTests, MissingArgumentsRaise) {
  const objc::Value cls(objc::getClass("VXLogViewerViewController"));
  const objc::Value files(VXFileManager::defaultManager());
  EXPECT_THROW(objc::send(cls, initializer, objc::Value(), objc::Value(logger_), files, "log", objc::Value(store_),
                          objc::Value(resources())),
               ns::Exception);
  EXPECT_THROW(objc::send(cls, initializer, localizer_.object(), objc::Value(logger_), files, "log", objc::Value(store_),
                          objc::Value()),
               ns::Exception);
  // No store and no extension are allowed.
  const auto viewer = objc::from<objc::Ref<C>>(
      objc::send(cls, initializer, localizer_.object(), objc::Value(logger_), files, objc::Value(), objc::Value(),
                 objc::Value(resources())));
  EXPECT_EQ(viewer->logFileExtension(), "");
  EXPECT_FALSE(viewer->logStore());
}

// Variants of the interface file: the real one with an outlet left unconnected.
template <class T>
objc::Ref<ns::Window> without(const objc::Id& owner, void (C::*clear)(const objc::Ref<T>&)) {
  // Building connects the outlets, so the setter can clear one only afterwards. The member pointer
  // chooses the outlet, and T follows from the setter's argument.
  auto window = ns::InterfaceBuilders::build(C::interfaceFileName, owner);
  (std::static_pointer_cast<C>(owner).get()->*clear)(nullptr);
  return window;
}
// The value itself doesn't matter. Its initialiser runs before main, so the variants are
// registered before a test asks for one by name.
const bool variants = [] {
  ns::InterfaceBuilders::add("LogViewerWithoutSearchField",
                             [](const objc::Id& owner) { return without(owner, &C::setSearchFieldMain); });
  ns::InterfaceBuilders::add("LogViewerWithoutPlaceholder",
                             [](const objc::Id& owner) { return without(owner, &C::setPlaceholderViewDetails); });
  ns::InterfaceBuilders::add("LogViewerWithoutTableAndButtons", [](const objc::Id& owner) {
    auto window = ns::InterfaceBuilders::build(C::interfaceFileName, owner);
    const auto viewer = std::static_pointer_cast<C>(owner);
    viewer->setTableViewLogs(nullptr);
    viewer->setButtonClear(nullptr);
    viewer->setButtonRefresh(nullptr);
    viewer->setCheckBoxAutoRefresh(nullptr);
    viewer->setTextFieldNumberOfEntries(nullptr);
    return window;
  });
  return true;
}();

// With these outlets gone the viewer must still load entries. There is no table to supply a sort
// order, no check box to read, so auto refresh stays off, and no selection to copy.
TEST_F(VXLogViewerViewControllerTests, OtherMissingOutletsAreSkipped) {
  store_->setEntries({entry("E-1", 1)});
  const auto viewer = C::make(localizer_.localizer(), logger_, VXFileManager::defaultManager(), "log", store_,
                              resources(), "LogViewerWithoutTableAndButtons");
  viewer->buttonRefreshAction();
  EXPECT_EQ(ids(viewer->filteredLogEntries()), std::vector<std::string>{"E-1"}) << "no table: store order";
  viewer->checkBoxAutoRefreshAction();
  EXPECT_FALSE(viewer->isAutoRefreshEnabled());
  viewer->copy();
}

using VXLogViewerViewControllerDeathTests = VXLogViewerViewControllerTests;

TEST_F(VXLogViewerViewControllerDeathTests, ARequiredOutletOrAnUnsupportedInitialiserStopsTheProgram) {
  // In this style GoogleTest starts the test program afresh for each death check instead of only
  // forking, which suits a process that may have other threads. The interface variants exist there
  // too, since they are registered before main.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto make = [this](const char* file) {
    C::make(localizer_.localizer(), logger_, VXFileManager::defaultManager(), "log", store_, resources(), file);
  };
  EXPECT_DEATH(make("LogViewerWithoutSearchField"), "searchFieldMain is not connected");
  EXPECT_DEATH(make("LogViewerWithoutPlaceholder"), "placeholderViewDetails is not connected");
  const objc::Value cls(objc::getClass("VXLogViewerViewController"));
  EXPECT_DEATH(objc::send(cls, "init"), "");
  // The expected text is a regular expression, so the parentheses are escaped to match literally.
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithNibName:bundle:", objc::Value(), objc::Value()), "not available");
}

}  // namespace
