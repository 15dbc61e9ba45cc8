/*
 * Checks the crash report's JSON document and the records it is built from, both through C++ and
 * through the bridge. The helpers build a report from fixed app and user values, so a test varies
 * only the comment, system information or log it is about. The remaining tests cover bad text, a
 * bundle with a missing key, wrong bridge arguments and forbidden plain init calls.
 */
#include "CorvixNativeUI/Crashes/VXCrashReport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CorvixNativeUI/Crashes/VXDotNETCrashLog.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryBundle.h"

namespace {

objc::Ref<VXCrashLog> log(std::string text = "System.Exception: boom") {
  return VXDotNETCrashLog::make(std::move(text), VXFileManager::defaultManager());
}

objc::Ref<VXCrashReport> report(const std::string& comment, objc::Ref<VXCrashReportSystemInfo> system,
                                objc::Ref<VXCrashLog> crashLog = log()) {
  return VXCrashReport::make(std::move(crashLog), VXCrashReportAppInfo::make("Corvix", "com.example.corvix", "60001", "6.0"),
                             std::move(system), VXCrashReportUserInfo::make("a@b.c", comment));
}

// A failed EXPECT lets the test go on, so value_or("null") gives the parser valid input even
// without a document. The ordered type matters: plain nlohmann::json sorts its keys, which would
// put appVersion before bundleIdentifier and hide the written order.
nlohmann::ordered_json parsed(const VXCrashReport& record) {
  const auto text = record.jsonString();
  EXPECT_TRUE(text) << (text ? "" : text.error()->localizedDescription());
  return nlohmann::ordered_json::parse(text.value_or("null"));
}

TEST(VXCrashReportTests, TheDocumentHoldsExactlyTheThreeGroupsOfStringsInOrder) {
  const auto record = report("", VXCrashReportSystemInfo::make("Debian 12", "Model", "CPU"));
  const auto json = parsed(*record);
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"appInfo", {"appName", "bundleIdentifier", "appVersion", "appVersionShort"}},
      {"systemInfo", {"osVersion", "modelIdentifier", "processorName"}},
      {"userInfo", {"emailAddress", "userComment"}}};
  // ASSERT rather than EXPECT, because the loop below indexes expected by group and a fourth group
  // would read past its end.
  ASSERT_EQ(json.size(), expected.size());
  std::size_t group = 0;
  for (const auto& [name, members] : json.items()) {
    EXPECT_EQ(name, expected[group].first);
    std::vector<std::string> keys;
    for (const auto& [key, value] : members.items()) {
      keys.push_back(key);
      EXPECT_TRUE(value.is_string()) << key;
    }
    // Comparing whole vectors catches a missing, extra or reordered member at once.
    EXPECT_EQ(keys, expected[group].second);
    ++group;
  }
  EXPECT_EQ(json["appInfo"]["appVersion"], "60001");
  EXPECT_EQ(json["systemInfo"]["osVersion"], "Debian 12");
  EXPECT_NE(record->jsonString()->find("\n  \""), std::string::npos) << "pretty printed";

  // The empty system information is one instance, and still writes its three members.
  EXPECT_EQ(objc::send(objc::getClass("VXCrashReportSystemInfo"), "empty").object()->get(),
            VXCrashReportSystemInfo::empty().get());
  const auto empty = parsed(*report("", VXCrashReportSystemInfo::empty()));
  EXPECT_EQ(empty["systemInfo"], (nlohmann::ordered_json{{"osVersion", ""}, {"modelIdentifier", ""}, {"processorName", ""}}));
}

TEST(VXCrashReportTests, ACommentRoundTripsAndTheLogNeverEntersTheDocument) {
  // Mixes characters JSON must escape (quote, backslash, CR, LF, tab) with multi-byte text,
  // including an emoji outside the basic plane that takes four UTF-8 bytes.
  const std::string comment = "He said \"stop\" \\ then\r\nit crashed — caf\u00e9 \U0001F4A5\t/";
  const auto shortLog = report(comment, VXCrashReportSystemInfo::empty());
  EXPECT_EQ(parsed(*shortLog)["userInfo"]["userComment"], comment);
  // This log is 1,048,576 bytes long against a few dozen in the default one, so equal data sizes
  // show that the log adds nothing to the document.
  const auto longLog = report(comment, VXCrashReportSystemInfo::empty(), log(std::string(1 << 20, 'x')));
  EXPECT_EQ(longLog->jsonData()->size(), shortLog->jsonData()->size());
  EXPECT_EQ(longLog->jsonString()->find("System.Exception"), std::string::npos);
}

TEST(VXCrashReportTests, TextThatIsNotUTF8FailsTheDocumentInsteadOfThrowing) {
  // The bytes 0xff and 0xfe never occur in valid UTF-8, so the model name cannot be written as
  // JSON text.
  const auto record = report("", VXCrashReportSystemInfo::make("Debian", "Model \xff\xfe", "CPU"));
  EXPECT_FALSE(record->jsonData());
  EXPECT_FALSE(record->jsonString());
  // The same failure seen through the bridge: the result is nil and the reason arrives in the
  // error argument.
  ns::ErrorRef error;
  EXPECT_TRUE(objc::sendWithError(objc::Value(record), "jsonDataWithError:", error).isNil());
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->localizedDescription().empty());
}

TEST(VXCrashReportTests, AppInfoComesFromTheBundleWithMissingKeysEmpty) {
  TemporaryBundle bundle;
  // No build version is written here, so appVersion must come back empty while appVersionShort
  // still reads 6.0.
  bundle.writeInfo({{"CFBundleName", "<string>Corvix</string>"},
                    {"CFBundleIdentifier", "<string>com.example.corvix</string>"},
                    {"CFBundleShortVersionString", "<string>6.0</string>"}});
  const objc::Value info = objc::send(objc::getClass("VXCrashReportAppInfo"), "initWithAppBundle:", bundle.bundle());
  EXPECT_EQ(objc::send<std::string>(info, "appName"), "Corvix");
  EXPECT_EQ(objc::send<std::string>(info, "bundleIdentifier"), "com.example.corvix");
  EXPECT_EQ(objc::send<std::string>(info, "appVersion"), "");
  EXPECT_EQ(objc::send<std::string>(info, "appVersionShort"), "6.0");

  const auto system = VXCrashReportSystemInfo::make(*VXSystemInformation::defaultInformation());
  EXPECT_EQ(system->osVersion(), VXSystemInformation::defaultInformation()->osVersion());
  EXPECT_EQ(system->processorName(), VXSystemInformation::defaultInformation()->cpuBrand());
}

TEST(VXCrashReportTests, NilAndWrongObjectsFromTheBridgeRaise) {
  const auto cls = [](const char* name) { return objc::Value(objc::getClass(name)); };
  const objc::Value app = VXCrashReportAppInfo::make("", "", "", "");
  const objc::Value system = VXCrashReportSystemInfo::empty();
  const objc::Value user = VXCrashReportUserInfo::make("", "");
  const objc::Value crashLog(std::dynamic_pointer_cast<objc::Object>(log()));
  // The valid call comes first, which shows that the selector and these four objects work and that
  // the throws below come from the changed argument.
  EXPECT_NO_THROW(objc::send(cls("VXCrashReport"), "initWithCrashLog:appInfo:systemInfo:userInfo:", crashLog, app,
                             system, user));
  EXPECT_THROW(objc::send(cls("VXCrashReport"), "initWithCrashLog:appInfo:systemInfo:userInfo:", objc::Value(), app,
                          system, user),
               ns::Exception);
  // User and app information are swapped. Neither is nil, so this covers the class check rather
  // than the nil check.
  EXPECT_THROW(objc::send(cls("VXCrashReport"), "initWithCrashLog:appInfo:systemInfo:userInfo:", crashLog, user,
                          system, app),
               ns::Exception);
  EXPECT_THROW(objc::send(cls("VXCrashReportUserInfo"), "initWithEmailAddress:userComment:", "a@b", objc::Value()),
               ns::Exception);
  EXPECT_THROW(objc::send(cls("VXCrashReportAppInfo"), "initWithAppBundle:", objc::Value()), ns::Exception);
  // The number 1 stands where the model string belongs; it must raise and not be turned into "1".
  EXPECT_THROW(objc::send(cls("VXCrashReportSystemInfo"), "initWithOSVersion:modelIdentifier:processorName:", "a", 1, "c"),
               ns::Exception);
}

TEST(VXCrashReportDeathTests, PlainInitOfARecordOrTheSenderStopsTheProgram) {
  // In this style the child process runs the test binary again instead of continuing from a fork,
  // which is more dependable when threads exist. The last argument of EXPECT_DEATH is a pattern
  // that the dying process's error output must match.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* name : {"VXCrashReport", "VXCrashReportAppInfo", "VXCrashReportSystemInfo", "VXCrashReportUserInfo",
                           "VXCrashReportSender"})
    EXPECT_DEATH(objc::send(objc::Value(objc::getClass(name)), "init"), "init") << name;
}

}  // namespace
