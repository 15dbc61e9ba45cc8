/*
 * Shows a cut-off connection in the outlets of its interface file and, if wanted, keeps a status
 * image up to date. awakeFromNib runs configureView once, which fills the labels, asks the
 * delegate about monitoring and may start a port monitor. The monitor's state changes and both
 * button presses are passed on through the main queue with weak references, so a queued turn does
 * nothing once the controller is gone. The delegate and the outlets are held weakly too, and are
 * looked up again at each use.
 */
#include "CorvixNativeUI/UI/Specialized/DisconnectedConnection/VXDisconnectedConnectionViewController.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>

#include <limits>
#include <memory>

#include "Platform/AppKit/StatusImages.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXDisconnectedConnectionViewController;
using Text = const std::optional<std::string>&;

constexpr const char* initializer =
    "initWithLocalizer:logger:connectionID:connectionName:connectionIcon:connectionHostname:connectionPort:";

std::vector<objc::MethodDef> methods() {
  std::vector<objc::MethodDef> list = {
      objc::unavailableInit(),
      {initializer,
       [](C& self, const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXLogger>& logger, Text identifier,
          Text name, const objc::Ref<ns::Image>& icon, Text hostname, std::int64_t port) {
         // A port is never truncated into range.
         if (port < 0 || port > std::numeric_limits<std::uint16_t>::max())
           throw ns::Exception("NSInvalidArgumentException",
                               std::string("-[VXDisconnectedConnectionViewController ") + initializer +
                                   "]: the port " + std::to_string(port) + " is outside 0 to 65535");
         // Nil strings become empty ones rather than errors; an empty hostname later means that no
         // monitor is started. The cast can't lose digits, since the port was checked just above:
         // 65535 passes, 65536 throws.
         self.initWithLocalizer(localizer, logger,
                                {identifier.value_or(""), name.value_or(""), icon, hostname.value_or(""),
                                 static_cast<std::uint16_t>(port)});
       }},
      objc::unavailableArchiveInit(),
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) { ns::fatal("init(coder:) has not been implemented"); }},
      {"localizer", &C::localizer},
      {"logger", &C::logger},
      {"connectionID", [](const C& self) { return self.connection().identifier; }},
      {"connectionName", [](const C& self) { return self.connection().name; }},
      {"connectionIcon", [](const C& self) { return self.connection().icon; }},
      {"connectionHostname", [](const C& self) { return self.connection().hostname; }},
      {"connectionPort", [](const C& self) { return self.connection().port; }},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"awakeFromNib", &C::awakeFromNib},
      {"buttonConnect_action:", [](C& self, const objc::Value&) { self.buttonConnectAction(); }},
      {"buttonCloseTab_action:", [](C& self, const objc::Value&) { self.buttonCloseTabAction(); }},
  };
  // Adds the delegate protocol's methods to the class's own list, so the port monitor's callbacks
  // can be delivered as messages.
  for (auto& method : OBJC_PROTOCOL_METHODS(VXPortMonitorDelegate, VX_PORT_MONITOR_DELEGATE_PROTOCOL))
    list.push_back(std::move(method));
// Registers a getter and a setter for each outlet in the shared list: boxMain, for example, gives
// "boxMain" and "setBoxMain:".
#define VX_OUTLET_METHODS(Type, name, Name) \
  list.push_back({#name, &C::name});        \
  list.push_back({"set" #Name ":", &C::set##Name});
  VX_DISCONNECTED_CONNECTION_VIEW_OUTLETS(VX_OUTLET_METHODS)
#undef VX_OUTLET_METHODS
  return list;
}

}  // namespace

VX_CLASS(VXDisconnectedConnectionViewController, .superclass = "NSViewController", .protocols = {"VXPortMonitorDelegate"},
         .instanceMethods = methods());

objc::Ref<C> C::make(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger, Connection connection,
                     std::string interfaceFile) {
  auto controller = std::make_shared<C>();
  controller->initWithLocalizer(std::move(localizer), std::move(logger), std::move(connection));
  controller->interfaceFile_ = std::move(interfaceFile);
  return controller;
}

void C::initWithLocalizer(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger, Connection connection) {
  NS_MAIN_THREAD_ONLY();
  // Checked before anything is stored, because configureView and statusText use the localizer
  // without a nil check.
  if (!localizer || !logger)
    throw ns::Exception("NSInvalidArgumentException", std::string("-[VXDisconnectedConnectionViewController ") +
                                                          initializer + "]: a localizer and a logger are required");
  localizer_ = std::move(localizer);
  logger_ = std::move(logger);
  connection_ = std::move(connection);
}

C::~VXDisconnectedConnectionViewController() {
  // The delegate is cleared before the stop, so stopping can't call back into a controller that is
  // being destroyed.
  if (portMonitor_) {
    portMonitor_->setDelegate(nullptr);
    portMonitor_->stop();
  }
}

template <class T>
objc::Ref<T> C::required(const objc::Weak<T>& outlet, const char* name) const {
  // The returned strong reference keeps the view alive while the caller works on it; the name
  // serves only the fatal message.
  auto view = outlet.lock();
  if (!view) ns::fatal(std::string("VXDisconnectedConnectionViewController: the outlet ") + name + " is not connected");
  return view;
}

void C::awakeFromNib() {
  NS_MAIN_THREAD_ONLY();
  if (awoken_) return;
  // Set before the set-up runs, so a nested call made during it returns at once instead of
  // starting a second one.
  awoken_ = true;
  configureView();
}

void C::configureView() {
  // All the outlets used here are fetched before the first is written, so a missing one stops the
  // program before any text appears. boxMain isn't among them and may be unconnected.
  const auto header = required(textFieldHeader_, "textFieldHeader");
  const auto icon = required(imageViewHeader_, "imageViewHeader");
  const auto status = required(imageViewStatus_, "imageViewStatus");
  const auto subtitle1 = required(textFieldSubtitle1_, "textFieldSubtitle1");
  const auto subtitle2 = required(textFieldSubtitle2_, "textFieldSubtitle2");
  const auto connect = required(buttonConnect_, "buttonConnect");
  const auto closeTab = required(buttonCloseTab_, "buttonCloseTab");

  header->setStringValue(connection_.name);
  // Without an icon the image view keeps whatever the interface file put there.
  if (connection_.icon) icon->setImage(connection_.icon);
  // Kept in a field so that setUpDate() gives the same moment as the text; formatted() turns it
  // into the part that replaces {0}.
  setUpDate_ = ns::Date::now();
  subtitle1->setStringValue(
      localizer_->localizeDotNETFormatString("{0}: This connection was remotely disconnected.", formatted(*setUpDate_)));
  subtitle2->setStringValue(localizer_->localize("Please select from the options below") + "\u2026");
  connect->setTitle(localizer_->localize("Connect"));
  closeTab->setTitle(localizer_->localize("Close Tab"));

  const auto delegate = delegate_.lock();
  // The tests run left to right: without a delegate nothing is asked, and the delegate is asked
  // even when the address turns out to be unusable. With hostname "host" and port 0 the result is
  // false even if the delegate agrees, so the status image is disabled and hidden and no monitor
  // is made.
  const bool monitor = delegate &&
                       delegate->shouldMonitorConnectionState(std::static_pointer_cast<C>(self())) &&
                       !connection_.hostname.empty() && connection_.port != 0;
  status->setEnabled(monitor);
  status->setHidden(!monitor);
  if (monitor) createAndStartPortMonitor();
}

void C::createAndStartPortMonitor() {
  // An earlier monitor is detached and stopped before it is replaced, so that two never report to
  // the same status image.
  if (portMonitor_) {
    portMonitor_->setDelegate(nullptr);
    portMonitor_->stop();
    portMonitor_.reset();
  }
  portMonitor_ = VXPortMonitor::make(connection_.hostname, connection_.port, portMonitorInterval);
  // Set before start(), so that the first state change already has a receiver.
  portMonitor_->setDelegate(std::static_pointer_cast<C>(self()));
  portMonitor_->start();
}

void C::portMonitorDidChangeState(const objc::Ref<VXPortMonitor>& monitor) {
  if (!monitor) return;
  // The status is read now and copied into the block, so the queued turn shows the state at the
  // time of this callback even if the monitor has moved on or been released. Going through the
  // main queue meets showStatus's main-thread rule whichever thread calls.
  const auto status = monitor->status();
  const std::weak_ptr<C> weak = std::static_pointer_cast<C>(self());
  dispatch::Queue::main().async([weak, status] {
    if (const auto controller = weak.lock()) controller->showStatus(status);
  });
}

const std::string& C::statusText(std::optional<std::string>& kept, const char* key, bool ellipsis) {
  // Translated on first use and then kept, so repeated state changes don't ask the localizer
  // again. With ellipsis true, a translation "Connecting" is kept as "Connecting…". The returned
  // reference points into the field passed as kept.
  if (!kept) kept = localizer_->localize(key) + (ellipsis ? "\u2026" : "");
  return *kept;
}

void C::showStatus(VXPortMonitorStatus status) {
  NS_MAIN_THREAD_ONLY();
  static const std::string none = "N/A";
  const auto view = imageViewStatus_.lock();
  // A missing view is tolerated here, unlike during set-up, because a queued update can arrive
  // after the view has gone.
  if (!view) return;
  switch (status) {
    case VXPortMonitorStatus::none:
      view->setImage(ns::Image::imageNamed(ns::ImageNameStatusNone));
      view->setToolTip(none);
      break;
    case VXPortMonitorStatus::connecting:
      view->setImage(ns::Image::imageNamed(ns::ImageNameStatusPartiallyAvailable));
      view->setToolTip(statusText(statusTextConnecting_, "Connecting", true));
      break;
    case VXPortMonitorStatus::available:
      view->setImage(ns::Image::imageNamed(ns::ImageNameStatusAvailable));
      view->setToolTip(statusText(statusTextAvailable_, "Available", false));
      break;
    case VXPortMonitorStatus::unavailable:
      view->setImage(ns::Image::imageNamed(ns::ImageNameStatusUnavailable));
      view->setToolTip(statusText(statusTextUnavailable_, "Unavailable", false));
      break;
  }
}

// Takes a plain function pointer, so a callback can't capture anything; it receives the controller
// as its argument instead. The strong reference from lock() keeps the controller alive until the
// work returns, even if the delegate drops it meanwhile.
void C::later(void (*work)(C&)) {
  const std::weak_ptr<C> weak = std::static_pointer_cast<C>(self());
  dispatch::Queue::main().async([weak, work] {
    if (const auto controller = weak.lock()) work(*controller);
  });
}

void C::buttonConnectAction() {
  NS_MAIN_THREAD_ONLY();
  // The delegate is looked up inside the queued turn, so one set or released after the press
  // decides who, if anyone, is told.
  later([](C& self) {
    if (const auto delegate = self.delegate_.lock()) delegate->didRequestConnect(std::static_pointer_cast<C>(self.self()));
  });
}

void C::buttonCloseTabAction() {
  NS_MAIN_THREAD_ONLY();
  later([](C& self) {
    if (const auto delegate = self.delegate_.lock()) delegate->didRequestCloseTab(std::static_pointer_cast<C>(self.self()));
  });
}

std::string C::formatted(ns::Date date) {
  // ICU returns a null formatter when it can't create one; the result is then an empty string and
  // the line simply lacks its date.
  const std::unique_ptr<icu::DateFormat> formatter(
      icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort, icu::DateFormat::kShort, icu::Locale::getDefault()));
  if (!formatter) return "";
  icu::UnicodeString text;
  // ICU counts dates in milliseconds since 1970 while the interval is in seconds: 1.5 becomes
  // 1500.
  formatter->format(date.timeIntervalSince1970() * 1000.0, text);
  std::string result;
  text.toUTF8String(result);
  return result;
}
