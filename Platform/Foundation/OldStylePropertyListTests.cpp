/*
 * Checks the old-style text form in both directions. The first test renders a value through the
 * description message, reads the text back with the general reader and renders it again. The other
 * two feed handwritten texts to the reader, one with the syntax it must accept and one with
 * malformed or too deeply nested input it must refuse.
 */
#include "Platform/Foundation/OldStylePropertyList.h"

#include <gtest/gtest.h>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(OldStylePropertyListTests, DictionariesAndArraysDescribeThemselvesInTheOldStyleForm) {
  const objc::Value value(objc::Dictionary{
      {"plain", "word"},
      {"with space", "a \"quoted\"\nline"},
      {"list", objc::Array{objc::Value(1), objc::Value("x"), objc::Value(objc::Array{})}},
      {"bytes", objc::Value(Data(std::vector<std::uint8_t>{0x0f, 0xbd}))},
  });
  const std::string text = objc::send<std::string>(value, "description");
  EXPECT_EQ(text,
            "{\n"
            "    bytes = <0fbd>;\n"
            "    list = (\n"
            "        1,\n"
            "        x,\n"
            "        ()\n"
            "    );\n"
            "    plain = word;\n"
            "    \"with space\" = \"a \\\"quoted\\\"\\nline\";\n"
            "}");
  const auto back = readPropertyList(text);
  ASSERT_TRUE(back);
  // The texts are compared, not the values: the number 1 returns as the string "1", which prints
  // the same.
  EXPECT_EQ(oldStylePropertyListText(*back), text);
  EXPECT_EQ(*back->dictionary()->at("list").array()->at(0).string(), "1") << "numbers come back as text";
}

TEST(OldStylePropertyListTests, TheReaderTakesCommentsEscapesAndTrailingCommas) {
  // \U00e9 gives é and octal \101 is 65, the letter A. The comma before the closing parenthesis
  // adds no fourth item.
  const auto value = readOldStylePropertyList("/* a */ ( 'single', \"\\U00e9\\101\\t\", // end\n {k=v;}, )");
  ASSERT_TRUE(value);
  const auto& items = *value->array();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(*items[0].string(), "single");
  EXPECT_EQ(*items[1].string(), "\u00e9A\t");
  EXPECT_EQ(*items[2].dictionary()->at("k").string(), "v");
}

TEST(OldStylePropertyListTests, BadTextReadsAsNothingWithoutAborting) {
  const std::string deep(100000, '(');
  // "<0fb>" ends on half a byte, and \Ud800 is a surrogate without its partner.
  const char* cases[] = {"\"unterminated", "{ a = 1 }", "{ a 1; }", "( a b )", "<0fb>", "<zz>", "a b", "",
                         "/* open", "{ = x; }", "\"\\U12\"", "\"\\Ud800\"", ")"};
  for (const char* text : cases) EXPECT_FALSE(readOldStylePropertyList(text)) << text;
  EXPECT_FALSE(readOldStylePropertyList(deep));
  EXPECT_FALSE(readPropertyList(deep));
  // The limit is inclusive: exactly the maximum number of nested arrays reads, one more does not.
  std::string nested;
  for (std::size_t i = 0; i < maximumPropertyListDepth; ++i) nested += "(";
  for (std::size_t i = 0; i < maximumPropertyListDepth; ++i) nested += ")";
  EXPECT_TRUE(readOldStylePropertyList(nested));
  EXPECT_FALSE(readOldStylePropertyList("(" + nested + ")"));
}

}  // namespace
}  // namespace ns
