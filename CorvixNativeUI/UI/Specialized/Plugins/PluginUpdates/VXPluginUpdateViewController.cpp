/*
 * Fills the row when its view loads, picks an icon for the window's scale and takes the release
 * notes from download to display. beginLoadingReleaseNotes starts a connection with this
 * controller as delegate; didFinish moves its report to the main queue, and finishLoading ends in
 * showReleaseNotes or failLoading. The connection held in releaseNotes_ decides which report still
 * counts. Outlets are null until the view has loaded, so the methods that need them first call
 * view(), and each use tests for null.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdateViewController.h"

#include "CorvixNativeUI/Core/Extensions/ImageAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "CorvixNativeUI/Core/Logging/VXLogCategory.h"
#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesHTMLConfiguration.h"
#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesHTMLFormat.h"
#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesInternalFormat.h"
#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/Screen.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Base/UTF8.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/ObjC/Exception.h"

namespace {

using C = VXPluginUpdateViewController;

// Equals the width and height of the icon's image view in the interface builder function.
constexpr double iconEdge = 48;

// A copy with the longer side at the icon's edge; the update's own image stays as it is.
objc::Ref<ns::Image> sizedCopy(const ns::Image& image) {
  auto copy = image.copy();
  // The proportions stay: 256 by 128 becomes 48 by 24.
  vx_setUniformSize(*copy, iconEdge, true);
  return copy;
}

// Builds the table through which Objective-C messages reach the class: initializers and row
// methods first, then the connection delegate's methods, then a getter and a setter for each
// outlet.
std::vector<objc::MethodDef> controllerMethods() {
  std::vector<objc::MethodDef> methods = {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) {
         // An object made this way would have no localizer or update, both of which updateUI
         // dereferences without a test, so the program stops here.
         ns::fatal("Use of unimplemented initializer 'init(nibName:bundle:)' for class 'VXPluginUpdateViewController'");
       }},
      {"initWithLocalizer:logger:enableURLConnectionLogging:pluginUpdateInfo:warningImage:", &C::initWithLocalizer},
      {"localizer", &C::localizer},
      {"logger", &C::logger},
      {"enableURLConnectionLogging", &C::enableURLConnectionLogging},
      {"pluginUpdateInfo", &C::pluginUpdateInfo},
      {"warningImage", &C::warningImage},
      {"viewDidLoad", &C::viewDidLoad},
      {"viewDidAppear", &C::viewDidAppear},
      {"showView", &C::showView},
      {"hideView", &C::hideView},
      {"hideReleaseNotesView", &C::hideReleaseNotesView},
      {"beginLoadingReleaseNotes", &C::beginLoadingReleaseNotes},
  };
  for (auto& method : OBJC_PROTOCOL_METHODS(VXURLConnectionDelegate, VX_URL_CONNECTION_DELEGATE_PROTOCOL))
    methods.push_back(std::move(method));
// Takes the name twice because the preprocessor cannot change its case: boxReleaseNotes and
// BoxReleaseNotes give the selectors "boxReleaseNotes" and "setBoxReleaseNotes:".
#define VX_OUTLET_METHODS(name, Name)   \
  methods.push_back({#name, &C::name}); \
  methods.push_back({"set" #Name ":", &C::set##Name});
  VX_OUTLET_METHODS(imageViewPluginIcon, ImageViewPluginIcon)
  VX_OUTLET_METHODS(imageViewWarning, ImageViewWarning)
  VX_OUTLET_METHODS(textFieldPluginName, TextFieldPluginName)
  VX_OUTLET_METHODS(textFieldPluginPublisher, TextFieldPluginPublisher)
  VX_OUTLET_METHODS(textFieldPluginInstalledVersion, TextFieldPluginInstalledVersion)
  VX_OUTLET_METHODS(textFieldPluginUpdateVersion, TextFieldPluginUpdateVersion)
  VX_OUTLET_METHODS(textFieldReleaseNotesLabel, TextFieldReleaseNotesLabel)
  VX_OUTLET_METHODS(progressIndicatorReleaseNotes, ProgressIndicatorReleaseNotes)
  VX_OUTLET_METHODS(boxReleaseNotes, BoxReleaseNotes)
  VX_OUTLET_METHODS(textViewReleaseNotes, TextViewReleaseNotes)
  VX_OUTLET_METHODS(webViewReleaseNotes, WebViewReleaseNotes)
#undef VX_OUTLET_METHODS
  return methods;
}

}  // namespace

VX_CLASS(VXPluginUpdateViewController, .superclass = "NSViewController", .protocols = {"VXURLConnectionDelegate"},
         .instanceMethods = controllerMethods());

void C::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXLogger>& logger,
                          bool enableURLConnectionLogging, const objc::Ref<VXPluginUpdateInfo>& pluginUpdateInfo,
                          const objc::Ref<ns::Image>& warningImage) {
  // Checked before the first assignment, so a refused call leaves the object as it was. The other
  // methods rely on this and dereference these four without testing them.
  if (!localizer || !logger || !pluginUpdateInfo || !warningImage)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXPluginUpdateViewController "
                        "initWithLocalizer:logger:enableURLConnectionLogging:pluginUpdateInfo:warningImage:]: the "
                        "localizer, logger, update and warning image are required");
  localizer_ = localizer;
  logger_ = logger;
  enableURLConnectionLogging_ = enableURLConnectionLogging;
  pluginUpdateInfo_ = pluginUpdateInfo;
  warningImage_ = warningImage;
}

VXURLConnectionRef C::currentConnection() const { return releaseNotes_.current(); }

void C::viewDidLoad() {
  if (didLoad_) return;
  // Set before updateUI, which reaches view() through hideReleaseNotesView; a nested or repeated
  // viewDidLoad then returns at once instead of resetting the label.
  didLoad_ = true;
  updateUI();
}

// The view usually loads before it has a window, when the scale is unknown and the large icon is
// preferred. Now that it is on show, the choice is made again.
void C::viewDidAppear() { updatePluginIcon(); }

// Writes everything that depends on the update alone. It starts no download; the notes stay hidden
// until beginLoadingReleaseNotes has brought a result.
void C::updateUI() {
  const auto& l = *localizer_;
  const auto& info = *pluginUpdateInfo_;
  if (const auto field = textFieldReleaseNotesLabel())
    field->setStringValue(vx_appendingEllipsis(l.localize("Loading Release Notes")));
  if (const auto text = textViewReleaseNotes()) text->setTextColor(ns::Color::system("textColor"));
  // Lets the row's own background show through behind the page.
  if (const auto web = webViewReleaseNotes()) web->setDrawsBackground(false);
  hideReleaseNotesView();
  if (const auto field = textFieldPluginName()) field->setStringValue(info.name());
  if (const auto field = textFieldPluginPublisher())
    field->setStringValue(l.localizeDotNETFormatString("by {0}", info.publisherName()));
  if (const auto field = textFieldPluginInstalledVersion())
    field->setStringValue(l.localizeDotNETFormatString("Version {0}", info.humanReadableInstalledVersion()));
  if (const auto field = textFieldPluginUpdateVersion())
    field->setStringValue(l.localizeDotNETFormatString("Update {0}", info.humanReadableUpdateVersion()));
  updatePluginIcon();
  if (const auto mark = imageViewWarning()) {
    mark->setImage(warningImage_);
    // The image is set in either case; this flag alone decides whether the mark is seen.
    mark->setHidden(!info.isInstalledVersionIncompatible());
    if (info.isInstalledVersionIncompatible())
      mark->setToolTip(l.localize("This Plugin is incompatible with the version of Corvix you're currently using!"));
  }
}

// Picks the first icon available. Above scale 1, or with no window yet, the order is large, small,
// fallback; at scale 1 it is small, large, fallback. The large icon is always shown as a resized
// copy, the other two as they are.
void C::updatePluginIcon() {
  const auto view = imageViewPluginIcon();
  // Tested before view() is called below, since that call would otherwise load the view just to
  // set an icon.
  if (!view || !isViewLoaded()) return;
  const auto window = this->view()->window();
  // A window off every screen takes the main screen's scale, as the platform does.
  const auto onScreen = window ? window->screen() : nullptr;
  const auto screen = onScreen ? onScreen : ns::Screen::mainScreen();
  // A window for which no screen can be found counts as scale 1 and prefers the small icon.
  const bool preferLarge = !window || (screen && screen->backingScaleFactor() > 1.0);
  const auto& info = *pluginUpdateInfo_;
  if (preferLarge && info.largeIcon())
    view->setImage(sizedCopy(*info.largeIcon()));
  else if (info.smallIcon())
    view->setImage(info.smallIcon());
  else if (!preferLarge && info.largeIcon())
    view->setImage(sizedCopy(*info.largeIcon()));
  else
    view->setImage(info.fallbackIcon());
}

// view() loads the view on first use, so this may also run viewDidLoad.
void C::showView() { view()->setHidden(false); }

void C::hideView() { view()->setHidden(true); }

void C::hideReleaseNotesView() {
  // Called for its side effect: before the view has loaded the outlets are null, and the lines
  // below would silently hide nothing.
  view();
  // Hides the scroll view rather than the text in it, so that no empty frame or scroller stays
  // behind.
  if (const auto text = textViewReleaseNotes())
    if (const auto scroll = text->enclosingScrollView()) scroll->setHidden(true);
  if (const auto web = webViewReleaseNotes()) web->setHidden(true);
}

// Localized on first need and then kept. The returned reference points into this controller and
// must not outlive it.
const std::string& C::localizedGenericReleaseNotesErrorText() {
  if (!localizedGenericReleaseNotesErrorText_)
    localizedGenericReleaseNotesErrorText_ = localizer_->localize(genericReleaseNotesErrorText);
  return *localizedGenericReleaseNotesErrorText_;
}

// Starts a fresh download on each call and shows its progress. It does not hide notes from an
// earlier load; callers do that first with hideReleaseNotesView.
void C::beginLoadingReleaseNotes() {
  view();
  const auto url = pluginUpdateInfo_->releaseNotesURL();
  if (!url) {
    logger_->log("Error while loading Release Notes", VXLogLevel::error, VXLogCategory::application(),
                 "No Release Notes URL");
    // The spinner has not been started on this path, so the shared error display merely stops it
    // again and sets the label.
    showReleaseNotesError();
    return;
  }
  if (const auto field = textFieldReleaseNotesLabel())
    field->setStringValue(vx_appendingEllipsis(localizer_->localize("Loading Release Notes")));
  if (const auto progress = progressIndicatorReleaseNotes()) progress->startAnimation(self());
  // Replaces any earlier connection and detaches this controller from it, as the tests check. The
  // logger goes along only when connection logging is on.
  releaseNotes_.start(url, std::dynamic_pointer_cast<VXURLConnectionDelegate>(self()),
                      enableURLConnectionLogging_ ? logger_ : nullptr);
}

// The spinner shows no amount, so there is nothing to update.
void C::progressDidChange(const VXURLConnectionRef&, double) {}

// Leaves the decision on the server's certificate to the platform's normal handling.
std::int64_t C::validateServerTrust(const VXURLConnectionRef&, const objc::Ref<VXSecurityTrust>&) {
  return static_cast<std::int64_t>(VXURLConnectionServerTrustDecision::defaultHandling);
}

void C::didFinish(const VXURLConnectionRef& connection, const VXOptionalData& data, const VXConstErrorRef& error,
                  bool wasCanceled) {
  // Drops the report of a connection that has been replaced before any work is queued for it.
  if (connection != currentConnection()) return;
  // Views are touched on the main queue only. The weak reference keeps a waiting report from
  // prolonging the life of a row that has been closed.
  dispatch::Queue::main().async([weak = objc::Weak<objc::Object>(self()), connection, data, error, wasCanceled] {
    const auto self = std::static_pointer_cast<C>(weak.lock());
    // A new expansion may have started a fresh download while this report waited.
    if (!self || connection != self->currentConnection()) return;
    // Cleared before the result is shown, so currentConnection() is null by then and a second
    // report from the same connection would fail the comparison above.
    self->releaseNotes_.drop();
    self->finishLoading(data, error, wasCanceled);
  });
}

// Cancellation, an HTTP status such as 404 and text that is not valid UTF-8 arrive here as errors
// with details for the log. An empty body counts as notes, not as a failure.
void C::finishLoading(const VXOptionalData& data, const VXConstErrorRef& error, bool wasCanceled) {
  const auto notes = ReleaseNotesDownload::notes(data, error, wasCanceled);
  if (!notes) return failLoading(notes.error());
  showReleaseNotes(*notes);
}

// The log gets the untranslated message with the details; the user sees the localized message
// without them.
void C::failLoading(const std::string& details) {
  logger_->log(genericReleaseNotesErrorText, VXLogLevel::error, VXLogCategory::application(), details);
  showReleaseNotesError();
}

void C::stopSpinner() {
  if (const auto progress = progressIndicatorReleaseNotes()) progress->stopAnimation(self());
}

// Changes just the spinner and the label. Both notes views stay hidden because an expansion hides
// them before it starts loading.
void C::showReleaseNotesError() {
  stopSpinner();
  if (const auto field = textFieldReleaseNotesLabel()) field->setStringValue(localizedGenericReleaseNotesErrorText());
}

// Gives the two overlapping views opposite hidden flags, so notes are never drawn over each other.
void C::showReleaseNotesView(bool webBased) {
  if (const auto text = textViewReleaseNotes())
    if (const auto scroll = text->enclosingScrollView()) scroll->setHidden(webBased);
  if (const auto web = webViewReleaseNotes()) web->setHidden(!webBased);
}

void C::showReleaseNotes(const std::string& text) {
  stopSpinner();
  if (const auto field = textFieldReleaseNotesLabel())
    field->setStringValue(vx_appendingColon(localizer_->localize("Release Notes")));
  // Text outside the release-notes format yields blank HTML, which is the signal for the plain
  // view. "Just <b>words</b>" with no version heading takes that path and appears with its tags
  // visible.
  const auto notes = VXReleaseNotes::Format::Internal{}.releaseNotes(text);
  const auto html = VXReleaseNotes::Format::HTML{}.stringRepresentation(
      *notes, VXReleaseNotes::Format::HTML::Configuration::corvixAppConfiguration());
  if (!vx_isNilOrEmptyOrWhitespace(std::string_view(html))) {
    showReleaseNotesView(true);
    if (const auto web = webViewReleaseNotes()) web->loadHTMLString(html, nullptr);
    return;
  }
  showReleaseNotesView(false);
  if (const auto textView = textViewReleaseNotes()) {
    textView->setString(text);
    // Set after the text so that the font covers the notes just put in.
    textView->setFont(ns::Font::monospacedSystemFont(10, 0));
    // The view is reused between expansions and could still be scrolled down from earlier notes.
    if (const auto scroll = textView->enclosingScrollView()) scroll->scrollToPoint({0, 0});
  }
}
