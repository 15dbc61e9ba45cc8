/*
 * Checks the JSON record in both directions, the error for each kind of bad input, and that the
 * password stays out of errors and descriptions. A recognisable password, "s3cret", is put into
 * the inputs and then searched for in the texts that come out.
 */
#include "CorvixNativeUI/UI/Specialized/KeePassAuthentication/VXKeePassAuthenticationInfo.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

using Info = VXKeePassAuthenticationInfo;

TEST(VXKeePassAuthenticationInfoTests, TheRecordRoundTripsInTheKeyOrder) {
  const auto info = Info::make(true, false, "s3cret", "/keys/db.key");
  const nlohmann::ordered_json record = *info;
  // Comparing the dumped text, not the parsed values, also checks the order of the keys.
  EXPECT_EQ(record.dump(),
            R"({"masterPasswordEnabled":true,"keyFileEnabled":false,"masterPassword":"s3cret","keyFile":"/keys/db.key"})");
  const auto back = Info::fromJSON(record);
  ASSERT_TRUE(back);
  EXPECT_TRUE((*back)->masterPasswordEnabled());
  EXPECT_FALSE((*back)->keyFileEnabled());
  EXPECT_EQ((*back)->masterPassword(), "s3cret");
  EXPECT_EQ((*back)->keyFile(), "/keys/db.key");
  const auto extra = Info::fromJSONText(
      R"({"other":1,"keyFile":"","masterPassword":"","keyFileEnabled":true,"masterPasswordEnabled":false})");
  ASSERT_TRUE(extra) << "other keys and another order are fine";
  EXPECT_TRUE((*extra)->keyFileEnabled());
}

TEST(VXKeePassAuthenticationInfoTests, DecodingNeedsAllFourKeysWithTheirOwnTypesAndNamesOnlyTheKey) {
  // Each row has a single fault. The key is null where the text as a whole is at fault, so no key
  // can be named.
  const struct {
    const char* text;
    std::int64_t code;
    const char* key;
  } cases[] = {
      {R"({"masterPasswordEnabled":true,"keyFileEnabled":false,"masterPassword":"s3cret"})", 4865, "keyFile"},
      {R"({"masterPasswordEnabled":true,"keyFileEnabled":1,"masterPassword":"s3cret","keyFile":""})", 4864, "keyFileEnabled"},
      {R"({"masterPasswordEnabled":null,"keyFileEnabled":true,"masterPassword":"s3cret","keyFile":""})", 4865,
       "masterPasswordEnabled"},
      {R"({"masterPasswordEnabled":true,"keyFileEnabled":true,"masterPassword":7,"keyFile":""})", 4864, "masterPassword"},
      {R"(["s3cret"])", 4864, nullptr},
      {R"("s3cret")", 4864, nullptr},
      {R"({"masterPassword":"s3cret")", 3840, nullptr},
  };
  for (const auto& test : cases) {
    const auto decoded = Info::fromJSONText(test.text);
    ASSERT_FALSE(decoded) << test.text;
    EXPECT_EQ(decoded.error()->code(), test.code) << test.text;
    const auto description = decoded.error()->localizedDescription();
    if (test.key) {
      // The quotes are part of the search so that "keyFileEnabled" cannot pass for "keyFile".
      EXPECT_NE(description.find(std::string("\"") + test.key + "\""), std::string::npos) << description;
    }
    // Six of the seven inputs contain this password; the other has a 7 in its place.
    EXPECT_EQ(description.find("s3cret"), std::string::npos) << "no value in the error";
  }
}

TEST(VXKeePassAuthenticationInfoTests, ItsDescriptionHoldsNoSecretAndNilTextsReadEmpty) {
  const auto info = Info::make(true, true, "s3cret", "/keys/secret.key");
  EXPECT_EQ(info->description().find("s3cret"), std::string::npos);
  EXPECT_EQ(info->description().find("secret.key"), std::string::npos);
  // make() takes plain strings and cannot express nil, so the object is built through the runtime,
  // where the two empty Values arrive as nil.
  const auto value = objc::send<objc::Value>(
      objc::send<objc::Value>(objc::Value(objc::getClass("VXKeePassAuthenticationInfo")), "alloc"),
      "initWithMasterPasswordEnabled:keyFileEnabled:masterPassword:keyFile:", true, false, objc::Value(), objc::Value());
  const auto made = std::dynamic_pointer_cast<Info>(*value.object());
  EXPECT_EQ(made->masterPassword(), "");
  EXPECT_TRUE(made->masterPasswordEnabled());
}

}  // namespace
