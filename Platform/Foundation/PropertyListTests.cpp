#include "Platform/Foundation/PropertyList.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>

namespace ns {
namespace {

const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>text</key><string>caf&#233;</string>
  <key>count</key><integer>42</integer>
  <key>negative</key><integer>-7</integer>
  <key>ratio</key><real>0.5</real>
  <key>flag</key><true/>
  <key>bytes</key><data>AAEC</data>
  <key>list</key><array><string>a</string><integer>1</integer></array>
</dict></plist>)";

void expectContents(const objc::Value& value) {
  const auto* d = value.dictionary();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(*d->at("text").string(), "caf\u00e9");
  EXPECT_EQ(d->at("count").int64Value(), 42);
  EXPECT_EQ(d->at("negative").int64Value(), -7);
  EXPECT_DOUBLE_EQ(d->at("ratio").doubleValue(), 0.5);
  EXPECT_TRUE(d->at("flag").isBoolean());
  EXPECT_EQ(*d->at("bytes").data(), Data(std::vector<std::uint8_t>{0, 1, 2}));
  ASSERT_EQ(d->at("list").array()->size(), 2u);
}

TEST(PropertyListTests, ReadsXMLAndBinaryForms) {
  const auto fromXML = readPropertyList(xml);
  ASSERT_TRUE(fromXML) << fromXML.error()->localizedDescription();
  expectContents(*fromXML);

  plist_t root = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
  char* binary = nullptr;
  uint32_t length = 0;
  plist_to_bin(root, &binary, &length);
  plist_free(root);
  const auto fromBinary = readPropertyList(std::string_view(binary, length));
  std::free(binary);
  ASSERT_TRUE(fromBinary);
  expectContents(*fromBinary);
}

TEST(PropertyListTests, UnreadableInputFailsWithAnError) {
  const auto garbage = readPropertyList("not a property list");
  ASSERT_FALSE(garbage);
  EXPECT_EQ(garbage.error()->code(), 3840);
  const auto missing = readPropertyListFile("/nonexistent/Info.plist");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error()->code(), 260);
}

}  // namespace
}  // namespace ns
