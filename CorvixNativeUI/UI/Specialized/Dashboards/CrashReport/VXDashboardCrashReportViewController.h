#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/Data/VXDataContainer.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "CorvixNativeUI/UI/Specialized/Dashboards/CrashReport/VXDashboardCrashReportViewControllerDelegate.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/ViewController.h"

// The outlets of "VXDashboardCrashReportView": type, name, capitalised name.
#define VX_DASHBOARD_CRASH_REPORT_OUTLETS(X)                                           \
  X(ns::TabView, tabViewLeft, TabViewLeft)                                             \
  X(ns::TabViewItem, tabViewItemLeftInformation, TabViewItemLeftInformation)           \
  X(ns::TextField, textFieldNameLabel, TextFieldNameLabel)                             \
  X(ns::TextField, textFieldName, TextFieldName)                                       \
  X(ns::TextField, textFieldDateLabel, TextFieldDateLabel)                             \
  X(ns::TextField, textFieldDate, TextFieldDate)                                       \
  X(ns::TextField, textFieldEmailLabel, TextFieldEmailLabel)                           \
  X(ns::TextField, textFieldEmail, TextFieldEmail)                                     \
  X(ns::Button, buttonEmail, ButtonEmail)                                              \
  X(ns::TextField, textFieldApplicationLabel, TextFieldApplicationLabel)               \
  X(ns::TextField, textFieldApplicationName, TextFieldApplicationName)                 \
  X(ns::TextField, textFieldApplicationVersion, TextFieldApplicationVersion)           \
  X(ns::TextField, textFieldSystemLabel, TextFieldSystemLabel)                         \
  X(ns::TextField, textFieldSystemOS, TextFieldSystemOS)                               \
  X(ns::TextField, textFieldSystemVersion, TextFieldSystemVersion)                     \
  X(ns::TextField, textFieldMachineLabel, TextFieldMachineLabel)                       \
  X(ns::TextField, textFieldMachine, TextFieldMachine)                                 \
  X(ns::TextField, textFieldDescriptionLabel, TextFieldDescriptionLabel)               \
  X(ns::TextField, textFieldDescription, TextFieldDescription)                         \
  X(ns::TextField, textFieldUserCommentLabel, TextFieldUserCommentLabel)               \
  X(ns::TextView, textViewUserComment, TextViewUserComment)                            \
  X(ns::TabView, tabViewRight, TabViewRight)                                           \
  X(ns::TabViewItem, tabViewItemRightCrashLog, TabViewItemRightCrashLog)               \
  X(ns::Button, buttonOpenInUnexpectedly, ButtonOpenInUnexpectedly)                    \
  X(ns::Button, buttonOpenCrashLogInConsole, ButtonOpenCrashLogInConsole)              \
  X(ns::TextView, textViewCrashLog, TextViewCrashLog)                                  \
  X(ns::TextField, textFieldMoveToLabel, TextFieldMoveToLabel)                         \
  X(ns::PopUpButton, popupButtonMoveTo, PopupButtonMoveTo)

// The dashboard view of one crash report kept in a document: shows its fields, writes edits back on
// every keystroke, answers the sender by mail, opens the crash log in another application through a
// temporary file, and moves the report to a folder through the delegate. Main thread only.
class VXDashboardCrashReportViewController final : public ns::ViewController {
 public:
  static constexpr const char* interfaceFileName = "VXDashboardCrashReportView";
  static constexpr const char* mailSubject = "Your Corvix Crash Report";
  static constexpr const char* consoleApplication = "Console.app";
  static constexpr const char* unexpectedlyApplication = "Unexpectedly.app";

  VXDashboardCrashReportViewController() = default;
  // Raises NSInvalidArgumentException without a file manager.
  static objc::Ref<VXDashboardCrashReportViewController> make(objc::Ref<VXFileManager> fileManager);
  OBJC_OBJECT

  // Keeps the file manager and loads the interface file.
  void initWithFileManager(objc::Ref<VXFileManager> fileManager);
  std::optional<std::string> nibName() const override { return interfaceFileName; }
  void awakeFromNib() override;

#define VX_OUTLET_ACCESSORS(Type, name, Name)                                    \
  objc::Ref<Type> name() const { NS_MAIN_THREAD_ONLY(); return name##_.lock(); } \
  void set##Name(const objc::Ref<Type>& view) { NS_MAIN_THREAD_ONLY(); name##_ = view; }
  VX_DASHBOARD_CRASH_REPORT_OUTLETS(VX_OUTLET_ACCESSORS)
#undef VX_OUTLET_ACCESSORS

  const objc::Ref<VXFileManager>& fileManager() const { NS_MAIN_THREAD_ONLY(); return fileManager_; }
  objc::Ref<VXDashboardCrashReportViewControllerDelegate> delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXDashboardCrashReportViewControllerDelegate>& delegate) {
    NS_MAIN_THREAD_ONLY();
    delegate_ = delegate;
  }
  const objc::Ref<VXDataContainer>& crashReportData() const { NS_MAIN_THREAD_ONLY(); return crashReportData_; }
  // Every assignment, of the same object too, rebuilds the move-to menu and then refills the fields.
  void setCrashReportData(const objc::Ref<VXDataContainer>& data);

  void buttonEmailAction();
  void buttonOpenInConsoleAction() { openCrashReport(consoleApplication); }
  void buttonOpenInUnexpectedlyAction() { openCrashReport(unexpectedlyApplication); }
  void popupButtonMoveToAction();
  // A field editor's change: writes the edited field's text back; anything else is ignored.
  void controlTextDidChange(const objc::Value& notification);

  // Whether the text is a JSON crash report: after blanks and line breaks, a brace and a quote.
  static bool isJSONCrashLog(const std::string& text);
  // "mailto:" with the address, its "%", "?", "#", "&", "," and ";" escaped, and the subject.
  static objc::Ref<ns::URL> mailURL(const std::string& address);

 private:
  template <class T>
  objc::Ref<T> required(const objc::Weak<T>& outlet, const char* name) const;
  void fillMoveToButton();
  void fillUI();
  void openCrashReport(const std::string& application);

#define VX_OUTLET_MEMBER(Type, name, Name) objc::Weak<Type> name##_;
  VX_DASHBOARD_CRASH_REPORT_OUTLETS(VX_OUTLET_MEMBER)
#undef VX_OUTLET_MEMBER
  objc::Ref<VXFileManager> fileManager_;
  objc::Weak<VXDashboardCrashReportViewControllerDelegate> delegate_;
  objc::Ref<VXDataContainer> crashReportData_;
};
