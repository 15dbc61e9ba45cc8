/*
 * Makes log entries through the runtime's selectors and checks them through both the selectors and
 * the C++ accessors, so the bridge and the native side are tested together. makeFromRuntime
 * supplies the entries, entryOf gives a typed reference for the native calls, and expectedHead
 * prepares the opening of a report. Tests that depend on date texts hold a UnitedStatesUTC for
 * their whole body, because the ICU defaults it replaces are process-wide.
 */
#include "CorvixNativeUI/Logging/LogEntry/VXLogEntry.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <regex>

#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"
#include "CorvixNativeUI/Desktop/System/VXSystemInformation.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace {

// 18 December 2026, 21:05:03 UTC.
const ns::Date evening = ns::Date::fromUnixTime(1797627903);

// The user's locale and time zone for one test: English (United States), UTC.
class UnitedStatesUTC {
 public:
  // The two members are initialised before this body runs, so they already hold the previous
  // defaults when the new ones are set.
  UnitedStatesUTC() {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
  }
  // release() gives the saved zone away because adoptDefault takes ownership; a unique_ptr that
  // still held it would delete it a second time.
  ~UnitedStatesUTC() {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(locale_, status);
    icu::TimeZone::adoptDefault(zone_.release());
  }

 private:
  icu::Locale locale_ = icu::Locale::getDefault();
  std::unique_ptr<icu::TimeZone> zone_{icu::TimeZone::createDefault()};
};

objc::Value nil() { return {}; }

// An entry made as the managed program makes it, the optional values given or all nil.
objc::Value makeFromRuntime(std::int64_t severity, bool withOptionals) {
  // The list must follow the selector part by part: 5 values here, 6 from the remote URI to the
  // object type, 10 custom fields and 7 from the action to the user comment, 28 in all.
  std::vector<objc::Value> args{"E-1", evening, severity, "host.local", "alice"};
  const auto text = [&](const char* value) { return withOptionals ? objc::Value(value) : nil(); };
  // The duration is a plain number, so it is 42 whether or not the optional texts are given.
  args.insert(args.end(), {text("rdp://server"), text("bob"), std::int64_t(42), text("O-7"), text("Server"),
                           text("RDP")});
  for (int i = 1; i <= 10; ++i) args.push_back(text("custom"));
  args.insert(args.end(), {text("Connect"), text("Connected\nsecond line"), text("All fine"), text("P-1"),
                           text("Plugin"), text("1.2"), text("a comment")});
  const objc::Value cls(objc::getClass("VXLogEntry"));
  return objc::sendv(cls, objc::Selector("initWithEntryID:timeStamp:severity:localHost:localUser:remoteURI:remoteUser:"
                                         "duration:objectID:objectDisplayName:objectType:customField1:customField2:"
                                         "customField3:customField4:customField5:customField6:customField7:"
                                         "customField8:customField9:customField10:action:message:details:pluginID:"
                                         "pluginName:pluginVersion:userComment:"),
                     args);
}

objc::Ref<VXLogEntry> entryOf(const objc::Value& value) { return objc::from<objc::Ref<VXLogEntry>>(value); }

// Version and system information are read from the running process, since they differ between
// machines. The text stops right after the date label, where the caller appends the entry's own
// medium timestamp; a bundle without a version contributes an empty text.
std::string expectedHead(const char* severity) {
  return "Corvix Version: " + vx_bundleVersion(*ns::Bundle::main()).value_or("") + "\n\n" +
         VXSystemInformation::defaultInformation()->description() + "\n\nLog Information:\n  Severity: " + severity +
         "\n  Date and Time: ";
}

// A nil value leaves its label, the space after it and the line feed; nil details leave nothing
// after the last heading.
TEST(VXLogEntryTests, TheReportOfAnEntryWithoutOptionalsEndsEachLabelAtItsLineFeed) {
  const UnitedStatesUTC zone;
  const auto entry = entryOf(makeFromRuntime(2, false));
  EXPECT_EQ(entry->plainTextDescription(),
            expectedHead("Warning") + entry->mediumTimestampString() +
                "\n  Action: \n  Object ID: \n  Object Name: \n  Object Type: \n  Local User: alice\n  Local Host: "
                "host.local\n  Remote User: \n  URI: \n  Plugin Name: \n  Plugin Version: \n  Plugin ID: \n  Message: "
                "\n\nDetails:\n");
}

// The entry ID E-1, the duration 42, the custom fields and the user comment are all given but must
// not appear. The line feed inside the message is kept, and its second line gets no indent.
TEST(VXLogEntryTests, TheReportWritesValuesAsTheyAreAndLeavesOutIdentifiersAndCustomFields) {
  const UnitedStatesUTC zone;
  const auto entry = entryOf(makeFromRuntime(3, true));
  EXPECT_EQ(entry->plainTextDescription(),
            expectedHead("Error") + entry->mediumTimestampString() +
                "\n  Action: Connect\n  Object ID: O-7\n  Object Name: Server\n  Object Type: RDP\n  Local User: "
                "alice\n  Local Host: host.local\n  Remote User: bob\n  URI: rdp://server\n  Plugin Name: Plugin\n  "
                "Plugin Version: 1.2\n  Plugin ID: P-1\n  Message: Connected\nsecond line\n\nDetails:\nAll fine");
}

TEST(VXLogEntryTests, LevelsHaveTheirWordColourAndIconAndStrangeSeveritiesReadAsVerbose) {
  const auto image = [] { return ns::Image::make({16, 16}); };
  const auto resources = VXLogViewerViewControllerResources::make(
      {image(), image(), image(), image(), image(), image(), image()});
  // Indexed by level number, 0 for activity to 5 for verbose. These are addresses of the
  // references inside resources, so the comparison below demands that severityIcon returns the
  // stored reference itself and not a copy.
  const std::array<const objc::Ref<ns::Image>*, 6> icons{
      &resources->severityIconActivity(), &resources->severityIconInformation(), &resources->severityIconWarning(),
      &resources->severityIconError(),    &resources->severityIconDebug(),       &resources->severityIconVerbose()};
  // severity is what the runtime passes in, level what the entry must then hold: 9 and -1 lie
  // outside 0 to 5, and both become 5 with the verbose word, colour and icon.
  const struct {
    std::int64_t severity;
    const char* label;
    std::array<double, 3> rgb;
    std::size_t level;
  } cases[] = {
      {0, "Activity", {0.063, 0.334, 0.722}, 0}, {1, "Information", {0.063, 0.334, 0.722}, 1},
      {2, "Warning", {0.54, 0.44, 0.05}, 2},     {3, "Error", {0.75, 0.0, 0.071}, 3},
      {4, "Debug", {0.475, 0.475, 0.475}, 4},    {5, "Verbose", {0.475, 0.475, 0.475}, 5},
      {9, "Verbose", {0.475, 0.475, 0.475}, 5},  {-1, "Verbose", {0.475, 0.475, 0.475}, 5},
  };
  // Filled only from the six rows where severity equals level, so the index is the level; the rows
  // for 9 and -1 add nothing.
  std::vector<const ns::Color*> constants;
  for (const auto& c : cases) {
    const objc::Value value = makeFromRuntime(c.severity, false);
    const auto entry = entryOf(value);
    EXPECT_EQ(objc::send<std::int64_t>(value, "severity"), static_cast<std::int64_t>(c.level)) << c.severity;
    EXPECT_EQ(objc::send<std::string>(value, "severityLabel"), c.label);
    const auto color = entry->severityColor();
    EXPECT_EQ(color->colorSpace(), ns::ColorSpace::genericRGB());
    EXPECT_EQ((std::array{color->redComponent(), color->greenComponent(), color->blueComponent()}), c.rgb);
    EXPECT_EQ(color->alphaComponent(), 1.0);
    EXPECT_EQ(&entry->severityIcon(*resources), icons[c.level]) << c.severity;
    EXPECT_EQ(color, entryOf(makeFromRuntime(c.severity, true))->severityColor()) << "one constant per level";
    if (c.severity == static_cast<std::int64_t>(c.level)) constants.push_back(color.get());
  }
  // Equal values, but each level its own constant.
  EXPECT_TRUE(constants[0]->isEqual(objc::Value(entryOf(makeFromRuntime(1, false))->severityColor())));
  // Activity and information have the same RGB values, as do debug and verbose, so only the
  // object's address tells each pair apart.
  EXPECT_NE(constants[0], constants[1]);
  EXPECT_NE(constants[4], constants[5]);

  // This localizer answers a message with its first argument, so the result is the very key that
  // was looked up: the English word for level 1.
  const auto keyLocalizer = objc::ForeignObject::make(
      {"VXLocalizer"}, [](objc::Selector, std::span<const objc::Value> args) { return args[0]; });
  EXPECT_EQ(objc::send<std::string>(makeFromRuntime(1, false), "localizedSeverityLabelWithLocalizer:", keyLocalizer),
            "Information");
}

TEST(VXLogEntryTests, TimestampsFollowTheUsersLocaleWithAFormatterPerCall) {
  const UnitedStatesUTC zone;
  const objc::Value entry = makeFromRuntime(1, false);
  // ICU 72 puts a narrow no-break space before the day period.
  const std::string space = "(?: |\u202F)";
  EXPECT_TRUE(std::regex_match(objc::send<std::string>(entry, "shortTimestampString"),
                               std::regex("12/18/26, 9:05:03" + space + "PM")))
      << objc::send<std::string>(entry, "shortTimestampString");
  EXPECT_TRUE(std::regex_match(objc::send<std::string>(entry, "mediumTimestampString"),
                               std::regex("Dec 18, 2026, 9:05:03" + space + "PM")))
      << objc::send<std::string>(entry, "mediumTimestampString");

  // The locale changes after this entry has already formatted its time, so a formatter kept from
  // the earlier call would still give the English text. The destructor of zone puts the earlier
  // locale back.
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("de_DE"), status);
  EXPECT_EQ(objc::send<std::string>(entry, "mediumTimestampString"), "18.12.2026, 21:05:03");
}

// The source has no optional values, which shows that blanking does not depend on a value being
// there: remoteURI is nil in the source but empty in the copy, while objectType, which is not
// blanked, stays nil.
TEST(VXLogEntryTests, TheAnonymisedCopyBlanksIdentityAndIsAnotherObject) {
  const objc::Value original = makeFromRuntime(4, false);
  const objc::Value copy = objc::send(original, "anonymized");
  const auto source = entryOf(original);
  const auto blank = entryOf(copy);
  EXPECT_NE(blank, source);
  EXPECT_FALSE(objc::send<bool>(copy, "isEqual:", original));
  EXPECT_TRUE(objc::send<bool>(original, "isEqual:", original));
  EXPECT_EQ(blank->entryID(), "E-1");
  for (const char* field : {"localHost", "localUser", "remoteURI", "remoteUser", "objectID", "objectDisplayName"})
    EXPECT_EQ(objc::send<std::optional<std::string>>(copy, field), "") << field << " is present and empty";
  EXPECT_EQ(objc::send<std::optional<std::string>>(copy, "objectType"), std::nullopt);
  EXPECT_EQ(blank->timeStamp(), evening);
  EXPECT_EQ(blank->severity(), VXLogLevel::debug);
  EXPECT_EQ(blank->duration(), 42);
  EXPECT_EQ(source->localUser(), "alice");
  EXPECT_EQ(source->remoteUser(), std::nullopt);

  const auto full = entryOf(makeFromRuntime(1, true))->anonymized();
  EXPECT_EQ(full->message(), "Connected\nsecond line");
  EXPECT_EQ(full->customField(10), "custom");
  EXPECT_EQ(full->pluginVersion(), "1.2");
  EXPECT_EQ(full->userComment(), "a comment");
  EXPECT_EQ(full->objectType(), "RDP");
}

TEST(VXLogEntryTests, TheBridgeRefusesMissingRequiredValues) {
  // Positions of the entry ID, time stamp, local host and local user; position 2, the severity, is
  // not among them.
  for (std::size_t required : {0u, 1u, 3u, 4u}) {
    std::vector<objc::Value> args(28);
    args[0] = "E";
    args[1] = evening;
    args[2] = std::int64_t(1);
    args[3] = "h";
    args[4] = "u";
    args[required] = nil();
    EXPECT_THROW(objc::sendv(objc::Value(objc::getClass("VXLogEntry")),
                             objc::Selector("initWithEntryID:timeStamp:severity:localHost:localUser:remoteURI:"
                                            "remoteUser:duration:objectID:objectDisplayName:objectType:customField1:"
                                            "customField2:customField3:customField4:customField5:customField6:"
                                            "customField7:customField8:customField9:customField10:action:message:"
                                            "details:pluginID:pluginName:pluginVersion:userComment:"),
                             args),
                 ns::Exception)
        << required;
  }
  EXPECT_NO_THROW(makeFromRuntime(1, false));
}

TEST(VXLogViewerViewControllerResourcesTests, EveryImageIsRequired) {
  const objc::Value cls(objc::getClass("VXLogViewerViewControllerResources"));
  const objc::Value image(ns::Image::make({1, 1}));
  const char* selector =
      "initWithRefreshButtonIcon:severityIconActivity:severityIconInformation:severityIconWarning:"
      "severityIconError:severityIconDebug:severityIconVerbose:";
  std::vector<objc::Value> images(7, image);
  const objc::Value made = objc::sendv(cls, objc::Selector(selector), images);
  // Compares raw object addresses: the getter must give back the very image that was passed in.
  EXPECT_EQ(objc::send(made, "severityIconDebug").object()->get(), image.object()->get());
  for (std::size_t missing = 0; missing < images.size(); ++missing) {
    // A fresh copy for each round leaves exactly one of the seven positions nil.
    auto some = images;
    some[missing] = nil();
    EXPECT_THROW(objc::sendv(cls, objc::Selector(selector), some), ns::Exception) << missing;
  }
}

TEST(VXLogViewerViewControllerResourcesDeathTests, APlainInitStopsTheProgram) {
  // The threadsafe style starts the test binary anew for each death statement, so threads already
  // running here cannot disturb the child process. The last argument of EXPECT_DEATH is a pattern
  // for the child's error output, here the selector's name.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXLogViewerViewControllerResources")), "init"), "init");
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXLogEntry")), "init"), "init");
}

}  // namespace
