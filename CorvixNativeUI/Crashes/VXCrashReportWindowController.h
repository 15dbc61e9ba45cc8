/*
 * Holds the form's views, the settings it was opened with and the sender of the current attempt,
 * and turns button presses and sender messages into changes of the form. One outlet list is
 * expanded twice, into main-thread accessors and into weak members, so a view is added or renamed
 * in one place. Settings must be in place before any text is localised, because localize() goes
 * through settings_.localizer. Sender messages have to reach the main queue before they touch the
 * form; the outcome then goes to a weakly held delegate.
 */
#pragma once

#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Crashes/VXCrashReportSender.h"
#include "CorvixNativeUI/Crashes/VXCrashReportWindowControllerDelegate.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/ProgressIndicator.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/WindowController.h"

// The outlets of "VXCrashReportWindow": type, name, capitalised name.
#define VX_CRASH_REPORT_WINDOW_OUTLETS(X)                                  \
  X(ns::ImageView, imageViewHeader, ImageViewHeader)                       \
  X(ns::TextField, textFieldHeaderLabel, TextFieldHeaderLabel)             \
  X(ns::ProgressIndicator, progressIndicatorMain, ProgressIndicatorMain)   \
  X(ns::TextField, textFieldUserCommentLabel, TextFieldUserCommentLabel)   \
  X(ns::TextView, textViewUserComment, TextViewUserComment)                \
  X(ns::Button, checkBoxIncludeSystemInfo, CheckBoxIncludeSystemInfo)      \
  X(ns::Button, checkBoxIncludeEmail, CheckBoxIncludeEmail)                \
  X(ns::TextField, textFieldEmailLabel, TextFieldEmailLabel)               \
  X(ns::TextField, textFieldEmail, TextFieldEmail)                         \
  X(ns::Button, buttonCancel, ButtonCancel)                                \
  X(ns::Button, buttonReport, ButtonReport)

// The window shown after a crash: asks what happened, offers system information and an address,
// and sends the report only when the user presses Report (and, without an address, confirms).
// Cancel, a new attempt and the controller's end stop the transfer of the attempt before. The
// managed program closes the window when its delegate hears the outcome. Main thread only.
class VXCrashReportWindowController final : public ns::WindowController, public VXCrashReportSenderDelegate {
 public:
  static constexpr const char* interfaceFileName = "VXCrashReportWindow";
  // Higher than the inactive level 0, so the form floats while the application is in front and
  // drops back among other windows when it is not; appWillBecomeActive() and appWillResignActive()
  // are the moments of the change.
  static constexpr std::int64_t windowLevelWhenAppIsActive = 8;
  static constexpr std::int64_t windowLevelWhenAppIsInactive = 0;

  // The address and the flag prefill the form with the user's last choices: an empty address
  // leaves the email box off and its field hidden, any other switches the box on and shows the
  // address.
  struct Settings {
    objc::Ref<VXCrashLog> crashLog;
    objc::Ref<ns::URL> endpointURL;
    std::string lastUserEmailAddress;
    bool lastIncludeSystemInfo = false;
    objc::Ref<VXLogger> logger;
    objc::Ref<VXLocalizer> localizer;
  };

  // Leaves the object references in settings_ null, so initWithSettings() has to run before the
  // window is loaded or any text is localised.
  VXCrashReportWindowController() = default;
  ~VXCrashReportWindowController() override;
  // Raises NSInvalidArgumentException when an object is missing.
  static objc::Ref<VXCrashReportWindowController> make(Settings settings);
  OBJC_OBJECT

  void initWithSettings(Settings settings);
  std::optional<std::string> windowNibName() const override { return interfaceFileName; }
  void windowDidLoad() override;

// lock() gives null when a view was never connected or is already gone, so callers have to expect
// a null reference.
#define VX_OUTLET_ACCESSORS(Type, name, Name)                                    \
  objc::Ref<Type> name() const { NS_MAIN_THREAD_ONLY(); return name##_.lock(); } \
  void set##Name(const objc::Ref<Type>& view) { NS_MAIN_THREAD_ONLY(); name##_ = view; }
  VX_CRASH_REPORT_WINDOW_OUTLETS(VX_OUTLET_ACCESSORS)
#undef VX_OUTLET_ACCESSORS

  const Settings& settings() const { return settings_; }
  // Null until a report attempt has made a sender.
  const objc::Ref<VXCrashReportSender>& crashReportSender() const { return sender_; }
  objc::Ref<VXCrashReportWindowControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXCrashReportWindowControllerDelegate>& delegate) { delegate_ = delegate; }

  void show();
  void checkBoxIncludeEmailAction();
  void buttonCancelAction();
  void buttonReportAction();
  void appWillResignActive();
  void appWillBecomeActive();
  bool uiEnabled() const { return uiEnabled_; }
  void setUIEnabled(bool enabled);

  // The sender's messages, from any thread; each moves to the main queue.
  void willSendRequest(const objc::Ref<VXCrashReportSender>& sender,
                       const objc::Ref<ns::MutableURLRequest>& request) override;
  void didFailWithError(const objc::Ref<VXCrashReportSender>& sender, const ns::ErrorRef& error) override;
  void didSendCrashReport(const objc::Ref<VXCrashReportSender>& sender) override;

 private:
  template <class T>
  objc::Ref<T> required(const objc::Weak<T>& outlet, const char* name) const;
  std::string localize(const std::string& key) const { return settings_.localizer->localize(key); }
  void localizeUI();
  void setUIValues();
  void createSender();
  objc::Ref<VXCrashReportAppInfo> gatherAppInfo() const;
  std::string chosenEmailAddress() const;
  bool includesSystemInfo() const;
  void dropSender();
  void onMain(std::function<void(VXCrashReportWindowController&)> work);
  void showSubmissionFailed(const ns::ErrorRef& error);
  void showSubmissionSucceeded(const objc::Ref<VXCrashReport>& report);

// Weak, so an outlet does not keep its view alive; the trailing underscore must match the name##_
// used by the accessors.
#define VX_OUTLET_MEMBER(Type, name, Name) objc::Weak<Type> name##_;
  VX_CRASH_REPORT_WINDOW_OUTLETS(VX_OUTLET_MEMBER)
#undef VX_OUTLET_MEMBER
  Settings settings_;
  objc::Ref<VXLogCategory> logCategory_ = VXLogCategory::make("VXCrashReportWindowController");
  objc::Ref<VXCrashReportSender> sender_;
  // Weak, so whoever sets the delegate must keep it alive; once it is gone, delegate() returns
  // null.
  objc::Weak<VXCrashReportWindowControllerDelegate> delegate_;
  // False while a report is under way and after it succeeded; a failed upload or a declined
  // confirmation ends with true again, so the user can retry.
  bool uiEnabled_ = true;
};
