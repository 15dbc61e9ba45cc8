/*
 * Runs the confirmation dialog for one plug-in operation, from filling in its texts to returning
 * the answer. When the window loads, windowDidLoad sets icon and texts, then either shrinks the
 * window for an uninstall or starts the release-notes download. The download reports to didFinish,
 * which moves to the main queue and ends in the notes or an error text. Meanwhile runAsModalSheet
 * runs a loop until a button handler changes modalResult_. The initializer has to run before the
 * window loads, because the loading steps use the localizer, logger and plug-in info directly.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginInstall/InstallWindow/VXPluginInstallWindowController.h"

#include <algorithm>

#include "CorvixNativeUI/Alerts/ModalLoop/VXModalLoop.h"
#include "CorvixNativeUI/Core/Extensions/ImageAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "CorvixNativeUI/Core/Logging/VXLogCategory.h"
#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesHTMLConfiguration.h"
#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesHTMLFormat.h"
#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesInternalFormat.h"
#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/Base/UTF8.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/ObjC/Exception.h"

namespace {

using C = VXPluginInstallWindowController;
using Operation = C::Operation;

// Serves both as the log message and, through localizedGenericErrorText, as the localization key
// for the text the user sees.
constexpr const char* genericErrorText = "Error while loading Release Notes.";
constexpr double iconEdge = 48;

// The English strings are the keys passed to the localizer, so changing one also changes which
// translation is looked up. In the question, {0} is the plug-in's name and {1} its version.
struct OperationTexts {
  const char* title;
  const char* question;
  const char* confirm;
};

// The tables are static, so the returned reference stays valid. The default case serves install,
// and also installSilently, though loadLanguage returns before asking for that one.
const OperationTexts& textsOf(Operation operation) {
  static const OperationTexts install{
      "Install Plugin", "You are about to install '{0}', Version {1}. Are you sure you want to continue?",
      "Yes, install"};
  static const OperationTexts update{
      "Update Plugin", "You are about to update '{0}' to Version {1}. Are you sure you want to continue?",
      "Yes, update"};
  static const OperationTexts uninstall{
      "Uninstall Plugin", "You are about to uninstall '{0}'. Are you sure you want to continue?", "Yes, uninstall"};
  switch (operation) {
    case Operation::update: return update;
    case Operation::uninstall: return uninstall;
    default: return install;
  }
}

// A copy with the longer side at the icon's edge; the install info's own image stays as it is.
objc::Ref<ns::Image> sizedCopy(const ns::Image& image) {
  auto copy = image.copy();
  vx_setUniformSize(*copy, iconEdge, true);
  return copy;
}

// Builds the table that maps Objective-C selectors to the C++ members: the fixed entries first,
// then the delegate protocol's methods, then a getter and setter for each outlet.
std::vector<objc::MethodDef> controllerMethods() {
  std::vector<objc::MethodDef> methods = {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      objc::unavailableWindowInit(),
      {"initWithLocalizer:logger:enableURLConnectionLogging:operation:pluginInfo:",
       [](C& self, const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXLogger>& logger, bool logging,
          std::int64_t operation, const objc::Ref<VXPluginInstallInfo>& info) -> objc::Value {
         // An unknown operation number, such as 4, makes the initializer return an empty value
         // before anything is stored. A missing localizer, logger or info raises an exception
         // instead.
         const auto checked = C::operationFromRawValue(operation);
         if (!checked) return {};
         self.initWithLocalizer(localizer, logger, logging, *checked, info);
         return objc::Value(self.self());
       }},
      {"localizer", &C::localizer},
      {"logger", &C::logger},
      {"enableURLConnectionLogging", &C::enableURLConnectionLogging},
      {"operation", [](const C& self) { return static_cast<std::int64_t>(self.operation()); }},
      {"pluginInfo", &C::pluginInfo},
      {"runAsModalSheet", &C::runAsModalSheet},
      {"buttonInstall_action:", &C::buttonInstall_action},
      {"buttonCancel_action:", &C::buttonCancel_action},
      {"windowNibName", &C::windowNibName},
      {"windowDidLoad", &C::windowDidLoad},
  };
  for (auto& method : OBJC_PROTOCOL_METHODS(VXURLConnectionDelegate, VX_URL_CONNECTION_DELEGATE_PROTOCOL))
    methods.push_back(std::move(method));
// For imageViewIcon and ImageViewIcon this adds the selectors "imageViewIcon" and
// "setImageViewIcon:".
#define VX_OUTLET_METHODS(name, Name)   \
  methods.push_back({#name, &C::name}); \
  methods.push_back({"set" #Name ":", &C::set##Name});
  VX_OUTLET_METHODS(imageViewIcon, ImageViewIcon)
  VX_OUTLET_METHODS(textFieldTitle, TextFieldTitle)
  VX_OUTLET_METHODS(textFieldSubtitle, TextFieldSubtitle)
  VX_OUTLET_METHODS(textFieldReleaseNotesLabel, TextFieldReleaseNotesLabel)
  VX_OUTLET_METHODS(progressIndicator, ProgressIndicator)
  VX_OUTLET_METHODS(boxReleaseNotes, BoxReleaseNotes)
  VX_OUTLET_METHODS(textViewReleaseNotes, TextViewReleaseNotes)
  VX_OUTLET_METHODS(webViewReleaseNotes, WebViewReleaseNotes)
  VX_OUTLET_METHODS(buttonCancel, ButtonCancel)
  VX_OUTLET_METHODS(buttonInstall, ButtonInstall)
#undef VX_OUTLET_METHODS
  return methods;
}

}  // namespace

VX_CLASS(VXPluginInstallWindowController, .superclass = "NSWindowController", .protocols = {"VXURLConnectionDelegate"},
         .instanceMethods = controllerMethods());

// The cast alone would accept a number that has no enumerator, so the range is checked first: 3
// gives uninstall, while 4 and -1 give nothing. The upper bound must grow with the enum.
std::optional<Operation> C::operationFromRawValue(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 3) return std::nullopt;
  return static_cast<Operation>(rawValue);
}

// The arguments are checked before the first assignment, so a call that throws leaves the fields
// as they were.
void C::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXLogger>& logger,
                          bool enableURLConnectionLogging, Operation operation,
                          const objc::Ref<VXPluginInstallInfo>& pluginInfo) {
  if (!localizer || !logger || !pluginInfo)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXPluginInstallWindowController "
                        "initWithLocalizer:logger:enableURLConnectionLogging:operation:pluginInfo:]: the localizer, "
                        "logger and plug-in info are required");
  localizer_ = localizer;
  logger_ = logger;
  enableURLConnectionLogging_ = enableURLConnectionLogging;
  operation_ = operation;
  pluginInfo_ = pluginInfo;
}

VXURLConnectionRef C::currentConnection() const { return releaseNotes_.current(); }

// Acts once; a repeated call would otherwise reset the texts and start a second download.
void C::windowDidLoad() {
  if (didLoad_) return;
  didLoad_ = true;
  if (const auto text = textViewReleaseNotes()) text->setTextColor(ns::Color::system("textColor"));
  if (const auto web = webViewReleaseNotes()) web->setDrawsBackground(false);
  loadPluginIcon();
  loadLanguage();
  // An uninstall has no notes to show, so their views are hidden, the window is cut to a fixed
  // height and no download starts. The other three operations, installSilently included, load the
  // notes.
  if (operation_ == Operation::uninstall) {
    for (const objc::Ref<ns::View>& view : {objc::Ref<ns::View>(textFieldReleaseNotesLabel()),
                                            objc::Ref<ns::View>(boxReleaseNotes()),
                                            objc::Ref<ns::View>(progressIndicator())})
      if (view) view->setHidden(true);
    const auto frame = window()->frame();
    window()->setFrame({frame.origin, {frame.size.width, uninstallWindowHeight}}, true);
  } else {
    beginLoadingReleaseNotes();
  }
}

// Picks the large icon first on a high-resolution screen and the small one first otherwise. Each
// stands in for the other when it is missing, and the fallback icon comes last. Only the large
// icon is scaled to 48.
void C::loadPluginIcon() {
  // Asks isWindowLoaded first because window() on a window controller loads the window when it is
  // not there yet.
  const auto window = isWindowLoaded() ? this->window() : nullptr;
  const auto screen = window ? window->screen() : nullptr;
  const auto shownOn = screen ? screen : ns::Screen::mainScreen();
  // Without a known window or screen the choice falls to high resolution. With one, a scale of 2.0
  // counts as high and 1.0 does not.
  const bool highResolution = !window || !shownOn || shownOn->backingScaleFactor() > 1.0;
  const auto& info = *pluginInfo_;
  objc::Ref<ns::Image> image;
  if (highResolution)
    image = info.largeIcon() ? sizedCopy(*info.largeIcon()) : info.smallIcon() ? info.smallIcon() : info.fallbackIcon();
  else
    image = info.smallIcon() ? info.smallIcon() : info.largeIcon() ? sizedCopy(*info.largeIcon()) : info.fallbackIcon();
  if (const auto view = imageViewIcon()) view->setImage(image);
}

void C::loadLanguage() {
  // A silent install keeps the texts that the interface file gave the views.
  if (operation_ == Operation::installSilently) return;
  const auto& l = *localizer_;
  const auto& texts = textsOf(operation_);
  const auto& info = *pluginInfo_;
  // Each outlet may be null, so a missing view skips its own text and the rest are still set.
  if (const auto field = textFieldTitle()) field->setStringValue(l.localize(texts.title));
  if (const auto field = textFieldSubtitle())
    field->setStringValue(operation_ == Operation::uninstall
                              ? l.localizeDotNETFormatString(texts.question, info.name())
                              : l.localizeDotNETFormatString(texts.question, info.name(), info.humanReadableVersion()));
  // This is the label's text while loading; showReleaseNotes or showReleaseNotesError replaces it
  // later.
  if (operation_ != Operation::uninstall)
    if (const auto field = textFieldReleaseNotesLabel())
      field->setStringValue(l.localize("Loading Release Notes") + "\u2026");
  if (const auto button = buttonCancel()) button->setTitle(l.localize("Cancel"));
  if (const auto button = buttonInstall()) button->setTitle(l.localize(texts.confirm));
}

// Localizes the text on first use and keeps it, so the returned reference points into this
// controller and is valid only as long as it lives.
const std::string& C::localizedGenericErrorText() {
  if (!localizedGenericErrorText_) localizedGenericErrorText_ = localizer_->localize(genericErrorText);
  return *localizedGenericErrorText_;
}

// Without a URL there is nothing to wait for: the error goes to the log and the label at once, and
// the spinner never starts. The buttons work either way.
void C::beginLoadingReleaseNotes() {
  const auto url = pluginInfo_->releaseNotesURL();
  if (!url) {
    logger_->log("Error while loading Release Notes", VXLogLevel::error, VXLogCategory::application(),
                 "No Release Notes URL");
    showReleaseNotesError(localizedGenericErrorText());
    return;
  }
  if (const auto progress = progressIndicator()) {
    progress->setHidden(false);
    progress->startAnimation(self());
  }
  // The controller is its own download's delegate. The connection gets the logger only when
  // connection logging is on, and null otherwise.
  releaseNotes_.start(url, std::dynamic_pointer_cast<VXURLConnectionDelegate>(self()),
                      enableURLConnectionLogging_ ? logger_ : nullptr);
}

// The spinner shows no fraction, so progress reports have no effect.
void C::progressDidChange(const VXURLConnectionRef&, double) {}

// Makes no decision of its own and leaves the server's certificate to the default handling.
std::int64_t C::validateServerTrust(const VXURLConnectionRef&, const objc::Ref<VXSecurityTrust>&) {
  return static_cast<std::int64_t>(VXURLConnectionServerTrustDecision::defaultHandling);
}

// Ignores a connection that is not the current one, then checks again on the main queue, because
// the current connection may have changed before the block runs.
void C::didFinish(const VXURLConnectionRef& connection, const VXOptionalData& data, const VXConstErrorRef& error,
                  bool wasCanceled) {
  if (connection != currentConnection()) return;
  // The weak reference keeps a waiting block from prolonging the controller's life; if the
  // controller is gone, the result is discarded. Connection, data and error are captured by value
  // and so outlive this call.
  dispatch::Queue::main().async([weak = objc::Weak<objc::Object>(self()), connection, data, error, wasCanceled] {
    const auto self = std::static_pointer_cast<C>(weak.lock());
    if (!self || connection != self->currentConnection()) return;
    self->releaseNotes_.drop();
    self->finishLoading(data, error, wasCanceled);
  });
}

// The download helper turns data, error and cancellation into either the notes' text or a
// description of the failure, and only the description goes to failLoading.
void C::finishLoading(const VXOptionalData& data, const VXConstErrorRef& error, bool wasCanceled) {
  const auto notes = ReleaseNotesDownload::notes(data, error, wasCanceled);
  if (!notes) return failLoading(notes.error());
  showReleaseNotes(*notes);
}

// The details go only to the log; the user sees the general localized text.
void C::failLoading(const std::string& details) {
  logger_->log(genericErrorText, VXLogLevel::error, VXLogCategory::application(), details);
  showReleaseNotesError(localizedGenericErrorText());
}

void C::showReleaseNotesError(const std::string& text) {
  if (const auto progress = progressIndicator()) {
    progress->stopAnimation(self());
    progress->setHidden(true);
  }
  if (const auto field = textFieldReleaseNotesLabel()) field->setStringValue(text);
}

// Parses the text as release notes and renders them as HTML. If that gives only blank output, the
// raw text is shown in the text view instead, so exactly one of the two views is left visible.
void C::showReleaseNotes(const std::string& text) {
  if (const auto progress = progressIndicator()) {
    progress->stopAnimation(self());
    progress->setHidden(true);
  }
  if (const auto field = textFieldReleaseNotesLabel()) field->setStringValue(localizer_->localize("Release Notes") + ":");
  const auto notes = VXReleaseNotes::Format::Internal{}.releaseNotes(text);
  const auto html = VXReleaseNotes::Format::HTML{}.stringRepresentation(
      *notes, VXReleaseNotes::Format::HTML::Configuration::corvixAppConfiguration());
  const auto textView = textViewReleaseNotes();
  const auto scroll = textView ? textView->enclosingScrollView() : nullptr;
  const auto web = webViewReleaseNotes();
  if (vx_isNilOrEmptyOrWhitespace(std::string_view(html))) {
    if (web) web->setHidden(true);
    if (scroll) scroll->setHidden(false);
    if (textView) {
      textView->setString(text);
      textView->setFont(ns::Font::monospacedSystemFont(10, 0));
      // Returns to the top, so that the notes are read from their beginning.
      if (scroll) scroll->scrollToPoint({0, 0});
    }
  } else {
    if (scroll) scroll->setHidden(true);
    if (web) {
      web->setHidden(false);
      // With no base URL, relative links in the notes have nothing to resolve against.
      web->loadHTMLString(html, nullptr);
    }
  }
}

// Blocks its caller until a button is pressed. It returns true only for the confirm button; Cancel
// and a missing window both give false.
bool C::runAsModalSheet() {
  NS_MAIN_THREAD_ONLY();
  const auto window = this->window();
  if (!window) return false;
  // Must come before the loop: an answer left from an earlier run would end the new one
  // immediately.
  modalResult_ = modalResponseContinue;
  logger_->log("Showing plugin install dialog", VXLogLevel::debug, VXLogCategory::application(), "");
  {
    const auto loop = VXModalLoop::present(window);
    // The condition captures this directly, which works because run returns before this method
    // does.
    loop->run([this] { return modalResult_ != modalResponseContinue; });
    loop->dismiss();
  }
  return modalResult_ == modalResponseStop;
}

// Only records the answer and wakes the loop, so that its condition is tested again;
// runAsModalSheet then dismisses the sheet.
void C::buttonInstall_action(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  modalResult_ = modalResponseStop;
  VXModalLoop::wake();
}

void C::buttonCancel_action(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  // Differs from the continue value, so the loop ends, and from the stop value, so runAsModalSheet
  // returns false.
  modalResult_ = modalResponseAbort;
  VXModalLoop::wake();
}
