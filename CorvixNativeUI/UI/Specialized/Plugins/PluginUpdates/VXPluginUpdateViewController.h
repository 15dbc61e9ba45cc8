/*
 * Connects one plug-in update to its row on screen and to the download of its notes. After default
 * construction, initWithLocalizer must run before anything loads the view; nibName then leads to
 * the registered builder, which fills the outlets, and viewDidLoad writes the texts. The outline
 * drives the row through the show, hide and load methods, while the connection reports back
 * through the delegate overrides.
 */
#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Networking/URLConnection/VXURLConnection.h"
#include "CorvixNativeUI/Networking/URLConnection/VXURLConnectionDelegate.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginInstall/ReleaseNotesDownload.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdateInfo.h"
#include "Platform/AppKit/Box.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/ProgressIndicator.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/WebKit/WKWebView.h"

// The detail row under one update in the updates outline: icon, name, publisher, both versions, the
// incompatibility mark and the release notes, downloaded anew on every expansion and shown as HTML
// when they are in the release-notes format, else verbatim. Only the current download's report counts.
class VXPluginUpdateViewController final : public ns::ViewController, public VXURLConnectionDelegate {
 public:
  // Must stay the single source of this name: the builder registers under it and nibName asks for
  // it.
  static constexpr const char* interfaceFileName = "VXPluginUpdateView";
  // Serves both as the log message and as the localization key. Its full stop sets it apart from
  // the message logged when the update has no notes address.
  static constexpr const char* genericReleaseNotesErrorText = "Error while loading Release Notes.";

  // Leaves the localizer and the update null; loading the view in this state would dereference
  // them.
  VXPluginUpdateViewController() = default;
  OBJC_OBJECT

  // Nil for the localizer, logger, update or warning image raises NSInvalidArgumentException.
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXLogger>& logger,
                         bool enableURLConnectionLogging, const objc::Ref<VXPluginUpdateInfo>& pluginUpdateInfo,
                         const objc::Ref<ns::Image>& warningImage);

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  const objc::Ref<VXLogger>& logger() const { return logger_; }
  bool enableURLConnectionLogging() const { return enableURLConnectionLogging_; }
  const objc::Ref<VXPluginUpdateInfo>& pluginUpdateInfo() const { return pluginUpdateInfo_; }
  const objc::Ref<ns::Image>& warningImage() const { return warningImage_; }

  std::optional<std::string> nibName() const override { return std::string(interfaceFileName); }
  void viewDidLoad() override;
  void viewDidAppear() override;

  // These four load the view if needed, so the outline may call them on a new row in any order.
  // For an expansion, hide the old notes before loading: beginLoadingReleaseNotes leaves them
  // visible.
  void showView();
  void hideView();
  void hideReleaseNotesView();
  void beginLoadingReleaseNotes();

  void progressDidChange(const VXURLConnectionRef& connection, double progress) override;
  std::int64_t validateServerTrust(const VXURLConnectionRef& connection,
                                   const objc::Ref<VXSecurityTrust>& trust) override;
  // Returns before anything is shown; the result is handled later on the main queue, if the
  // connection is still the current one.
  void didFinish(const VXURLConnectionRef& connection, const VXOptionalData& data, const VXConstErrorRef& error,
                 bool wasCanceled) override;

// For boxReleaseNotes this makes the getter boxReleaseNotes() and the setter setBoxReleaseNotes()
// over the field boxReleaseNotes_. The getter returns a strong reference, or null once the view is
// gone, so callers must test it and can then use it without it vanishing.
#define VX_PLUGIN_UPDATE_OUTLET(Type, name, Name)         \
  objc::Ref<Type> name() const { return name##_.lock(); } \
  void set##Name(const objc::Ref<Type>& value) { name##_ = value; }
  VX_PLUGIN_UPDATE_OUTLET(ns::ImageView, imageViewPluginIcon, ImageViewPluginIcon)
  VX_PLUGIN_UPDATE_OUTLET(ns::ImageView, imageViewWarning, ImageViewWarning)
  VX_PLUGIN_UPDATE_OUTLET(ns::TextField, textFieldPluginName, TextFieldPluginName)
  VX_PLUGIN_UPDATE_OUTLET(ns::TextField, textFieldPluginPublisher, TextFieldPluginPublisher)
  VX_PLUGIN_UPDATE_OUTLET(ns::TextField, textFieldPluginInstalledVersion, TextFieldPluginInstalledVersion)
  VX_PLUGIN_UPDATE_OUTLET(ns::TextField, textFieldPluginUpdateVersion, TextFieldPluginUpdateVersion)
  VX_PLUGIN_UPDATE_OUTLET(ns::TextField, textFieldReleaseNotesLabel, TextFieldReleaseNotesLabel)
  VX_PLUGIN_UPDATE_OUTLET(ns::ProgressIndicator, progressIndicatorReleaseNotes, ProgressIndicatorReleaseNotes)
  VX_PLUGIN_UPDATE_OUTLET(ns::Box, boxReleaseNotes, BoxReleaseNotes)
  VX_PLUGIN_UPDATE_OUTLET(ns::TextView, textViewReleaseNotes, TextViewReleaseNotes)
  VX_PLUGIN_UPDATE_OUTLET(ns::WKWebView, webViewReleaseNotes, WebViewReleaseNotes)
#undef VX_PLUGIN_UPDATE_OUTLET

  // Tests: the running release-notes download, nothing when none runs.
  VXURLConnectionRef currentConnection() const;

 private:
  void updateUI();
  void updatePluginIcon();
  // Runs on the main queue, after releaseNotes_ has let go of the finished connection.
  void finishLoading(const VXOptionalData& data, const VXConstErrorRef& error, bool wasCanceled);
  void failLoading(const std::string& details);
  void showReleaseNotesError();
  void showReleaseNotes(const std::string& text);
  void showReleaseNotesView(bool webBased);
  void stopSpinner();
  const std::string& localizedGenericReleaseNotesErrorText();

  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXLogger> logger_;
  bool enableURLConnectionLogging_ = false;
  objc::Ref<VXPluginUpdateInfo> pluginUpdateInfo_;
  objc::Ref<ns::Image> warningImage_;
  // Guards updateUI against a second viewDidLoad, which would put the loading text back over a
  // finished result.
  bool didLoad_ = false;
  // Holds at most one current connection. Starting another or destroying the controller detaches
  // the delegate, and destruction also cancels the request, as the tests show.
  ReleaseNotesDownload releaseNotes_;
  // Empty until the first failure is shown; the translation made then is kept for the controller's
  // lifetime.
  std::optional<std::string> localizedGenericReleaseNotesErrorText_;
  // Weak, like the outlets below, because the view tree owns these views and the controller only
  // looks them up.
  objc::Weak<ns::ImageView> imageViewPluginIcon_;
  objc::Weak<ns::ImageView> imageViewWarning_;
  objc::Weak<ns::TextField> textFieldPluginName_;
  objc::Weak<ns::TextField> textFieldPluginPublisher_;
  objc::Weak<ns::TextField> textFieldPluginInstalledVersion_;
  objc::Weak<ns::TextField> textFieldPluginUpdateVersion_;
  objc::Weak<ns::TextField> textFieldReleaseNotesLabel_;
  objc::Weak<ns::ProgressIndicator> progressIndicatorReleaseNotes_;
  objc::Weak<ns::Box> boxReleaseNotes_;
  objc::Weak<ns::TextView> textViewReleaseNotes_;
  objc::Weak<ns::WKWebView> webViewReleaseNotes_;
};
