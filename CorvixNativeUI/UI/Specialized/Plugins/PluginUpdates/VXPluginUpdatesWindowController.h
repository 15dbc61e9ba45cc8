/*
 * Declares the controller that connects the update window, the outline of updates and the
 * downloads, and holds the state they share. Callers create it, call initWithLocalizer, set a
 * delegate and show the window; the buttons then drive the private run methods. Results leave
 * through the weakly held delegate, first the package paths if a run finished, then the notice
 * that the window closed. Run state is handled on the main thread, while the current connection
 * and its number sit behind a mutex because the connection reports from its own queue.
 */
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Core/Logging/VXLogCategory.h"
#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "CorvixNativeUI/Networking/URLConnection/VXURLConnection.h"
#include "CorvixNativeUI/Networking/URLConnection/VXURLConnectionDelegate.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdateInfo.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdatesViewController.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdatesViewControllerDelegate.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdatesWindowControllerDelegate.h"
#include "Platform/AppKit/Box.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/ProgressIndicator.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/WindowController.h"
#include "Platform/Foundation/Bundle.h"

// The window that announces plug-in updates. "Update all" downloads every package in list order,
// one after the other, checks each one and hands a finished run's files to the delegate together;
// a failed, refused or cancelled run hands over nothing and deletes what it wrote. Each run has a
// number, so the delayed work and the reports of an older run do nothing.
class VXPluginUpdatesWindowController final : public ns::WindowController,
                                              public VXPluginUpdatesViewControllerDelegate,
                                              public VXURLConnectionDelegate {
 public:
  using Updates = VXPluginUpdatesViewController::Updates;
  // Ties the controller to its interface: the builder is registered under this name and
  // windowNibName returns it, so both must use the same constant.
  static constexpr const char* interfaceFileName = "VXPluginUpdatesWindow";
  static constexpr const char* logCategoryName = "Plugin Updates Window";
  static constexpr std::int64_t activeWindowLevel = 8;
  // Used as the initial content height by the interface builder and as the base of each later
  // height calculation. The fixed frames in the builder are laid out for this value, so change
  // them together.
  static constexpr double windowHeightWithoutPlugins = 170;
  // Time between switching the controls to the download state and the first request; the run can
  // be cancelled within it.
  static constexpr double downloadStartDelaySeconds = 0.1;
  // Keeps the full progress bar on screen for a moment before the files are handed over and the
  // window closes.
  static constexpr double installDelaySeconds = 0.25;

  // Leaves the localizer, logger and images null; initWithLocalizer has to run before any method
  // that uses them.
  VXPluginUpdatesWindowController() = default;
  ~VXPluginUpdatesWindowController() override;
  OBJC_OBJECT

  // Nil for the localizer, logger, file manager or either image, or a missing update, raises
  // NSInvalidArgumentException.
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXLogger>& logger,
                         bool enableURLConnectionLogging, const objc::Ref<VXFileManager>& fileManager,
                         const objc::Ref<ns::Image>& warningImage, const objc::Ref<ns::Image>& genericPluginImage,
                         Updates updatedPlugins, objc::Value invocationToCallAfterInstallingPluginUpdates);

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  const objc::Ref<VXLogger>& logger() const { return logger_; }
  bool enableURLConnectionLogging() const { return enableURLConnectionLogging_; }
  const objc::Ref<VXFileManager>& fileManager() const { return fileManager_; }
  const objc::Ref<ns::Image>& warningImage() const { return warningImage_; }
  const objc::Ref<ns::Image>& genericPluginImage() const { return genericPluginImage_; }
  const Updates& updatedPlugins() const { return updatedPlugins_; }
  const objc::Value& invocationToCallAfterInstallingPluginUpdates() const { return invocation_; }
  // Null once the delegate is gone, so callers take the reference once, test it and use that same
  // one.
  objc::Ref<VXPluginUpdatesWindowControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXPluginUpdatesWindowControllerDelegate>& delegate) { delegate_ = delegate; }

  std::optional<std::string> windowNibName() const override { return std::string(interfaceFileName); }
  void windowDidLoad() override;
  // Accepts a null or hidden parent and then centres the window by itself.
  void showCenteredRelativeToParentWindow(const objc::Ref<ns::Window>& parent);
  // May return with the window still open, because a warning sheet is answered later.
  void dismiss();
  bool windowShouldClose(const objc::Value& sender);
  void installPluginsAndCloseAfterwardsOnBG();
  // Closes the window even when there is no finished run to hand over; any files still listed are
  // then deleted.
  void installPluginsAndCloseAfterwards();

  void buttonCancelDownload_action(const objc::Value& sender);
  void buttonUpdateAll_action(const objc::Value& sender);
  void buttonRemindMeLater_action(const objc::Value& sender);

  void willExpand(const VXPluginUpdatesViewControllerRef& controller) override;
  void didCollapse(const VXPluginUpdatesViewControllerRef& controller) override;

  // These reports may arrive off the main thread, so they touch just the fields behind
  // connectionMutex_ and queue the rest.
  void progressDidChange(const VXURLConnectionRef& connection, double progress) override;
  std::int64_t validateServerTrust(const VXURLConnectionRef& connection,
                                   const objc::Ref<VXSecurityTrust>& trust) override;
  void didFinish(const VXURLConnectionRef& connection, const VXOptionalData& data, const VXConstErrorRef& error,
                 bool wasCanceled) override;

// Outlets are weak because the window's content view owns the controls. A getter gives null before
// the interface is built or after a control is gone, so each use needs a test.
#define VX_PLUGIN_UPDATES_OUTLET(Type, name, Name)        \
  objc::Ref<Type> name() const { return name##_.lock(); } \
  void set##Name(const objc::Ref<Type>& value) { name##_ = value; }
  VX_PLUGIN_UPDATES_OUTLET(ns::ImageView, imageViewHeader, ImageViewHeader)
  VX_PLUGIN_UPDATES_OUTLET(ns::TextField, textFieldTitle, TextFieldTitle)
  VX_PLUGIN_UPDATES_OUTLET(ns::TextField, textFieldSubtitle, TextFieldSubtitle)
  VX_PLUGIN_UPDATES_OUTLET(ns::Box, boxPlugins, BoxPlugins)
  VX_PLUGIN_UPDATES_OUTLET(ns::ProgressIndicator, progressIndicatorDownload, ProgressIndicatorDownload)
  VX_PLUGIN_UPDATES_OUTLET(ns::Button, buttonCancelDownload, ButtonCancelDownload)
  VX_PLUGIN_UPDATES_OUTLET(ns::Button, buttonRemindMeLater, ButtonRemindMeLater)
  VX_PLUGIN_UPDATES_OUTLET(ns::Button, buttonUpdateAll, ButtonUpdateAll)
#undef VX_PLUGIN_UPDATES_OUTLET

  // The application bundle whose team must have signed a package; the main bundle by default.
  void setPackageCheckApplication(objc::Ref<ns::Bundle> application) { packageCheckApplication_ = std::move(application); }
  // Tests: the outline, and the running download (nothing when none runs).
  const objc::Ref<VXPluginUpdatesViewController>& pluginUpdatesViewController() const {
    return pluginUpdatesViewController_;
  }
  VXURLConnectionRef currentConnection() const;

 private:
  void loadLanguage();
  // withAnimation is false for the first layout and true when a row opens or closes.
  void adjustWindowFrameToMatchContent(bool isExpanded, bool withAnimation);
  void prepareUIForPreview();
  void prepareUIForDownload();
  void installUpdates();
  // Does nothing if run is no longer the current number.
  void downloadUpdates(std::uint64_t run);
  void download(const objc::Ref<ns::URL>& url);
  // With cancel false the connection only loses its delegate and its place as the current one.
  void detachConnection(bool cancel);
  void handleDownloadProgress(double percentage);
  void handleDownloadComplete(const objc::Ref<ns::URL>& url, const VXOptionalData& data, const VXConstErrorRef& error,
                              bool wasCanceled);
  // Gives the path of the checked file, or nullopt after failRun has already ended the run.
  std::optional<std::string> handleDownloadSuccess(const objc::Ref<ns::URL>& url, const ns::Data& data);
  // message goes to the log together with the error, alertMessage to the user, already localized.
  void failRun(const std::string& message, const ns::ErrorRef& error, const std::string& alertMessage);
  void downloadNextPlugin();
  // Ends the running run, if any: its delayed work and reports lapse, its files are deleted.
  void abandonRun();
  bool hasIncompatiblePlugins() const;
  void closePluginUpdatesWindow();
  void showError(const std::string& message);
  void log(const std::string& message, VXLogLevel level, const std::string& details = "") const;
  // Defined in the .cpp file, so it can be used only there.
  template <typename Work>
  void onMainQueue(Work work);

  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXLogger> logger_;
  bool enableURLConnectionLogging_ = false;
  objc::Ref<VXFileManager> fileManager_;
  objc::Ref<ns::Image> warningImage_;
  objc::Ref<ns::Image> genericPluginImage_;
  Updates updatedPlugins_;
  // Kept as given and not called by this class; the delegate learns just whether it is nil.
  objc::Value invocation_;
  objc::Weak<VXPluginUpdatesWindowControllerDelegate> delegate_;
  objc::Ref<VXLogCategory> logCategory_ = VXLogCategory::make(logCategoryName);
  // Null selects the package check's own default application.
  objc::Ref<ns::Bundle> packageCheckApplication_;

  bool didLoad_ = false;
  objc::Ref<VXPluginUpdatesViewController> pluginUpdatesViewController_;
  // Counts the reports handled in this run and doubles as the index of the next entry in urls_.
  std::int64_t downloadsComplete_ = 0;
  std::vector<objc::Ref<ns::URL>> urls_;
  // Checked packages this controller still owns. A path listed here is deleted by abandonRun or
  // the destructor, so it must be taken out before the file is given away.
  std::vector<std::string> installPaths_;
  // Raised by each abandonRun, not only by a new start, so equal numbers mean that nothing ended
  // the run in between.
  std::uint64_t run_ = 0;
  // True from the last checked package until the next abandonRun; it keeps a partial list from
  // being handed over.
  bool runFinished_ = false;
  // Replaced on the main thread, compared on the connection's queue.
  mutable std::mutex connectionMutex_;
  // Null when no download runs. It is cleared as soon as the final report arrives, before that
  // report is handled.
  VXURLConnectionRef urlConnection_;
  // The value of run_ when urlConnection_ was started, also guarded by the mutex, so that a report
  // can be labelled without reading run_ from another thread.
  std::uint64_t connectionRun_ = 0;

  objc::Weak<ns::ImageView> imageViewHeader_;
  objc::Weak<ns::TextField> textFieldTitle_;
  objc::Weak<ns::TextField> textFieldSubtitle_;
  objc::Weak<ns::Box> boxPlugins_;
  objc::Weak<ns::ProgressIndicator> progressIndicatorDownload_;
  objc::Weak<ns::Button> buttonCancelDownload_;
  objc::Weak<ns::Button> buttonRemindMeLater_;
  objc::Weak<ns::Button> buttonUpdateAll_;
};
