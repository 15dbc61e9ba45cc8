/*
 * Shows a log as a table with a filter, sorting and a detail pane. Entries read from the store go
 * into cachedLogEntries_, and refresh filters and sorts a copy into filteredLogEntries_, the list
 * that table rows index into. A sort change works from the cache, while the timer, clearing and
 * opening a file read the store again. Initialisation loads the view at once, so the localizer,
 * the resources and the detail pane must be in place before that. The timer and the sheets that
 * change the viewer hold it weakly, so none of them keeps it alive.
 */
#include "CorvixNativeUI/UI/Specialized/LogViewer/VXLogViewerViewController.h"

#include <algorithm>

#include "CorvixNativeUI/Alerts/Alert/VXAlert.h"
#include "CorvixNativeUI/Alerts/FilePanels/VXOpenPanel.h"
#include "CorvixNativeUI/Core/Extensions/ControlStateAdditions.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Extensions/PasteboardAdditions.h"
#include "CorvixNativeUI/Core/Extensions/PathListAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXLogViewerViewController;
using Text = const std::optional<std::string>&;

// Used for both the method table and the exception text, so the message names the selector that
// was really called.
constexpr const char* initializer = "initWithLocalizer:logger:fileManager:logFileExtension:logStore:resources:";

// Builds the table that lets runtime messages reach the C++ members. The lambdas adapt signatures:
// they drop the sender or table argument that the members do not need, and turn an absent
// extension or path into an empty string.
std::vector<objc::MethodDef> methods() {
  std::vector<objc::MethodDef> list = {
      objc::unavailableInit(),
      {initializer,
       [](C& self, const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXLogger>& logger,
          const objc::Ref<VXFileManager>& fileManager, Text extension, const objc::Ref<VXLogStore>& store,
          const objc::Ref<VXLogViewerViewControllerResources>& resources) {
         self.initWithLocalizer(localizer, logger, fileManager, extension.value_or(""), store, resources);
       }},
      objc::unavailableArchiveInit(),
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) {
         ns::fatal("VXLogViewerViewController: init(nibName:bundle:) is not available");
       }},
      {"localizer", &C::localizer},
      {"logger", &C::logger},
      {"fileManager", &C::fileManager},
      {"logFileExtension", &C::logFileExtension},
      {"resources", &C::resources},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"logStore", &C::logStore},
      {"setLogStore:", &C::setLogStore},
      {"autoRefreshInterval", &C::autoRefreshInterval},
      {"setAutoRefreshInterval:", &C::setAutoRefreshInterval},
      {"awakeFromNib", &C::awakeFromNib},
      {"viewDidLoad", &C::viewDidLoad},
      {"searchFieldMain_action:", [](C& self, const objc::Value&) { self.searchFieldMainAction(); }},
      {"buttonRefresh_action:", [](C& self, const objc::Value&) { self.buttonRefreshAction(); }},
      {"checkBoxAutoRefresh_action:", [](C& self, const objc::Value&) { self.checkBoxAutoRefreshAction(); }},
      {"buttonRevealInFinder_action:", [](C& self, const objc::Value&) { self.buttonRevealInFinderAction(); }},
      {"buttonOpenLog_action:", [](C& self, const objc::Value&) { self.buttonOpenLogAction(); }},
      {"buttonClear_action:", [](C& self, const objc::Value&) { self.buttonClearAction(); }},
      {"copy:", [](C& self, const objc::Value&) { self.copy(); }},
      {"openLogFileAtPath:", [](C& self, Text path) { self.openLogFileAtPath(path.value_or("")); }},
      {"numberOfRowsInTableView:", [](const C& self, const objc::Value&) { return self.numberOfRows(); }},
      {"tableView:viewForTableColumn:row:",
       [](C& self, const objc::Value&, const objc::Ref<ns::TableColumn>& column, std::int64_t row) {
         return self.viewForTableColumn(column, row);
       }},
      {"tableView:isGroupRow:", [](const C&, const objc::Value&, std::int64_t) { return false; }},
      {"tableView:shouldEditTableColumn:row:",
       [](const C&, const objc::Value&, const objc::Value&, std::int64_t) { return false; }},
      {"tableView:sortDescriptorsDidChange:",
       [](C& self, const objc::Value&, const objc::Value&) { self.sortDescriptorsDidChange(); }},
      {"tableViewSelectionDidChange:", [](C& self, const objc::Value&) { self.selectionDidChange(); }},
  };
// Adds a getter and a setter for each outlet in the list. A pair such as searchFieldMain,
// SearchFieldMain becomes the selectors "searchFieldMain" and "setSearchFieldMain:".
#define VX_OUTLET_METHODS(Type, name, Name) \
  list.push_back({#name, &C::name});        \
  list.push_back({"set" #Name ":", &C::set##Name});
  VX_LOG_VIEWER_VIEW_OUTLETS(VX_OUTLET_METHODS)
#undef VX_OUTLET_METHODS
  return list;
}

// The fields the filter searches, in the order it tries them.
bool matches(const VXLogEntry& entry, const std::string& filter) {
  if (filter.empty()) return true;
  // An absent field never matches, and it does not end the search through the others.
  const auto contains = [&](const VXLogEntry::Text& field) {
    return field && ns::text::localizedCaseInsensitiveContains(*field, filter);
  };
  if (contains(entry.message()) || contains(entry.action()) || contains(entry.entryID()) ||
      contains(entry.localHost()) || contains(entry.localUser()) || contains(entry.objectDisplayName()) ||
      contains(entry.objectID()) || contains(entry.objectType()) || contains(entry.pluginID()) ||
      contains(entry.pluginName()) || contains(entry.pluginVersion()) || contains(entry.remoteURI()) ||
      contains(entry.remoteUser()))
    return true;
  // Custom fields are numbered from 1 to 10, not from 0.
  for (std::size_t number = 1; number <= 10; ++number)
    if (contains(entry.customField(number))) return true;
  return contains(entry.details()) || contains(entry.userComment());
}

// The message on one line: CRLF pairs, then lone line feeds, become one space each.
std::string oneLine(const std::string& message) {
  std::string line;
  line.reserve(message.size());
  for (std::size_t i = 0; i < message.size(); ++i) {
    // The bounds check keeps a carriage return at the very end from looking past the string. A
    // carriage return without a line feed stays as it is: "a\r\nb\nc\rd" becomes "a b c\rd".
    if (message[i] == '\r' && i + 1 < message.size() && message[i + 1] == '\n') {
      line += ' ';
      ++i;
    } else {
      line += message[i] == '\n' ? ' ' : message[i];
    }
  }
  return line;
}

}  // namespace

VX_CLASS(VXLogViewerViewController, .superclass = "NSViewController", .instanceMethods = methods());

objc::Ref<C> C::make(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger, objc::Ref<VXFileManager> fileManager,
                     std::string logFileExtension, objc::Ref<VXLogStore> logStore,
                     objc::Ref<VXLogViewerViewControllerResources> resources, std::string interfaceFile) {
  auto controller = std::make_shared<C>();
  // Has to be set before the initialiser runs, because that already loads the interface file.
  controller->interfaceFile_ = std::move(interfaceFile);
  controller->initWithLocalizer(std::move(localizer), std::move(logger), std::move(fileManager),
                                std::move(logFileExtension), std::move(logStore), std::move(resources));
  return controller;
}

// The store is the one object that may be null here: the viewer then opens without entries, and a
// later refresh disables the clear and refresh buttons. The checks come before the first
// assignment, so a refused call leaves the members untouched.
void C::initWithLocalizer(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger,
                          objc::Ref<VXFileManager> fileManager, std::string logFileExtension,
                          objc::Ref<VXLogStore> logStore, objc::Ref<VXLogViewerViewControllerResources> resources) {
  NS_MAIN_THREAD_ONLY();
  if (!localizer || !logger || !fileManager || !resources)
    throw ns::Exception("NSInvalidArgumentException",
                        std::string("-[VXLogViewerViewController ") + initializer +
                            "]: a localizer, a logger, a file manager and resources are required");
  localizer_ = std::move(localizer);
  logger_ = std::move(logger);
  fileManager_ = std::move(fileManager);
  logFileExtension_ = std::move(logFileExtension);
  logStore_ = std::move(logStore);
  resources_ = std::move(resources);
  cachedLogEntries_.clear();
  filteredLogEntries_.clear();
  // Made before the view is loaded, since awakeFromNib puts this pane's view into the placeholder.
  logEntryViewController_ = VXLogViewerLogEntryViewController::make(localizer_, resources_);
  // Usable from here on, as after the superclass's init: its table asks it for rows while the
  // interface file loads.
  lifecycle().store(Lifecycle::initialised, std::memory_order_release);
  // Comes last because loading runs awakeFromNib, which reads the localizer, the resources and the
  // pane set above.
  view();
}

// The table can outlive the controller if something else still holds it, so it is told to stop
// asking for rows and reporting events.
C::~VXLogViewerViewController() {
  if (const auto table = tableViewLogs_.lock()) {
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
  }
  // The run loop keeps its own hold on a scheduled timer, so letting go of ours would not stop it.
  if (autoRefreshTimer_) autoRefreshTimer_->invalidate();
  // Asking for the view of a pane that never loaded would load it during destruction, hence the
  // check first.
  if (logEntryViewController_ && logEntryViewController_->isViewLoaded())
    logEntryViewController_->view()->removeFromSuperview();
}

// Fills the freshly connected outlets with texts, icons and the detail pane. The flag makes a
// repeated call do nothing, as it would reset the count and the sort order. The filter field and
// the placeholder are required and stop the program when absent; other outlets are skipped when
// not connected.
void C::awakeFromNib() {
  NS_MAIN_THREAD_ONLY();
  if (didAwake_) return;
  didAwake_ = true;
  const auto search = searchFieldMain_.lock();
  if (!search) ns::fatal("VXLogViewerViewController: the outlet searchFieldMain is not connected");
  const auto placeholder = placeholderViewDetails_.lock();
  if (!placeholder) ns::fatal("VXLogViewerViewController: the outlet placeholderViewDetails is not connected");

  const auto text = [this](const char* key) { return localizer_->localize(key); };
  const std::pair<const objc::Weak<ns::TableColumn>*, const char*> headers[] = {
      {&tableColumnSeverity_, "Severity"}, {&tableColumnTimeStamp_, "Date and Time"},
      {&tableColumnItemName_, "Object Name"}, {&tableColumnAction_, "Action"}, {&tableColumnMessage_, "Message"}};
  for (const auto& [outlet, title] : headers)
    if (const auto column = outlet->lock()) column->setTitle(text(title));
  if (const auto label = textFieldNumberOfEntriesLabel_.lock()) label->setStringValue(text("Number of Entries") + ":");
  if (const auto count = textFieldNumberOfEntries_.lock()) {
    // Nothing has been read from the store at this point; refresh later writes the real count.
    count->setStringValue("0");
    count->setToolTip("0");
  }
  if (const auto button = buttonOpenLog_.lock()) button->setTitle(text("Open Log"));
  if (const auto button = buttonRevealInFinder_.lock()) button->setTitle(text("Reveal in Finder"));
  if (const auto button = buttonClear_.lock()) button->setTitle(text("Clear"));
  if (const auto button = buttonRefresh_.lock()) button->setToolTip(text("Refresh"));
  if (const auto box = checkBoxAutoRefresh_.lock()) box->setTitle(text("Auto Refresh"));
  search->setPlaceholderString(text("Filter"));
  if (const auto caption = textFieldDetails_.lock()) caption->setStringValue(text("Details"));

  const auto table = tableViewLogs_.lock();
  if (table) {
    // Made by name: the grid cell's header does not go with the image view's in one source.
    for (const auto& column : table->tableColumns())
      column->setDataCell(objc::send<objc::Ref<ns::Cell>>(objc::Value(objc::getClass("VXDataTableGridViewCell")), "new"));
    // Newest entries come first until a header is clicked. Setting the order can call
    // sortDescriptorsDidChange, which ignores it because didLoad_ is still false.
    table->setSortDescriptors({ns::SortDescriptor::make(timeStampKeys.sortKey, false)});
  }
  if (const auto button = buttonRefresh_.lock()) button->setImage(resources_->refreshButtonIcon());

  // This loads the pane's view. It has to happen before an entry is shown, since the pane drops an
  // entry it was given before its first load.
  const auto& pane = logEntryViewController_->view();
  pane->setFrame(placeholder->bounds());
  // With width, height and all margins flexible, the pane follows the placeholder when the window
  // is resized.
  pane->setAutoresizingMask(ns::View::widthSizable | ns::View::heightSizable | ns::View::minXMargin |
                            ns::View::maxXMargin | ns::View::minYMargin | ns::View::maxYMargin);
  placeholder->addSubview(pane);

  if (table) {
    for (const auto& column : table->tableColumns())
      if (const auto& cell = column->dataCell()) cell->setFont(ns::Font::systemFont(ns::Font::smallSystemFontSize));
    table->sizeToFit();
  }
}

void C::viewDidLoad() {
  NS_MAIN_THREAD_ONLY();
  // From now on a change of sort order counts as the user's and leads to a refresh.
  didLoad_ = true;
}

// A new interval takes effect at once: the running timer is replaced instead of finishing its old
// period. With auto refresh off, the value is only kept for later.
void C::setAutoRefreshInterval(double interval) {
  NS_MAIN_THREAD_ONLY();
  autoRefreshInterval_ = interval;
  rearm();
}

void C::checkBoxAutoRefreshAction() {
  NS_MAIN_THREAD_ONLY();
  const auto box = checkBoxAutoRefresh_.lock();
  // A checkbox that is not connected counts as switched off.
  isAutoRefreshEnabled_ = box && vx_boolValue(box->state());
  rearm();
}

// Brings the timer in line with the checkbox and the interval. The old timer goes first, so there
// is at most one. With auto refresh on and an interval of 5, the store is read now and then every
// 5 seconds; with an interval of 0 or less it is read now and no timer follows.
void C::rearm() {
  if (autoRefreshTimer_) {
    autoRefreshTimer_->invalidate();
    autoRefreshTimer_.reset();
  }
  if (!isAutoRefreshEnabled_) return;
  refresh(false);
  // Only while auto refresh is on: with it off nothing may load on its own. NaN is no interval.
  if (!(autoRefreshInterval_ > 0)) return;
  // The controller owns the timer, so a strong capture would form a cycle and the destructor that
  // stops the timer would never run.
  const std::weak_ptr<C> weak = strongSelf();
  autoRefreshTimer_ = ns::Timer::make(autoRefreshInterval_, true, [weak](const ns::TimerRef&) {
    // The tick is queued on the main queue instead of running inside the timer's callback. The
    // viewer can go away in between, so it is looked up again when the queued block runs.
    dispatch::Queue::main().async([weak] {
      if (const auto viewer = weak.lock()) viewer->tick();
    });
  });
  // In the default mode the timer holds off while the run loop tracks events such as an open menu
  // or a drag.
  ns::RunLoop::main().addTimer(autoRefreshTimer_, ns::RunLoop::defaultMode);
}

void C::tick() {
  // No caller waits for a tick: a store that raises is a failure for the log.
  try {
    // Errors that the store reports through its error argument are already logged by loadEntries;
    // the catch is for those it raises.
    refresh(false);
  } catch (const ns::Exception& exception) {
    logError("An error occurred while reading the log", exception.reason());
  }
}

// Reads the store, which the caller has checked to be present. A reported error, even along with a
// list, and an answer that is no list both count as failure: it is logged and the result is empty,
// so the table empties instead of showing outdated rows.
C::Entries C::loadEntries() {
  ns::ErrorRef error;
  const objc::Value answer = logStore_->logEntries(error);
  const auto* list = error ? nullptr : answer.array();
  if (!list) {
    logError("An error occurred while reading the log",
             error ? error->localizedDescription() : "The log store answered no list of entries");
    return {};
  }
  Entries entries;
  entries.reserve(list->size());
  for (const auto& item : *list) {
    const auto* object = item.object();
    // Items that are not log entries are left out without a message, so a list of five with one
    // foreign item gives four rows.
    if (auto entry = object ? std::dynamic_pointer_cast<VXLogEntry>(*object) : nullptr) entries.push_back(std::move(entry));
  }
  return entries;
}

// Rebuilds the rows and brings table, detail pane and count in line with them. The selected entry
// is taken first, because a row number means nothing once the list changes: an entry in row 2
// moves to row 3 when a newer one arrives above it, and is selected there again.
void C::refresh(bool useCache) {
  NS_MAIN_THREAD_ONLY();
  const auto selected = selectedEntry();
  if (logStore_) {
    // An empty cache is read again even when the cache was asked for, so a log that was empty or
    // failed to load gets another chance on the next sort.
    if (!useCache || cachedLogEntries_.empty()) cachedLogEntries_ = loadEntries();
    // The rows are worked out aside and swapped in at the end. The cache keeps the store's own
    // order and all entries, so a later filter or sort starts from the full list.
    auto rows = filtered(cachedLogEntries_);
    sort(rows);
    filteredLogEntries_ = std::move(rows);
  }
  for (const auto& button : {buttonClear_.lock(), buttonRefresh_.lock()})
    if (button) button->setEnabled(logStore_ != nullptr);
  if (const auto table = tableViewLogs_.lock()) {
    // The table has to learn the new number of rows before a row can be selected in it.
    table->reloadData();
    select(selected);
  }
  // Read back from the table, not taken from the entry remembered above, so the pane shows the row
  // that is really marked.
  logEntryViewController_->setLogEntry(selectedEntry());
  if (const auto count = textFieldNumberOfEntries_.lock()) {
    // Counts the rows left after filtering, not all loaded entries.
    const auto text = std::to_string(filteredLogEntries_.size());
    count->setStringValue(text);
    count->setToolTip(text);
  }
}

// Removes a single leading space and keeps any others: " ab" searches for "ab", but "  ab"
// searches for " ab". A filter that is only whitespace lets all entries through.
C::Entries C::filtered(const Entries& entries) const {
  const auto search = searchFieldMain_.lock();
  std::string filter = search ? search->stringValue() : "";
  if (filter.starts_with(' ')) filter.erase(0, 1);
  if (vx_isNilOrEmptyOrWhitespace(std::string_view(filter))) return entries;
  Entries kept;
  for (const auto& entry : entries)
    if (matches(*entry, filter)) kept.push_back(entry);
  return kept;
}

// Only the first sort descriptor counts. Without a table, a descriptor or a key, the entries stay
// in the store's order. A key that belongs to none of the four columns tested here sorts by time.
void C::sort(Entries& entries) const {
  const auto table = tableViewLogs_.lock();
  if (!table || table->sortDescriptors().empty()) return;
  const auto& descriptor = table->sortDescriptors().front();
  if (!descriptor->key() || descriptor->key()->empty()) return;
  const std::string& key = *descriptor->key();
  const auto byText = [&](VXLogEntry::Text (*field)(const VXLogEntry&)) {
    // Texts are compared byte by byte after normalisation, so an accented letter sorts alike
    // whether stored as one code point or two. Case counts: "Zebra" comes before "apple". An
    // absent text sorts as empty and thus first when ascending.
    std::ranges::stable_sort(entries, std::less{}, [&](const objc::Ref<VXLogEntry>& entry) {
      return ns::text::nfc(field(*entry).value_or(""));
    });
  };
  // Severity goes by the numeric level, not by the label in the cell, so the order does not follow
  // the alphabet.
  if (key == severityKeys.sortKey)
    std::ranges::stable_sort(entries, std::less{}, [](const auto& entry) { return static_cast<std::int64_t>(entry->severity()); });
  else if (key == messageKeys.sortKey)
    byText([](const VXLogEntry& entry) { return entry.message(); });
  else if (key == itemNameKeys.sortKey)
    byText([](const VXLogEntry& entry) { return entry.objectDisplayName(); });
  else if (key == actionKeys.sortKey)
    byText([](const VXLogEntry& entry) { return entry.action(); });
  else
    std::ranges::stable_sort(entries, std::less{}, [](const auto& entry) { return entry->timeStamp(); });
  // Reversing also turns round entries that compare equal. With a and b at time 1 and c at time 2,
  // ascending gives a, b, c and descending gives c, b, a.
  if (!descriptor->ascending()) std::ranges::reverse(entries);
}

objc::Ref<VXLogEntry> C::selectedEntry() const {
  const auto table = tableViewLogs_.lock();
  if (!table) return nullptr;
  const auto row = table->selectedRow();
  // The table reports a negative row when nothing is selected, and its row may lie past the end
  // while the list has changed but the table has not reloaded.
  if (row < 0 || row >= numberOfRows()) return nullptr;
  return filteredLogEntries_[static_cast<std::size_t>(row)];
}

// Looks for the same object first, which succeeds when the rows came from the cache. After a new
// read the store may hand out new objects, so the entry ID decides then. Without a match the
// table's selection is left alone.
void C::select(const objc::Ref<VXLogEntry>& entry) {
  const auto table = tableViewLogs_.lock();
  if (!table || !entry) return;
  auto found = std::ranges::find(filteredLogEntries_, entry);
  if (found == filteredLogEntries_.end())
    found = std::ranges::find_if(filteredLogEntries_, [&](const auto& row) { return row->entryID() == entry->entryID(); });
  if (found != filteredLogEntries_.end()) table->selectRow(found - filteredLogEntries_.begin());
}

// Columns are told apart by comparing them with the outlets, not by title or position, so the user
// can reorder them. An unknown column or a row out of range gives no view.
objc::Ref<ns::View> C::viewForTableColumn(const objc::Ref<ns::TableColumn>& column, std::int64_t row) {
  NS_MAIN_THREAD_ONLY();
  const auto table = tableViewLogs_.lock();
  if (!table || !column || row < 0 || row >= numberOfRows()) return nullptr;
  const auto& entry = *filteredLogEntries_[static_cast<std::size_t>(row)];
  // Points to the keys that the column was built with, so the identifier asked for below is one
  // that has a registered prototype.
  const ColumnKeys* keys = nullptr;
  std::string text;
  objc::Ref<ns::Image> image;
  if (column == tableColumnSeverity_.lock()) {
    keys = &severityKeys;
    text = entry.severityLabel();
    image = entry.severityIcon(*resources_);
  } else if (column == tableColumnTimeStamp_.lock()) {
    keys = &timeStampKeys;
    text = entry.mediumTimestampString();
  } else if (column == tableColumnItemName_.lock()) {
    keys = &itemNameKeys;
    text = entry.objectDisplayName().value_or("");
  } else if (column == tableColumnAction_.lock()) {
    keys = &actionKeys;
    text = entry.action().value_or("");
  } else if (column == tableColumnMessage_.lock()) {
    keys = &messageKeys;
    // A row has room for one line only; the detail pane shows the message with its line breaks.
    text = oneLine(entry.message().value_or(""));
  } else {
    return nullptr;
  }
  const auto cell = std::dynamic_pointer_cast<ns::TableCellView>(table->makeViewWithIdentifier(keys->cellIdentifier, self()));
  if (!cell) return nullptr;
  // Text and image are both written each time, because a table may hand back a cell that still
  // shows another row. The image stays null for columns other than severity.
  if (const auto field = cell->textField()) field->setStringValue(text);
  if (const auto icon = cell->imageView()) icon->setImage(image);
  return cell;
}

void C::sortDescriptorsDidChange() {
  NS_MAIN_THREAD_ONLY();
  // The interface's own first order, set while the view loads, is no request to load.
  if (!didLoad_) return;
  // The entries are the same, only their order changes, so a header click normally costs no read
  // from the store.
  refresh(true);
}

void C::selectionDidChange() {
  NS_MAIN_THREAD_ONLY();
  // With nothing selected this passes null, which empties the pane.
  logEntryViewController_->setLogEntry(selectedEntry());
}

// Prefers the window that shows the viewer, and otherwise takes the application's frontmost one.
// The result can still be null, and the callers then give up without a message.
objc::Ref<ns::Window> C::windowForSheet() {
  if (auto window = view()->window()) return window;
  return vx_frontmostWindowIncludingSheets(*ns::Application::shared(), false);
}

void C::logError(const std::string& message, const std::string& details) const {
  logger_->log(message, VXLogLevel::error, VXLogCategory::application(), details);
}

void C::buttonRevealInFinderAction() {
  NS_MAIN_THREAD_ONLY();
  // With no store both values are absent, so that case ends in the same log message as a store
  // that has no file.
  const auto folder = logStore_ ? logStore_->logFilePath() : std::nullopt;
  const auto name = logStore_ ? logStore_->logFileName() : std::nullopt;
  if (!folder || folder->empty() || !name || name->empty()) {
    logError("No log file opened");
    return;
  }
  const auto path = vx_joinedToPath({*folder, *name});
  // Filled in by the existence check. A folder found at this path counts as a missing log file.
  bool isDirectory = false;
  if (!path.empty() && fileManager_->itemExistsAtPath(path, isDirectory) && !isDirectory)
    fileManager_->revealPathInFinder(path);
  else
    logError("The log file does not exist");
}

void C::buttonOpenLogAction() {
  NS_MAIN_THREAD_ONLY();
  const auto window = windowForSheet();
  if (!window) return;
  const auto configuration = VXOpenPanelConfiguration::make();
  configuration->setAllowedFileTypes({VXFilePanelFileType::make(logFileExtension_)});
  // The panel can stay open for long, and the viewer may be closed meanwhile; the choice is then
  // dropped.
  const std::weak_ptr<C> weak = strongSelf();
  VXOpenPanel::beginSheetModalWithConfiguration(configuration, window, [weak](objc::Ref<VXFilePanelResult> result) {
    const auto viewer = weak.lock();
    if (!viewer || !result || result->wasCanceled() || result->selectedPaths().empty() ||
        result->selectedPaths().front().empty())
      return;
    // Through the runtime, so that an override takes part.
    objc::send(objc::Value(viewer), "openLogFileAtPath:", result->selectedPaths().front());
    // openLogFileAtPath only exchanges the store, so the rows are read here. This also runs after
    // a failed attempt, and then reads the store that was already open.
    viewer->refresh(false);
  });
}

// Asks the delegate to make a store for the file and keeps it, without refreshing the view. With
// no delegate nothing happens. On failure the error is logged and the current store stays in use.
void C::openLogFileAtPath(const std::string& path) {
  NS_MAIN_THREAD_ONLY();
  const auto delegate = delegate_.lock();
  if (!delegate) return;
  ns::ErrorRef error;
  bool isDirectory = false;
  if (fileManager_->itemExistsAtPath(path, isDirectory) && !isDirectory) {
    const objc::Value answer = delegate->logStoreForFileAtPath(strongSelf(), path, error);
    objc::Ref<VXLogStore> store;
    // The delegate answers an untyped value, so the protocol is checked before the conversion. A
    // foreign object then ends as a logged failure like a nil answer.
    if (!answer.isNil() && objc::conformsToProtocol(answer, "VXLogStore")) store = objc::from<objc::Ref<VXLogStore>>(answer);
    // A usable store wins even if the delegate filled in an error as well.
    if (store) {
      logStore_ = std::move(store);
      return;
    }
  } else {
    error = vx_errorWithDescription("Log file does not exist");
  }
  logError("An error occurred while opening a log file", error ? error->localizedDescription() : "");
}

void C::buttonClearAction() {
  NS_MAIN_THREAD_ONLY();
  // Taken when the button is pressed and passed on to the sheet's callback, so the log that gets
  // cleared is the one the user was asked about, even if another has been opened since.
  const auto store = logStore_;
  if (!store) return;
  const auto delegate = delegate_.lock();
  // The warning is skipped only when a delegate says so; with no delegate the user is asked.
  if (delegate && !delegate->shouldShowClearLogWarning(strongSelf())) {
    clear(store);
    return;
  }
  const auto window = windowForSheet();
  if (!window) return;
  const auto configuration = VXAlertConfiguration::make();
  configuration->setStyle(VXAlertStyle::warning);
  configuration->setTitle(localizer_->localize("Warning"));
  configuration->setMessage(localizer_->localize(
      "Clearing the log will also delete it's corresponding file on disk. Are you sure you want to continue?"));
  configuration->setShowSuppressionButton(true);
  configuration->setSuppressionButtonTitle(localizer_->localize("Don't ask again"));
  configuration->setFirstButton(VXAlertButton::make(localizer_->localize("No, cancel clearing the log")));
  configuration->setSecondButton(VXAlertButton::make(localizer_->localize("Yes, clear anyway"), true));
  const std::weak_ptr<C> weak = strongSelf();
  VXAlert::make(configuration)->beginSheetModal(window, [weak, store](const objc::Ref<VXAlertResult>& result) {
    const auto viewer = weak.lock();
    if (!viewer || !result) return;
    // The choice not to be asked again is stored even when the user cancels the clearing.
    if (result->suppressionButtonState())
      if (const auto told = viewer->delegate_.lock()) told->storeShowClearLogWarning(viewer, false);
    // Only the second button clears. The first one leaves the log as it is, and so does a viewer
    // that has gone away by now.
    if (result->pressedButtonIndex() == VXAlertButtonIndex::second) viewer->clear(store);
  });
}

// Refreshes after a failure too, since only a new read shows what is still in the log.
void C::clear(const objc::Ref<VXLogStore>& store) {
  ns::ErrorRef error;
  if (!store->clear(error))
    logError("An error occurred while clearing the log", error ? error->localizedDescription() : "");
  refresh(false);
}

void C::copy() {
  NS_MAIN_THREAD_ONLY();
  const auto window = windowForSheet();
  if (!window) return;
  const auto entry = selectedEntry();
  // With no row selected there is nothing to copy, so the question is not asked.
  if (!entry) return;
  const auto configuration = VXAlertConfiguration::make();
  configuration->setStyle(VXAlertStyle::informational);
  configuration->setTitle(localizer_->localize("Question"));
  configuration->setMessage(localizer_->localize(
      "Do you want to anonymize the log entries? It is recommended when you want to share the log details for "
      "troubleshooting."));
  configuration->setShowSuppressionButton(false);
  configuration->setFirstButton(VXAlertButton::make(localizer_->localize("Yes, anonymize the log entries")));
  configuration->setSecondButton(VXAlertButton::make(localizer_->localize("No, keep critical information")));
  // The entry itself is captured, not the viewer, so the copy concerns the row that was selected
  // when the question came up, even if a refresh or a new selection follows while the sheet is
  // open.
  VXAlert::make(configuration)->beginSheetModal(window, [entry](const objc::Ref<VXAlertResult>& result) {
    const bool anonymize = result && result->pressedButtonIndex() == VXAlertButtonIndex::first;
    // The process's own general pasteboard.
    vx_setStringValue(*ns::Pasteboard::general(),
                      anonymize ? entry->anonymized()->plainTextDescription() : entry->plainTextDescription());
  });
}
