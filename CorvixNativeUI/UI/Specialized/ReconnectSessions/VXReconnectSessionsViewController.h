#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSessionsConfiguration.h"
#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSessionsResult.h"
#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSessionsViewControllerDelegate.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/LayoutConstraint.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ViewController.h"

// The outlets of "VXReconnectSessionsView": type, name, capitalised name.
#define VX_RECONNECT_SESSIONS_VIEW_OUTLETS(X)                                                    \
  X(ns::ImageView, imageViewHeader, ImageViewHeader)                                             \
  X(ns::TextField, textFieldHeaderLabel, TextFieldHeaderLabel)                                   \
  X(ns::TextField, textFieldMessage, TextFieldMessage)                                           \
  X(ns::TableView, tableViewSessions, TableViewSessions)                                         \
  X(ns::LayoutConstraint, constraintTableViewScrollViewHeight, ConstraintTableViewScrollViewHeight) \
  X(ns::Button, checkBoxDoNotAskAgain, CheckBoxDoNotAskAgain)                                    \
  X(ns::Button, buttonNo, ButtonNo)                                                              \
  X(ns::Button, buttonYes, ButtonYes)

// Asks which sessions cut off by sleep or by quitting to connect again: one row with a check box
// per session, and for quitting "Do not show this message again". Each Yes or No tells the
// delegate a result; presenting and removing the prompt is the caller's. Main thread only.
class VXReconnectSessionsViewController final : public ns::ViewController {
 public:
  static constexpr const char* interfaceFileName = "VXReconnectSessionsView";
  static constexpr const char* cellIdentifier = "CELL_SESSION";
  static constexpr const char* cellViewCheckboxIdentifier = "CELLVIEW_SESSION_CHECKBOX";
  static constexpr std::int64_t rowHeight = 20;
  static constexpr std::int64_t maximumVisibleRows = 10;
  static constexpr std::int64_t maximumHeight = 200;

  VXReconnectSessionsViewController() = default;
  // Raises NSInvalidArgumentException without a configuration or localizer. The interface file may
  // be another builder's, for tests.
  static objc::Ref<VXReconnectSessionsViewController> make(objc::Ref<VXReconnectSessionsConfiguration> configuration,
                                                           objc::Ref<VXLocalizer> localizer,
                                                           std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  void initWithConfiguration(objc::Ref<VXReconnectSessionsConfiguration> configuration, objc::Ref<VXLocalizer> localizer);
  std::optional<std::string> nibName() const override { return interfaceFile_; }
  void viewDidLoad() override;

#define VX_OUTLET_ACCESSORS(Type, name, Name)                                    \
  objc::Ref<Type> name() const { NS_MAIN_THREAD_ONLY(); return name##_.lock(); } \
  void set##Name(const objc::Ref<Type>& outlet) { NS_MAIN_THREAD_ONLY(); name##_ = outlet; }
  VX_RECONNECT_SESSIONS_VIEW_OUTLETS(VX_OUTLET_ACCESSORS)
#undef VX_OUTLET_ACCESSORS

  const objc::Ref<VXReconnectSessionsConfiguration>& configuration() const { NS_MAIN_THREAD_ONLY(); return configuration_; }
  const objc::Ref<VXLocalizer>& localizer() const { NS_MAIN_THREAD_ONLY(); return localizer_; }
  objc::Ref<VXReconnectSessionsViewControllerDelegate> delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXReconnectSessionsViewControllerDelegate>& delegate) {
    NS_MAIN_THREAD_ONLY();
    delegate_ = delegate;
  }

  // The do-not-ask box is still in the view and on or mixed.
  bool doNotAskAgain() const;
  // The sessions whose box is ticked, in the configuration's order.
  VXReconnectSessionsResult::Sessions selectedSessions() const;

  std::int64_t numberOfRowsInTableView(const objc::Ref<ns::TableView>& table) const;
  objc::Ref<ns::View> viewForRow(const objc::Ref<ns::TableView>& table, std::int64_t row);
  void checkBoxSessionAction(const objc::Ref<ns::Button>& box);
  void checkBoxDoNotAskAgainAction();
  void buttonNoAction();
  void buttonYesAction();

 private:
  void answer(bool canceled);

#define VX_OUTLET_MEMBER(Type, name, Name) objc::Weak<Type> name##_;
  VX_RECONNECT_SESSIONS_VIEW_OUTLETS(VX_OUTLET_MEMBER)
#undef VX_OUTLET_MEMBER
  objc::Ref<VXReconnectSessionsConfiguration> configuration_;
  objc::Ref<VXLocalizer> localizer_;
  objc::Weak<VXReconnectSessionsViewControllerDelegate> delegate_;
  bool viewWasLoaded_ = false;
  std::string interfaceFile_ = interfaceFileName;
  // One tick per session: a row's box shows it and sets it, so reused row views carry no other
  // row's state.
  std::vector<bool> ticked_;
};
