/*
 * Runs the window that offers to submit a crash report: it builds the views, fills them from the
 * settings and turns the user's choices into a report. Pressing Report puts a new sender with a
 * snapshot of the inputs into sender_. That sender calls back through the delegate methods, which
 * move to the main queue and act only while it is still the current sender_. Cancel, a new attempt
 * and the destructor drop the sender. Views are held weakly and fetched through required, which
 * stops the program if one is gone, so they must be connected before the interface methods run.
 */
#include "CorvixNativeUI/Crashes/VXCrashReportWindowController.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Alerts/Alert/VXAlert.h"
#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"
#include "CorvixNativeUI/Core/Extensions/ControlStateAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"
#include "CorvixNativeUI/Crashes/VXNativeCrashLog.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXCrashReportWindowController;

// The list begins with the sender's delegate methods, then adds the initialisers, settings getters
// and actions. The action names must match the strings given to button() and addObserver, since
// those find their methods by name at run time.
std::vector<objc::MethodDef> methods() {
  std::vector<objc::MethodDef> list = OBJC_PROTOCOL_METHODS(VXCrashReportSenderDelegate,
                                                            VX_CRASH_REPORT_SENDER_DELEGATE_PROTOCOL);
  list.insert(list.end(), {
      objc::unavailableInit(),
      {"initWithCrashLog:endpointURL:lastUserEmailAddress:lastIncludeSystemInfo:logger:localizer:",
       [](C& self, const objc::Value& log, const objc::Ref<ns::URL>& url, const objc::Value& address, bool include,
          const objc::Value& logger, const objc::Value& localizer) {
         C::Settings settings;
         // A ConversionError ends the block and leaves that setting and the ones after it null. A
         // log of the wrong class therefore reaches initWithSettings as a missing log and raises
         // the same exception as nil does.
         try {
           if (!log.isNil()) settings.crashLog = objc::from<objc::Ref<VXCrashLog>>(log);
           if (!logger.isNil()) settings.logger = objc::from<objc::Ref<VXLogger>>(logger);
           if (!localizer.isNil()) settings.localizer = objc::from<objc::Ref<VXLocalizer>>(localizer);
         } catch (const objc::ConversionError&) {
         }
         settings.endpointURL = url;
         // An empty address is accepted and means that none was remembered; only a value that is
         // not a string raises.
         if (!address.string())
           throw ns::Exception("NSInvalidArgumentException",
                               "-[VXCrashReportWindowController initWithCrashLog:…]: the last address must be a string");
         settings.lastUserEmailAddress = *address.string();
         settings.lastIncludeSystemInfo = include;
         self.initWithSettings(std::move(settings));
       }},
      objc::unavailableArchiveInit(),
      {"initWithWindow:", [](C&, const objc::Value&) { ns::fatal("init(window:) is not supported"); }},
      {"crashLog", [](const C& self) { return self.settings().crashLog; }},
      {"endpointURL", [](const C& self) { return self.settings().endpointURL; }},
      {"lastUserEmailAddress", [](const C& self) { return self.settings().lastUserEmailAddress; }},
      {"lastIncludeSystemInfo", [](const C& self) { return self.settings().lastIncludeSystemInfo; }},
      {"logger", [](const C& self) { return self.settings().logger; }},
      {"localizer", [](const C& self) { return self.settings().localizer; }},
      {"crashReportSender", &C::crashReportSender},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"show", &C::show},
      {"checkBoxIncludeEmail_action:", [](C& self, const objc::Value&) { self.checkBoxIncludeEmailAction(); }},
      {"buttonCancel_action:", [](C& self, const objc::Value&) { self.buttonCancelAction(); }},
      {"buttonReport_action:", [](C& self, const objc::Value&) { self.buttonReportAction(); }},
      {"appWillResignActive:", [](C& self, const objc::Value&) { self.appWillResignActive(); }},
      {"appWillBecomeActive:", [](C& self, const objc::Value&) { self.appWillBecomeActive(); }},
  });
// Adds a getter and a setter for each outlet in the list; buttonReport, for example, gives
// "buttonReport" and "setButtonReport:".
#define VX_OUTLET_METHODS(Type, name, Name) \
  list.push_back({#name, &C::name});        \
  list.push_back({"set" #Name ":", &C::set##Name});
  VX_CRASH_REPORT_WINDOW_OUTLETS(VX_OUTLET_METHODS)
#undef VX_OUTLET_METHODS
  return list;
}

template <class T>
using Outlet = void (C::*)(const objc::Ref<T>&);

template <class T>
objc::Ref<T> place(const objc::Ref<ns::View>& parent, const objc::Ref<C>& owner, Outlet<T> outlet, objc::Ref<T> view) {
  // The parent must take the view before the outlet does: the controller keeps only a weak
  // reference, so the view hierarchy is what keeps the view alive once building ends.
  parent->addSubview(view);
  ((*owner).*outlet)(view);
  // Returned so that callers can go on to set a frame, as the labels need, being made from text
  // alone.
  return view;
}

// A null action makes a control that triggers nothing when clicked. The system information box is
// built this way, because its state is simply read when a report is made.
objc::Ref<ns::Button> button(const objc::Ref<C>& owner, const char* action, ns::Rect frame, bool checkBox) {
  auto control = ns::Button::make(frame);
  if (checkBox) control->setButtonType(ns::ButtonType::switchButton);
  control->setTarget(owner);
  if (action) control->setAction(action);
  return control;
}

// The window: header picture and text, the comment box, two check boxes, the address, the buttons.
objc::Ref<ns::Window> build(const objc::Id& ownerObject) {
  // An owner of another class gets no window, since the outlets below exist only on this
  // controller.
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  // AppKit's y axis points up, so the header at y 340 is near the top of the 420 point high window
  // and the buttons at y 16 are at the bottom.
  auto window = ns::Window::make({0, 0, 520, 420}, ns::Window::titled);
  const auto content = window->contentView();
  place(content, owner, &C::setImageViewHeader, ns::ImageView::make({20, 340, 64, 64}));
  place(content, owner, &C::setTextFieldHeaderLabel, ns::TextField::makeLabel(""))->setFrame({100, 340, 400, 64});
  place(content, owner, &C::setProgressIndicatorMain, ns::ProgressIndicator::make({480, 20, 20, 20}));
  place(content, owner, &C::setTextFieldUserCommentLabel, ns::TextField::makeLabel(""))->setFrame({20, 310, 480, 18});
  auto scroll = ns::ScrollView::make({20, 150, 480, 150});
  auto comment = ns::TextView::make({0, 0, 480, 150});
  // The text view belongs to the scroll view and not directly to the content view, so its outlet
  // is set by hand instead of through place.
  scroll->setDocumentView(comment);
  content->addSubview(scroll);
  owner->setTextViewUserComment(comment);
  place(content, owner, &C::setCheckBoxIncludeSystemInfo, button(owner, nullptr, {20, 120, 480, 18}, true));
  place(content, owner, &C::setCheckBoxIncludeEmail,
        button(owner, "checkBoxIncludeEmail_action:", {20, 95, 480, 18}, true));
  place(content, owner, &C::setTextFieldEmailLabel, ns::TextField::makeLabel(""))->setFrame({20, 65, 110, 18});
  place(content, owner, &C::setTextFieldEmail, ns::TextField::make({140, 62, 360, 22}));
  place(content, owner, &C::setButtonCancel, button(owner, "buttonCancel_action:", {300, 16, 90, 28}, false));
  place(content, owner, &C::setButtonReport, button(owner, "buttonReport_action:", {400, 16, 100, 28}, false));
  return window;
}

// Registers build under the interface file name during static initialisation, before any
// controller asks for its window.
const bool builderAdded = ns::InterfaceBuilders::add(C::interfaceFileName, build);

}  // namespace

VX_CLASS(VXCrashReportWindowController, .superclass = "NSWindowController",
         .protocols = {"VXCrashReportSenderDelegate"}, .instanceMethods = methods());

objc::Ref<C> C::make(Settings settings) {
  auto controller = std::make_shared<C>();
  controller->initWithSettings(std::move(settings));
  return controller;
}

void C::initWithSettings(Settings settings) {
  (void)builderAdded;
  // The check runs before settings_ is assigned, so a throw leaves the earlier settings untouched.
  // Later methods use the log, logger and localizer without testing them and depend on this.
  if (!settings.crashLog || !settings.endpointURL || !settings.logger || !settings.localizer)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXCrashReportWindowController initWithCrashLog:…]: a crash log, URL, logger and localizer "
                        "are required");
  settings_ = std::move(settings);
}

// The notification centre holds its observers weakly, so a controller that is gone hears nothing.
C::~VXCrashReportWindowController() { dropSender(); }

// Locks the weak outlet, so the returned reference keeps the view alive while the caller uses it.
// A view that was never connected and one that is already gone are treated alike: the program
// stops with the outlet's name.
template <class T>
objc::Ref<T> C::required(const objc::Weak<T>& outlet, const char* name) const {
  auto view = outlet.lock();
  if (!view) ns::fatal(fmt::format("VXCrashReportWindowController: the outlet {} is not connected", name));
  return view;
}

void C::windowDidLoad() {
  NS_MAIN_THREAD_ONLY();
  const auto w = window();
  // The notifications below report only changes, so the starting level has to come from the
  // application's present state.
  w->setLevel(ns::Application::shared()->isActive() ? windowLevelWhenAppIsActive : windowLevelWhenAppIsInactive);
  const auto center = ns::NotificationCenter::defaultCenter();
  center->addObserver(self(), "appWillResignActive:", ns::Application::willResignActiveNotification, objc::Value());
  // Despite its name, appWillBecomeActive: is called once the application has become active.
  center->addObserver(self(), "appWillBecomeActive:", ns::Application::didBecomeActiveNotification, objc::Value());
  // The texts must be set first, because setUIValues ends by selecting the comment text that
  // localizeUI puts in.
  localizeUI();
  setUIValues();
}

void C::localizeUI() {
  const auto w = window();
  if (!w) return;
  w->setTitle(localize("Crash Report"));
  required(textFieldHeaderLabel_, "textFieldHeaderLabel")
      ->setStringValue(localize("Corvix crashed the last time it was run. Would you like to submit a crash report to "
                                "the developers?"));
  required(textFieldUserCommentLabel_, "textFieldUserCommentLabel")
      ->setStringValue(localize("What were you doing when the application crashed?"));
  required(textViewUserComment_, "textViewUserComment")
      ->setString(localize("Please enter a brief description of the actions which caused the crash."));
  required(checkBoxIncludeSystemInfo_, "checkBoxIncludeSystemInfo")->setTitle(localize("Include anonymous system information"));
  required(checkBoxIncludeEmail_, "checkBoxIncludeEmail")->setTitle(localize("Include my email address"));
  // The colon is added outside the lookup, so one translated string serves both this label and the
  // placeholder.
  required(textFieldEmailLabel_, "textFieldEmailLabel")->setStringValue(localize("Email address") + ":");
  required(textFieldEmail_, "textFieldEmail")->setPlaceholderString(localize("Email address"));
  required(buttonCancel_, "buttonCancel")->setTitle(localize("Cancel"));
  required(buttonReport_, "buttonReport")->setTitle(localize("Report"));
}

void C::setUIValues() {
  const bool hasAddress = !settings_.lastUserEmailAddress.empty();
  required(checkBoxIncludeSystemInfo_, "checkBoxIncludeSystemInfo")
      ->setState(vx_controlStateValue(settings_.lastIncludeSystemInfo));
  required(textFieldEmail_, "textFieldEmail")->setStringValue(settings_.lastUserEmailAddress);
  required(checkBoxIncludeEmail_, "checkBoxIncludeEmail")->setState(vx_controlStateValue(hasAddress));
  required(textFieldEmail_, "textFieldEmail")->setHidden(!hasAddress);
  required(textFieldEmailLabel_, "textFieldEmailLabel")->setHidden(!hasAddress);
  // With the prompt selected, the first key the user types replaces it.
  required(textViewUserComment_, "textViewUserComment")->selectAll();
}

void C::show() {
  NS_MAIN_THREAD_ONLY();
  // A log without a file path is recorded with an empty path; the window is shown either way.
  const auto path = settings_.crashLog->logFilePath();
  settings_.logger->log("Showing Crash Reporter with Crash Log \"" + vx_abbreviatingWithTildeInPath(path.value_or("")) +
                            "\"",
                        VXLogLevel::debug, logCategory_, "");
  window()->makeKeyAndOrderFront();
}

void C::checkBoxIncludeEmailAction() {
  NS_MAIN_THREAD_ONLY();
  // Unticking only hides the field. The typed address stays in it and returns when the box is
  // ticked again, while chosenEmailAddress ignores it in the meantime.
  const bool shown = vx_boolValue(required(checkBoxIncludeEmail_, "checkBoxIncludeEmail")->state());
  required(textFieldEmail_, "textFieldEmail")->setHidden(!shown);
  required(textFieldEmailLabel_, "textFieldEmailLabel")->setHidden(!shown);
}

// The Cancel button is left out on purpose of the list: it stays usable during a transfer and can
// stop it through dropSender. The comment view is made read-only rather than disabled.
void C::setUIEnabled(bool enabled) {
  NS_MAIN_THREAD_ONLY();
  uiEnabled_ = enabled;
  required(buttonReport_, "buttonReport")->setEnabled(enabled);
  required(checkBoxIncludeEmail_, "checkBoxIncludeEmail")->setEnabled(enabled);
  required(textFieldEmail_, "textFieldEmail")->setEnabled(enabled);
  required(textFieldEmailLabel_, "textFieldEmailLabel")->setEnabled(enabled);
  required(checkBoxIncludeSystemInfo_, "checkBoxIncludeSystemInfo")->setEnabled(enabled);
  required(textViewUserComment_, "textViewUserComment")->setEditable(enabled);
}

void C::appWillResignActive() {
  if (const auto w = window()) w->setLevel(windowLevelWhenAppIsInactive);
}

void C::appWillBecomeActive() {
  if (const auto w = window()) w->setLevel(windowLevelWhenAppIsActive);
}

// An unticked box and a ticked box with an empty field both give "". Callers need only test for an
// empty string to learn that there is no address.
std::string C::chosenEmailAddress() const {
  return vx_boolValue(required(checkBoxIncludeEmail_, "checkBoxIncludeEmail")->state())
             ? required(textFieldEmail_, "textFieldEmail")->stringValue()
             : "";
}

bool C::includesSystemInfo() const {
  return vx_boolValue(required(checkBoxIncludeSystemInfo_, "checkBoxIncludeSystemInfo")->state());
}

// A native log can carry the versions of the program that crashed, which need not be the one
// running now, so those come first. The name and identifier are taken from the running bundle in
// every case. Other kinds of log, and native ones whose content cannot be extracted, use the
// bundle alone.
objc::Ref<VXCrashReportAppInfo> C::gatherAppInfo() const {
  const auto& bundle = *ns::Bundle::main();
  if (const auto native = std::dynamic_pointer_cast<VXNativeCrashLog>(settings_.crashLog)) {
    std::optional<std::string> version;
    std::optional<std::string> shortVersion;
    if (native->logContentExtract(&version, &shortVersion)) {
      // A recorded "59000" wins over a running "60001"; a missing or empty record gives "60001",
      // and if the bundle has no version either the result is "".
      const auto pick = [](const std::optional<std::string>& recorded, std::optional<std::string> running) {
        return recorded && !recorded->empty() ? *recorded : running.value_or("");
      };
      return VXCrashReportAppInfo::make(vx_bundleName(bundle).value_or(""), bundle.bundleIdentifier().value_or(""),
                                        pick(version, vx_bundleVersion(bundle)),
                                        pick(shortVersion, vx_bundleShortVersion(bundle)));
    }
  }
  return VXCrashReportAppInfo::make(bundle);
}

// The delegate is cleared before cancel, so nothing the sender reports while stopping reaches this
// controller. Callbacks already waiting on the main queue are ignored too, because they compare
// their sender with sender_, which is null by then.
void C::dropSender() {
  if (!sender_) return;
  sender_->setDelegate(nullptr);
  // Its transfer stops too: nothing the user cancelled leaves the machine afterwards.
  sender_->cancel();
  sender_.reset();
}

void C::createSender() {
  // Dropping the old sender first means that at most one attempt is current. The new report copies
  // the address and comment as they are now, so later edits do not alter it.
  dropSender();
  // With the box unticked the machine's details are not even read; the shared empty record takes
  // their place.
  const auto system = includesSystemInfo()
                          ? VXCrashReportSystemInfo::make(*VXSystemInformation::defaultInformation())
                          : VXCrashReportSystemInfo::empty();
  const auto user =
      VXCrashReportUserInfo::make(chosenEmailAddress(), required(textViewUserComment_, "textViewUserComment")->string());
  const auto report = VXCrashReport::make(settings_.crashLog, gatherAppInfo(), system, user);
  sender_ = VXCrashReportSender::make(settings_.endpointURL, report);
  // Set before anyone calls sendCrashReport, so that the first callback already has a receiver.
  sender_->setDelegate(std::static_pointer_cast<C>(self()));
}

// Always queues the work, even when called on the main thread, so it runs after the current code
// has returned. Only a weak reference waits in the queue; if the controller is gone by then the
// work is skipped, otherwise the lock keeps it alive until the work ends. The work should use the
// controller it is handed.
void C::onMain(std::function<void(C&)> work) {
  dispatch::Queue::main().async([weak = std::weak_ptr(std::static_pointer_cast<C>(self())), work = std::move(work)] {
    if (const auto controller = weak.lock()) work(*controller);
  });
}

void C::buttonReportAction() {
  NS_MAIN_THREAD_ONLY();
  // Created before the question below, so what the user confirms is the report as it stood when
  // Report was pressed. A report with an address is sent at once, without asking.
  createSender();
  if (!sender_->crashReport()->userInfo()->emailAddress().empty()) return sender_->sendCrashReport();
  auto configuration = VXAlertConfiguration::make();
  configuration->setStyle(VXAlertStyle::critical);
  configuration->setTitle(localize("Warning"));
  configuration->setMessage(localize("You have not provided an email address. If you continue and send the crash "
                                     "report, we will not be able to get back to you to provide a potential solution "
                                     "or ask for further information regarding the problem you encountered.") +
                            "\n\n" + localize("Are you sure you want to continue?"));
  configuration->setFirstButton(VXAlertButton::make(localize("Yes, continue anyway")));
  configuration->setSecondButton(VXAlertButton::make(localize("No, cancel")));
  // Remembers this attempt apart from sender_, which may be dropped or replaced before the sheet
  // is answered.
  const objc::Ref<VXCrashReportSender> confirmed = sender_;
  VXAlert::make(configuration)
      ->beginSheetModal(window(), [weak = std::weak_ptr(std::static_pointer_cast<C>(self())),
                                   confirmed](const objc::Ref<VXAlertResult>& result) {
        const auto controller = weak.lock();
        // Any other answer sends nothing. The unsent sender stays in sender_ until the next Report
        // or Cancel, or the controller's end, drops it.
        if (!controller || result->pressedButtonIndex() != VXAlertButtonIndex::first) return;
        controller->onMain([confirmed](C& current) {
          // Only the attempt the user confirmed, and only while it is still the current one.
          if (current.sender_ == confirmed) confirmed->sendCrashReport();
        });
      });
}

void C::buttonCancelAction() {
  NS_MAIN_THREAD_ONLY();
  // The transfer is stopped at once, while the delegate hears of it in a later turn of the main
  // queue. The address and system choice it receives are read at that moment.
  dropSender();
  onMain([](C& controller) {
    if (const auto d = controller.delegate())
      d->didCancel(std::static_pointer_cast<C>(controller.self()), controller.chosenEmailAddress(),
                   controller.includesSystemInfo());
  });
}

void C::willSendRequest(const objc::Ref<VXCrashReportSender>& sender, const objc::Ref<ns::MutableURLRequest>&) {
  // The sender is captured by value so that it lives until the queued work runs. A callback from
  // an attempt that is no longer current must not lock the controls.
  onMain([sender](C& controller) {
    if (controller.sender_ != sender) return;
    controller.required(controller.progressIndicatorMain_, "progressIndicatorMain")->startAnimation(objc::Value());
    controller.setUIEnabled(false);
  });
}

// The failed sender stays in sender_; pressing Report again replaces it with one built from the
// inputs of that time.
void C::didFailWithError(const objc::Ref<VXCrashReportSender>& sender, const ns::ErrorRef& error) {
  onMain([sender, error](C& controller) {
    if (controller.sender_ == sender) controller.showSubmissionFailed(error);
  });
}

void C::didSendCrashReport(const objc::Ref<VXCrashReportSender>& sender) {
  onMain([sender](C& controller) {
    if (controller.sender_ == sender) controller.showSubmissionSucceeded(sender->crashReport());
  });
}

void C::showSubmissionFailed(const ns::ErrorRef& error) {
  required(progressIndicatorMain_, "progressIndicatorMain")->stopAnimation(objc::Value());
  const auto w = window();
  if (!w) return;
  // A null error and an empty description both end up as "Unknown error" in the message. The text
  // is passed as an argument for %@, which lets a translation decide where it stands.
  const std::string description = error ? error->localizedDescription() : "";
  auto configuration = VXAlertConfiguration::make();
  configuration->setStyle(VXAlertStyle::critical);
  configuration->setTitle(localize("Warning"));
  configuration->setMessage(localize("An error occurred while submitting the crash report.") + "\n" +
                            settings_.localizer->localize("The error was: %@",
                                                          std::vector{description.empty() ? localize("Unknown error")
                                                                                          : description}));
  configuration->setFirstButton(VXAlertButton::make(localize("OK")));
  VXAlert::make(configuration)->beginSheetModal(w, [weak = std::weak_ptr(std::static_pointer_cast<C>(self()))](
                                                       const objc::Ref<VXAlertResult>&) {
    // The controls come back only once the sheet is closed, after which the user can change the
    // inputs and try again.
    if (const auto controller = weak.lock()) controller->setUIEnabled(true);
  });
}

// Unlike the failure path, this one leaves the controls disabled and passes the result to the
// delegate after the sheet closes.
void C::showSubmissionSucceeded(const objc::Ref<VXCrashReport>& report) {
  required(progressIndicatorMain_, "progressIndicatorMain")->stopAnimation(objc::Value());
  const auto w = window();
  if (!w) return;
  auto configuration = VXAlertConfiguration::make();
  configuration->setStyle(VXAlertStyle::informational);
  configuration->setTitle(localize("Information"));
  configuration->setMessage(localize("The crash report was successfully submitted.") + "\n" +
                            localize("Thank you for taking your time to improve Corvix!"));
  configuration->setFirstButton(VXAlertButton::make(localize("OK")));
  VXAlert::make(configuration)->beginSheetModal(w, [weak = std::weak_ptr(std::static_pointer_cast<C>(self())),
                                                    report](const objc::Ref<VXAlertResult>&) {
    const auto controller = weak.lock();
    if (!controller) return;
    // Queued once more, so the delegate is called after the sheet's completion handler has
    // returned and may take the controller down from there.
    controller->onMain([report](C& c) {
      const auto d = c.delegate();
      if (!d) return;
      // A log without a timestamp is reported with the present time. The address and system choice
      // are read from the controls again, which stay disabled from the start of the transfer.
      const ns::Date date = c.settings_.crashLog->timestamp().value_or(ns::Date::now());
      d->didSendCrashReport(std::static_pointer_cast<C>(c.self()), report, date, c.chosenEmailAddress(),
                            c.includesSystemInfo());
    });
  });
}
