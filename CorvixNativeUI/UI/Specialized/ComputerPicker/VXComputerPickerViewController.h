#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourManager.h"
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourManagerDelegate.h"
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourService.h"
#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerSettings.h"
#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerViewControllerDelegate.h"
#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerViewControllerResources.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/ProgressIndicator.h"
#include "Platform/AppKit/SearchField.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/ViewController.h"

// The outlets of "VXComputerPickerView": type, name, capitalised name.
#define VX_COMPUTER_PICKER_VIEW_OUTLETS(X)                                        \
  X(ns::TabView, tabView, TabView)                                                \
  X(ns::TabViewItem, tabViewItemBonjour, TabViewItemBonjour)                      \
  X(ns::TabViewItem, tabViewItemCustom, TabViewItemCustom)                        \
  X(ns::ImageView, imageViewBonjourHeader, ImageViewBonjourHeader)                \
  X(ns::TextField, textFieldBonjourHeader, TextFieldBonjourHeader)                \
  X(ns::TableView, tableViewBonjour, TableViewBonjour)                            \
  X(ns::ProgressIndicator, progressIndicatorBonjour, ProgressIndicatorBonjour)    \
  X(ns::TextField, textFieldBonjourProgressLabel, TextFieldBonjourProgressLabel)  \
  X(ns::SearchField, searchFieldBonjour, SearchFieldBonjour)                      \
  X(ns::ImageView, imageViewCustomHeader, ImageViewCustomHeader)                  \
  X(ns::TextField, textFieldCustomHeader, TextFieldCustomHeader)                  \
  X(ns::TextView, textViewCustom, TextViewCustom)

// The computer picker's two tabs: the computers announcing the settings' service types nearby (one
// browser per type, filtered by the search field, several picked at once when allowed), and hosts
// typed one per line. Its hosts text is what the picker window answers. Browsers' reports reach the
// lists only in a main-queue turn that holds the controller weakly. Main thread only.
class VXComputerPickerViewController final : public ns::ViewController, public VXBonjourManagerDelegate {
 public:
  static constexpr const char* interfaceFileName = "VXComputerPickerView";
  using Services = std::vector<objc::Ref<VXBonjourService>>;

  struct Column {
    const char* identifier;
    const char* title;
    double width;
    const char* cellIdentifier;
  };
  static const std::vector<Column>& columns();
  // The protocol name of a service type, empty for a type outside the table.
  static const std::map<std::string, std::string>& bonjourServiceTypeToProtocolMapping();
  // One line of the hosts text: network text cannot forge further lines or tags.
  static std::string hostsLine(const VXBonjourService& service);

  VXComputerPickerViewController() = default;
  ~VXComputerPickerViewController() override;
  // Raises NSInvalidArgumentException without a localizer, logger, resources or settings. The
  // interface file may be another builder's, for tests.
  static objc::Ref<VXComputerPickerViewController> make(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger,
                                                        objc::Ref<VXComputerPickerViewControllerResources> resources,
                                                        objc::Ref<VXComputerPickerSettings> settings,
                                                        std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  void initWithLocalizer(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger,
                         objc::Ref<VXComputerPickerViewControllerResources> resources,
                         objc::Ref<VXComputerPickerSettings> settings);
  std::optional<std::string> nibName() const override { return interfaceFile_; }
  // Sets the view up once; a missing tab view stops the program.
  void viewDidLoad() override;

#define VX_OUTLET_ACCESSORS(Type, name, Name)                                    \
  objc::Ref<Type> name() const { NS_MAIN_THREAD_ONLY(); return name##_.lock(); } \
  void set##Name(const objc::Ref<Type>& view) { NS_MAIN_THREAD_ONLY(); name##_ = view; }
  VX_COMPUTER_PICKER_VIEW_OUTLETS(VX_OUTLET_ACCESSORS)
#undef VX_OUTLET_ACCESSORS

  const objc::Ref<VXLocalizer>& localizer() const { NS_MAIN_THREAD_ONLY(); return localizer_; }
  const objc::Ref<VXLogger>& logger() const { NS_MAIN_THREAD_ONLY(); return logger_; }
  const objc::Ref<VXComputerPickerViewControllerResources>& resources() const { NS_MAIN_THREAD_ONLY(); return resources_; }
  const objc::Ref<VXComputerPickerSettings>& settings() const { NS_MAIN_THREAD_ONLY(); return settings_; }
  // Held weakly.
  void setDelegate(const objc::Weak<VXComputerPickerViewControllerDelegate>& delegate) {
    NS_MAIN_THREAD_ONLY();
    delegate_ = delegate;
  }
  const std::vector<objc::Ref<VXBonjourManager>>& bonjourManagers() const { NS_MAIN_THREAD_ONLY(); return bonjourManagers_; }
  const Services& bonjourServices() const { NS_MAIN_THREAD_ONLY(); return bonjourServices_; }
  const Services& filteredBonjourServices() const { NS_MAIN_THREAD_ONLY(); return filteredBonjourServices_; }
  Services selectedBonjourServices() const;

  // The Bonjour tab's selected services, one line each; else the Custom text as typed.
  std::string hosts() const;
  // Every ";" becomes a line feed in the Custom text.
  void setHosts(const std::string& hosts);

  void searchFieldBonjourAction();
  void tableViewDoubleAction();
  std::int64_t numberOfRows() const { NS_MAIN_THREAD_ONLY(); return static_cast<std::int64_t>(filteredBonjourServices_.size()); }
  objc::Ref<ns::View> viewForTableColumn(const objc::Ref<ns::TableColumn>& column, std::int64_t row);

  void bonjourManagerDidFinishIncrementalSearch(const objc::Ref<VXBonjourManager>& manager,
                                                const VXBonjourServices& services) override;
  void bonjourManagerDidFinishSearch(const objc::Ref<VXBonjourManager>& manager, const VXBonjourServices& services) override;
  void bonjourManagerDidCancelSearch(const objc::Ref<VXBonjourManager>& manager) override;
  void bonjourManagerDidFail(const objc::Ref<VXBonjourManager>& manager, std::int64_t code, std::int64_t domain) override;
  void bonjourManagerDidFailWithUnknownError(const objc::Ref<VXBonjourManager>& manager) override;

 private:
  void setUp();
  void setUpBonjour();
  void filterBonjourServices();
  // Logs the report, then updates the lists in a main-queue turn.
  void report(const char* message, VXLogLevel level, const std::string& details);
  void update();
  const objc::Ref<VXLogCategory>& logCategory() const;

#define VX_OUTLET_MEMBER(Type, name, Name) objc::Weak<Type> name##_;
  VX_COMPUTER_PICKER_VIEW_OUTLETS(VX_OUTLET_MEMBER)
#undef VX_OUTLET_MEMBER
  bool didLoad_ = false;
  std::vector<objc::Ref<VXBonjourManager>> bonjourManagers_;
  Services bonjourServices_;
  Services filteredBonjourServices_;
  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXLogger> logger_;
  objc::Ref<VXComputerPickerViewControllerResources> resources_;
  objc::Ref<VXComputerPickerSettings> settings_;
  objc::Weak<VXComputerPickerViewControllerDelegate> delegate_;
  std::string interfaceFile_ = interfaceFileName;
};
