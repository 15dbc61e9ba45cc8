#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "CorvixNativeUI/Logging/LogEntry/VXLogEntry.h"
#include "CorvixNativeUI/Logging/LogEntry/VXLogViewerViewControllerResources.h"
#include "CorvixNativeUI/UI/Specialized/LogViewer/VXLogStore.h"
#include "CorvixNativeUI/UI/Specialized/LogViewer/VXLogViewerLogEntryViewController.h"
#include "CorvixNativeUI/UI/Specialized/LogViewer/VXLogViewerViewControllerDelegate.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/SearchField.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/Dispatch/Timer.h"

// The outlets of "VXLogViewerView": type, name, capitalised name.
#define VX_LOG_VIEWER_VIEW_OUTLETS(X)                                          \
  X(ns::TextField, textFieldNumberOfEntriesLabel, TextFieldNumberOfEntriesLabel) \
  X(ns::TextField, textFieldNumberOfEntries, TextFieldNumberOfEntries)         \
  X(ns::SearchField, searchFieldMain, SearchFieldMain)                         \
  X(ns::Button, buttonRevealInFinder, ButtonRevealInFinder)                    \
  X(ns::Button, buttonOpenLog, ButtonOpenLog)                                  \
  X(ns::Button, buttonClear, ButtonClear)                                      \
  X(ns::Button, checkBoxAutoRefresh, CheckBoxAutoRefresh)                      \
  X(ns::Button, buttonRefresh, ButtonRefresh)                                  \
  X(ns::TableView, tableViewLogs, TableViewLogs)                               \
  X(ns::TableColumn, tableColumnSeverity, TableColumnSeverity)                 \
  X(ns::TableColumn, tableColumnTimeStamp, TableColumnTimeStamp)               \
  X(ns::TableColumn, tableColumnItemName, TableColumnItemName)                 \
  X(ns::TableColumn, tableColumnAction, TableColumnAction)                     \
  X(ns::TableColumn, tableColumnMessage, TableColumnMessage)                   \
  X(ns::TextField, textFieldDetails, TextFieldDetails)                         \
  X(ns::View, placeholderViewDetails, PlaceholderViewDetails)

// The managed program's log in a filtered, sorted five-column table with an entry count and the
// selected entry's fields below it. The log stays the managed program's: the viewer reads it
// through a VXLogStore, by hand or on a timer while auto refresh is on, reveals its file, opens
// another file through the delegate, clears it after a warning and copies the selected entry as
// text. Main thread only.
class VXLogViewerViewController final : public ns::ViewController {
 public:
  static constexpr const char* interfaceFileName = "VXLogViewerView";
  using Entries = std::vector<objc::Ref<VXLogEntry>>;

  // The cell view identifier and sort key of each column.
  struct ColumnKeys {
    const char* cellIdentifier;
    const char* sortKey;
  };
  static constexpr ColumnKeys severityKeys{"tableViewItemSeverity", "Severity"};
  static constexpr ColumnKeys timeStampKeys{"tableViewItemDateAndTime", "TimeStamp"};
  static constexpr ColumnKeys itemNameKeys{"tableViewItemObjectName", "ItemName"};
  static constexpr ColumnKeys actionKeys{"tableViewItemAction", "Action"};
  static constexpr ColumnKeys messageKeys{"tableViewItemMessage", "Message"};

  VXLogViewerViewController() = default;
  ~VXLogViewerViewController() override;
  // Raises NSInvalidArgumentException without a localizer, logger, file manager or resources. The
  // interface file may be another builder's, for tests.
  static objc::Ref<VXLogViewerViewController> make(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger,
                                                   objc::Ref<VXFileManager> fileManager, std::string logFileExtension,
                                                   objc::Ref<VXLogStore> logStore,
                                                   objc::Ref<VXLogViewerViewControllerResources> resources,
                                                   std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  // Stores the services, makes the detail pane and loads the view.
  void initWithLocalizer(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger,
                         objc::Ref<VXFileManager> fileManager, std::string logFileExtension,
                         objc::Ref<VXLogStore> logStore, objc::Ref<VXLogViewerViewControllerResources> resources);
  std::optional<std::string> nibName() const override { return interfaceFile_; }
  // Sets the view up the first time only; a missing search field or placeholder stops the program.
  void awakeFromNib() override;
  void viewDidLoad() override;

#define VX_OUTLET_ACCESSORS(Type, name, Name)                                    \
  objc::Ref<Type> name() const { NS_MAIN_THREAD_ONLY(); return name##_.lock(); } \
  void set##Name(const objc::Ref<Type>& view) { NS_MAIN_THREAD_ONLY(); name##_ = view; }
  VX_LOG_VIEWER_VIEW_OUTLETS(VX_OUTLET_ACCESSORS)
#undef VX_OUTLET_ACCESSORS

  const objc::Ref<VXLocalizer>& localizer() const { NS_MAIN_THREAD_ONLY(); return localizer_; }
  const objc::Ref<VXLogger>& logger() const { NS_MAIN_THREAD_ONLY(); return logger_; }
  const objc::Ref<VXFileManager>& fileManager() const { NS_MAIN_THREAD_ONLY(); return fileManager_; }
  const std::string& logFileExtension() const { NS_MAIN_THREAD_ONLY(); return logFileExtension_; }
  const objc::Ref<VXLogViewerViewControllerResources>& resources() const { NS_MAIN_THREAD_ONLY(); return resources_; }
  objc::Ref<VXLogViewerViewControllerDelegate> delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXLogViewerViewControllerDelegate>& delegate) {
    NS_MAIN_THREAD_ONLY();
    delegate_ = delegate;
  }
  const objc::Ref<VXLogStore>& logStore() const { NS_MAIN_THREAD_ONLY(); return logStore_; }
  // Does not refresh.
  void setLogStore(const objc::Ref<VXLogStore>& store) { NS_MAIN_THREAD_ONLY(); logStore_ = store; }
  double autoRefreshInterval() const { NS_MAIN_THREAD_ONLY(); return autoRefreshInterval_; }
  // Stores the interval and re-arms the timer.
  void setAutoRefreshInterval(double interval);

  const objc::Ref<VXLogViewerLogEntryViewController>& logEntryViewController() const { return logEntryViewController_; }
  const Entries& filteredLogEntries() const { NS_MAIN_THREAD_ONLY(); return filteredLogEntries_; }
  bool isAutoRefreshEnabled() const { NS_MAIN_THREAD_ONLY(); return isAutoRefreshEnabled_; }
  // The repeating timer while one is scheduled.
  const ns::TimerRef& autoRefreshTimer() const { NS_MAIN_THREAD_ONLY(); return autoRefreshTimer_; }

  void searchFieldMainAction() { refresh(true); }
  void buttonRefreshAction() { refresh(false); }
  void checkBoxAutoRefreshAction();
  void buttonRevealInFinderAction();
  void buttonOpenLogAction();
  void buttonClearAction();
  void copy();
  // Asks the delegate for a store of the file and installs it; does not refresh.
  void openLogFileAtPath(const std::string& path);

  // The table's data source and delegate.
  std::int64_t numberOfRows() const { NS_MAIN_THREAD_ONLY(); return static_cast<std::int64_t>(filteredLogEntries_.size()); }
  objc::Ref<ns::View> viewForTableColumn(const objc::Ref<ns::TableColumn>& column, std::int64_t row);
  void sortDescriptorsDidChange();
  void selectionDidChange();

 private:
  // From the cache when allowed and filled, else from the store.
  void refresh(bool useCache);
  Entries loadEntries();
  Entries filtered(const Entries& entries) const;
  void sort(Entries& entries) const;
  objc::Ref<VXLogEntry> selectedEntry() const;
  void select(const objc::Ref<VXLogEntry>& entry);
  void rearm();
  void tick();
  objc::Ref<ns::Window> windowForSheet();
  void clear(const objc::Ref<VXLogStore>& store);
  void logError(const std::string& message, const std::string& details = "") const;
  objc::Ref<VXLogViewerViewController> strongSelf() { return std::static_pointer_cast<VXLogViewerViewController>(self()); }

#define VX_OUTLET_MEMBER(Type, name, Name) objc::Weak<Type> name##_;
  VX_LOG_VIEWER_VIEW_OUTLETS(VX_OUTLET_MEMBER)
#undef VX_OUTLET_MEMBER
  bool didLoad_ = false;
  bool didAwake_ = false;
  bool isAutoRefreshEnabled_ = false;
  ns::TimerRef autoRefreshTimer_;
  objc::Ref<VXLogViewerLogEntryViewController> logEntryViewController_;
  Entries cachedLogEntries_;
  Entries filteredLogEntries_;
  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXLogger> logger_;
  objc::Ref<VXFileManager> fileManager_;
  std::string logFileExtension_;
  objc::Ref<VXLogViewerViewControllerResources> resources_;
  objc::Weak<VXLogViewerViewControllerDelegate> delegate_;
  objc::Ref<VXLogStore> logStore_;
  double autoRefreshInterval_ = 1.0;
  std::string interfaceFile_ = interfaceFileName;
};
