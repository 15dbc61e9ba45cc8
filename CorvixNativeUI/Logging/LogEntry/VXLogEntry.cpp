/*
 * Holds one log record and turns it into labels, colours, icons, timestamps and a plain-text
 * report. An entry is filled either by make or by the runtime's initializer, which first checks
 * and converts its loosely typed arguments; both end in initWithFields. The derived texts are
 * worked out from the fields on each call, and anonymized returns a new entry, so nothing here
 * alters an entry once it is filled.
 */
#include "CorvixNativeUI/Logging/LogEntry/VXLogEntry.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>

#include <memory>

#include "CorvixNativeUI/Core/Bundles/VXCorvixAppBundleInfo.h"
#include "CorvixNativeUI/Desktop/System/VXSystemInformation.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXLogEntry;

// The labels fix the argument positions that initialize reads by index, so adding or moving one
// means renumbering there.
constexpr const char* initializer =
    "initWithEntryID:timeStamp:severity:localHost:localUser:remoteURI:remoteUser:duration:objectID:"
    "objectDisplayName:objectType:customField1:customField2:customField3:customField4:customField5:customField6:"
    "customField7:customField8:customField9:customField10:action:message:details:pluginID:pluginName:pluginVersion:"
    "userComment:";

// Being noreturn, it lets required end with a call to it and no return value.
[[noreturn]] void invalid(const std::string& reason) {
  throw ns::Exception("NSInvalidArgumentException", std::string("-[VXLogEntry initWithEntryID:…]: ") + reason);
}

std::string required(const objc::Value& value, const char* name) {
  if (const auto* text = value.string()) return *text;
  invalid(std::string(name) + " must be a string");
}

// Nil becomes an absent value, while an empty string stays present. Anything else that isn't a
// string is still rejected.
VXLogEntry::Text optional(const objc::Value& value, const char* name) {
  if (value.isNil()) return std::nullopt;
  return required(value, name);
}

// The runtime's one initialiser: 28 values in field order.
objc::Value initialize(const objc::Value& self, std::span<const objc::Value> args, ns::ErrorRef*) {
  // Values are collected in a local first, so an argument that throws halfway leaves the entry
  // itself untouched.
  VXLogEntry::Fields f;
  f.entryID = required(args[0], "entryID");
  const auto* date = args[1].date();
  if (!date) invalid("timeStamp must be a date");
  f.timeStamp = *date;
  if (!args[2].isNumber()) invalid("severity must be a number");
  f.severity = VXLogLevelOrVerbose(args[2].int64Value());
  f.localHost = required(args[3], "localHost");
  f.localUser = required(args[4], "localUser");
  f.remoteURI = optional(args[5], "remoteURI");
  f.remoteUser = optional(args[6], "remoteUser");
  // More lenient than severity: a duration that is nil or not a number counts as 0 and does not
  // throw.
  f.duration = args[7].isNumber() ? args[7].int64Value() : 0;
  f.objectID = optional(args[8], "objectID");
  f.objectDisplayName = optional(args[9], "objectDisplayName");
  f.objectType = optional(args[10], "objectType");
  // The custom fields start at args[11]: index 0 reads args[11] and index 9 reads args[20], right
  // before action at args[21].
  for (std::size_t i = 0; i < f.customFields.size(); ++i) f.customFields[i] = optional(args[11 + i], "customField");
  f.action = optional(args[21], "action");
  f.message = optional(args[22], "message");
  f.details = optional(args[23], "details");
  f.pluginID = optional(args[24], "pluginID");
  f.pluginName = optional(args[25], "pluginName");
  f.pluginVersion = optional(args[26], "pluginVersion");
  f.userComment = optional(args[27], "userComment");
  objc::from<objc::Ref<VXLogEntry>>(self)->initWithFields(std::move(f));
  return self;
}

// The method table needs a separate function for each selector, so the field number is a template
// argument. It is passed on as it stands, counting from 1 like the selectors.
template <std::size_t N>
const VXLogEntry::Text& customField(const VXLogEntry& entry) {
  return entry.customField(N);
}

// Most entries bind a getter directly. Severity goes through a lambda because the runtime gets the
// raw number, not the C++ enum.
std::vector<objc::MethodDef> methods() {
  return {
      objc::unavailableInit(),
      {objc::Selector(initializer), initialize},
      {"entryID", &Self::entryID},
      {"timeStamp", &Self::timeStamp},
      {"severity", [](const Self& self) { return rawValue(self.severity()); }},
      {"localHost", &Self::localHost},
      {"localUser", &Self::localUser},
      {"remoteURI", &Self::remoteURI},
      {"remoteUser", &Self::remoteUser},
      {"duration", &Self::duration},
      {"objectID", &Self::objectID},
      {"objectDisplayName", &Self::objectDisplayName},
      {"objectType", &Self::objectType},
      {"customField1", &customField<1>},
      {"customField2", &customField<2>},
      {"customField3", &customField<3>},
      {"customField4", &customField<4>},
      {"customField5", &customField<5>},
      {"customField6", &customField<6>},
      {"customField7", &customField<7>},
      {"customField8", &customField<8>},
      {"customField9", &customField<9>},
      {"customField10", &customField<10>},
      {"action", &Self::action},
      {"message", &Self::message},
      {"details", &Self::details},
      {"pluginID", &Self::pluginID},
      {"pluginName", &Self::pluginName},
      {"pluginVersion", &Self::pluginVersion},
      {"userComment", &Self::userComment},
      {"severityLabel", &Self::severityLabel},
      {"localizedSeverityLabelWithLocalizer:",
       [](const Self& self, const objc::Ref<VXLocalizer>& localizer) {
         // The C++ method takes a reference, which can't stand for nil, so nil is turned into an
         // exception here.
         if (!localizer)
           throw ns::Exception("NSInvalidArgumentException",
                               "-[VXLogEntry localizedSeverityLabelWithLocalizer:]: no localizer");
         return self.localizedSeverityLabel(*localizer);
       }},
      {"severityColor", &Self::severityColor},
      {"shortTimestampString", &Self::shortTimestampString},
      {"mediumTimestampString", &Self::mediumTimestampString},
      {"anonymized", &Self::anonymized},
      {"plainTextDescription", &Self::plainTextDescription},
  };
}

// Only the date style varies; the time is always in medium style. Short and medium timestamps thus
// differ in the date part alone. The formatter is made anew on each call and so follows the
// current default locale.
std::string timestamp(const ns::Date& date, icu::DateFormat::EStyle dateStyle) {
  const std::unique_ptr<icu::DateFormat> formatter(
      icu::DateFormat::createDateTimeInstance(dateStyle, icu::DateFormat::kMedium, icu::Locale::getDefault()));
  if (!formatter) return "";
  icu::UnicodeString text;
  // ICU counts in milliseconds since 1970, the date in seconds: 1.5 becomes 1500.
  formatter->format(date.timeIntervalSince1970() * 1000.0, text);
  std::string result;
  text.toUTF8String(result);
  return result;
}

// Returns a reference, so the empty string must be static; a temporary would be gone before the
// caller read it.
const std::string& orEmpty(const VXLogEntry::Text& text) {
  static const std::string empty;
  return text ? *text : empty;
}

}  // namespace

VX_CLASS(VXLogEntry, .instanceMethods = methods());

objc::Ref<Self> Self::make(Fields fields) {
  auto entry = std::make_shared<Self>();
  entry->initWithFields(std::move(fields));
  return entry;
}

std::string Self::severityLabel() const { return std::string(string(fields_.severity)); }

// The plain label is itself the lookup key, so rewording a label also changes the key its
// translations are found under.
std::string Self::localizedSeverityLabel(const VXLocalizer& localizer) const {
  return localizer.localize(severityLabel());
}

// The table is built on the first call and shared by all entries, so the returned reference
// outlives the entry. The raw level is the index: levels must stay within 0 to 5, and a new one
// needs its own colour here.
const objc::Ref<ns::Color>& Self::severityColor() const {
  static const std::array<objc::Ref<ns::Color>, 6> colors{
      ns::Color::makeCalibrated(0.063, 0.334, 0.722, 1.0), ns::Color::makeCalibrated(0.063, 0.334, 0.722, 1.0),
      ns::Color::makeCalibrated(0.54, 0.44, 0.05, 1.0),    ns::Color::makeCalibrated(0.75, 0.0, 0.071, 1.0),
      ns::Color::makeCalibrated(0.475, 0.475, 0.475, 1.0), ns::Color::makeCalibrated(0.475, 0.475, 0.475, 1.0),
  };
  return colors[static_cast<std::size_t>(rawValue(fields_.severity))];
}

const objc::Ref<ns::Image>& Self::severityIcon(const VXLogViewerViewControllerResources& resources) const {
  switch (fields_.severity) {
    case VXLogLevel::activity: return resources.severityIconActivity();
    case VXLogLevel::information: return resources.severityIconInformation();
    case VXLogLevel::warning: return resources.severityIconWarning();
    case VXLogLevel::error: return resources.severityIconError();
    case VXLogLevel::debug: return resources.severityIconDebug();
    // Leaves the switch so that verbose and a value outside the enum share the final return.
    // Without a default label, compilers can warn when a new level is not handled.
    case VXLogLevel::verbose: break;
  }
  return resources.severityIconVerbose();
}

std::string Self::shortTimestampString() const { return timestamp(fields_.timeStamp, icu::DateFormat::kShort); }

std::string Self::mediumTimestampString() const { return timestamp(fields_.timeStamp, icu::DateFormat::kMedium); }

// Works on a copy, so this entry keeps its data. Just the six fields named below are blanked;
// action, message, details, custom fields and the rest are carried over as they are.
objc::Ref<Self> Self::anonymized() const {
  Fields copy = fields_;
  for (auto* text : {&copy.localHost, &copy.localUser}) text->clear();
  // These fields are optional, and each becomes present but empty even if it was absent before.
  // Readers of the new entry get an empty string, not nil.
  for (auto* text : {&copy.remoteURI, &copy.remoteUser, &copy.objectID, &copy.objectDisplayName})
    *text = std::string();
  return make(std::move(copy));
}

std::string Self::plainTextDescription() const {
  const auto& f = fields_;
  // Version and system data are not stored with the entry but asked for now, so the report on an
  // old entry describes the program and system it is written on.
  std::string report = "Corvix Version: " + VXCorvixAppBundleInfo::make(ns::Bundle::main())->versionString();
  report += "\n\n" + VXSystemInformation::defaultInformation()->description();
  report += "\n\nLog Information:\n  Severity: " + std::string(string(f.severity));
  report += "\n  Date and Time: " + mediumTimestampString();
  // The table below holds pointers to optional texts, but these two fields are plain strings, so
  // they are copied into that type. The copies are named variables because they must outlive the
  // loop.
  const Text localUser = f.localUser;
  const Text localHost = f.localHost;
  const std::pair<const char*, const Text*> lines[] = {
      {"Action", &f.action},
      {"Object ID", &f.objectID},
      {"Object Name", &f.objectDisplayName},
      {"Object Type", &f.objectType},
      {"Local User", &localUser},
      {"Local Host", &localHost},
      {"Remote User", &f.remoteUser},
      {"URI", &f.remoteURI},
      {"Plugin Name", &f.pluginName},
      {"Plugin Version", &f.pluginVersion},
      {"Plugin ID", &f.pluginID},
      {"Message", &f.message},
  };
  // An absent value still gets its line, for example "  URI: " with nothing after it, so reports
  // have the same lines in the same order.
  for (const auto& [label, value] : lines) report += "\n  " + std::string(label) + ": " + orEmpty(*value);
  report += "\n\nDetails:\n" + orEmpty(f.details);
  return report;
}
