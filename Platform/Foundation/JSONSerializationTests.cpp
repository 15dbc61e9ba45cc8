/*
 * Reads JSON texts and checks both halves of the result: the runtime value a good text becomes,
 * and the error a bad one gives. Some inputs are literals and others are built in the test, such
 * as one text converted to several encodings or long runs of brackets. Each reading is asserted
 * before its value or error is used, so a failed expectation stops the test and does not reach
 * into a missing result.
 */
#include "Platform/Foundation/JSONSerialization.h"

#include <gtest/gtest.h>

#include <string>

#include "Platform/Foundation/Null.h"
#include "Platform/Foundation/StringEncoding.h"

namespace ns {
namespace {

constexpr StringEncoding utf32BigEndian = 0x98000100;
constexpr StringEncoding utf32LittleEndian = 0x9c000100;

TEST(JSONSerializationTests, ValuesBecomeTheRuntimesKinds) {
  const auto read = JSONSerialization::JSONObjectWithData(
      R"({"text": "caf\u00e9 \ud83d\ude00", "int": -7, "big": 18446744073709551615, "huge": 1e300,
          "ratio": 0.5, "whole": 3.0, "yes": true, "no": false, "none": null, "list": [1, "a", []],
          "same": 1, "same": 2})");
  ASSERT_TRUE(read) << read.error()->userInfo().at(JSONSerialization::debugDescriptionKey).string();
  const auto& d = *read->dictionary();
  EXPECT_EQ(*d.at("text").string(), "caf\u00e9 \U0001F600");
  EXPECT_EQ(d.at("int").kind(), objc::Kind::integer);
  EXPECT_EQ(d.at("int").int64Value(), -7);
  // 18446744073709551615 is 2^64 - 1, beyond the signed range, so only the unsigned kind keeps its
  // value.
  EXPECT_EQ(d.at("big").kind(), objc::Kind::unsignedInteger);
  EXPECT_EQ(d.at("big").uint64Value(), 18446744073709551615u);
  EXPECT_EQ(d.at("huge").doubleValue(), 1e300);
  EXPECT_EQ(d.at("ratio").kind(), objc::Kind::real);
  // 3.0 stays a real although it is whole: the way the number is written decides the kind, not its
  // value.
  EXPECT_EQ(d.at("whole").kind(), objc::Kind::real);
  EXPECT_TRUE(d.at("yes").isBoolean() && d.at("yes").boolValue());
  EXPECT_TRUE(d.at("no").isBoolean() && !d.at("no").boolValue());
  EXPECT_TRUE(Null::isNull(d.at("none")));
  ASSERT_EQ(d.at("list").array()->size(), 3u);
  EXPECT_EQ(d.at("same").int64Value(), 2);  // the last of a repeated key wins
}

TEST(JSONSerializationTests, EveryUnicodeEncodingIsRecognised) {
  // One character takes two bytes in UTF-8 and the other four; the second also needs a surrogate
  // pair in UTF-16, so a reader that mixes up units or byte order cannot give the same string
  // back.
  const std::string text = "[\"\u00e9\U0001F600\"]";
  std::vector<Data> forms{Data::fromString(text), Data::fromString("\xEF\xBB\xBF" + text)};
  for (const StringEncoding encoding : {UTF16BigEndianStringEncoding, UTF16LittleEndianStringEncoding, utf32BigEndian,
                                        utf32LittleEndian, UnicodeStringEncoding, StringEncoding{0x8c000100}})
    forms.push_back(*encodeString(text, encoding));
  for (const auto& form : forms) {
    const auto read = JSONSerialization::JSONObjectWithData(form);
    ASSERT_TRUE(read) << form.size();
    EXPECT_EQ(*read->array()->at(0).string(), "\u00e9\U0001F600") << form.size();
  }
}

TEST(JSONSerializationTests, EveryFailureIsTheOneFormatErrorSayingWhere) {
  // The length is passed because the text holds zero bytes, at which a plain literal would end.
  const std::string lone16("\xFF\xFE[\x00\"\x00\x00\xD8\"\x00]\x00", 12);  // UTF-16 with an unpaired high surrogate
  // An index counts from zero to where reading failed. In "truncated" it is 11, the length of the
  // text. In "deep under a key" the object is level 1 and six bytes come before the first bracket,
  // so level 513 opens at 6 + 511 = 517. UTF-16 that cannot be converted reports 0.
  const struct {
    std::string name;
    std::string bytes;
    std::size_t index;
  } cases[] = {
      {"empty", "", 0},
      {"garbage", "garbage", 0},
      {"truncated", R"({"a": [1, 2)", 11},
      {"trailing comma", "[1,]", 3},
      {"trailing text", "[1] x", 4},
      {"fragment", "\"text\"", 0},
      {"number fragment", "42", 0},
      {"bad UTF-8", "[\"\xC3\x28\"]", 3},
      {"escaped lone high surrogate", R"(["\ud800"])", 8},
      {"escaped lone low surrogate", R"(["\udc00"])", 7},
      {"encoded surrogate", "[\"\xED\xA0\x80\"]", 3},
      {"number overflow", "[1e400]", 5},
      {"comment", "[1 /* no */]", 3},
      {"UTF-16 lone surrogate", lone16, 0},
      {"odd UTF-16 length", std::string("[\x00]", 3), 0},
      {"too deep", std::string(513, '[') + std::string(513, ']'), 512},
      {"deep under a key", "{\"k\": " + std::string(100000, '['), 517},  // the object counts too
  };
  for (const auto& c : cases) {
    const auto read = JSONSerialization::JSONObjectWithData(c.bytes);
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.error()->domain(), "NSCocoaErrorDomain") << c.name;
    EXPECT_EQ(read.error()->code(), 3840) << c.name;
    EXPECT_EQ(read.error()->userInfo().at(JSONSerialization::errorIndexKey).int64Value(), c.index) << c.name;
    EXPECT_FALSE(read.error()->userInfo().at(JSONSerialization::debugDescriptionKey).string()->empty()) << c.name;
  }
}

TEST(JSONSerializationTests, NestingUpToTheLimitAndLargeTextsRead) {
  // 512 is written out here and assumed by the two depth cases above, so a change to
  // maximumJSONDepth has to be made in these tests too.
  const auto deepest = JSONSerialization::JSONObjectWithData(std::string(512, '[') + std::string(512, ']'));
  ASSERT_TRUE(deepest);
  const std::string name(10'000'000, 'n');
  const auto large = JSONSerialization::JSONObjectWithData("{\"" + name + "\": \"" + name + "\"}");
  ASSERT_TRUE(large);
  EXPECT_EQ(large->dictionary()->begin()->second.string()->size(), name.size());
}

}  // namespace
}  // namespace ns
