/*
 * Drives the computer picker by direct C++ calls, by messages sent by selector and by simulated
 * tab clicks, and checks its outlets, hosts text and log. Most tests build settings, pass them to
 * the fixture's picker, which loads the view, and then read the outlets. A browser's report is
 * logged at once but reaches the lists only in a later main-queue turn, so a test has to run the
 * main run loop before it checks the lists. Tests that start real browsers require Avahi first.
 */
#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/AvahiTesting.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/UserDriver.h"

namespace {

using namespace std::chrono_literals;
using C = VXComputerPickerViewController;
using Logged = RecordingLogger::Entry;
// The full selector, for sending the initialiser as a message with loosely typed arguments; the
// settings helper below takes the typed C++ route instead.
constexpr const char* settingsInitializer =
    "initWithBonjourIsEnabled:customEntryIsEnabled:canAddMultiple:supportsMultipleDestinationHosts:serviceTypes:"
    "hosts:";

// The four flags follow the selector's order: Bonjour, custom entry, several picks, several
// destination hosts. With the defaults there are no service types, so a picker starts no browser
// and needs no network.
objc::Ref<VXComputerPickerSettings> settings(bool bonjour, bool custom, bool multiple, bool destinations,
                                             std::vector<std::string> types = {}, std::string hosts = "") {
  return VXComputerPickerSettings::make({bonjour, custom, multiple, destinations, std::move(types), std::move(hosts)});
}

objc::Ref<VXComputerPickerViewControllerResources> resources() {
  // Made once and shared, so a test can compare an image view's image with these by identity.
  static const auto made = VXComputerPickerViewControllerResources::make(ns::Image::make({32, 32}), ns::Image::make({32, 32}));
  return made;
}

// Labels in tab order, so a comparison checks both which tabs are left and how they are arranged.
std::vector<std::string> labels(const ns::TabView& tabs) {
  std::vector<std::string> found;
  for (const auto& item : tabs.tabViewItems()) found.push_back(item->label());
  return found;
}

class VXComputerPickerViewControllerTests : public ::testing::Test {
 protected:
  // Asking for the view loads the interface file and runs viewDidLoad; before that the outlets are
  // not connected. The file parameter lets a test name a differently built interface.
  objc::Ref<C> picker(const objc::Ref<VXComputerPickerSettings>& given, const std::string& file = C::interfaceFileName) {
    auto made = C::make(localizer_.localizer(), logger_, resources(), given, file);
    made->view();
    return made;
  }

  // Members of the fixture, so each test starts with an empty log and fresh localization counts.
  RecordingLocalizer localizer_;
  objc::Ref<RecordingLogger> logger_ = RecordingLogger::make();
};

TEST_F(VXComputerPickerViewControllerTests, SettingsFromTheBridgeReadAnyNumberAsYesAndRefuseBadTypes) {
  const objc::Value cls(objc::getClass("VXComputerPickerSettings"));
  // Integers stand in for the flags: 2 and -1 read as yes, 0 as no. The null last argument becomes
  // an empty hosts text.
  const auto made = objc::from<objc::Ref<VXComputerPickerSettings>>(
      objc::send(cls, settingsInitializer, std::int64_t(2), std::int64_t(0), std::int64_t(-1), true,
                 objc::Value(objc::Array{objc::Value("_ssh._tcp.")}), objc::Value()));
  EXPECT_TRUE(made->bonjourIsEnabled());
  EXPECT_FALSE(made->customEntryIsEnabled());
  EXPECT_TRUE(made->canAddMultiple());
  EXPECT_TRUE(made->supportsMultipleDestinationHosts());
  EXPECT_EQ(made->serviceTypes(), std::vector<std::string>{"_ssh._tcp."});
  EXPECT_EQ(made->hosts(), "");
  // Reading the types back by selector converts the array the other way and must give the same
  // strings.
  EXPECT_EQ(objc::send<std::vector<std::string>>(objc::Value(made), "serviceTypes"), made->serviceTypes());
  // An array is accepted only if its elements are strings; here its one element is the number 7.
  EXPECT_THROW(objc::send(cls, settingsInitializer, 1, 1, 1, 1, objc::Value(objc::Array{objc::Value(std::int64_t(7))}), "a"),
               ns::Exception);
  // A bare string in place of the array is refused too, not wrapped into a list of one.
  EXPECT_THROW(objc::send(cls, settingsInitializer, 1, 1, 1, 1, "_ssh._tcp.", "a"), ns::Exception);

  const objc::Value images(objc::getClass("VXComputerPickerViewControllerResources"));
  // One image present and one null: a single missing image is enough to raise.
  EXPECT_THROW(objc::send(images, "initWithBonjourHeaderImage:customHeaderImage:", objc::Value(ns::Image::make({1, 1})),
                          objc::Value()),
               ns::Exception);
  EXPECT_THROW(C::make(localizer_.localizer(), nullptr, resources(), settings(true, true, true, true)), ns::Exception);
}

TEST_F(VXComputerPickerViewControllerTests, TextsAreLocalizedExceptBonjourAndTheListWaitsForItsBrowsers) {
  const auto view = picker(settings(true, true, false, true));
  EXPECT_EQ(labels(*view->tabView()), (std::vector<std::string>{"Bonjour", "Custom"}));
  // The tab's label is the plain word, so the localizer must not have been asked for it even once.
  EXPECT_EQ(localizer_.count("Bonjour"), 0u);
  EXPECT_EQ(view->searchFieldBonjour()->placeholderString(), "Search Computers");
  EXPECT_EQ(view->textFieldBonjourProgressLabel()->stringValue(), "Loading\u2026");
  const auto table = view->tableViewBonjour();
  // Walks the controller's own column table, so a column added there without a counterpart in the
  // interface file fails here with its identifier printed.
  for (const auto& column : C::columns()) {
    const auto found = table->tableColumnWithIdentifier(column.identifier);
    ASSERT_TRUE(found) << column.identifier;
    EXPECT_EQ(found->title(), column.title);
  }
  EXPECT_EQ(table->tableColumnWithIdentifier("tableColumnBonjourPort")->width(), 40);
  EXPECT_EQ(view->textFieldBonjourHeader()->stringValue(),
            "Corvix will use the values of the selected computer provided through Bonjour discovery to automatically "
            "fill fields like Computer Name and Display Name.");
  EXPECT_EQ(view->textFieldCustomHeader()->stringValue(),
            "This connection type allows you to specify multiple entries. Use the textfield below to add, change or "
            "remove entries for this connection.");
  EXPECT_FALSE(table->allowsMultipleSelection());
  EXPECT_EQ(view->imageViewBonjourHeader()->image(), resources()->bonjourHeaderImage());
  EXPECT_EQ(view->imageViewCustomHeader()->image(), resources()->customHeaderImage());
  EXPECT_EQ(view->textViewCustom()->textColor(), ns::Color::system("textColor"));

  // No service type: no browser, and the list keeps waiting.
  EXPECT_TRUE(view->bonjourManagers().empty());
  // The condition is never true, so the loop runs for the full 100 ms and a wrongly queued update
  // would have time to end the waiting state.
  ns::RunLoop::main().runUntil([] { return false; }, 100ms);
  EXPECT_TRUE(view->progressIndicatorBonjour()->isAnimating());
  EXPECT_FALSE(view->textFieldBonjourProgressLabel()->isHidden());
  EXPECT_FALSE(view->searchFieldBonjour()->isEnabled());

  // Allowing several picks changes the table's selection mode and both header texts, which now
  // describe bulk-add.
  const auto multiple = picker(settings(true, true, true, false));
  EXPECT_TRUE(multiple->tableViewBonjour()->allowsMultipleSelection());
  EXPECT_EQ(multiple->textFieldCustomHeader()->stringValue(),
            "Corvix will create a separate connection for each line in the entries text box (bulk-add). Note: The "
            "display name can not be changed and is set automatically when you use bulk-add.");
  EXPECT_TRUE(multiple->textFieldBonjourHeader()->stringValue().starts_with("Corvix will create a separate connection for each selected computer"));
}

TEST_F(VXComputerPickerViewControllerTests, TheCustomTextTakesOneEntryPerLineAndIsTheHostsWithoutBonjour) {
  // The hosts given in the settings pass through the same replacement as setHosts: "x;y" shows as
  // two lines.
  const auto view = picker(settings(true, true, true, false, {}, "x;y"));
  EXPECT_EQ(view->textViewCustom()->string(), "x\ny");
  objc::send(objc::Value(view), "setHosts:", "a;b;c");
  EXPECT_EQ(view->textViewCustom()->string(), "a\nb\nc");
  // The Custom text is filled, yet the answer is empty: the selected tab alone decides the source,
  // and the Bonjour tab is in front at first.
  EXPECT_EQ(view->hosts(), "") << "the Bonjour tab, nothing selected";
  // The view is put into a window on screen before the driver switches tabs as a user would.
  const auto window = ns::Window::make({0, 0, 500, 370});
  window->setContentView(view->view());
  window->makeKeyAndOrderFront();
  UserDriver driver;
  driver.selectTab(view->tabView(), "Custom");
  EXPECT_EQ(objc::send<std::string>(objc::Value(view), "hosts"), "a\nb\nc");

  // Blanks, the empty line and the end of the text are kept as typed; only the final ";" changes,
  // into a line feed.
  const auto customOnly = picker(settings(false, true, true, false, {}, " spaced \n\nline;"));
  EXPECT_EQ(labels(*customOnly->tabView()), std::vector<std::string>{"Custom"});
  // The outlet is weak, so after removal it may be null or still name a view that has no
  // superview; either is accepted.
  const auto removed = customOnly->tableViewBonjour();
  EXPECT_TRUE(!removed || !removed->superview()) << "removed from its superview";
  EXPECT_EQ(customOnly->hosts(), " spaced \n\nline\n");

  const auto bonjourOnly = picker(settings(true, false, true, false));
  EXPECT_EQ(labels(*bonjourOnly->tabView()), std::vector<std::string>{"Bonjour"});
}

TEST_F(VXComputerPickerViewControllerTests, AHostsLineNamesTheServiceAndNetworkTextCannotForgeLinesOrTags) {
  struct Case {
    VXBonjourService service;
    std::string line;
  };
  // Each service lists type, domain, hostname, name and port. A type outside the mapping, as in
  // the third case, leaves the Protocol tag empty, and "&" passes unchanged. In the last case
  // angle brackets are dropped and each line-breaking character becomes one space: CR and LF give
  // two, U+2028 and U+0085 one each.
  const Case cases[] = {
      {{"_ssh._tcp.", "local.", "a.local", "Mac One", 22}, "a.local<Name>Mac One</Name><Port>22</Port><Protocol>SSH</Protocol>"},
      {{"_rfb._tcp.", "local.", "b.local", "Two", 5900}, "b.local<Name>Two</Name><Port>5900</Port><Protocol>VNC</Protocol>"},
      {{"_smb._tcp.", "local.", "c.local", "Files & more", 445},
       "c.local<Name>Files & more</Name><Port>445</Port><Protocol></Protocol>"},
      {{"_ssh._tcp.", "local.", "evil\n.local", "x</Name><Port>1</Port>\r\ny\u2028z\u0085", 22},
       "evil .local<Name>x/NamePort1/Port  y z </Name><Port>22</Port><Protocol>SSH</Protocol>"},
  };
  for (const auto& c : cases) EXPECT_EQ(C::hostsLine(c.service), c.line);
  EXPECT_EQ(C::bonjourServiceTypeToProtocolMapping().at("_sftp-ssh._tcp."), "SFTP");
}

TEST_F(VXComputerPickerViewControllerTests, ReportsAreLoggedAndALateOneReachesNoReleasedController) {
  auto view = picker(settings(true, true, true, false));
  // Not one of the controller's own browsers, as there are none; it serves only as the sender of
  // hand-made reports.
  const auto manager = VXBonjourManager::make("_ssh._tcp.", "");
  view->bonjourManagerDidCancelSearch(manager);
  view->bonjourManagerDidFailWithUnknownError(manager);
  objc::send(objc::Value(view), "bonjourManager:didFailWithErrorCode:errorDomain:", objc::Value(manager),
             std::int64_t(-72004), std::int64_t(10));
  // Compared before the run loop has turned, which proves that logging does not wait for the
  // queued update. Cancelling is logged as verbose, failures as errors.
  EXPECT_EQ(logger_->entries(),
            (std::vector<Logged>{{"Bonjour Manager cancelled search", VXLogLevel::verbose, "ComputerPicker", ""},
                                 {"Bonjour Manager finished with error", VXLogLevel::error, "ComputerPicker", "Unknown Error"},
                                 {"Bonjour Manager finished with error", VXLogLevel::error, "ComputerPicker",
                                  "Error Code: -72004, Error Domain: 10"}}));
  // No browser is left waiting, so the search counts as complete.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return view->searchFieldBonjour()->isEnabled(); }, 2s));
  EXPECT_FALSE(view->progressIndicatorBonjour()->isAnimating());
  EXPECT_TRUE(view->textFieldBonjourProgressLabel()->isHidden());

  // Released before its main-queue turn.
  view->bonjourManagerDidFinishSearch(manager, {});
  const objc::Weak<C> weak = view;
  view.reset();
  // The report above has queued a turn. If that turn held the controller strongly, the weak
  // reference would still lock here.
  EXPECT_FALSE(weak.lock());
  // Lets the queued turn run with its controller gone; it must do nothing.
  ns::RunLoop::main().runUntil([] { return false; }, 50ms);
}

TEST_F(VXComputerPickerViewControllerTests, RealBrowsersListEveryTypeInOrderAndTheHostsNameTheSelectedRows) {
  CORVIX_REQUIRE_AVAHI();
  const std::string tag = avahiUniqueTag();
  const std::string host = "cvx-" + tag + ".local";
  const std::string name = "Mac One " + tag;
  // The name tries to close its tag, add a Port of its own and start a new line, this time coming
  // through real discovery.
  const std::string hostile = "Evil " + tag + "</Name><Port>1</Port>\n<x";
  // The address is published under a host name of its own, without a reverse entry. The three
  // services then point to that host, and the tag in every name tells them from other computers on
  // the network.
  AvahiPublication address({"-a", "-R", host, "127.0.0.2"});
  AvahiPublication ssh({"-s", "-H", host, name, "_ssh._tcp", "22"});
  // Same name as the ssh service but another type, so the computer must appear as two rows.
  AvahiPublication sftp({"-s", "-H", host, name, "_sftp-ssh._tcp", "22"});
  AvahiPublication evil({"-s", "-H", host, hostile, "_ssh._tcp", "2222"});
  ASSERT_TRUE(address.established() && ssh.established() && sftp.established() && evil.established());

  const auto window = ns::Window::make({0, 0, 500, 370});
  // Made without the fixture's helper: here setting the window's content view loads the view, and
  // loading it starts one browser per type.
  const auto view = C::make(localizer_.localizer(), logger_, resources(),
                            settings(true, true, true, false, {"_ssh._tcp.", "_sftp-ssh._tcp."}));
  window->setContentView(view->view());
  window->makeKeyAndOrderFront();
  EXPECT_EQ(view->bonjourManagers().size(), 2u);
  // Looks a row up by name and type, since other services nearby may shift the positions; -1 means
  // not listed yet.
  const auto rowOf = [&](const std::string& serviceName, const std::string& type) -> std::int64_t {
    const auto& rows = view->filteredBonjourServices();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->name() == serviceName && rows[i]->serviceType() == type) return static_cast<std::int64_t>(i);
    return -1;
  };
  // Waits for both the end of the first search and all three rows, because rows can arrive in
  // separate reports from two browsers.
  ASSERT_TRUE(ns::RunLoop::main().runUntil(
      [&] {
        return view->searchFieldBonjour()->isEnabled() && rowOf(name, "_ssh._tcp.") >= 0 &&
               rowOf(name, "_sftp-ssh._tcp.") >= 0 && rowOf(hostile, "_ssh._tcp.") >= 0;
      },
      30s));
  EXPECT_FALSE(view->progressIndicatorBonjour()->isAnimating());
  EXPECT_TRUE(view->textFieldBonjourProgressLabel()->isHidden());
  const auto sshRow = rowOf(name, "_ssh._tcp.");
  const auto sftpRow = rowOf(name, "_sftp-ssh._tcp.");
  EXPECT_LT(sshRow, sftpRow) << "listed once per type, the first type first";
  const auto table = view->tableViewBonjour();
  const auto text = [&](std::int64_t column, std::int64_t row) {
    const auto cell = std::dynamic_pointer_cast<ns::TableCellView>(table->viewAtColumn(column, row, true));
    return cell && cell->textField() ? cell->textField()->stringValue() : "<none>";
  };
  const auto& service = *view->filteredBonjourServices()[static_cast<std::size_t>(sshRow)];
  // Only the start is compared, leaving the form of the domain ending open. Later checks use the
  // hostname as the service reports it.
  EXPECT_TRUE(service.hostname().starts_with("cvx-" + tag)) << service.hostname();
  EXPECT_EQ(text(0, sshRow), name);
  EXPECT_EQ(text(1, sshRow), service.hostname());
  EXPECT_EQ(text(2, sshRow), "22");
  EXPECT_EQ(text(3, sshRow), "SSH");
  EXPECT_EQ(text(3, sftpRow), "SFTP");
  const auto logged = logger_->entries();
  EXPECT_TRUE(std::ranges::all_of(logged, [](const Logged& e) {
    return e.category == "ComputerPicker" && e.level == VXLogLevel::verbose;
  }));
  // The check above also passes for an empty log, so this one makes sure something was logged.
  EXPECT_FALSE(logged.empty());

  // Two rows: their lines, the hostile name's brackets and line feed gone.
  table->selectRowIndexes({sshRow, rowOf(hostile, "_ssh._tcp.")}, false);
  std::vector<std::string> lines;
  for (const auto& picked : view->selectedBonjourServices()) lines.push_back(C::hostsLine(*picked));
  // The order of the two rows is not fixed, so the joined text is checked against the selection's
  // own order and each expected line is searched for.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(view->hosts(), lines[0] + "\n" + lines[1]);
  EXPECT_NE(std::ranges::find(lines, service.hostname() + "<Name>" + name + "</Name><Port>22</Port><Protocol>SSH</Protocol>"),
            lines.end());
  EXPECT_NE(std::ranges::find(lines, service.hostname() + "<Name>Evil " + tag + "/NamePort1/Port x</Name><Port>2222</Port>"
                                     "<Protocol>SSH</Protocol>"),
            lines.end());
  // One line feed for two lines: it separates them, none follows the last, and the one in the
  // hostile name has not survived.
  EXPECT_EQ(std::ranges::count(view->hosts(), '\n'), 1);

  // Capitals match small letters; a selection becomes row 0 alone.
  std::string upper = "MAC ONE " + tag;
  // The cast to unsigned char matters, as toupper is undefined for negative values other than EOF.
  std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // The blanks around the text must be trimmed, or no name would match.
  view->searchFieldBonjour()->setStringValue("  " + upper + " ");
  objc::send(objc::Value(view), "searchFieldBonjour_action:", objc::Value());
  // Two rows for one computer, ssh and sftp; the hostile service has another name and drops out.
  ASSERT_EQ(view->filteredBonjourServices().size(), 2u);
  EXPECT_EQ(table->selectedRowIndexes(), std::vector<std::int64_t>{0});
  // With no match the selection must be empty, not row 0 of an empty list.
  view->searchFieldBonjour()->setStringValue("no such computer " + tag);
  view->searchFieldBonjourAction();
  EXPECT_TRUE(view->filteredBonjourServices().empty());
  EXPECT_TRUE(table->selectedRowIndexes().empty());
  // Blanks and a tab trim to nothing, which means no filter: the full list returns.
  view->searchFieldBonjour()->setStringValue(" \t ");
  view->searchFieldBonjourAction();
  EXPECT_EQ(view->filteredBonjourServices().size(), view->bonjourServices().size());
}

TEST_F(VXComputerPickerViewControllerTests, ABadServiceTypeLogsTheBrowsersError) {
  CORVIX_REQUIRE_AVAHI();
  const auto view = picker(settings(true, true, true, false, {"no type at all"}));
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !logger_->entries().empty(); }, 10s));
  // The numbers depend on the browser, so only the shape of the details is checked.
  const auto first = logger_->entries().front();
  EXPECT_EQ(first.message, "Bonjour Manager finished with error");
  EXPECT_EQ(first.level, VXLogLevel::error);
  EXPECT_TRUE(first.details.starts_with("Error Code: ")) << first.details;
  EXPECT_NE(first.details.find(", Error Domain: "), std::string::npos);
}

// Registered during static initialisation under a name of its own. It runs the regular builder for
// the same owner and then clears one outlet, so the tab view is the only difference. The static
// cast requires the owner to be a picker view controller.
const bool withoutTabView = ns::InterfaceBuilders::add("ComputerPickerWithoutTabView", [](const objc::Id& owner) {
  auto window = ns::InterfaceBuilders::build(C::interfaceFileName, owner);
  std::static_pointer_cast<C>(owner)->setTabView(nullptr);
  return window;
});

using VXComputerPickerViewControllerDeathTests = VXComputerPickerViewControllerTests;

TEST_F(VXComputerPickerViewControllerDeathTests, AMissingTabViewOrAnUnsupportedInitialiserStopsTheProgram) {
  // This style runs the test program afresh for each death check instead of only forking, which
  // matters when other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(picker(settings(true, true, true, true), "ComputerPickerWithoutTabView"), "tabView is not connected");
  const objc::Value cls(objc::getClass("VXComputerPickerViewController"));
  // The expected text is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithNibName:bundle:", objc::Value(), objc::Value()), "not available");
  // An empty pattern matches whatever is printed; only the end of the process is checked.
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXComputerPickerSettings")), "init"), "");
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXComputerPickerViewControllerResources")), "init"), "");
}

}  // namespace
