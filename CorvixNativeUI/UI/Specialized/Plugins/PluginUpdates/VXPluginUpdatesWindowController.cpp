/*
 * Drives the plug-in update window from its first layout to the hand-over of the downloaded
 * packages. A click starts a run: installUpdates gives it a number, downloadUpdates lists the
 * URLs, and download, didFinish, handleDownloadComplete and downloadNextPlugin then take turns
 * until the list is done. Connection reports are matched with urlConnection_ under a mutex and
 * queued to the main thread, where run_ decides whether they still count. Cancelling, failing and
 * closing all go through abandonRun before the controls return to the preview state.
 * initWithLocalizer has to come first, since the rest uses the localizer and logger unchecked.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdatesWindowController.h"

#include <algorithm>
#include <filesystem>

#include "CorvixNativeUI/Alerts/Alert/VXAlert.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Queues/DispatchQueueAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/WindowAdditions.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginInstall/PluginPackageFiles.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginInstall/VXPluginPackageCheck.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

namespace fs = std::filesystem;
using C = VXPluginUpdatesWindowController;

constexpr const char* initializerName =
    "-[VXPluginUpdatesWindowController initWithLocalizer:logger:enableURLConnectionLogging:fileManager:warningImage:"
    "genericPluginImage:updatedPlugins:invocationToCallAfterInstallingPluginUpdates:]";
// {0} takes the error's localized description, so a missing body ends the untranslated text with
// "Details: Empty response received".
constexpr const char* downloadFailedKey =
    "An error occurred while downloading the Plugin. Please try again later.\nDetails: {0}";
constexpr const char* notVerifiedKey = "The Plugin could not be verified and was not installed.";

// Callers rely on [[noreturn]]: checkedUpdates dereferences its list right after the null test
// that ends here.
[[noreturn]] void refuse(const std::string& why) {
  throw ns::Exception("NSInvalidArgumentException", std::string(initializerName) + ": " + why);
}

// Turns the loosely typed array of the Objective-C initializer into typed references. One entry of
// another class refuses the whole list, while an empty array passes and gives an empty list.
C::Updates checkedUpdates(const objc::Value& value) {
  const objc::Array* list = value.array();
  if (!list) refuse("the updates are no array");
  C::Updates updates;
  for (const auto& entry : *list) {
    const objc::Id* object = entry.object();
    auto update = object ? std::dynamic_pointer_cast<VXPluginUpdateInfo>(*object) : nullptr;
    if (!update) refuse("an update is no VXPluginUpdateInfo");
    updates.push_back(std::move(update));
  }
  return updates;
}

// Builds the selector table for the class. The button action selectors here must match the strings
// the interface builder gives its buttons, otherwise a click finds no method.
std::vector<objc::MethodDef> controllerMethods() {
  std::vector<objc::MethodDef> methods = {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      objc::unavailableWindowInit(),
      {"initWithLocalizer:logger:enableURLConnectionLogging:fileManager:warningImage:genericPluginImage:updatedPlugins:"
       "invocationToCallAfterInstallingPluginUpdates:",
       [](C& self, const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXLogger>& logger, bool logging,
          const objc::Ref<VXFileManager>& fileManager, const objc::Ref<ns::Image>& warningImage,
          const objc::Ref<ns::Image>& genericPluginImage, const objc::Value& updates, const objc::Value& invocation) {
         self.initWithLocalizer(localizer, logger, logging, fileManager, warningImage, genericPluginImage,
                                checkedUpdates(updates), invocation);
       }},
      {"localizer", &C::localizer},
      {"logger", &C::logger},
      {"enableURLConnectionLogging", &C::enableURLConnectionLogging},
      {"fileManager", &C::fileManager},
      {"warningImage", &C::warningImage},
      {"genericPluginImage", &C::genericPluginImage},
      {"updatedPlugins",
       [](const C& self) {
         // Builds a new array on each call, so a caller that changes the result leaves the
         // controller's own list as it was; the update objects themselves are shared.
         objc::Array list;
         for (const auto& update : self.updatedPlugins()) list.emplace_back(objc::Id(update));
         return objc::Value(std::move(list));
       }},
      {"invocationToCallAfterInstallingPluginUpdates", &C::invocationToCallAfterInstallingPluginUpdates},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"windowNibName", &C::windowNibName},
      {"windowDidLoad", &C::windowDidLoad},
      {"showCenteredRelativeToParentWindow:", &C::showCenteredRelativeToParentWindow},
      {"dismiss", &C::dismiss},
      {"windowShouldClose:", &C::windowShouldClose},
      {"installPluginsAndCloseAfterwardsOnBG", &C::installPluginsAndCloseAfterwardsOnBG},
      {"installPluginsAndCloseAfterwards", &C::installPluginsAndCloseAfterwards},
      {"buttonCancelDownload_action:", &C::buttonCancelDownload_action},
      {"buttonUpdateAll_action:", &C::buttonUpdateAll_action},
      {"buttonRemindMeLater_action:", &C::buttonRemindMeLater_action},
  };
  for (auto& method : OBJC_PROTOCOL_METHODS(VXURLConnectionDelegate, VX_URL_CONNECTION_DELEGATE_PROTOCOL))
    methods.push_back(std::move(method));
  for (auto& method :
       OBJC_PROTOCOL_METHODS(VXPluginUpdatesViewControllerDelegate, VX_PLUGIN_UPDATES_VIEW_CONTROLLER_DELEGATE_PROTOCOL))
    methods.push_back(std::move(method));
// Adds a getter and a setter per outlet. The name is passed twice because the preprocessor cannot
// capitalise it: boxPlugins and BoxPlugins give "boxPlugins" and "setBoxPlugins:".
#define VX_OUTLET_METHODS(name, Name)   \
  methods.push_back({#name, &C::name}); \
  methods.push_back({"set" #Name ":", &C::set##Name});
  VX_OUTLET_METHODS(imageViewHeader, ImageViewHeader)
  VX_OUTLET_METHODS(textFieldTitle, TextFieldTitle)
  VX_OUTLET_METHODS(textFieldSubtitle, TextFieldSubtitle)
  VX_OUTLET_METHODS(boxPlugins, BoxPlugins)
  VX_OUTLET_METHODS(progressIndicatorDownload, ProgressIndicatorDownload)
  VX_OUTLET_METHODS(buttonCancelDownload, ButtonCancelDownload)
  VX_OUTLET_METHODS(buttonRemindMeLater, ButtonRemindMeLater)
  VX_OUTLET_METHODS(buttonUpdateAll, ButtonUpdateAll)
#undef VX_OUTLET_METHODS
  return methods;
}

}  // namespace

OBJC_PROTOCOL(VXPluginUpdatesWindowControllerDelegate, VX_PLUGIN_UPDATES_WINDOW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);

// The window delegate role exists only in this table: the C++ class derives from no window
// delegate type, so windowShouldClose: is found by its selector.
VX_CLASS(VXPluginUpdatesWindowController, .superclass = "NSWindowController",
         .protocols = {"VXPluginUpdatesViewControllerDelegate", "VXURLConnectionDelegate", "NSWindowDelegate"},
         .instanceMethods = controllerMethods());

// Stops the running download and deletes packages that were not handed over. run_ needs no change
// here, because queued and delayed work holds weak references that can no longer be locked.
C::~VXPluginUpdatesWindowController() {
  detachConnection(true);
  pluginpackagefiles::remove(installPaths_);
  if (pluginUpdatesViewController_) pluginUpdatesViewController_->setDelegate(nullptr);
}

void C::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXLogger>& logger,
                          bool enableURLConnectionLogging, const objc::Ref<VXFileManager>& fileManager,
                          const objc::Ref<ns::Image>& warningImage, const objc::Ref<ns::Image>& genericPluginImage,
                          Updates updatedPlugins, objc::Value invocationToCallAfterInstallingPluginUpdates) {
  // Both checks come before the first assignment, so a refused call leaves the controller
  // unchanged. The invocation is not checked, as nil is a valid value that is later reported to
  // the delegate.
  if (!localizer || !logger || !fileManager || !warningImage || !genericPluginImage)
    refuse("the localizer, logger, file manager and both images are required");
  if (std::ranges::any_of(updatedPlugins, [](const auto& update) { return !update; })) refuse("an update is missing");
  localizer_ = localizer;
  logger_ = logger;
  enableURLConnectionLogging_ = enableURLConnectionLogging;
  fileManager_ = fileManager;
  warningImage_ = warningImage;
  genericPluginImage_ = genericPluginImage;
  updatedPlugins_ = std::move(updatedPlugins);
  invocation_ = std::move(invocationToCallAfterInstallingPluginUpdates);
}

// Returns a counted reference taken under the lock, so the connection stays alive for the caller
// even if another thread empties the slot straight afterwards.
VXURLConnectionRef C::currentConnection() const {
  std::lock_guard lock(connectionMutex_);
  return urlConnection_;
}

void C::log(const std::string& message, VXLogLevel level, const std::string& details) const {
  logger_->log(message, level, logCategory_, details);
}

// Queues the work even when the caller is already on the main thread, so it runs after the current
// call has returned. Only a weak reference waits in the queue, so pending work does not keep a
// released controller alive; the strong one taken for the run keeps it alive until the work ends,
// even if a delegate lets go of it meanwhile.
template <typename Work>
void C::onMainQueue(Work work) {
  dispatch::Queue::main().async([weak = objc::Weak<objc::Object>(self()), work = std::move(work)] {
    if (const auto self = std::static_pointer_cast<C>(weak.lock())) work(*self);
  });
}

// Loading and layout.

void C::windowDidLoad() {
  // A second call would add another outline to the box and replace the controller that the first
  // one belongs to.
  if (didLoad_) return;
  didLoad_ = true;
  if (const auto header = imageViewHeader()) header->setImage(genericPluginImage_);
  // The outline must exist before the window is sized below, because
  // adjustWindowFrameToMatchContent takes its row count from it and returns at once without it.
  auto outline = std::make_shared<VXPluginUpdatesViewController>();
  outline->initWithLocalizer(localizer_, logger_, enableURLConnectionLogging_, updatedPlugins_, warningImage_);
  outline->setDelegate(std::dynamic_pointer_cast<VXPluginUpdatesViewControllerDelegate>(self()));
  pluginUpdatesViewController_ = outline;
  if (const auto box = boxPlugins()) {
    const auto view = outline->view();
    // The view starts at the box's current size and follows it from then on, so later changes of
    // the window height reach the outline without further code.
    view->setFrame(box->bounds());
    view->setAutoresizingMask(vx_autoresizingMaskAll);
    box->addSubview(view);
  }
  loadLanguage();
  prepareUIForPreview();
  if (const auto w = window()) w->makeFirstResponder(buttonUpdateAll());
  adjustWindowFrameToMatchContent(false, false);
}

void C::loadLanguage() {
  if (const auto w = window()) w->setTitle(localizer_->localize("Plugin Updates"));
  if (const auto button = buttonRemindMeLater()) button->setTitle(localizer_->localize("Remind Me Later"));
  if (const auto button = buttonUpdateAll()) button->setTitle(localizer_->localize("Update all"));
}

// Computes the full height from the row count instead of adding to the current height, so repeated
// calls with the same state give the same frame. An expanded outline adds the height of one
// details row, whichever update is open.
void C::adjustWindowFrameToMatchContent(bool isExpanded, bool withAnimation) {
  if (!pluginUpdatesViewController_) return;
  const auto w = window();
  const ns::Rect frame = w ? w->frame() : ns::Rect{};
  const ns::Rect content = w && w->contentView() ? w->contentView()->frame() : ns::Rect{};
  const double rows = static_cast<double>(pluginUpdatesViewController_->pluginUpdateInfos().size());
  // The last term is the part of the frame outside the content, such as the title bar. With a
  // frame of 198 and a content of 170 it is 28, so an outline without rows gives 0 + 170 + 28 =
  // 198.
  const double height = rows * VXPluginUpdatesViewController::headerRowHeight +
                        (isExpanded ? VXPluginUpdatesViewController::detailsRowHeight : 0) +
                        windowHeightWithoutPlugins + (frame.size.height - content.size.height);
  if (!w) return;
  // AppKit measures y upwards from the bottom, so the origin moves by the height difference to
  // keep the top edge in place. Growing from 198 to 258 at y 400 gives y 340, and the top stays at
  // 598.
  w->setFrame({frame.origin.x, frame.origin.y + (frame.size.height - height), frame.size.width, height}, true,
              withAnimation);
}

void C::willExpand(const VXPluginUpdatesViewControllerRef&) { adjustWindowFrameToMatchContent(true, true); }

void C::didCollapse(const VXPluginUpdatesViewControllerRef&) { adjustWindowFrameToMatchContent(false, true); }

// Showing and the two states.

void C::showCenteredRelativeToParentWindow(const objc::Ref<ns::Window>& parent) {
  logger_->log("Showing plugin updates notifier window", VXLogLevel::debug, VXLogCategory::application(), "");
  const auto w = window();
  if (!w) return;
  // A hidden parent has no useful place on screen for the user, so the window is then centred on
  // its own.
  if (parent && parent->isVisible())
    vx_centerRelativeToParent(*w, *parent);
  else
    w->center();
  w->makeKeyAndOrderFront();
  // The raised level and the hiding are applied only while the application is active. A window
  // that hides on deactivation would not stay visible in an application that is in the background.
  if (ns::Application::shared()->isActive()) {
    w->setLevel(activeWindowLevel);
    w->setHidesOnDeactivate(true);
  }
}

// Puts the controls into the state in which the user can start a run. It is used for the first
// display and after each cancelled, failed or closed run, so it undoes what prepareUIForDownload
// sets.
void C::prepareUIForPreview() {
  // The block is finished before this call returns, which is why it can capture a plain this.
  vx_syncOnMain([this] {
    const auto progress = progressIndicatorDownload();
    if (progress) progress->stopAnimation(objc::Value());
    if (const auto button = buttonRemindMeLater()) button->setEnabled(true);
    if (const auto button = buttonUpdateAll()) button->setEnabled(true);
    if (const auto field = textFieldTitle()) field->setStringValue(localizer_->localize("Updates for your Plugins are available!"));
    // macOS 13 renamed preferences to settings, so the wording follows the running system. The two
    // sentences are separate localization keys and both need a translation.
    if (const auto field = textFieldSubtitle())
      field->setStringValue(localizer_->localize(
          ns::ProcessInfo::processInfo().isOperatingSystemAtLeastVersion({13, 0, 0})
              ? "The following Plugins can now be updated. If you only want to install updates for certain plugins you "
                "can do so from the Plugin section in the settings."
              : "The following Plugins can now be updated. If you only want to install updates for certain plugins you "
                "can do so from the Plugin section in the preferences."));
    if (progress) progress->setHidden(true);
    if (const auto button = buttonCancelDownload()) button->setHidden(true);
  });
}

// Disables the buttons that would start a second run or dismiss the window, and shows the progress
// bar and Cancel. downloadUpdates sets the bar's maximum later, when the number of packages is
// fixed.
void C::prepareUIForDownload() {
  vx_syncOnMain([this] {
    const auto progress = progressIndicatorDownload();
    if (progress) progress->startAnimation(objc::Value());
    if (const auto button = buttonRemindMeLater()) button->setEnabled(false);
    if (const auto button = buttonUpdateAll()) button->setEnabled(false);
    if (const auto field = textFieldTitle()) field->setStringValue(localizer_->localize("Downloading Plugins") + "\u2026");
    if (const auto field = textFieldSubtitle())
      field->setStringValue(localizer_->localize("Please wait while the Plugins are being downloaded."));
    if (progress) progress->setDoubleValue(0);
    // Each view is made transparent before it is unhidden, then faded in through its animator
    // proxy. In the other order it could appear at full strength before the fade. An outlet that
    // is gone is skipped.
    for (const objc::Ref<ns::View>& view :
         {objc::Ref<ns::View>(progress), objc::Ref<ns::View>(buttonCancelDownload())}) {
      if (!view) continue;
      view->setAlphaValue(0);
      view->setHidden(false);
      objc::send(objc::Value(view->animator()), "setAlphaValue:", 1.0);
    }
  });
}

// Buttons.

void C::buttonUpdateAll_action(const objc::Value&) {
  onMainQueue([](C& self) { self.installUpdates(); });
}

// Works between two downloads and during the delays too, when there is no connection; only the log
// line depends on one. abandonRun takes the delegate off before it cancels, so no didFinish
// follows and the controls have to be reset here.
void C::buttonCancelDownload_action(const objc::Value&) {
  onMainQueue([](C& self) {
    if (self.currentConnection()) self.log("Download was cancelled by the user", VXLogLevel::verbose);
    self.abandonRun();
    self.prepareUIForPreview();
  });
}

void C::buttonRemindMeLater_action(const objc::Value&) {
  onMainQueue([](C& self) { self.dismiss(); });
}

// Ends any earlier run first, which also yields the new number: if run_ was 4, it is 5 afterwards
// and the delayed block carries 5. A cancel within the delay makes it 6, and the block then does
// nothing.
void C::installUpdates() {
  abandonRun();
  const auto run = run_;
  prepareUIForDownload();
  ns::Clock::shared().schedule(downloadStartDelaySeconds, [weak = objc::Weak<objc::Object>(self()), run] {
    if (const auto self = std::static_pointer_cast<C>(weak.lock()); self && self->run_ == run)
      self->downloadUpdates(run);
  });
}

// A run of downloads.

void C::downloadUpdates(std::uint64_t run) {
  // The number is compared again here because a cancel can be handled between the timer firing and
  // this block running.
  onMainQueue([run](C& self) {
    if (self.run_ != run) return;
    self.downloadsComplete_ = 0;
    // Drops only the list. The files were already deleted by the abandonRun call that opened this
    // run.
    self.installPaths_.clear();
    self.urls_.clear();
    // The URLs are copied at the start, so that downloadsComplete_ can serve as an index into a
    // list that stays the same for the whole run.
    for (const auto& update : self.updatedPlugins_) self.urls_.push_back(update->bundleURL());
    if (const auto progress = self.progressIndicatorDownload()) {
      progress->setIndeterminate(false);
      // Each package counts for 100 units: three updates give a maximum of 300, and the second one
      // at 40 percent stands at 140.
      progress->setMaxValue(100.0 * static_cast<double>(self.urls_.size()));
    }
    if (self.urls_.empty()) return;
    self.download(self.urls_.front());
  });
}

// Starts one transfer and makes it the current one. The slot is normally empty by now, since
// didFinish clears it; detachConnection covers the case where it is not.
void C::download(const objc::Ref<ns::URL>& url) {
  log("Going to download Plugin update from: \"" + url->absoluteString() + "\"", VXLogLevel::verbose);
  detachConnection(false);
  auto connection = VXURLConnection::make(url);
  connection->setDelegate(std::dynamic_pointer_cast<VXURLConnectionDelegate>(self()));
  {
    // The connection and its run number are stored together and before the transfer starts, so
    // that even an immediate report finds itself current and carries the right number.
    std::lock_guard lock(connectionMutex_);
    urlConnection_ = connection;
    connectionRun_ = run_;
  }
  connection->download();
  log("Just started download", VXLogLevel::verbose);
}

// Empties the slot under the lock but talks to the connection after releasing it. The mutex is not
// recursive, so a report made from inside cancel would otherwise block on it. Removing the
// delegate first keeps the cancellation from being reported to this controller.
void C::detachConnection(bool cancel) {
  VXURLConnectionRef connection;
  {
    std::lock_guard lock(connectionMutex_);
    connection.swap(urlConnection_);
  }
  if (!connection) return;
  connection->setDelegate(nullptr);
  if (cancel) connection->cancel();
}

// Takes the run number stored with the connection, not run_, which belongs to the main thread's
// work. A report from a replaced connection stops at the comparison.
void C::progressDidChange(const VXURLConnectionRef& connection, double progress) {
  std::uint64_t run = 0;
  {
    std::lock_guard lock(connectionMutex_);
    if (urlConnection_ != connection) return;
    run = connectionRun_;
  }
  // Queued before the same connection's completion, so it lands before the count moves on.
  onMainQueue([run, progress](C& self) {
    if (self.run_ == run) self.handleDownloadProgress(progress);
  });
}

// Adds no trust rule of its own and leaves each decision to the connection's default handling.
std::int64_t C::validateServerTrust(const VXURLConnectionRef&, const objc::Ref<VXSecurityTrust>&) {
  return static_cast<std::int64_t>(VXURLConnectionServerTrustDecision::defaultHandling);
}

// Adds the packages already done to the current one's percentage. With two packages and one done,
// 40 shows 140 of 200; 120 would make 220, which is beyond the maximum, so the bar turns
// indeterminate until a value fits again.
void C::handleDownloadProgress(double percentage) {
  const auto progress = progressIndicatorDownload();
  if (!progress) return;
  const double total = 100.0 * static_cast<double>(downloadsComplete_) + percentage;
  if (total > progress->maxValue() || total < 0) {
    if (!progress->isIndeterminate()) progress->setIndeterminate(true);
    return;
  }
  if (progress->isIndeterminate()) progress->setIndeterminate(false);
  progress->setDoubleValue(total);
}

void C::didFinish(const VXURLConnectionRef& connection, const VXOptionalData& data, const VXConstErrorRef& error,
                  bool wasCanceled) {
  std::uint64_t run = 0;
  {
    // Only the current connection's one report counts; a detached one's late report reaches nobody.
    std::lock_guard lock(connectionMutex_);
    if (urlConnection_ != connection) return;
    // Clearing the slot makes a second report of the same connection fail the comparison above, so
    // a package cannot be counted twice.
    urlConnection_ = nullptr;
    run = connectionRun_;
  }
  connection->setDelegate(nullptr);
  // The block holds the connection because its URL is read only once the block runs, when the slot
  // no longer refers to it.
  onMainQueue([run, connection, data, error, wasCanceled](C& self) {
    if (self.run_ != run) return;
    self.handleDownloadComplete(connection->url(), data, error, wasCanceled);
  });
}

// Sorts one result on the main thread: cancelled, failed, empty or usable. Cancellation is tested
// first, so that an error delivered with it raises no alert. Each of the first three ends the
// whole run, including packages that had already arrived.
void C::handleDownloadComplete(const objc::Ref<ns::URL>& url, const VXOptionalData& data, const VXConstErrorRef& error,
                               bool wasCanceled) {
  // Counting first makes downloadsComplete_ the index of the next URL: after the first package it
  // is 1, and downloadNextPlugin takes urls_[1].
  ++downloadsComplete_;
  if (wasCanceled) {
    log("Download was cancelled by the user", VXLogLevel::verbose);
    abandonRun();
    prepareUIForPreview();
    return;
  }
  if (error) {
    failRun("Download failed", error,
            localizer_->localizeDotNETFormatString(downloadFailedKey, error->localizedDescription()));
    return;
  }
  if (!data) {
    const auto empty = vx_errorWithDescription("Empty response received");
    failRun("Download failed", empty,
            localizer_->localizeDotNETFormatString(downloadFailedKey, empty->localizedDescription()));
    return;
  }
  const auto path = handleDownloadSuccess(url, *data);
  // The failure has already been logged, shown and cleaned up by failRun, so nothing is left to
  // do.
  if (!path) return;
  installPaths_.push_back(*path);
  downloadNextPlugin();
}

// Writes the package to a temporary file and has it checked there, because the check works on a
// path. A returned path means that the check passed; every failure goes through failRun and gives
// nullopt.
std::optional<std::string> C::handleDownloadSuccess(const objc::Ref<ns::URL>& url, const ns::Data& data) {
  const auto temporary = fileManager_->systemDirectories()->userTemporaryPath();
  if (const auto made = fileManager_->createDirectoryAtPath(temporary, true); !made) {
    failRun("Error while creating temporary directory for Plugin", made.error(),
            localizer_->localize("An error occurred while downloading the Plugin. A temporary directory could not be "
                                 "created."));
    return std::nullopt;
  }
  auto path = fileManager_->createTemporaryFileWithFileExtension(pluginpackagefiles::extensionOf(*url));
  // An empty path is turned into an error, so that it takes the same branch as a failed creation
  // and is never written to.
  if (path && path->empty()) path = std::unexpected(vx_errorWithDescription("The path to the temporary file is empty"));
  if (!path) {
    failRun("Error while creating temporary file for Plugin", path.error(),
            localizer_->localize("An error occurred while downloading the Plugin. A temporary file could not be "
                                 "created."));
    return std::nullopt;
  }
  log("Going to write temporary plugin bundle file to \"" + *path + "\"", VXLogLevel::verbose);
  if (const auto written = fileManager_->writeContentsOfData(data, *path, true); !written) {
    // The path joins installPaths_ only after this method succeeds, so abandonRun does not know
    // the file yet and it must be deleted here. The same holds for a refused package below.
    pluginpackagefiles::remove({*path});
    failRun("Error while writing temporary file for Plugin", written.error(),
            localizer_->localize("An error occurred while downloading the Plugin. A temporary file could not be "
                                 "written to."));
    return std::nullopt;
  }
  const auto checked = packageCheckApplication_ ? VXPluginPackageCheck::check(*path, logger_, packageCheckApplication_)
                                                : VXPluginPackageCheck::check(*path, logger_);
  if (!checked) {
    pluginpackagefiles::remove({*path});
    failRun("Refused a downloaded plugin package", checked.error(), localizer_->localize(notVerifiedKey));
    return std::nullopt;
  }
  return *path;
}

// The run is ended before the alert appears, so its connection and files are gone and late reports
// lapse while the user reads the message.
void C::failRun(const std::string& message, const ns::ErrorRef& error, const std::string& alertMessage) {
  log(message, VXLogLevel::error, error ? error->description() : "");
  abandonRun();
  showError(alertMessage);
  prepareUIForPreview();
}

// Starts the next transfer or, after the last, fills the bar and schedules the installation. With
// three URLs, counts 1 and 2 download urls_[1] and urls_[2], and 3 ends the run.
void C::downloadNextPlugin() {
  if (downloadsComplete_ < static_cast<std::int64_t>(urls_.size())) {
    download(urls_[static_cast<std::size_t>(downloadsComplete_)]);
    return;
  }
  log("Finished downloading all available Plugin udpates, going to install them now", VXLogLevel::verbose);
  if (const auto progress = progressIndicatorDownload())
    progress->setDoubleValue(100.0 * static_cast<double>(downloadsComplete_));
  // Set before the delay, since installPluginsAndCloseAfterwards hands files over only with this
  // flag. Cancelling during the delay clears it, changes run_ and deletes the files.
  runFinished_ = true;
  ns::Clock::shared().schedule(installDelaySeconds, [weak = objc::Weak<objc::Object>(self()), run = run_] {
    if (const auto self = std::static_pointer_cast<C>(weak.lock()); self && self->run_ == run)
      self->installPluginsAndCloseAfterwardsOnBG();
  });
}

// Changing the number comes first and makes all queued and delayed work of the old run stale. It
// is harmless when nothing runs, so installUpdates and closePluginUpdatesWindow call it without
// asking.
void C::abandonRun() {
  ++run_;
  detachConnection(true);
  // Files still listed were never handed over.
  pluginpackagefiles::remove(installPaths_);
  installPaths_.clear();
  runFinished_ = false;
}

// Installation and closing.

void C::installPluginsAndCloseAfterwardsOnBG() {
  // Goes through the main queue in spite of the name. It carries the number current at the call,
  // so a run that is abandoned in between is not installed.
  onMainQueue([run = run_](C& self) {
    if (self.run_ == run) self.installPluginsAndCloseAfterwards();
  });
}

void C::installPluginsAndCloseAfterwards() {
  // Only a finished run's checked files are handed over, and then they are the delegate's.
  if (const auto told = delegate(); told && runFinished_) {
    const auto paths = installPaths_;
    // Cleared before the hand-over because closePluginUpdatesWindow ends in abandonRun, which
    // deletes every listed file. Without a delegate the list stays filled and the files are
    // deleted there.
    installPaths_.clear();
    // The last argument is true when no invocation was given to the initializer.
    told->installPluginsAtPaths(std::static_pointer_cast<C>(self()), paths, invocation_.isNil());
  }
  closePluginUpdatesWindow();
}

bool C::hasIncompatiblePlugins() const {
  return std::ranges::any_of(updatedPlugins_, [](const auto& update) { return update->isInstalledVersionIncompatible(); });
}

// Closes at once unless an installed plug-in is incompatible; then the user has to confirm. The
// close button and "Remind Me Later" both end up here.
void C::dismiss() {
  if (!hasIncompatiblePlugins()) {
    closePluginUpdatesWindow();
    return;
  }
  const auto configuration = VXAlertConfiguration::make();
  configuration->setStyle(VXAlertStyle::warning);
  configuration->setTitle(localizer_->localize("Warning"));
  configuration->setMessage(localizer_->localize(
      "Some of your installed Plugins are incompatible with the Corvix version you're currently using! If you choose "
      "to not update them you might encounter bugs and crashes. Are you sure you want to continue?"));
  configuration->setFirstButton(VXAlertButton::make(localizer_->localize("Return to Plugin Updates")));
  configuration->setSecondButton(VXAlertButton::make(localizer_->localize("Continue anyway")));
  // Serves the sheet and the modal alert alike. The sheet answers later, so the controller is held
  // weakly; any answer but the second button leaves the window open.
  const auto answered = [weak = objc::Weak<objc::Object>(self())](const objc::Ref<VXAlertResult>& result) {
    const auto self = std::static_pointer_cast<C>(weak.lock());
    if (self && result && result->pressedButtonIndex() == VXAlertButtonIndex::second) self->closePluginUpdatesWindow();
  };
  const auto alert = VXAlert::make(configuration);
  // Asking for window() would load the window if it is not loaded yet, so isWindowLoaded is tested
  // first.
  const auto w = isWindowLoaded() ? window() : nullptr;
  if (w && w->isVisible())
    alert->beginSheetModal(w, answered);
  else
    answered(alert->runModal());
}

// Refuses the close itself, because the answer to the warning may come only later. Once it is
// settled, closePluginUpdatesWindow orders the window out.
bool C::windowShouldClose(const objc::Value&) {
  dismiss();
  return false;
}

// The shared end of installing and dismissing. The delegate hears didFinish last, when the run has
// ended, the controls are reset and the window is off the screen, so it may release the controller
// then.
void C::closePluginUpdatesWindow() {
  abandonRun();
  prepareUIForPreview();
  if (isWindowLoaded()) window()->orderOut();
  if (const auto told = delegate()) told->didFinish(std::static_pointer_cast<C>(self()));
}

void C::showError(const std::string& message) {
  const auto configuration = VXAlertConfiguration::make();
  configuration->setStyle(VXAlertStyle::critical);
  configuration->setTitle(localizer_->localize("Warning"));
  configuration->setMessage(message);
  configuration->setFirstButton(VXAlertButton::make(localizer_->localize("OK")));
  const auto alert = VXAlert::make(configuration);
  const auto w = isWindowLoaded() ? window() : nullptr;
  // A sheet needs a visible window to hang on; otherwise the alert runs on its own. With a single
  // button there is no answer to handle.
  if (w && w->isVisible())
    alert->beginSheetModal(w, nullptr);
  else
    alert->runModal();
}
