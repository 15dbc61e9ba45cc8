/*
 * Drives the intercom by selector, as the managed program does, and checks its single-handler
 * slots, its multicast events, its logging and its lifetime. Two tables list the slots and events
 * with sample arguments, and one test compares them with the selectors the runtime has registered,
 * so a member without a row fails. The table-driven tests build the handler selectors from a
 * member's name, install recording blocks, send the member's selector and compare arguments,
 * answers and log lines. Further tests cover what a table cannot express: handlers that change the
 * intercom while they run, system log warnings, the shared instance and fatal nil arguments.
 */
#include "CorvixNativeUI/Intercom/AppIntercom/VXAppIntercom.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string_view>
#include <thread>

#include "CorvixNativeUI/Core/Logging/VXNilLogger.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLogger.h"

namespace {

using objc::Array;
using objc::Value;

// A token is the event's name, this separator and a number counted from 1, so the first subscriber
// to saveOptions gets "saveOptions_VXMulticastClosureToken_1".
const std::string separator = "_VXMulticastClosureToken_";

// Equal scalars of the same kind (a Boolean is not a number here), elementwise equal arrays, or the
// same object.
bool same(const Value& a, const Value& b) {
  // Tested first so that a slot answering 1 where true is expected counts as a mismatch.
  if (a.isBoolean() != b.isBoolean()) return false;
  // Lists are compared by content, since a converted list need not be the same array object; an
  // array against a non-array falls through to the identity check.
  if (a.array() && b.array()) {
    if (a.array()->size() != b.array()->size()) return false;
    // The recursion handles lists nested in argument lists, such as the identifiers passed to
    // didDismissPropertiesDialog.
    for (std::size_t i = 0; i < a.array()->size(); ++i)
      if (!same((*a.array())[i], (*b.array())[i])) return false;
    return true;
  }
  return identical(a, b);
}

// Compares whole call histories: the number of calls must match as well as each call's arguments,
// so a handler that ran twice or not at all fails.
bool sameArguments(const std::vector<Array>& calls, const std::vector<Array>& expected) {
  if (calls.size() != expected.size()) return false;
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (!same(Value(calls[i]), Value(expected[i]))) return false;
  return true;
}

// Turns "saveOptions" into "SaveOptions" for building handler selectors. The name must not be
// empty, and the cast to unsigned char is needed because toupper is undefined for negative
// character values.
std::string upperFirst(std::string name) {
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// Takes the arguments as one array, so table rows with different numbers of arguments can share
// the same call.
Value send(const Value& receiver, const std::string& selector, const Array& args) {
  return objc::sendv(receiver, selector, args);
}

// A block that records its arguments and answers a fixed value, as a managed handler would.
struct RecordingBlock {
  // Held by shared pointer because the block outlives the statement that makes it and may outlive
  // this object; both sides then see the same list, and copying a RecordingBlock shares its
  // history instead of splitting it.
  std::shared_ptr<std::vector<Array>> calls = std::make_shared<std::vector<Array>>();
  // Without an argument the block answers nil, which suits events and members with no result, and
  // also lets a test act as a handler that has nothing to say.
  Value block(Value answer = Value()) const {
    return objc::Block::make([calls = calls, answer](std::span<const Value> args) {
      // The span is just a view of the caller's arguments, so they are copied in order to be
      // compared after the call.
      calls->emplace_back(args.begin(), args.end());
      return answer;
    });
  }
};

const ns::UUID uuidA = *ns::UUID::fromString("0B1F7C2E-6F50-4C6A-9C1E-3A2B4C5D6E7F");
const ns::UUID uuidB = *ns::UUID::fromString("A1B2C3D4-E5F6-4711-8899-AABBCCDDEEFF");
const auto tabA = ns::TabViewItem::make("a");
const auto tabB = ns::TabViewItem::make("b");
const auto settings = VXPasswordGeneratorSettings::make(20, false, true, true, false);
// Kept for identity comparison: an empty passwordGeneratorSettings slot must answer this very
// object, not an equal one.
const Value defaultSettings = VXPasswordGeneratorSettings::defaultSettings();
const Value emptyList = Array{};

// One slot with a sample call. The name is the log message and the stem of the handler selectors,
// while the selector is what gets sent; the two differ once a member takes arguments.
struct SlotCase {
  std::string name;
  std::string selector;
  Array args;
  // What the installed handler returns; nil marks a member without a result, which the test of
  // empty answers skips.
  Value answer;
  // What the member answers with no handler installed: nil for members without a result, optional
  // identifiers and the selected tab, otherwise false, empty text, an empty list or the default
  // settings.
  Value byDefault;
};

// Every single-handler member, as the managed program reaches it.
const std::vector<SlotCase> slotCases = {
    {"navigationPanelDidBecomeFirstResponder", "navigationPanelDidBecomeFirstResponder", {}, {}, {}},
    {"removeNavigationPanelItem", "removeNavigationPanelItemWithObjectID:", {uuidA}, {}, {}},
    {"selectAndScrollToNavigationPanelItem", "selectAndScrollToNavigationPanelItemWithObjectID:", {uuidA}, {}, {}},
    {"selectAndScrollToFirstNavigationPanelItemInDocument",
     "selectAndScrollToFirstNavigationPanelItemInDocumentWithID:", {uuidB}, {}, {}},
    {"scrollToNavigationPanelItem", "scrollToNavigationPanelItemWithObjectID:", {uuidA}, {}, {}},
    {"selectNavigationPanelItem",
     "selectNavigationPanelItemWithObjectID:skipExecutionOfDefaultNavigationPanelSelectionAction:", {uuidA, true}, {},
     {}},
    {"selectedNavigationPanelItem", "selectedNavigationPanelItem", {}, uuidA, {}},
    {"clickedNavigationPanelItem", "clickedNavigationPanelItem", {}, uuidB, {}},
    {"editNavigationPanelItem", "editNavigationPanelItemWithObjectID:", {uuidB}, {}, {}},
    {"resetNavigationPanelColors", "resetNavigationPanelColors", {}, {}, {}},
    {"resetNavigationPanelFontSize", "resetNavigationPanelFontSize", {}, {}, {}},
    {"abortEditingNavigationPanelItem", "abortEditingNavigationPanelItem", {}, {}, {}},
    {"toggleFilterFavorites", "toggleFilterFavorites", {}, {}, {}},
    {"toggleFilterConnected", "toggleFilterConnected", {}, {}, {}},
    {"resetFilters", "resetFilters", {}, {}, {}},
    {"isNavigationPanelHidden", "isNavigationPanelHidden", {}, true, false},
    {"toggleNavigationPanel", "toggleNavigationPanelWithAutoHide:trackFeatureUsage:", {true, false}, {}, {}},
    {"clickedDashboardItems", "clickedDashboardItems", {}, Array{uuidA, uuidB}, emptyList},
    {"selectedDashboardItems", "selectedDashboardItems", {}, Array{uuidB}, emptyList},
    {"refreshDashboardDataForItem", "refreshDashboardDataForItemWithObjectID:", {uuidA}, {}, {}},
    {"refreshDashboardData", "refreshDashboardData", {}, {}, {}},
    {"folderDashboardDidBecomeFirstResponder", "folderDashboardDidBecomeFirstResponder", {}, {}, {}},
    {"isDashboardFirstResponder", "isDashboardFirstResponder", {}, true, false},
    {"toggleActiveSuperView", "toggleActiveSuperView", {}, {}, {}},
    {"initializeOverviewNow", "initializeOverviewNow", {}, {}, {}},
    {"selectTabViewItem", "selectTabViewItem:", {tabA}, {}, {}},
    {"closeTabViewItem", "closeTabViewItem:", {tabA}, {}, {}},
    {"closeSelectedTabViewItem", "closeSelectedTabViewItem", {}, {}, {}},
    {"tabViewItemDidClose", "tabViewItemDidClose:", {tabB}, {}, {}},
    {"mainTabsViewWindowDidChange", "mainTabsViewWindowDidChange", {}, {}, {}},
    {"selectedTabViewItem", "selectedTabViewItem", {}, tabB, {}},
    {"selectNextTabViewItem", "selectNextTabViewItem", {}, {}, {}},
    {"selectPreviousTabViewItem", "selectPreviousTabViewItem", {}, {}, {}},
    {"selectTabAtIndex", "selectTabAtIndex:", {-3}, {}, {}},
    {"selectLastTab", "selectLastTab", {}, {}, {}},
    {"addTabViewItem", "addTabViewItem:", {tabA}, {}, {}},
    {"addTabViewItemNextTo", "addTabViewItem:nextTo:", {tabA, Value()}, {}, {}},
    {"tabViewItems", "tabViewItems", {}, Array{tabA, tabB}, emptyList},
    {"lastSelectedConnectionID", "lastSelectedConnectionID", {}, uuidA, {}},
    {"isMainToolbarVisible", "isMainToolbarVisible", {}, true, false},
    {"searchFieldText", "searchFieldText", {}, "find me", ""},
    {"setSearchFieldText", "setSearchFieldText:", {"typed"}, {}, {}},
    {"adHocHostnameFieldText", "adHocHostnameFieldText", {}, "host.example", ""},
    {"setAdHocHostnameFieldText", "setAdHocHostnameFieldText:", {"10.0.0.1"}, {}, {}},
    {"activateAdHocField", "activateAdHocField", {}, {}, {}},
    {"showAdHocMenu", "showAdHocMenu", {}, {}, {}},
    {"customizeToolbar", "customizeToolbar", {}, {}, {}},
    {"customizeTouchBar", "customizeTouchBar", {}, {}, {}},
    {"refreshOverview", "refreshOverview", {}, {}, {}},
    {"resetAutohidingNavigationPanel", "resetAutohidingNavigationPanel", {}, {}, {}},
    {"checkForUpdates", "checkForUpdatesWithInBackground:", {true}, {}, {}},
    {"loggingOptionsDidChange", "loggingOptionsDidChange", {}, {}, {}},
    {"adHocMRUDidChange", "adHocMRUDidChange", {}, {}, {}},
    {"renameObject", "renameObjectWithID:to:", {uuidA, "New name"}, {}, {}},
    {"isLockdownHidePasswordsEnforcedForObject", "isLockdownHidePasswordsEnforcedForObjectWithID:", {uuidA}, true,
     false},
    {"isLockdownHidePasswordsEnforcedForWebConnection", "isLockdownHidePasswordsEnforcedForWebConnectionWithID:",
     {uuidB}, true, false},
    {"isLockdownAllowPasswordsEnforcedForWebConnection", "isLockdownAllowPasswordsEnforcedForWebConnectionWithID:",
     {uuidB}, true, false},
    {"isLockdownReadOnlyEnforcedForObject", "isLockdownReadOnlyEnforcedForObjectWithID:", {uuidA}, true, false},
    {"passwordGeneratorSettings", "passwordGeneratorSettings", {}, settings, defaultSettings},
    {"passwordGeneratorSettingsDidChange", "passwordGeneratorSettingsDidChange:", {settings}, {}, {}},
    {"didDismissPropertiesDialog", "didDismissPropertiesDialogWithObjectIDs:didModify:", {Array{uuidA, uuidB}, true},
     {}, {}},
};

// One event with a sample firing. It has no answer field because firing an event gives nil
// whatever its subscribers return.
struct EventCase {
  std::string name;
  std::string selector;
  Array args;
};

// Every multicast event; out-of-range integers and absent items reach subscribers as passed.
const std::vector<EventCase> eventCases = {
    {"refreshNavigationPanel", "refreshNavigationPanelWithConfiguration:",
     {VXNavigationPanelRefreshConfiguration::userInitiatedConfiguration()}},
    {"reloadNavigationPanel", "reloadNavigationPanel", {}},
    {"reloadNavigationPanelItem", "reloadNavigationPanelItemWithObjectID:", {uuidA}},
    {"didSelectNavigationPanelItem", "didSelectNavigationPanelItemWithObjectID:", {uuidB}},
    {"activeSuperViewDidChange", "activeSuperViewDidChange:", {7}},
    {"didSelectTabViewItem", "didSelectTabViewItem:", {tabA}},
    {"tabBarItemDisplaySettingsDidChange", "tabBarItemDisplaySettingsDidChange:", {Value()}},
    {"connectionStatusDidChange", "connectionWithID:statusDidChange:", {uuidA, 9}},
    {"saveOptions", "saveOptions", {}},
    {"windowTitleOptionsDidChange", "windowTitleOptionsDidChange", {}},
    {"tabColorizationOptionsDidChange", "tabColorizationOptionsDidChange", {}},
    {"activateSearchField", "activateSearchFieldWithOnlyTargetNavigationPanelSearchField:", {true}},
};

class VXAppIntercomTests : public ::testing::Test {
 protected:
  // The members declared below are initialized before this body runs, so both the intercom and the
  // logger exist by now.
  VXAppIntercomTests() { objc::send(intercom, "setLogger:", logger); }

  std::vector<std::string> loggedMessages() const {
    std::vector<std::string> messages;
    for (const auto& entry : logger->entries()) messages.push_back(entry.message);
    return messages;
  }

  // A new intercom for each test, not the shared one, so handlers, subscribers and token numbers
  // do not carry over from one test to another.
  const Value intercom = objc::send(objc::getClass("VXAppIntercom"), "new");
  const objc::Ref<RecordingLogger> logger = RecordingLogger::make();
};

// The members the runtime answers, found by their handler setters: "set<Name>Handler:" for a slot,
// "add<Name>Handler:" for an event.
std::set<std::string> registeredMembers(std::string_view prefix) {
  constexpr std::string_view suffix = "Handler:";
  std::set<std::string> names;
  for (const auto& selector : objc::requireClass("VXAppIntercom").instanceSelectors()) {
    const std::string& s = selector.name();
    // Requiring the colon leaves out slot getters such as "setSearchFieldTextHandler", which also
    // begin with "set". The size check rejects a selector with nothing between prefix and suffix,
    // which would give an empty name.
    if (!s.starts_with(prefix) || !s.ends_with(suffix) || s.size() == prefix.size() + suffix.size()) continue;
    // For "setResetFiltersHandler:" this takes 23 - 3 - 8 = 12 characters from position 3,
    // "ResetFilters", which the next step turns into "resetFilters".
    std::string name = s.substr(prefix.size(), s.size() - prefix.size() - suffix.size());
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    names.insert(std::move(name));
  }
  return names;
}

// Keeps the tables complete. A member added to the intercom fails here until it gets a row, and a
// row for a member that was removed fails as well.
TEST_F(VXAppIntercomTests, TheTablesHoldEveryMemberTheRuntimeAnswers) {
  std::set<std::string> slots, events;
  for (const auto& c : slotCases) slots.insert(c.name);
  for (const auto& c : eventCases) events.insert(c.name);
  EXPECT_EQ(registeredMembers("set"), slots);
  EXPECT_EQ(registeredMembers("add"), events);
  // The fixed totals also catch a member dropped from the intercom and its table together, which
  // the set comparisons would accept; they must be updated along with the member lists.
  EXPECT_EQ(slots.size(), 61u);
  EXPECT_EQ(events.size(), 12u);
}

// Takes each slot through its whole life: empty, installed, read back and called directly, then
// cleared. Every stage checks the answer, and the end checks the log.
TEST_F(VXAppIntercomTests, EverySlotAnswersItsDefaultUntilAHandlerIsInstalled) {
  for (const auto& c : slotCases) {
    const std::string getter = c.name + "Handler";
    const std::string setter = "set" + upperFirst(c.name) + "Handler:";
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(objc::respondsToSelector(intercom, c.selector));
    ASSERT_TRUE(objc::respondsToSelector(intercom, getter));
    ASSERT_TRUE(objc::respondsToSelector(intercom, setter));
    // The logger collects entries across all rows, so each row counts from where the previous one
    // ended.
    const std::size_t before = logger->entries().size();

    EXPECT_TRUE(send(intercom, getter, {}).isNil());
    EXPECT_TRUE(same(send(intercom, c.selector, c.args), c.byDefault));

    const RecordingBlock handler;
    send(intercom, setter, {handler.block(c.answer)});
    EXPECT_TRUE(same(send(intercom, c.selector, c.args), c.answer));
    EXPECT_TRUE(sameArguments(*handler.calls, {c.args}));

    // The getter hands back a callable block. Calling it reaches the handler directly, which is
    // why the handler has two calls recorded while the log gains no line for this one.
    const Value installed = send(intercom, getter, {});
    ASSERT_TRUE(installed.block());
    EXPECT_TRUE(same((**installed.block())(c.args), c.answer));
    EXPECT_EQ(handler.calls->size(), 2u) << "the slot's block calls the installed handler";

    // Nil is the way to empty a slot; the member goes back to its default and the handler is not
    // called again.
    send(intercom, setter, {Value()});
    EXPECT_TRUE(send(intercom, getter, {}).isNil());
    EXPECT_TRUE(same(send(intercom, c.selector, c.args), c.byDefault));
    EXPECT_EQ(handler.calls->size(), 2u);

    const auto entries = logger->entries();
    // The three lines come from the three sends of the member's own selector: before installing,
    // while installed and after clearing.
    ASSERT_EQ(entries.size(), before + 3) << "one line per call, none for reading or setting the slot";
    for (std::size_t i = before; i < entries.size(); ++i)
      EXPECT_EQ(entries[i], (RecordingLogger::Entry{c.name, VXLogLevel::verbose, "Event Hub", ""}));
  }
}

// Separates an empty slot from a handler that answers nil. For most results both give the default,
// so a nil from a Boolean slot reads as false and a nil from a text slot as an empty string.
TEST_F(VXAppIntercomTests, AHandlerAnsweringNothingGivesTheDefaultExceptForSettings) {
  for (const auto& c : slotCases) {
    if (c.answer.isNil()) continue;
    SCOPED_TRACE(c.name);
    send(intercom, "set" + upperFirst(c.name) + "Handler:", {RecordingBlock().block()});
    // The settings slot passes a handler's nil through; its default object stands in just when no
    // handler is installed.
    const Value expected = c.name == "passwordGeneratorSettings" ? Value() : c.byDefault;
    EXPECT_TRUE(same(send(intercom, c.selector, c.args), expected));
  }
}

// Subscribes two handlers to each event, fires it, tries good and bad tokens, then fires again.
// All rows run on one intercom, so the expected numbers 1 and 2 also show that each event counts
// its own tokens.
TEST_F(VXAppIntercomTests, EveryEventReachesItsSubscribersUntilTheyUnsubscribe) {
  for (std::size_t i = 0; i < eventCases.size(); ++i) {
    const auto& c = eventCases[i];
    // Wraps around, so the last event, activateSearchField, is paired with refreshNavigationPanel
    // and every row has a different event to offer its token to.
    const auto& next = eventCases[(i + 1) % eventCases.size()];
    const std::string add = "add" + upperFirst(c.name) + "Handler:";
    const std::string remove = "remove" + upperFirst(c.name) + "Handler:";
    SCOPED_TRACE(c.name);
    const std::size_t before = logger->entries().size();

    const RecordingBlock first, second;
    const Value firstToken = send(intercom, add, {first.block()});
    const Value secondToken = send(intercom, add, {second.block()});
    ASSERT_TRUE(firstToken.string());
    EXPECT_EQ(*firstToken.string(), c.name + separator + "1");
    EXPECT_EQ(objc::from<std::string>(secondToken), c.name + separator + "2");

    EXPECT_TRUE(send(intercom, c.selector, c.args).isNil());
    EXPECT_TRUE(sameArguments(*first.calls, {c.args}));
    EXPECT_TRUE(sameArguments(*second.calls, {c.args}));

    EXPECT_FALSE(objc::from<bool>(send(intercom, "remove" + upperFirst(next.name) + "Handler:", {firstToken})))
        << "another event's remove does not know this token";
    EXPECT_FALSE(objc::from<bool>(send(intercom, remove, {"made-up"})));
    // This token has the right form and the right event but was not issued, since two subscribers
    // were added; it is refused just like made-up text.
    EXPECT_FALSE(objc::from<bool>(send(intercom, remove, {c.name + separator + "3"})));
    EXPECT_TRUE(objc::from<bool>(send(intercom, remove, {firstToken})));
    // A token works once; removing it a second time reports false.
    EXPECT_FALSE(objc::from<bool>(send(intercom, remove, {firstToken})));

    // The first subscriber stays at one call and the second reaches two, so the refused removals
    // above left the second one registered.
    send(intercom, c.selector, c.args);
    EXPECT_EQ(first.calls->size(), 1u);
    EXPECT_TRUE(sameArguments(*second.calls, {c.args, c.args}));

    const auto entries = logger->entries();
    ASSERT_EQ(entries.size(), before + 2) << "one line per firing, none for subscribing or unsubscribing";
    for (std::size_t k = before; k < entries.size(); ++k)
      EXPECT_EQ(entries[k], (RecordingLogger::Entry{c.name, VXLogLevel::verbose, "Event Hub", ""}));
    // Succeeds because the second token is still registered after both firings.
    EXPECT_TRUE(objc::from<bool>(send(intercom, remove, {secondToken})));
  }
}

// The slot searchFieldText has the setter "setSearchFieldTextHandler:", and the slot
// setSearchFieldText has the getter "setSearchFieldTextHandler". The selectors differ by the colon
// alone, so this test makes sure that writing one slot does not show up when reading the other.
TEST_F(VXAppIntercomTests, SlotSelectorsOfTheTextPairsAreKeptApart) {
  const RecordingBlock text;
  send(intercom, "setSearchFieldTextHandler:", {text.block("current")});
  EXPECT_TRUE(send(intercom, "setSearchFieldTextHandler", {}).isNil()) << "the setter member's slot is untouched";
  EXPECT_EQ(objc::send<std::string>(intercom, "searchFieldText"), "current");
  const RecordingBlock setText;
  // The doubled "set" is correct: the member itself is called setSearchFieldText, and its handler
  // setter puts another "set" in front.
  send(intercom, "setSetSearchFieldTextHandler:", {setText.block()});
  EXPECT_TRUE(send(intercom, "setSearchFieldTextHandler", {}).block());
  objc::send(intercom, "setSearchFieldText:", "typed");
  EXPECT_TRUE(sameArguments(*setText.calls, {{"typed"}}));
  // The one call came from reading searchFieldText; setting the text went to the other slot's
  // handler.
  EXPECT_EQ(text.calls->size(), 1u);

  // The host name pair has the same clash of names and gets the same check.
  send(intercom, "setAdHocHostnameFieldTextHandler:", {RecordingBlock().block("host")});
  EXPECT_TRUE(send(intercom, "setAdHocHostnameFieldTextHandler", {}).isNil());
  EXPECT_EQ(objc::send<std::string>(intercom, "adHocHostnameFieldText"), "host");
  send(intercom, "setSetAdHocHostnameFieldTextHandler:", {RecordingBlock().block()});
  EXPECT_TRUE(send(intercom, "setAdHocHostnameFieldTextHandler", {}).block());
}

// Telling the intercom about changed settings does not make it store them: with no handler
// installed it keeps answering the same default object.
TEST_F(VXAppIntercomTests, DefaultSettingsStayTheSharedObject) {
  const Value first = objc::send(intercom, "passwordGeneratorSettings");
  objc::send(intercom, "passwordGeneratorSettingsDidChange:", settings);
  EXPECT_TRUE(objc::identical(objc::send(intercom, "passwordGeneratorSettings"), first));
  EXPECT_TRUE(objc::identical(first, defaultSettings));
}

// Ten subscribers to an event are accepted silently and the eleventh triggers a warning, but it is
// still registered and called.
TEST_F(VXAppIntercomTests, ElevenSubscribersAreAllCalledAndTheExcessIsReported) {
  std::vector<std::string> systemLines;
  // The sink is global and captures a local vector by reference, so it has to be reset before this
  // test returns.
  ns::setSystemLogSink([&](std::string_view line) { systemLines.emplace_back(line); });
  // Each element is constructed separately and so has its own call list; filling the vector with
  // copies of one block would make them share a list and break the counts below.
  std::vector<RecordingBlock> subscribers(11);
  std::vector<std::string> tokens;
  for (const auto& subscriber : subscribers)
    tokens.push_back(objc::from<std::string>(send(intercom, "addSaveOptionsHandler:", {subscriber.block()})));
  objc::send(intercom, "saveOptions");
  // Each of the three removals fails for a different reason: text that is no token, a token naming
  // another event, and a well-formed number 12 when just 11 were issued. The second is judged by
  // the event name it carries, as that token was not issued here either.
  objc::send(intercom, "removeSaveOptionsHandler:", "nonsense");
  objc::send(intercom, "removeSaveOptionsHandler:", "reloadNavigationPanel" + separator + "1");
  objc::send(intercom, "removeSaveOptionsHandler:", "saveOptions" + separator + "12");
  ns::setSystemLogSink(nullptr);

  EXPECT_EQ(tokens.back(), "saveOptions" + separator + "11");
  for (const auto& subscriber : subscribers) EXPECT_EQ(subscriber.calls->size(), 1u);
  const std::string prefix = "The removeHandler call of the multicast closure handler for \"saveOptions\" returned error ";
  // Order matters: the threshold warning is written while subscribing, followed by one line per
  // failed removal in the order they were sent.
  EXPECT_EQ(systemLines,
            (std::vector<std::string>{
                "The number of registered multicast closure handlers for \"saveOptions\" has exceeded the threshold "
                "of 10. Have you forgotten to call removeHandler to unregister your handler? Forgetting to call "
                "removeHandler will lead to a memory leak. Alternatively, if this is a false positive, you might "
                "want to consider increasing the threshold.",
                prefix + "\"Invalid Token\". This means that a token was passed to the removeHandler function that "
                         "appears to be arbitrary (made up). Always use a token that was returned from addHandler!",
                prefix + "\"Token does not belong to closure\". This means that a token was passed to the "
                         "removeHandler function which does not belong to this closure. You seem to have mixed "
                         "tokens.",
                prefix + "\"Token is not registered\". This means that the token was either never registered by "
                         "addHandler or that it has already been removed. It's not allowed to call removeHandler "
                         "with the same token more than once.",
            }));
  // Warnings go to the system log; the intercom's own logger sees just the firing.
  EXPECT_EQ(loggedMessages(), std::vector<std::string>{"saveOptions"});
}

// A firing calls the subscribers that were registered when it began. Whichever handler runs first
// removes the other, yet both are counted, giving 2; the next firing reaches the one that is left,
// giving 3.
TEST_F(VXAppIntercomTests, ASubscriberRemovedDuringAFiringIsStillCalledInIt) {
  auto native = objc::from<objc::Ref<VXAppIntercom>>(intercom);
  // Sized before subscribing because each lambda refers to this vector and reads the other
  // handler's entry; both entries are filled by the time the event fires.
  std::vector<std::string> tokens(2);
  int calls = 0;
  bool removed = false;
  for (int i = 0; i < 2; ++i)
    tokens[i] = native->addWindowTitleOptionsDidChangeHandler([&, i] {
      ++calls;
      // The exchange returns the old value, so the removal happens once, in whichever handler is
      // called first, and the test does not depend on the calling order.
      if (!std::exchange(removed, true)) {
        EXPECT_TRUE(native->removeWindowTitleOptionsDidChangeHandler(tokens[1 - i]));
      }
    });
  native->windowTitleOptionsDidChange();
  EXPECT_EQ(calls, 2);
  native->windowTitleOptionsDidChange();
  EXPECT_EQ(calls, 3);
}

// The handler being run must stay alive until it returns, even though replacing it empties the
// slot of it. The call in progress still gives the old handler's answer, and the next call uses
// the new one.
TEST_F(VXAppIntercomTests, AHandlerMayReplaceItselfWhileItRuns) {
  auto native = objc::from<objc::Ref<VXAppIntercom>>(intercom);
  // A raw pointer is enough because the fixture keeps the intercom alive; a strong reference held
  // by a handler that the intercom itself stores would form a cycle.
  native->setSearchFieldTextHandler([raw = native.get()]() -> std::optional<std::string> {
    std::string capture(256, 'x');  // state the old handler still uses after replacing itself
    raw->setSearchFieldTextHandler([] { return std::optional<std::string>("second"); });
    return capture.substr(0, 5);
  });
  EXPECT_EQ(native->searchFieldText(), "xxxxx");
  EXPECT_EQ(native->searchFieldText(), "second");
  EXPECT_EQ(loggedMessages(), (std::vector<std::string>{"searchFieldText", "searchFieldText"}));
}

// The first call is logged to the old logger although its handler swaps loggers midway, and the
// second goes to the new one, so each logger ends up with one line.
TEST_F(VXAppIntercomTests, ALoggerSetLaterIsUsedFromTheNextCall) {
  const auto later = RecordingLogger::make();
  auto native = objc::from<objc::Ref<VXAppIntercom>>(intercom);
  native->setResetFiltersHandler([&] { native->setLogger(later); });
  objc::send(intercom, "resetFilters");
  objc::send(intercom, "resetFilters");
  EXPECT_EQ(loggedMessages(), std::vector<std::string>{"resetFilters"});
  EXPECT_EQ(later->entries().size(), 1u);
  EXPECT_TRUE(objc::identical(objc::send(intercom, "logger"), Value(later)));
}

// The shared instance must be the same object for every thread that asks for it, while intercoms
// made with new or init keep separate handlers.
TEST(VXAppIntercomLifecycleTests, TheSharedIntercomIsOneAndNewOnesStandApart) {
  const auto* cls = objc::getClass("VXAppIntercom");
  // Sized up front so each thread can write its own element without locking; the threads are
  // joined before the elements are read.
  std::vector<objc::Ref<VXAppIntercom>> seen(4);
  std::vector<std::thread> threads;
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = VXAppIntercom::shared(); });
  for (auto& thread : threads) thread.join();
  for (const auto& s : seen) EXPECT_EQ(s, seen.front());
  EXPECT_TRUE(objc::identical(objc::send(cls, "shared"), Value(seen.front())));

  const Value fresh = objc::send(cls, "new");
  const Value other = objc::send(cls, "init");
  EXPECT_FALSE(objc::identical(fresh, other));
  // An intercom that has not been given a logger already has a VXNilLogger, so the logger is not
  // nil.
  EXPECT_EQ(objc::classOf(objc::send(fresh, "logger"))->name(), "VXNilLogger");
  objc::send(fresh, "setIsMainToolbarVisibleHandler:", objc::to(std::function<bool()>([] { return true; })));
  EXPECT_TRUE(objc::send<bool>(fresh, "isMainToolbarVisible"));
  // The handler was installed on the other instance, so this one still answers its default.
  EXPECT_FALSE(objc::send<bool>(other, "isMainToolbarVisible"));
  EXPECT_EQ(objc::send<std::string>(other, "addSaveOptionsHandler:", objc::to(std::function<void()>([] {}))),
            "saveOptions" + separator + "1");
}

// Nil empties a slot, but for a logger or an event subscriber it ends the process with a message
// naming the selector. Each statement runs in a child process, so the intercom made here survives
// the first check and can be used in the second.
TEST(VXAppIntercomDeathTests, ALoggerAndSubscribersAreRequired) {
  const Value intercom = objc::send(objc::getClass("VXAppIntercom"), "new");
  EXPECT_DEATH(objc::send(intercom, "setLogger:", Value()), "VXAppIntercom: setLogger: needs a logger");
  EXPECT_DEATH(objc::send(intercom, "addSaveOptionsHandler:", Value()),
               "VXAppIntercom: addSaveOptionsHandler: needs a handler");
}

}  // namespace
