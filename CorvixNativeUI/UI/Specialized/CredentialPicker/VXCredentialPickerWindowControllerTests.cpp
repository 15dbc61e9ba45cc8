/*
 * Checks the credential picker from the outside: row order, cells, search, keyboard, check boxes,
 * ways of being shown and handling of bad input. The fixture's picker builds a controller and
 * loads its window; a test then reads the outlets directly or passes an action to run, which shows
 * the front window and performs the action once the modal session starts. Expected texts are in
 * angle brackets because the recording localizer wraps each key, so a text that skipped
 * translation would not match.
 */
#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowController.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "CorvixNativeUI/Alerts/Sheets/VXSheetManager.h"
#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBN.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using objc::Value;
using C = VXCredentialPickerWindowController;
using Mode = C::Mode;

// Registers, during static initialisation, an interface whose builder returns no window. The sheet
// test names it to reach the path where showModal has nothing to show.
const bool noWindow = ns::InterfaceBuilders::add("TestCredentialPickerWithoutWindow", [](const objc::Id&) {
  return objc::Ref<ns::Window>();
});

struct VXCredentialPickerWindowControllerTests : testing::Test {
  VXCredentialPickerWindowControllerTests() { VXZXCVBN::loadFrequencyLists({{"passwords", {"password"}}}, {}); }

  static Ref<C::Credential> credential(const std::string& name, bool favorite = false, const std::string& user = "",
                                       const std::string& path = "") {
    // The id is derived from the name, so credential("B") is answered as "id-B". Two credentials
    // of the same name would also share an id, so the tie check builds its second one by hand.
    return C::Credential::make("id-" + name, name, path, nullptr, favorite, user);
  }
  // The default search of a single "?" leaves the search field empty, as the search test confirms,
  // so the whole list is shown unless a test asks otherwise.
  Ref<C> picker(C::Credentials credentials, std::int64_t mode = 0, const std::string& search = "?",
                bool requestPermissions = true, const std::string& username = "", const std::string& password = "") {
    auto made = C::make(localizer.localizer(), resources,
                        C::Configuration::make(mode, "Title", "Subtitle", search, requestPermissions, username, password),
                        std::move(credentials));
    // Asking for the window loads the interface; the outlets that the tests read are connected
    // only after that.
    made->window();
    return made;
  }
  // The rows as the table shows them: group names in brackets, credentials by name.
  static std::vector<std::string> shown(const C& c) {
    std::vector<std::string> names;
    // Each row is a group or a credential, so a failed cast to Group means the second cast holds.
    // A third kind of row would make it null.
    for (const auto& row : c.rows())
      if (const auto group = std::dynamic_pointer_cast<C::Group>(row))
        names.push_back("[" + group->name() + "]");
      else
        names.push_back(std::dynamic_pointer_cast<C::Credential>(row)->name());
    return names;
  }
  // Runs the picker with a visible front window, acting in it as the user.
  Ref<C::Result> run(const Ref<C>& c, std::function<void()> act) {
    front->makeKeyAndOrderFront();
    // The flag lives behind a shared pointer because the lambda is not mutable and may be copied,
    // and each copy has to see that the action was already done.
    driver.whenModal([act = std::move(act), done = std::make_shared<bool>(false)](const Ref<ns::Window>&) {
      // A sheet announces itself and its session; the user acts once.
      if (std::exchange(*done, true)) return;
      act();
    });
    return c->showModal();
  }

  UserDriver driver;
  RecordingLocalizer localizer{[](const std::string& key) { return "<" + key + ">"; }};
  Ref<ns::Image> image = ns::Image::make({16, 16});
  Ref<C::Resources> resources = C::Resources::make(image, ns::Image::make({8, 8}));
  Ref<ns::Window> front = ns::Window::make({100, 100, 800, 600});
};

TEST_F(VXCredentialPickerWindowControllerTests, RowsGroupFavouritesFirstAndFollowTheSortOrder) {
  // User names u1, u2, u3 belong to C, B, A and paths p1, p2, p3 to A, C, B, which gives the
  // expected orders in the table below.
  const auto c = picker({credential("B", false, "u2", "p3"), credential("A", true, "u3", "p1"), credential("C", false, "u1", "p2")});
  EXPECT_EQ(shown(*c), (std::vector<std::string>{"[<Favorite Credentials>]", "A", "[<All Credentials>]", "B", "C"}));
  const auto table = c->tableViewCredentials();
  // Row 0 is a heading, so the first selectable row is 1. The five rows are three credentials and
  // two headings.
  EXPECT_EQ(table->selectedRow(), 1);
  EXPECT_TRUE(table->isGroupRow(0));
  EXPECT_FALSE(table->shouldSelectRow(2));
  EXPECT_EQ(table->numberOfRows(), 5);

  table->clickHeaderOfColumn(0);
  EXPECT_EQ(shown(*c), (std::vector<std::string>{"C", "B", "A"})) << "descending: no headings, favourites mixed in";
  const struct {
    const char* key;
    bool ascending;
    std::vector<std::string> names;
  } orders[] = {
      {"Username", true, {"C", "B", "A"}},
      {"Username", false, {"A", "B", "C"}},
      {"Path", true, {"A", "C", "B"}},
      {"Path", false, {"B", "C", "A"}},
  };
  for (const auto& order : orders) {
    table->setSortDescriptors({ns::SortDescriptor::make(std::string(order.key), order.ascending)});
    EXPECT_EQ(shown(*c), order.names) << order.key << " " << order.ascending;
  }

  // Zulu comes before alpha because Z (U+005A) is below a (U+0061): the order is case-sensitive.
  // The letter e with U+0301 composes to U+00E9, so the last two names compare equal and stay in
  // input order, after "same" because U+00E9 is above s.
  const auto plain = picker({credential("alpha"), credential("Zulu"), credential("e\u0301"), credential("\u00e9"),
                             credential("same"), C::Credential::make("second", "same", "", nullptr, false, "")});
  EXPECT_EQ(shown(*plain), (std::vector<std::string>{"Zulu", "alpha", "same", "same", "e\u0301", "\u00e9"}))
      << "code points after composition, no headings without favourites";
  EXPECT_EQ(std::dynamic_pointer_cast<C::Credential>(plain->rows()[2])->id(), "id-same") << "ties keep the input order";
  EXPECT_EQ(plain->tableViewCredentials()->selectedRow(), 0);
  EXPECT_EQ(shown(*picker({credential("F", true)})), (std::vector<std::string>{"[<Favorite Credentials>]", "F"}));
}

TEST_F(VXCredentialPickerWindowControllerTests, CellsShowEachColumnAndTheFavouriteMark) {
  const auto icon = ns::Image::make({16, 16});
  const auto c = picker({C::Credential::make("1", "mail", "ALPHA/x", icon, true, "u")});
  const auto table = c->tableViewCredentials();
  // Goes through the selector, as the table's delegate call would, and so can pass a nil column,
  // which is how a table asks for a group row's view.
  const auto cell = [&](const Value& column, std::int64_t row) {
    return std::dynamic_pointer_cast<ns::TableCellView>(
        objc::send<Ref<ns::View>>(Value(c), "tableView:viewForTableColumn:row:", Value(table), column, row));
  };
  EXPECT_EQ(cell(Value(), 0)->textField()->stringValue(), "<Favorite Credentials>");
  EXPECT_FALSE(cell(Value(c->tableColumnCredentialName()), 0)) << "a heading has no column views";
  const auto name = cell(Value(c->tableColumnCredentialName()), 1);
  EXPECT_EQ(name->identifier(), "CellNameFavorite");
  EXPECT_EQ(name->textField()->stringValue(), "mail");
  EXPECT_EQ(name->imageView()->image(), icon);
  EXPECT_EQ(std::dynamic_pointer_cast<ns::ImageView>(name->viewWithTag(C::viewTagImageViewFavorite))->image(),
            resources->favoriteImage());
  EXPECT_EQ(cell(Value(c->tableColumnCredentialUsername()), 1)->textField()->stringValue(), "u");
  EXPECT_EQ(cell(Value(c->tableColumnCredentialPath()), 1)->textField()->stringValue(), "ALPHA/x");
  // A credential row without a column and a row beyond the end both give no view rather than
  // failing. With one favourite there are only rows 0 and 1.
  EXPECT_FALSE(cell(Value(), 1));
  EXPECT_FALSE(cell(Value(c->tableColumnCredentialPath()), 7));
  EXPECT_EQ(c->tableColumnCredentialName()->title(), "<Credential Name>");
  EXPECT_EQ(c->textFieldUsernameLabel()->stringValue(), "<Username>:");
  EXPECT_EQ(c->window()->title(), "<Credential Picker>");
  EXPECT_EQ(localizer.count("Username"), 1u) << "each text is translated once";
}

TEST_F(VXCredentialPickerWindowControllerTests, TheSearchTextFiltersNamesAndUserNamesNotPaths) {
  const auto c = picker({C::Credential::make("1", "mail", "ALPHA", nullptr, false, "u"), credential("other", false, "x y")});
  // Blank text of spaces or tabs keeps both rows. MAI finds mail whatever the case, U finds only
  // the user name u, and ALP finds nothing although it starts a path. Other text is not trimmed: "
  // mail" has no match, while " y" matches inside "x y".
  const struct {
    const char* search;
    std::size_t rows;
  } cases[] = {{"", 2}, {"  ", 2}, {"\t", 2}, {"MAI", 1}, {"U", 1}, {"ALP", 0}, {" mail", 0}, {" y", 1}, {"zzz", 0}};
  for (const auto& test : cases) {
    c->searchFieldCredentials()->setStringValue(test.search);
    c->searchFieldCredentialsAction();
    EXPECT_EQ(c->rows().size(), test.rows) << "\"" << test.search << "\"";
  }
  EXPECT_EQ(c->tableViewCredentials()->selectedRow(), -1) << "nothing to select";
  EXPECT_EQ(picker({}, 0, "?")->searchFieldCredentials()->stringValue(), "");
  EXPECT_EQ(picker({credential("??")}, 0, "??")->searchFieldCredentials()->stringValue(), "??");
  EXPECT_EQ(picker({}, 0, "? ")->searchFieldCredentials()->stringValue(), "? ");
}

TEST_F(VXCredentialPickerWindowControllerTests, TheSearchFieldsKeysMoveFocusDecideAndWalkTheRows) {
  // The rows are heading, A, heading, B, C, numbered 0 to 4, with A selected at 1. Down therefore
  // goes to 3, then 4, and up returns to 3.
  const auto c = picker({credential("A", true), credential("B"), credential("C")});
  const auto search = c->searchFieldCredentials();
  const auto table = c->tableViewCredentials();
  // Collects three kinds of values in order: the row after each arrow key, 1 if Tab moved the
  // focus to the table, and the row count after typing b.
  std::vector<std::int64_t> selected;
  const auto result = run(c, [&] {
    const auto window = c->window();
    window->makeFirstResponder(search);
    driver.sendCommand(search, "moveDown:");
    selected.push_back(table->selectedRow());
    driver.sendCommand(search, "moveDown:");
    selected.push_back(table->selectedRow());
    driver.sendCommand(search, "moveUp:");
    selected.push_back(table->selectedRow());
    driver.sendCommand(search, "insertTab:");
    selected.push_back(window->firstResponder() == table ? 1 : 0);
    driver.typeKey(window, "b");
    selected.push_back(static_cast<std::int64_t>(c->rows().size()));
    // Filtering by b left B as the single row, with no heading as it is not a favourite, so Return
    // answers with it.
    driver.sendCommand(search, "insertNewline:");
  });
  EXPECT_EQ(selected, (std::vector<std::int64_t>{3, 4, 3, 1, 1})) << "the arrows skip the heading";
  ASSERT_TRUE(result);
  EXPECT_EQ(search->stringValue(), "b") << "a letter typed in the table replaces the search text";
  EXPECT_EQ(result->mode(), Mode::selectCredential);
  EXPECT_EQ(result->selectedCredentialID(), "id-B");

  const auto escaped = picker({credential("A")});
  EXPECT_FALSE(run(escaped, [&] {
    escaped->window()->makeFirstResponder(escaped->searchFieldCredentials());
    driver.sendCommand(escaped->searchFieldCredentials(), "cancelOperation:");
  }));
}

TEST_F(VXCredentialPickerWindowControllerTests, TheCheckBoxesSwitchWhatIsEnabledAndWhatOKAnswers) {
  const auto c = picker({credential("A")}, 0, "?", true, "preset", "s3cret");
  const auto specify = c->checkBoxSpecifyUsernameAndPassword();
  const auto request = c->checkBoxRequestPermissions();
  const auto box = c->boxSpecifyUsernameAndPassword();
  const auto height = c->constraintHeightBoxSpecifyUsernameAndPassword();
  EXPECT_EQ(c->textFieldUsername()->stringValue(), "preset");
  EXPECT_TRUE(box->isHidden());
  EXPECT_EQ(height->constant(), 0);
  EXPECT_EQ(height->animatedChanges(), 0u) << "the set-up does not animate";
  const auto states = [&] {
    return std::vector<bool>{c->tableViewCredentials()->isEnabled(), c->searchFieldCredentials()->isEnabled(),
                             specify->isEnabled(), c->textFieldUsername()->isEnabled(), c->textFieldPassword()->isEnabled()};
  };
  EXPECT_EQ(states(), (std::vector<bool>{true, true, true, false, false}));
  // The state is set directly, so the actions are called by hand to bring the other controls in
  // line. The second action must not undo the first, as its own box is still off.
  specify->setState(ns::ControlState::on);
  c->checkBoxSpecifyUsernameAndPasswordAction();
  c->checkBoxRequestPermissionsAction();
  EXPECT_EQ(states(), (std::vector<bool>{false, false, true, true, true}));
  EXPECT_FALSE(box->isHidden());
  EXPECT_EQ(height->constant(), C::boxHeightShown);
  EXPECT_EQ(height->animatedChanges(), 1u);
  // A mixed state counts as requesting: the list, the specify box and both text fields are all
  // disabled.
  request->setState(ns::ControlState::mixed);
  c->checkBoxRequestPermissionsAction();
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, false}));
  EXPECT_FALSE(box->isHidden()) << "the box stays as it is";

  const auto typed = picker({credential("A")}, 1, "?", true, "", "");
  const auto result = run(typed, [&] { typed->buttonOKAction(); });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->mode(), Mode::specifyUsernameAndPassword);
  EXPECT_EQ(result->username(), "") << "both strings, empty ones too";
  EXPECT_EQ(result->password(), "");
  EXPECT_FALSE(result->selectedCredentialID());

  // Started in mode 2 without offering the request: the check box is hidden and disabled and the
  // list remains usable, yet OK still answers requestPermissions.
  const auto hidden = picker({credential("A")}, 2, "?", false);
  EXPECT_TRUE(hidden->checkBoxRequestPermissions()->isHidden());
  EXPECT_FALSE(hidden->checkBoxRequestPermissions()->isEnabled());
  EXPECT_TRUE(hidden->tableViewCredentials()->isEnabled());
  const auto permissions = run(hidden, [&] { hidden->buttonOKAction(); });
  ASSERT_TRUE(permissions);
  EXPECT_EQ(permissions->mode(), Mode::requestPermissions);

  const auto odd = picker({credential("A")}, 7);
  EXPECT_EQ(odd->configuration()->mode(), 7) << "kept as given";
  EXPECT_EQ(odd->checkBoxSpecifyUsernameAndPassword()->state(), ns::ControlState::off);
  EXPECT_EQ(odd->checkBoxRequestPermissions()->state(), ns::ControlState::off);
}

TEST_F(VXCredentialPickerWindowControllerTests, TheTypedPasswordLeavesOnlyInTheResult) {
  const auto c = picker({}, 1, "?", true, "me", "s3cret");
  const auto result = run(c, [&] { driver.pressButton(c->window(), "<OK>"); });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->password(), "s3cret");
  EXPECT_EQ(c->textFieldPassword()->stringValue(), "") << "the dialog forgets it";
  const auto cancelled = picker({}, 1, "?", true, "me", "s3cret");
  EXPECT_FALSE(run(cancelled, [&] { driver.pressButton(cancelled->window(), "<Cancel>"); }));
  EXPECT_EQ(cancelled->textFieldPassword()->stringValue(), "");
}

TEST_F(VXCredentialPickerWindowControllerTests, ItIsASheetOnAVisibleFrontWindowElseATitledModalWindow) {
  const auto c = picker({credential("A"), credential("B")});
  bool listed = false;
  const auto result = run(c, [&] {
    // Recorded while the sheet is up and checked afterwards, because the sheet has left the
    // manager once run returns.
    listed = vx_sheetManager(*ns::Application::shared())->frontmostSheet() == c->window() && c->window()->sheetParent() == front;
    // Without favourites there is no heading, so row 1 is B; the last argument is the click count.
    driver.clickRow(c->tableViewCredentials(), 1, 2);
  });
  EXPECT_TRUE(listed);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->selectedCredentialID(), "id-B") << "a double-click acts as OK";
  EXPECT_FALSE(vx_sheetManager(*ns::Application::shared())->hasAnySheet());
  EXPECT_FALSE(c->window()->isVisible());
  EXPECT_FALSE(front->attachedSheet());

  // With no visible front window the picker has nothing to attach to. The driver is used directly
  // here, since run would show front again.
  front->orderOut();
  const auto alone = picker({credential("A")});
  Ref<ns::Window> modal;
  driver.whenModal([&](const Ref<ns::Window>& window) {
    modal = window;
    alone->buttonOKAction();
  });
  EXPECT_TRUE(alone->showModal());
  EXPECT_EQ(modal, alone->window());
  EXPECT_EQ(alone->window()->styleMask(), ns::Window::titled);

  const auto aborted = picker({credential("A")});
  driver.whenModal([](const Ref<ns::Window>&) { ns::Application::shared()->abortModal(); });
  EXPECT_FALSE(aborted->showModal());

  // A double-click that answered would leave a result; null shows that only the Cancel counted.
  const auto permissions = picker({credential("A")}, 2);
  EXPECT_TRUE(run(permissions, [&] {
    permissions->tableViewDidDoubleClick();
    permissions->buttonCancelAction();
  }) == nullptr) << "no double-click while asking for permissions";

  EXPECT_FALSE(C::make(localizer.localizer(), resources, C::Configuration::make(0, "", "", "", false, "", ""), {},
                       "TestCredentialPickerWithoutWindow")
                   ->showModal());
}

TEST_F(VXCredentialPickerWindowControllerTests, AReleasedPickerLetsGoOfItsTable) {
  auto c = picker({credential("A")});
  // The test holds the table and its window on their own, so that they outlive the picker and the
  // table's links can be checked after c is dropped.
  const auto table = c->tableViewCredentials();
  const auto window = c->window();
  c.reset();
  EXPECT_FALSE(table->dataSource());
  EXPECT_FALSE(table->delegate());
  EXPECT_FALSE(table->target());
  EXPECT_FALSE(table->doubleAction());
}

TEST_F(VXCredentialPickerWindowControllerTests, WhatTheManagedProgramHandsInIsChecked) {
  const auto configuration = C::Configuration::make(0, "", "", "", false, "", "");
  const Value list(objc::Array{Value(credential("A")), Value("not a credential")});
  // Each row spoils one argument: nil localizer, nil resources, nil configuration, then a list
  // whose second entry is a string.
  const std::vector<std::vector<Value>> attempts = {
      {Value(), Value(resources), Value(configuration), Value(objc::Array{})},
      {localizer.object(), Value(), Value(configuration), Value(objc::Array{})},
      {localizer.object(), Value(resources), Value(), Value(objc::Array{})},
      {localizer.object(), Value(resources), Value(configuration), list},
  };
  for (const auto& args : attempts) {
    // Allocation and initialisation are separate sends, so that the object can still be examined
    // after the throw. Its localizer must be unset even when a later argument was the bad one.
    const auto made = objc::send<Value>(Value(objc::getClass("VXCredentialPickerWindowController")), "alloc");
    try {
      objc::send(made, "initWithLocalizer:resources:configuration:credentials:", args[0], args[1], args[2], args[3]);
      ADD_FAILURE() << "taken";
    } catch (const ns::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException");
    }
    EXPECT_FALSE(std::dynamic_pointer_cast<C>(*made.object())->localizer());
  }
  EXPECT_THROW(C::Resources::make(nullptr, image), ns::Exception);
  const auto nils = objc::send<Value>(
      objc::send<Value>(Value(objc::getClass("VXCredentialPickerWindowControllerConfiguration")), "alloc"),
      "initWithMode:title:subtitle:searchString:showRequestPermissions:username:password:", 1, Value(), Value(), Value(),
      false, Value(), Value());
  EXPECT_EQ(std::dynamic_pointer_cast<C::Configuration>(*nils.object())->title(), "");
  EXPECT_FALSE(vx_credentialPickerModeFromRawValue(3));
  EXPECT_FALSE(vx_credentialPickerModeFromRawValue(-1));
  EXPECT_EQ(vx_credentialPickerModeFromRawValue(2), Mode::requestPermissions);
}

TEST(VXCredentialPickerWindowControllerDeathTests, RefusedInitializersStopTheProgram) {
  // The threadsafe style starts the test program anew for the child instead of continuing from a
  // plain fork, which matters when other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Value cls(objc::getClass("VXCredentialPickerWindowController"));
  // The message is matched as a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithWindow:", Value()), "init\\(window:\\)");
  EXPECT_DEATH(objc::send(cls, "init"), "has not been implemented");
  EXPECT_DEATH(objc::send(Value(objc::getClass("VXCredentialPickerWindowControllerConfiguration")), "init"),
               "has not been implemented");
}

}  // namespace
