/*
 * Checks which objects the intercom reports as clicked or selected, given the kind of active
 * object and the handlers installed. Each row of a table holds a window state, the identifiers
 * expected back and the log expected from the query. The test gives every row a new intercom,
 * installs handlers for the fields that row fills in, sends the query by selector and compares
 * both results. The log matters as much as the answer, because it shows which slots were
 * consulted, in what order, and where the search stopped.
 */
#include <gtest/gtest.h>

#include "CorvixNativeUI/Intercom/AppIntercom/VXAppIntercom.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLogger.h"

namespace {

// The four identifiers differ so that an answer reveals which slot supplied it.
const ns::UUID clicked = *ns::UUID::fromString("11111111-1111-4111-8111-111111111111");
const ns::UUID dashboardA = *ns::UUID::fromString("22222222-2222-4222-8222-222222222222");
const ns::UUID dashboardB = *ns::UUID::fromString("33333333-3333-4333-8333-333333333333");
const ns::UUID selected = *ns::UUID::fromString("44444444-4444-4444-8444-444444444444");

// What the managed program's handlers answer; absent fields leave that slot empty.
struct Window {
  std::optional<ns::UUID> clickedNavigationPanelItem;
  // An empty list is not the same as an absent one: it installs a handler that answers with no
  // items.
  std::optional<std::vector<ns::UUID>> clickedDashboardItems;
  std::optional<bool> isDashboardFirstResponder;
  std::optional<std::vector<ns::UUID>> selectedDashboardItems;
  std::optional<ns::UUID> selectedNavigationPanelItem;
};

struct Case {
  const char* what;
  // Passed as a plain integer; in the table 1 consults the dashboard before the panel, 2 goes to
  // the panel, and 0, 7 and -1 consult neither selection.
  std::int64_t kind;
  Window window;
  std::vector<ns::UUID> result;
  std::vector<std::string> logged;
};

const std::string query = "clickedOrSelectedItems";
const std::string clickedNav = "clickedNavigationPanelItem";
const std::string clickedDash = "clickedDashboardItems";
const std::string dashFirst = "isDashboardFirstResponder";
const std::string selectedDash = "selectedDashboardItems";
const std::string selectedNav = "selectedNavigationPanelItem";

// Every slot has an answer here, so getting back just the clicked item proves that it takes
// precedence.
const Window everything{clicked, std::vector{dashboardA}, true, std::vector{dashboardB}, selected};
// The clicked list is installed but empty, so the query has to move on to the selections.
const Window onlySelections{std::nullopt, std::vector<ns::UUID>{}, false, std::vector{dashboardB}, selected};

// Once the dashboard is first responder its answer is final: with an empty dashboard selection the
// result is empty, and selectedNav stays out of the log although the panel has a selection.
const Case cases[] = {
    {"nothing installed, unspecified", 0, {}, {}, {query, clickedNav, clickedDash}},
    {"nothing installed, dashboard", 1, {}, {}, {query, clickedNav, clickedDash, dashFirst, selectedNav}},
    {"nothing installed, navigation panel", 2, {}, {}, {query, clickedNav, clickedDash, selectedNav}},
    {"nothing installed, unknown kind", 7, {}, {}, {query, clickedNav, clickedDash}},
    {"a clicked item is the whole answer", 1, everything, {clicked}, {query, clickedNav}},
    {"clicked dashboard items come next", 2, {std::nullopt, std::vector{dashboardA, dashboardB}, true, {}, selected},
     {dashboardA, dashboardB}, {query, clickedNav, clickedDash}},
    {"the first-responder dashboard answers even when empty", 1,
     {std::nullopt, std::nullopt, true, std::vector<ns::UUID>{}, selected}, {},
     {query, clickedNav, clickedDash, dashFirst, selectedDash}},
    {"the first-responder dashboard's selection", 1, {std::nullopt, std::nullopt, true, std::vector{dashboardB}, {}},
     {dashboardB}, {query, clickedNav, clickedDash, dashFirst, selectedDash}},
    {"a dashboard that is not first responder defers to the panel", 1, onlySelections, {selected},
     {query, clickedNav, clickedDash, dashFirst, selectedNav}},
    {"the panel's selection", 2, onlySelections, {selected}, {query, clickedNav, clickedDash, selectedNav}},
    {"unspecified ignores selections", 0, onlySelections, {}, {query, clickedNav, clickedDash}},
    {"an unknown kind ignores selections", 7, onlySelections, {}, {query, clickedNav, clickedDash}},
    {"a negative kind ignores selections", -1, onlySelections, {}, {query, clickedNav, clickedDash}},
};

TEST(VXAppIntercomSelectionTests, ClickedItemsFirstThenTheSelectionTheKindNames) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto intercom = VXAppIntercom::make();
    const auto logger = RecordingLogger::make();
    intercom->setLogger(logger);
    const Window& w = c.window;
    // The lambdas copy the whole window, so a handler does not depend on the loop's reference.
    if (w.clickedNavigationPanelItem)
      intercom->setClickedNavigationPanelItemHandler([w] { return w.clickedNavigationPanelItem; });
    if (w.clickedDashboardItems) intercom->setClickedDashboardItemsHandler([w] { return w.clickedDashboardItems; });
    if (w.isDashboardFirstResponder)
      intercom->setIsDashboardFirstResponderHandler([w] { return *w.isDashboardFirstResponder; });
    if (w.selectedDashboardItems) intercom->setSelectedDashboardItemsHandler([w] { return w.selectedDashboardItems; });
    if (w.selectedNavigationPanelItem)
      intercom->setSelectedNavigationPanelItemHandler([w] { return w.selectedNavigationPanelItem; });

    const auto result = objc::send<std::vector<ns::UUID>>(objc::Value(intercom),
                                                          "clickedOrSelectedItemsActiveObjectSelectionKind:", c.kind);
    EXPECT_EQ(result, c.result);
    std::vector<std::string> logged;
    for (const auto& entry : logger->entries()) {
      logged.push_back(entry.message);
      // The expected entry borrows the message from the entry itself, so this checks the other
      // fields; the names and their order are compared after the loop.
      EXPECT_EQ(entry, (RecordingLogger::Entry{entry.message, VXLogLevel::verbose, "Event Hub", ""}));
    }
    EXPECT_EQ(logged, c.logged);
  }
}

}  // namespace
