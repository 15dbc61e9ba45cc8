/*
 * Shows one crash report kept in a data container, writes edited fields back into it, and hands
 * its log or mail address to other applications. Objective-C messages arrive through a method
 * table that converts the arguments and forwards to the C++ methods. Assigning a report rebuilds
 * the folder menu and then fills the views; later actions read the container again rather than the
 * views. The outlets must be connected before a report is assigned, because a required outlet that
 * is missing ends the program.
 */
#include "CorvixNativeUI/UI/Specialized/Dashboards/CrashReport/VXDashboardCrashReportViewController.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <fmt/format.h>

#include <cctype>
#include <string_view>

#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "CorvixNativeUI/Core/Extensions/URLAdditions.h"
#include "CorvixNativeUI/Crashes/VXIPSCrashTranslator.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataGenerated.h"
#include "Platform/AppKit/ClipView.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/Notification.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXDashboardCrashReportViewController;
using Accessors = VXDataPropertyAccessors::CorvaneDocument::CrashReport;

std::vector<objc::MethodDef> methods() {
  std::vector<objc::MethodDef> list = {
      objc::unavailableInit(),
      {"initWithFileManager:",
       [](C& self, const objc::Ref<VXFileManager>& fileManager) { self.initWithFileManager(fileManager); }},
      objc::unavailableArchiveInit(),
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) {
         ns::fatal("VXDashboardCrashReportViewController: init(nibName:bundle:) is not available");
       }},
      {"fileManager", &C::fileManager},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"crashReportData", &C::crashReportData},
      {"setCrashReportData:",
       [](C& self, const objc::Value& data) {
         objc::Ref<VXDataContainer> container;
         if (!data.isNil()) {
           // A failed conversion is swallowed so that a value of the wrong kind reaches the same
           // null test and the same exception below. Nil skips the block and is passed on as no
           // report.
           try {
             container = objc::from<objc::Ref<VXDataContainer>>(data);
           } catch (const objc::ConversionError&) {
           }
           if (!container)
             throw ns::Exception("NSInvalidArgumentException",
                                 "-[VXDashboardCrashReportViewController setCrashReportData:]: not a data container");
         }
         self.setCrashReportData(container);
       }},
      {"buttonEmail_action:", [](C& self, const objc::Value&) { self.buttonEmailAction(); }},
      {"buttonOpenInConsole_action:", [](C& self, const objc::Value&) { self.buttonOpenInConsoleAction(); }},
      {"buttonOpenInUnexpectedly_action:", [](C& self, const objc::Value&) { self.buttonOpenInUnexpectedlyAction(); }},
      {"popupButtonMoveTo_action:", [](C& self, const objc::Value&) { self.popupButtonMoveToAction(); }},
      {"controlTextDidChange:", &C::controlTextDidChange},
  };
// Each outlet adds a getter and a setter selector: textFieldName gives "textFieldName" and
// "setTextFieldName:".
#define VX_OUTLET_METHODS(Type, name, Name) \
  list.push_back({#name, &C::name});        \
  list.push_back({"set" #Name ":", &C::set##Name});
  VX_DASHBOARD_CRASH_REPORT_OUTLETS(VX_OUTLET_METHODS)
#undef VX_OUTLET_METHODS
  return list;
}

std::string dateText(const ns::Date& date) {
  UErrorCode status = U_ZERO_ERROR;
  // The pattern fixes the order of the parts whatever the locale; the time zone is the process
  // default. A length of -1 makes ICU read up to the terminating zero.
  icu::SimpleDateFormat formatter(icu::UnicodeString("dd.MM.yyyy HH:mm:ss", -1, US_INV), icu::Locale::getDefault(),
                                  status);
  // ICU reports a bad setup through the status instead of throwing, and the date then shows as
  // empty.
  if (U_FAILURE(status)) return "";
  icu::UnicodeString text;
  // ICU counts milliseconds since 1970, so 1797627903 seconds become 1797627903000, shown in UTC
  // as "18.12.2026 21:05:03".
  formatter.format(date.timeIntervalSince1970() * 1000.0, text);
  std::string result;
  text.toUTF8String(result);
  return result;
}

// Shows the text view's beginning when it sits in a scroll view.
void scrollToBeginning(const objc::Ref<ns::TextView>& view) {
  // The selection moves to the start even without a scroll view; for any other parent the casts
  // below give null and the scrolling is skipped.
  view->setSelectedRange({0, 0});
  const auto clip = std::dynamic_pointer_cast<ns::ClipView>(view->superview());
  if (!clip) return;
  if (const auto scroll = std::dynamic_pointer_cast<ns::ScrollView>(clip->superview())) scroll->scrollToPoint({0, 0});
}

// The text the user sees in the field: the field editor's while it is being edited.
std::string currentText(const ns::TextField& field) {
  if (const auto editor = field.currentEditor()) return editor->string();
  return field.stringValue();
}

// Escapes byte by byte, so a character of several UTF-8 bytes that keep rejects gives one escape
// per byte; "&" becomes "%26".
std::string percentEncoded(const std::string& text, const auto& keep) {
  std::string encoded;
  // The bytes must be unsigned: a negative char would format with a minus sign and is not a valid
  // argument for std::isalnum.
  for (const unsigned char c : text)
    if (keep(c))
      encoded += static_cast<char>(c);
    else
      encoded += fmt::format("%{:02X}", c);
  return encoded;
}

}  // namespace

VX_CLASS(VXDashboardCrashReportViewController, .superclass = "NSViewController", .instanceMethods = methods());

objc::Ref<C> C::make(objc::Ref<VXFileManager> fileManager) {
  auto controller = std::make_shared<C>();
  controller->initWithFileManager(std::move(fileManager));
  return controller;
}

void C::initWithFileManager(objc::Ref<VXFileManager> fileManager) {
  NS_MAIN_THREAD_ONLY();
  // openCrashReport uses the file manager without a test of its own, so a null one has to be
  // stopped here.
  if (!fileManager)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXDashboardCrashReportViewController initWithFileManager:]: no file manager");
  fileManager_ = std::move(fileManager);
  // Called for its side effect of loading the interface file; without it setCrashReportData would
  // find no connected outlets.
  view();
}

void C::awakeFromNib() {
  NS_MAIN_THREAD_ONLY();
  required(textViewUserComment_, "textViewUserComment")->setTextColor(ns::Color::system("textColor"));
  required(textViewCrashLog_, "textViewCrashLog")->setTextColor(ns::Color::system("textColor"));
}

template <class T>
objc::Ref<T> C::required(const objc::Weak<T>& outlet, const char* name) const {
  // A weak outlet is null both when it was never connected and when its view is gone, and either
  // ends the program with the outlet's name. The strong reference returned keeps the view alive
  // while the caller uses it.
  auto view = outlet.lock();
  if (!view) ns::fatal(fmt::format("VXDashboardCrashReportViewController: the outlet {} is not connected", name));
  return view;
}

void C::setCrashReportData(const objc::Ref<VXDataContainer>& data) {
  NS_MAIN_THREAD_ONLY();
  // Stored first, because both calls below read it. With null the menu shrinks to its first item,
  // while fillUI returns early and the fields keep their old text.
  crashReportData_ = data;
  fillMoveToButton();
  fillUI();
}

void C::fillMoveToButton() {
  const auto menu = required(popupButtonMoveTo_, "popupButtonMoveTo")->menu();
  if (!menu) return;
  // Emptied before the report and the delegate are tested, so folders offered for an earlier
  // report do not stay behind.
  menu->removeAllItems();
  // This item carries no represented object, so choosing it gives popupButtonMoveToAction no
  // folder and moves nothing.
  menu->addItem(ns::MenuItem::make("Select a folder"));
  const auto delegate = delegate_.lock();
  if (!crashReportData_ || !delegate) return;
  const objc::Value items =
      delegate->menuItemsForMoveToFolder(std::static_pointer_cast<C>(self()), crashReportData_);
  const auto* array = items.array();
  if (!array) return;
  for (const auto& value : *array) {
    const auto* object = value.object();
    // Values that are not menu items are dropped, and so are items that already belong to a menu,
    // since AppKit menu items can be in only one menu at a time.
    if (auto item = object ? std::dynamic_pointer_cast<ns::MenuItem>(*object) : nullptr; item && !item->menu())
      menu->addItem(item);
  }
}

void C::fillUI() {
  if (!crashReportData_) return;
  const auto report = Accessors::make(crashReportData_);
  const auto show = [](const objc::Ref<ns::TextField>& field, const ns::Result<std::string>& value) {
    field->setStringValue(value.value_or(""));
  };
  show(required(textFieldName_, "textFieldName"), report->name());
  const auto submitted = report->dateSubmitted();
  required(textFieldDate_, "textFieldDate")->setStringValue(submitted ? dateText(*submitted) : "");
  show(required(textFieldEmail_, "textFieldEmail"), report->userEmail());
  show(required(textFieldApplicationName_, "textFieldApplicationName"), report->applicationName());
  show(required(textFieldApplicationVersion_, "textFieldApplicationVersion"), report->applicationVersion());
  show(required(textFieldSystemOS_, "textFieldSystemOS"), report->osName());
  show(required(textFieldSystemVersion_, "textFieldSystemVersion"), report->osVersion());
  show(required(textFieldMachine_, "textFieldMachine"), report->systemInformation());
  show(required(textFieldDescription_, "textFieldDescription"), report->description());
  const auto comment = required(textViewUserComment_, "textViewUserComment");
  comment->setString(report->userComment().value_or(""));
  // An unreadable log shows empty like the other fields, never the previous report's log.
  const auto log = required(textViewCrashLog_, "textViewCrashLog");
  const std::string text = report->crashLog().value_or("");
  // Only the shown copy is translated; the container keeps the stored text, which openCrashReport
  // writes out unchanged.
  log->setString(isJSONCrashLog(text) ? VXIPSCrashTranslator::convert(text) : text);
  // Comes after both texts are set, so a new report starts at its top and not where the last one
  // was scrolled to.
  scrollToBeginning(comment);
  scrollToBeginning(log);
}

void C::controlTextDidChange(const objc::Value& notification) {
  NS_MAIN_THREAD_ONLY();
  // Each step unwraps one layer, from value to notification to sender to view, and gives null when
  // the layer is of another kind, so odd input ends at the test below.
  const auto* wrapped = notification.object();
  const auto posted = wrapped ? std::dynamic_pointer_cast<ns::Notification>(*wrapped) : nullptr;
  const auto* sender = posted ? posted->object().object() : nullptr;
  const auto view = sender ? std::dynamic_pointer_cast<ns::View>(*sender) : nullptr;
  if (!view || !crashReportData_) return;
  using Setter = ns::Result<void> (Accessors::*)(const std::string&) const;
  // The editable fields and the setter for each. The date, the user comment and the crash log are
  // not listed, so changes to them are never written back.
  const std::pair<const objc::Weak<ns::TextField>*, Setter> fields[] = {
      {&textFieldName_, &Accessors::setName},
      {&textFieldEmail_, &Accessors::setUserEmail},
      {&textFieldApplicationName_, &Accessors::setApplicationName},
      {&textFieldApplicationVersion_, &Accessors::setApplicationVersion},
      {&textFieldSystemOS_, &Accessors::setOSName},
      {&textFieldSystemVersion_, &Accessors::setOSVersion},
      {&textFieldMachine_, &Accessors::setSystemInformation},
      {&textFieldDescription_, &Accessors::setDescription},
  };
  for (const auto& [outlet, setter] : fields) {
    const auto field = outlet->lock();
    // Compares object identity, so a field of another controller does not match even when it plays
    // the same part there.
    if (!field || field != view) continue;
    const auto report = Accessors::make(crashReportData_);
    // Returns before the delegate is told, so the delegate hears only of edits that reached the
    // container.
    if (!((*report).*setter)(currentText(*field))) return;
    if (const auto delegate = delegate_.lock())
      delegate->didUpdateCrashReport(std::static_pointer_cast<C>(self()), crashReportData_);
    return;
  }
}

bool C::isJSONCrashLog(const std::string& text) {
  const auto start = text.find_first_not_of(" \t\n\r\v\f");
  // The npos test must come first, since compare throws when the start lies beyond the end. In
  // "\n\r\t {\"a\"" the start is 4 and the two characters there match; a lone "{" is too short and
  // does not.
  return start != std::string::npos && text.compare(start, 2, "{\"") == 0;
}

objc::Ref<ns::URL> C::mailURL(const std::string& address) {
  // Left as it is, "?", "&" and the like in the address would add recipients or a body to the link.
  const auto addressKeeps = [](unsigned char c) { return std::string_view("%?#&,;").find(c) == std::string_view::npos; };
  // The range test limits the kept characters to ASCII letters and digits, so the spaces in the
  // subject become "%20".
  const auto subjectKeeps = [](unsigned char c) { return c < 0x80 && std::isalnum(c); };
  return ns::URL::withString("mailto:" + percentEncoded(address, addressKeeps) + "?subject=" +
                             percentEncoded(mailSubject, subjectKeeps));
}

void C::buttonEmailAction() {
  NS_MAIN_THREAD_ONLY();
  if (!crashReportData_) return;
  const auto address = Accessors::make(crashReportData_)->userEmail();
  // An unreadable address and a blank one both end here without opening anything.
  if (!address || vx_isNilOrEmptyOrWhitespace(std::string_view(*address))) return;
  if (const auto url = mailURL(*address)) vx_open(*url);
}

void C::openCrashReport(const std::string& application) {
  NS_MAIN_THREAD_ONLY();
  if (!crashReportData_) return;
  const auto log = Accessors::make(crashReportData_)->crashLog();
  if (!log) return;
  // The content decides the extension: "ips" for a JSON log, "crash" for anything else, an empty
  // log included.
  const auto path = fileManager_->createTemporaryFileWithFileExtension(isJSONCrashLog(*log) ? "ips" : "crash");
  if (!path || !fileManager_->writeContentsOfString(*log, *path, true, ns::UTF8StringEncoding)) return;
  if (path->empty()) return;
  // Opened by name: where no application has it, nothing opens, and no other is tried.
  fileManager_->openFile(*path, application);
}

void C::popupButtonMoveToAction() {
  NS_MAIN_THREAD_ONLY();
  const auto item = required(popupButtonMoveTo_, "popupButtonMoveTo")->selectedItem();
  const auto* folder = item ? item->representedObject().uuid() : nullptr;
  // Only items that represent a UUID stand for a folder; any other choice is ignored.
  if (!folder) return;
  const auto delegate = delegate_.lock();
  if (!crashReportData_ || !delegate) return;
  delegate->moveCrashReport(std::static_pointer_cast<C>(self()), crashReportData_, *folder);
}
