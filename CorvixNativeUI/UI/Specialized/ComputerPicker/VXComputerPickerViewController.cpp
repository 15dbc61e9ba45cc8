/*
 * Runs the computer picker: it searches for Bonjour services, shows them in a filterable list, and
 * turns the user's choice or typed text into host lines. Loading the view starts one manager per
 * service type, and each manager callback is logged and then queues update on the main thread.
 * There the full service list is rebuilt, filtered and shown, and the table reads only the
 * filtered list. The settings decide which tabs remain, and hosts answers from the tab that is
 * selected. Loading must follow initialization, since the localizer, logger, resources and
 * settings are used without further checks.
 */
#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerViewController.h"

#include <algorithm>

#include "Platform/AppKit/TableCellView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXComputerPickerViewController;

constexpr const char* bulkAddCustomText =
    "Corvix will create a separate connection for each line in the entries text box (bulk-add). Note: The display "
    "name can not be changed and is set automatically when you use bulk-add.";

// The table is assembled in code because the fixed entries are joined by the Bonjour delegate
// protocol's methods and by accessors generated from the outlet list.
std::vector<objc::MethodDef> methods() {
  std::vector<objc::MethodDef> list = {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) {
         ns::fatal("VXComputerPickerViewController: init(nibName:bundle:) is not available");
       }},
      {"localizer", &C::localizer},
      {"logger", &C::logger},
      {"resources", &C::resources},
      {"settings", &C::settings},
      {"hosts", &C::hosts},
      {"setHosts:", [](C& self, const std::optional<std::string>& hosts) { self.setHosts(hosts.value_or("")); }},
      {"viewDidLoad", &C::viewDidLoad},
      {"searchFieldBonjour_action:", [](C& self, const objc::Value&) { self.searchFieldBonjourAction(); }},
      // The search field's delegate: the list follows each keystroke.
      {"controlTextDidChange:", [](C& self, const objc::Value&) { self.searchFieldBonjourAction(); }},
      {"tableView_doubleAction:", [](C& self, const objc::Value&) { self.tableViewDoubleAction(); }},
      {"numberOfRowsInTableView:", [](const C& self, const objc::Value&) { return self.numberOfRows(); }},
      {"tableView:viewForTableColumn:row:",
       [](C& self, const objc::Value&, const objc::Ref<ns::TableColumn>& column, std::int64_t row) {
         return self.viewForTableColumn(column, row);
       }},
      {"tableView:isGroupRow:", [](const C&, const objc::Value&, std::int64_t) { return false; }},
      {"tableView:shouldEditTableColumn:row:",
       [](const C&, const objc::Value&, const objc::Value&, std::int64_t) { return false; }},
  };
  for (auto& method : OBJC_PROTOCOL_METHODS(VXBonjourManagerDelegate, VX_BONJOUR_MANAGER_DELEGATE_PROTOCOL))
    list.push_back(std::move(method));
// Each outlet gets a getter and a setter under the usual key names: tabView with TabView gives
// "tabView" and "setTabView:". A new outlet in the list is therefore registered without an edit
// here.
#define VX_OUTLET_METHODS(Type, name, Name) \
  list.push_back({#name, &C::name});        \
  list.push_back({"set" #Name ":", &C::set##Name});
  VX_COMPUTER_PICKER_VIEW_OUTLETS(VX_OUTLET_METHODS)
#undef VX_OUTLET_METHODS
  return list;
}

std::string replaced(std::string text, char from, char to) {
  std::ranges::replace(text, from, to);
  return text;
}

// Line breaks become blanks and angle brackets go, so that a name cannot end its line or its tag.
std::string tagSafe(const std::string& text) {
  std::string safe;
  safe.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Plain char may be signed, and then a byte such as 0xC2 would be negative and never equal the
    // constants below.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '<' || c == '>') continue;
    if (c == '\r' || c == '\n') {
      safe += ' ';
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
      // The bytes C2 85 are the UTF-8 form of the next-line character U+0085. Both bytes give way
      // to a single blank, hence the extra step of the index.
      safe += ' ';
      ++i;
    } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      // E2 80 A8 and E2 80 A9 are the line and paragraph separators U+2028 and U+2029. Two steps
      // here and one by the loop pass all three bytes, so no stray continuation byte is left
      // behind.
      safe += ' ';
      i += 2;
    } else {
      safe += text[i];
    }
  }
  return safe;
}

// Strips ASCII white space at both ends. For two blanks, "web" and one blank, first is 2 and the
// last kept index is 4, so 4 - 2 + 1 = 3 characters are taken. Text made up of blanks alone
// returns early, as there is no first position to cut from.
std::string trimmed(const std::string& text) {
  constexpr const char* blanks = " \t\n\r\v\f";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

VX_CLASS(VXComputerPickerViewController, .superclass = "NSViewController", .protocols = {"VXBonjourManagerDelegate"},
         .instanceMethods = methods());

// The order of the entries matters: viewForTableColumn picks the value to show by a column's
// position here. The interface builder uses the same list to create the columns and register their
// cells.
const std::vector<C::Column>& C::columns() {
  static const std::vector<Column> list = {
      {"tableColumnBonjourName", "Name", 165, "tableViewItemBonjourName"},
      {"tableColumnBonjourComputerName", "Computer Name", 165, "tableViewItemBonjourComputerName"},
      {"tableColumnBonjourPort", "Port", 40, "tableViewItemBonjourPort"},
      {"tableColumnBonjourProtocol", "Protocol", 60, "tableViewItemBonjourProtocol"},
  };
  return list;
}

// Keys are compared exactly, final dot included. A service type that is not listed can still be
// browsed, but its protocol is then empty.
const std::map<std::string, std::string>& C::bonjourServiceTypeToProtocolMapping() {
  static const std::map<std::string, std::string> mapping = {
      {"_ssh._tcp.", "SSH"}, {"_telnet._tcp.", "Telnet"}, {"_rfb._tcp.", "VNC"},
      {"_http._tcp.", "HTTP"}, {"_ftp._tcp.", "FTP"},     {"_sftp-ssh._tcp.", "SFTP"},
  };
  return mapping;
}

// The hostname comes first, bare, and the tagged name, port and protocol follow. Hostname
// nas.local, name NAS, port 22 and type _ssh._tcp. give nas.local and then tags holding NAS, 22
// and SSH. The two texts that come from the service pass through tagSafe, which keeps one service
// on one line.
std::string C::hostsLine(const VXBonjourService& service) {
  const auto& mapping = bonjourServiceTypeToProtocolMapping();
  const auto protocol = mapping.find(service.serviceType());
  return tagSafe(service.hostname()) + "<Name>" + tagSafe(service.name()) + "</Name><Port>" +
         std::to_string(service.port()) + "</Port><Protocol>" + (protocol == mapping.end() ? "" : protocol->second) +
         "</Protocol>";
}

// The interface file name is stored before the initializer runs. A missing argument makes the
// initializer throw, and no controller is returned.
objc::Ref<C> C::make(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger,
                     objc::Ref<VXComputerPickerViewControllerResources> resources,
                     objc::Ref<VXComputerPickerSettings> settings, std::string interfaceFile) {
  auto controller = std::make_shared<C>();
  controller->interfaceFile_ = std::move(interfaceFile);
  controller->initWithLocalizer(std::move(localizer), std::move(logger), std::move(resources), std::move(settings));
  return controller;
}

void C::initWithLocalizer(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger,
                          objc::Ref<VXComputerPickerViewControllerResources> resources,
                          objc::Ref<VXComputerPickerSettings> settings) {
  NS_MAIN_THREAD_ONLY();
  // The check comes before the first assignment, so a refused call changes nothing, and later code
  // may use all four without testing them.
  if (!localizer || !logger || !resources || !settings)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXComputerPickerViewController initWithLocalizer:logger:resources:settings:]: every argument "
                        "is required");
  localizer_ = std::move(localizer);
  logger_ = std::move(logger);
  resources_ = std::move(resources);
  settings_ = std::move(settings);
}

// Managers and the table may be held elsewhere and outlive the controller, so their links back to
// it are cut before its members go.
C::~VXComputerPickerViewController() {
  for (const auto& manager : bonjourManagers_) manager->setDelegate(nullptr);
  bonjourManagers_.clear();
  if (const auto table = tableViewBonjour_.lock()) {
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
  }
}

const objc::Ref<VXLogCategory>& C::logCategory() const {
  static const auto category = VXLogCategory::make("ComputerPicker");
  return category;
}

void C::viewDidLoad() {
  NS_MAIN_THREAD_ONLY();
  // The flag is set before the work starts, so a repeated call does nothing; a second run would
  // start another set of managers.
  if (didLoad_) return;
  didLoad_ = true;
  setUp();
}

void C::setUp() {
  // The tab view is the one outlet that must be connected. The others are tested one by one, and a
  // missing one just skips its step.
  const auto tabs = tabView_.lock();
  if (!tabs) ns::fatal("VXComputerPickerViewController: the outlet tabView is not connected");
  const auto custom = textViewCustom_.lock();
  if (custom) custom->setTextColor(ns::Color::system("textColor"));
  if (const auto image = imageViewBonjourHeader_.lock()) image->setImage(resources_->bonjourHeaderImage());
  if (const auto image = imageViewCustomHeader_.lock()) image->setImage(resources_->customHeaderImage());

  const auto customHeader = textFieldCustomHeader_.lock();
  if (const auto item = tabViewItemBonjour_.lock()) item->setLabel("Bonjour");
  if (const auto item = tabViewItemCustom_.lock()) item->setLabel(localizer_->localize("Custom"));
  if (customHeader) customHeader->setStringValue(localizer_->localize(bulkAddCustomText));
  if (const auto search = searchFieldBonjour_.lock()) search->setPlaceholderString(localizer_->localize("Search Computers"));
  if (const auto label = textFieldBonjourProgressLabel_.lock())
    label->setStringValue(localizer_->localize("Loading") + "\u2026");

  // Without Bonjour the table leaves its parent and the tab is removed, and no manager is created,
  // so no search runs.
  if (!settings_->bonjourIsEnabled()) {
    if (const auto table = tableViewBonjour_.lock()) table->removeFromSuperview();
    if (const auto item = tabViewItemBonjour_.lock()) tabs->removeTabViewItem(item);
  } else {
    setUpBonjour();
  }

  if (!settings_->customEntryIsEnabled()) {
    if (const auto item = tabViewItemCustom_.lock()) tabs->removeTabViewItem(item);
    // Without the Custom tab the hosts from the settings are not put into the text view, and the
    // keyboard focus is not moved to it.
    return;
  }
  setHosts(settings_->hosts());
  if (customHeader) {
    if (settings_->canAddMultiple())
      customHeader->setStringValue(localizer_->localize(bulkAddCustomText));
    else if (settings_->supportsMultipleDestinationHosts())
      customHeader->setStringValue(localizer_->localize(
          "This connection type allows you to specify multiple entries. Use the textfield below to add, change or "
          "remove entries for this connection."));
  }
  // When Bonjour is on, setUpBonjour has already given the focus to the list, so the text view
  // takes it only when Bonjour is off. The view may not be in a window yet, in which case the
  // focus is left alone.
  if (!settings_->bonjourIsEnabled() && custom)
    if (const auto window = view()->window()) window->makeFirstResponder(custom);
}

void C::setUpBonjour() {
  // The search field stays disabled until update finds that all managers have resolved their
  // services.
  if (const auto search = searchFieldBonjour_.lock()) search->setEnabled(false);
  const auto table = tableViewBonjour_.lock();
  if (table) {
    table->setAllowsMultipleSelection(settings_->canAddMultiple());
    table->setDoubleAction("tableView_doubleAction:");
    // Columns are looked up by identifier rather than position, and one that the table lacks is
    // skipped.
    for (const auto& column : columns())
      if (const auto found = table->tableColumnWithIdentifier(column.identifier)) {
        found->setTitle(localizer_->localize(column.title));
        found->setWidth(column.width);
      }
    table->sizeToFit();
  }
  if (const auto indicator = progressIndicatorBonjour_.lock()) indicator->startAnimation({});
  if (const auto label = textFieldBonjourProgressLabel_.lock()) label->setHidden(false);
  const objc::Ref<VXBonjourManagerDelegate> me = std::static_pointer_cast<C>(self());
  for (const auto& type : settings_->serviceTypes()) {
    auto manager = VXBonjourManager::make(type, "");
    // The delegate is set before the search begins, so an early result has somewhere to go. Even a
    // callback during beginSearching is harmless to this loop: update is queued on the main thread
    // and runs after the loop has added every manager.
    manager->setDelegate(me);
    manager->beginSearching();
    bonjourManagers_.push_back(std::move(manager));
  }
  if (const auto header = textFieldBonjourHeader_.lock())
    header->setStringValue(localizer_->localize(
        settings_->canAddMultiple()
            ? "Corvix will create a separate connection for each selected computer (bulk-add). Note: The display "
              "name and other properties are set automatically when you use Bonjour discovery."
            : "Corvix will use the values of the selected computer provided through Bonjour discovery to "
              "automatically fill fields like Computer Name and Display Name."));
  if (table) {
    if (const auto window = view()->window()) window->makeFirstResponder(table);
    table->setDataSource(self());
    table->setDelegate(self());
  }
}

// Selected rows are positions in the filtered list, not in the full one. Each is checked against
// the current count, because the filtered list can shrink before the table has reloaded.
C::Services C::selectedBonjourServices() const {
  NS_MAIN_THREAD_ONLY();
  Services selected;
  const auto table = tableViewBonjour_.lock();
  if (!table) return selected;
  for (const auto row : table->selectedRowIndexes())
    if (row >= 0 && row < numberOfRows()) selected.push_back(filteredBonjourServices_[static_cast<std::size_t>(row)]);
  return selected;
}

std::string C::hosts() const {
  NS_MAIN_THREAD_ONLY();
  const auto tabs = tabView_.lock();
  const auto bonjour = tabViewItemBonjour_.lock();
  // The Bonjour selection counts only while its tab is in front. With nothing selected there the
  // result is empty, and text typed in the Custom tab is not used instead.
  if (settings_->bonjourIsEnabled() && tabs && bonjour && tabs->selectedTabViewItem() == bonjour) {
    std::string text;
    for (const auto& service : selectedBonjourServices()) {
      // The break is put before each line but the first, so the text has no trailing line break.
      if (!text.empty()) text += '\n';
      text += hostsLine(*service);
    }
    return text;
  }
  const auto custom = textViewCustom_.lock();
  return custom ? custom->string() : "";
}

// Each semicolon becomes a line break, one entry per line. The getter does not turn them back:
// "a;b" is read back from the Custom tab as two lines.
void C::setHosts(const std::string& hosts) {
  NS_MAIN_THREAD_ONLY();
  if (const auto custom = textViewCustom_.lock()) custom->setString(replaced(hosts, ';', '\n'));
}

void C::filterBonjourServices() {
  const auto search = searchFieldBonjour_.lock();
  const auto editor = search ? search->currentEditor() : nullptr;
  // While the user types, the current text is in the field editor, so that is preferred over the
  // field's own value. Blanks around the term are ignored.
  const std::string text = search ? trimmed(editor ? editor->string() : search->stringValue()) : "";
  if (text.empty()) {
    filteredBonjourServices_ = bonjourServices_;
    return;
  }
  filteredBonjourServices_.clear();
  // A service stays when its name or its hostname contains the term, ignoring case; the order of
  // the full list is kept.
  for (const auto& service : bonjourServices_)
    if (ns::text::localizedCaseInsensitiveContains(service->name(), text) ||
        ns::text::localizedCaseInsensitiveContains(service->hostname(), text))
      filteredBonjourServices_.push_back(service);
}

void C::searchFieldBonjourAction() {
  NS_MAIN_THREAD_ONLY();
  const auto table = tableViewBonjour_.lock();
  if (!table) return;
  filterBonjourServices();
  // The selection is noted before the reload, which may drop it. Filtering has to come first as
  // well, since the table takes its row count from the filtered list.
  const bool hadSelection = !table->selectedRowIndexes().empty();
  table->reloadData();
  // The old row number may now mean another service, so a former selection moves to the first
  // match: with row 3 selected and two matches left, row 0 is chosen. With no match the selection
  // is cleared, and if nothing was selected before, nothing is now.
  if (hadSelection) table->selectRowIndexes(numberOfRows() > 0 ? std::vector<std::int64_t>{0} : std::vector<std::int64_t>{}, false);
}

// A double click that leaves no row selected, as on empty space, is not passed on. The delegate
// receives just the controller and can read the choice from hosts.
void C::tableViewDoubleAction() {
  NS_MAIN_THREAD_ONLY();
  if (selectedBonjourServices().empty()) return;
  if (const auto delegate = delegate_.lock())
    delegate->computerPickerViewControllerDidDoubleClickBonjourItems(std::static_pointer_cast<C>(self()));
}

// Null is returned for an unknown column, a row outside the filtered list or a cell that cannot be
// made.
objc::Ref<ns::View> C::viewForTableColumn(const objc::Ref<ns::TableColumn>& column, std::int64_t row) {
  NS_MAIN_THREAD_ONLY();
  const auto table = tableViewBonjour_.lock();
  if (!table || !column || row < 0 || row >= numberOfRows()) return nullptr;
  const auto& service = *filteredBonjourServices_[static_cast<std::size_t>(row)];
  const auto& list = columns();
  const auto found = std::ranges::find_if(list, [&](const Column& c) { return c.identifier == column->identifier(); });
  if (found == list.end()) return nullptr;
  std::string text;
  // The cases are positions in columns(): 0 name, 1 hostname, 2 port, and the remaining one, 3,
  // the protocol. Reordering that list means changing these cases too.
  switch (found - list.begin()) {
    case 0: text = service.name(); break;
    case 1: text = service.hostname(); break;
    case 2: text = std::to_string(service.port()); break;
    default: {
      const auto& mapping = bonjourServiceTypeToProtocolMapping();
      const auto protocol = mapping.find(service.serviceType());
      text = protocol == mapping.end() ? "" : protocol->second;
    }
  }
  // Cells are made from the prototypes registered for each column and may be reused, so the text
  // is set every time.
  const auto cell = std::dynamic_pointer_cast<ns::TableCellView>(table->makeViewWithIdentifier(found->cellIdentifier, self()));
  if (!cell) return nullptr;
  if (const auto field = cell->textField()) field->setStringValue(text);
  return cell;
}

// The message is logged on the calling thread, but the views are refreshed on the main one, so
// manager callbacks need not arrive there. The queued block holds the controller weakly: it does
// not prolong its life, and does nothing if the controller is gone by then.
void C::report(const char* message, VXLogLevel level, const std::string& details) {
  logger_->log(message, level, logCategory(), details);
  const std::weak_ptr<C> weak = std::static_pointer_cast<C>(self());
  dispatch::Queue::main().async([weak] {
    if (const auto controller = weak.lock()) controller->update();
  });
}

void C::update() {
  NS_MAIN_THREAD_ONLY();
  // The list is rebuilt from all managers each time instead of being added to, so repeated
  // callbacks do not pile up duplicates. Services appear grouped by manager, in the order of the
  // service types in the settings.
  bonjourServices_.clear();
  for (const auto& manager : bonjourManagers_)
    for (auto& service : manager->resolvedServices()) bonjourServices_.push_back(std::move(service));
  filterBonjourServices();
  if (const auto table = tableViewBonjour_.lock()) table->reloadData();
  const bool complete =
      std::ranges::all_of(bonjourManagers_, [](const auto& manager) { return manager->allServicesResolved(); });
  // Partial results are already on show at this point. The spinner keeps turning and the search
  // field stays disabled as long as even one manager has something unresolved.
  if (!complete) return;
  if (const auto indicator = progressIndicatorBonjour_.lock()) indicator->stopAnimation({});
  if (const auto label = textFieldBonjourProgressLabel_.lock()) label->setHidden(true);
  if (const auto search = searchFieldBonjour_.lock()) search->setEnabled(true);
}

// The list passed in is ignored here and in the next callback, because update asks every manager
// for its resolved services anyway.
void C::bonjourManagerDidFinishIncrementalSearch(const objc::Ref<VXBonjourManager>&, const VXBonjourServices&) {
  report("Bonjour Manager finished incremental search", VXLogLevel::verbose, "");
}

void C::bonjourManagerDidFinishSearch(const objc::Ref<VXBonjourManager>&, const VXBonjourServices&) {
  report("Bonjour Manager finished search", VXLogLevel::verbose, "");
}

void C::bonjourManagerDidCancelSearch(const objc::Ref<VXBonjourManager>&) {
  report("Bonjour Manager cancelled search", VXLogLevel::verbose, "");
}

// A failure takes the same path as a success: services found so far are still shown, and the
// spinner stops only if every manager reports itself resolved.
void C::bonjourManagerDidFail(const objc::Ref<VXBonjourManager>&, std::int64_t code, std::int64_t domain) {
  report("Bonjour Manager finished with error", VXLogLevel::error,
         "Error Code: " + std::to_string(code) + ", Error Domain: " + std::to_string(domain));
}

void C::bonjourManagerDidFailWithUnknownError(const objc::Ref<VXBonjourManager>&) {
  report("Bonjour Manager finished with error", VXLogLevel::error, "Unknown Error");
}
