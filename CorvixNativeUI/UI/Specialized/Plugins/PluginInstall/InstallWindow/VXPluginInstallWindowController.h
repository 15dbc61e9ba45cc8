/*
 * Declares the controller behind the plug-in confirmation sheet. A caller creates it, passes its
 * dependencies to initWithLocalizer and then calls runAsModalSheet, which answers with a bool. The
 * object is also the delegate of its own download, so window events and network results meet in
 * the same state. It holds the localizer, logger and plug-in info strongly but its views weakly,
 * since the window's view tree owns those.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Networking/URLConnection/VXURLConnection.h"
#include "CorvixNativeUI/Networking/URLConnection/VXURLConnectionDelegate.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginInstall/ReleaseNotesDownload.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginInfo/VXPluginInstallInfo.h"
#include "Platform/AppKit/Box.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/ProgressIndicator.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/WindowController.h"
#include "Platform/WebKit/WKWebView.h"

// The sheet in which the user confirms installing, updating or uninstalling one plug-in. For an
// install or update it downloads the plug-in's release notes while it is open and shows them as
// HTML when they are in the release-notes format, else verbatim. runAsModalSheet returns whether
// the confirm button was pressed; the notes never hold the answer back.
class VXPluginInstallWindowController final : public ns::WindowController, public VXURLConnectionDelegate {
 public:
  // The numbers cross the Objective-C initializer as plain integers, so they must stay fixed. They
  // also have to stay contiguous, because operationFromRawValue checks only the two ends of the
  // range.
  enum class Operation : std::int64_t { install = 0, installSilently = 1, update = 2, uninstall = 3 };
  static std::optional<Operation> operationFromRawValue(std::int64_t rawValue);
  // Links the controller to its interface: the builder is registered under this name, and
  // windowNibName returns it.
  static constexpr const char* interfaceFileName = "VXPluginInstallWindow";
  // Height of the whole window frame for an uninstall, where the notes area is hidden.
  static constexpr double uninstallWindowHeight = 160;
  // These three equal AppKit's own modal response codes. The continue value means that no button
  // has been pressed yet.
  static constexpr std::int64_t modalResponseStop = -1000;
  static constexpr std::int64_t modalResponseAbort = -1001;
  static constexpr std::int64_t modalResponseContinue = -1002;

  // Leaves the localizer, logger and plug-in info null, so initWithLocalizer must follow before
  // the window is loaded.
  VXPluginInstallWindowController() = default;
  OBJC_OBJECT

  // Nil for the localizer, logger or install info raises NSInvalidArgumentException.
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXLogger>& logger,
                         bool enableURLConnectionLogging, Operation operation,
                         const objc::Ref<VXPluginInstallInfo>& pluginInfo);

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  const objc::Ref<VXLogger>& logger() const { return logger_; }
  bool enableURLConnectionLogging() const { return enableURLConnectionLogging_; }
  Operation operation() const { return operation_; }
  const objc::Ref<VXPluginInstallInfo>& pluginInfo() const { return pluginInfo_; }

  // Main thread only. It can be called again on the same controller, since each run resets the
  // answer first.
  bool runAsModalSheet();
  void buttonInstall_action(const objc::Value& sender);
  void buttonCancel_action(const objc::Value& sender);

  std::optional<std::string> windowNibName() const override { return std::string(interfaceFileName); }
  void windowDidLoad() override;

  void progressDidChange(const VXURLConnectionRef& connection, double progress) override;
  std::int64_t validateServerTrust(const VXURLConnectionRef& connection,
                                   const objc::Ref<VXSecurityTrust>& trust) override;
  void didFinish(const VXURLConnectionRef& connection, const VXOptionalData& data, const VXConstErrorRef& error,
                 bool wasCanceled) override;

// The getter locks the weak reference and gives null when the view was never set or no longer
// exists, so callers test the result before using it. For buttonCancel the macro yields
// buttonCancel() and setButtonCancel(), both backed by buttonCancel_.
#define VX_PLUGIN_INSTALL_OUTLET(Type, name, Name)        \
  objc::Ref<Type> name() const { return name##_.lock(); } \
  void set##Name(const objc::Ref<Type>& value) { name##_ = value; }
  VX_PLUGIN_INSTALL_OUTLET(ns::ImageView, imageViewIcon, ImageViewIcon)
  VX_PLUGIN_INSTALL_OUTLET(ns::TextField, textFieldTitle, TextFieldTitle)
  VX_PLUGIN_INSTALL_OUTLET(ns::TextField, textFieldSubtitle, TextFieldSubtitle)
  VX_PLUGIN_INSTALL_OUTLET(ns::TextField, textFieldReleaseNotesLabel, TextFieldReleaseNotesLabel)
  VX_PLUGIN_INSTALL_OUTLET(ns::ProgressIndicator, progressIndicator, ProgressIndicator)
  VX_PLUGIN_INSTALL_OUTLET(ns::Box, boxReleaseNotes, BoxReleaseNotes)
  VX_PLUGIN_INSTALL_OUTLET(ns::TextView, textViewReleaseNotes, TextViewReleaseNotes)
  VX_PLUGIN_INSTALL_OUTLET(ns::WKWebView, webViewReleaseNotes, WebViewReleaseNotes)
  VX_PLUGIN_INSTALL_OUTLET(ns::Button, buttonCancel, ButtonCancel)
  VX_PLUGIN_INSTALL_OUTLET(ns::Button, buttonInstall, ButtonInstall)
#undef VX_PLUGIN_INSTALL_OUTLET

  // Tests: the running release-notes download, nothing when none runs.
  VXURLConnectionRef currentConnection() const;

 private:
  void loadPluginIcon();
  void loadLanguage();
  void beginLoadingReleaseNotes();
  void finishLoading(const VXOptionalData& data, const VXConstErrorRef& error, bool wasCanceled);
  void failLoading(const std::string& details);
  void showReleaseNotesError(const std::string& text);
  void showReleaseNotes(const std::string& text);
  const std::string& localizedGenericErrorText();

  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXLogger> logger_;
  // Decides whether the download is given the logger; the controller's own messages are logged
  // regardless.
  bool enableURLConnectionLogging_ = false;
  Operation operation_ = Operation::install;
  objc::Ref<VXPluginInstallInfo> pluginInfo_;
  // Set on the first windowDidLoad and never cleared, so the loading steps run once per
  // controller.
  bool didLoad_ = false;
  // The link between the button handlers, which write it, and the modal loop, which ends as soon
  // as it differs from the continue value.
  std::int64_t modalResult_ = modalResponseContinue;
  // Holds the running download; didFinish compares each reporting connection with its current one
  // to discard outdated results.
  ReleaseNotesDownload releaseNotes_;
  // Empty until an error text is first needed.
  std::optional<std::string> localizedGenericErrorText_;
  // The outlets are filled by the interface builder. A strong reference here would keep a view
  // alive after its window has gone.
  objc::Weak<ns::ImageView> imageViewIcon_;
  objc::Weak<ns::TextField> textFieldTitle_;
  objc::Weak<ns::TextField> textFieldSubtitle_;
  objc::Weak<ns::TextField> textFieldReleaseNotesLabel_;
  objc::Weak<ns::ProgressIndicator> progressIndicator_;
  objc::Weak<ns::Box> boxReleaseNotes_;
  objc::Weak<ns::TextView> textViewReleaseNotes_;
  objc::Weak<ns::WKWebView> webViewReleaseNotes_;
  objc::Weak<ns::Button> buttonCancel_;
  objc::Weak<ns::Button> buttonInstall_;
};
