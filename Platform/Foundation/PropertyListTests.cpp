/*
 * Checks the property-list reader and the binary writer against fixed values, against each other
 * and against the libplist library. Malformed and extreme binary files are put together byte by
 * byte by binary() and nestedArrays(), which give control over each marker, reference and offset.
 * The failure tests look at error codes as well as at the missing result, and the last tests send
 * a value through writer and reader to see that nothing changes on the way.
 */
#include "Platform/Foundation/PropertyList.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Platform/Foundation/PropertyListWriter.h"

namespace ns {
namespace {

// The data element AAEC stands for the bytes 0, 1, 2, and the character reference &#233; must come
// back as the two UTF-8 bytes of U+00E9.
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

// An ASSERT that fails here returns from this helper only, and the calling test goes on. The null
// check must come first because the lines after it dereference d.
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

  // libplist encodes the same XML, so the binary reader is measured against an independent
  // encoder.
  plist_t root = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
  char* binary = nullptr;
  uint32_t length = 0;
  plist_to_bin(root, &binary, &length);
  plist_free(root);
  const auto fromBinary = readPropertyList(std::string_view(binary, length));
  // The buffer must live through the read, since the string_view only borrows it. Freeing it
  // before the contents are compared also shows that the result keeps no pointer into the input.
  std::free(binary);
  ASSERT_TRUE(fromBinary);
  expectContents(*fromBinary);
}

// Both dates fall outside a signed 32-bit count of seconds from 1970: 4102444800 is above
// 2147483647, and -2195899200 is below -2147483648.
TEST(PropertyListTests, XMLDatesPastTheYear2038Read) {
  const auto read = readPropertyList(
      "<plist version=\"1.0\"><array><date>2100-01-01T00:00:00Z</date><date>1900-06-01T12:00:00Z</date></array></plist>");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->array()->at(0).date()->timeIntervalSince1970(), 4102444800.0);
  EXPECT_EQ(read->array()->at(1).date()->timeIntervalSince1970(), -2195899200.0);
}

// Bad content and a file that is not there must stay distinguishable: 3840 for the first, 260 for
// the second.
TEST(PropertyListTests, UnreadableInputFailsWithAnError) {
  const auto garbage = readPropertyList("not a property list");
  ASSERT_FALSE(garbage);
  EXPECT_EQ(garbage.error()->code(), 3840);
  const auto missing = readPropertyListFile("/nonexistent/Info.plist");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error()->code(), 260);
}

// A binary property list of the given objects (each already encoded), the last one on top.
std::string binary(const std::vector<std::string>& objects, std::uint8_t refSize = 1) {
  // The header takes eight bytes, so the first object has offset 8. Objects must not be empty as a
  // list, because the top index is size() - 1. The caller must already have encoded references in
  // refSize bytes; the argument is only recorded in the trailer.
  std::string out = "bplist00";
  std::vector<std::uint64_t> offsets;
  for (const auto& object : objects) {
    offsets.push_back(out.size());
    out += object;
  }
  const std::uint64_t table = out.size();
  for (const auto offset : offsets)
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>(offset >> (8 * i)));
  // The trailer is 32 bytes: six unused, the offset width (4, matching the table above), the
  // reference width, then three eight-byte big-endian numbers for object count, top object and
  // table position.
  out.append(6, '\0');
  out.push_back(4);
  out.push_back(static_cast<char>(refSize));
  for (const std::uint64_t n : {std::uint64_t(objects.size()), std::uint64_t(objects.size() - 1), table})
    for (int i = 7; i >= 0; --i) out.push_back(static_cast<char>(n >> (8 * i)));
  return out;
}

// Arrays nested `depth` deep, each holding the one before (references of four bytes).
std::string nestedArrays(std::size_t depth) {
  // Object 0 is an empty array and object i holds one reference to object i - 1. A depth of 3
  // gives a0, a1 00000000 and a1 00000001, with the outermost array last, where binary() expects
  // the top object.
  std::vector<std::string> objects{"\xa0"};
  for (std::size_t i = 1; i < depth; ++i) {
    std::string array = "\xa1";
    for (int b = 3; b >= 0; --b) array.push_back(static_cast<char>((i - 1) >> (8 * b)));
    objects.push_back(array);
  }
  return binary(objects, 4);
}

TEST(PropertyListTests, HostileBinaryInputFailsAsCorruptAndNeverAborts) {
  // Marker 62 announces two UTF-16 units, 00e9 and 0000. The explicit length of 5 is needed
  // because a plain literal would end at its first zero byte.
  const std::string utf16WithNul = binary({std::string("\x62\x00\xe9\x00\x00", 5)});
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Every entry must end in the same error, whichever rule it breaks. In the count case, 5f says
  // that a length follows and 13 that it takes eight bytes; the length is 2^63 - 1, so adding it
  // to a position could overflow. The surrogate case holds the single unit d800 with no trailing
  // half. The truncated file lacks its last three bytes, so the final 32 bytes no longer line up
  // with the trailer's fields.
  const Case cases[] = {
      {"30,000 nested arrays", nestedArrays(30000)},
      {"an array holding itself", binary({"\xa1\x00"})},
      {"a reference past the objects", binary({"\xa1\x07"})},
      {"a count past the end", binary({"\x5f\x13\x7f\xff\xff\xff\xff\xff\xff\xff"})},
      {"a dictionary with a number for a key", binary({"\x10\x01", "\xd1\x00\x00"})},
      {"an unpaired surrogate", binary({std::string("\x61\xd8\x00", 3)})},
      {"a trailer pointing past the file", std::string("bplist00") + std::string(26, '\0') + "\x04\x01" +
                                               std::string(7, '\0') + "\x01" + std::string(8, '\0') + "\x7f" +
                                               std::string(7, '\xff')},
      {"a truncated file", utf16WithNul.substr(0, utf16WithNul.size() - 3)},
  };
  for (const auto& c : cases) {
    const auto result = readPropertyList(c.bytes);
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error()->code(), 3840) << c.name;
  }
  // The same file uncut does read, so the cut alone makes the last case fail. The expected text
  // has three bytes: two for U+00E9 and one for U+0000.
  const auto withNul = readPropertyList(utf16WithNul);
  ASSERT_TRUE(withNul);
  EXPECT_EQ(*withNul->string(), std::string("\u00e9\0", 3));
}

TEST(PropertyListTests, ReadingAndWritingShareOneNestingLimit) {
  ASSERT_TRUE(readPropertyList(nestedArrays(maximumPropertyListDepth)));
  EXPECT_FALSE(readPropertyList(nestedArrays(maximumPropertyListDepth + 1)));
  // An empty array has height 1, and 511 wrappings bring it to 512, the limit. One more array
  // around it must be refused.
  objc::Value deepest = objc::Array{};
  for (std::size_t i = 1; i < maximumPropertyListDepth; ++i) deepest = objc::Array{deepest};
  EXPECT_TRUE(writeBinaryPropertyList(deepest));
  EXPECT_FALSE(writeBinaryPropertyList(objc::Array{deepest}));

  // A million levels would exhaust the call stack of a parser that recursed without a limit, so
  // this must fail before the depth does harm.
  std::string deepXML = "<plist version=\"1.0\">";
  for (int i = 0; i < 1000000; ++i) deepXML += "<array>";
  for (int i = 0; i < 1000000; ++i) deepXML += "</array>";
  deepXML += "</plist>";
  EXPECT_FALSE(readPropertyList(deepXML));
}

TEST(PropertyListTests, SharedReferencesAreReadAndWrittenOnce) {
  // Each level references the one below twice: 2^200 paths, 200 objects.
  std::vector<std::string> objects{"\x10\x07"};
  for (int i = 1; i <= 200; ++i) {
    std::string pair = "\xa2";
    for (int twice = 0; twice < 2; ++twice)
      for (int b = 3; b >= 0; --b) pair.push_back(static_cast<char>((i - 1) >> (8 * b)));
    objects.push_back(pair);
  }
  const auto read = readPropertyList(binary(objects, 4));
  ASSERT_TRUE(read);
  // Sharing has to survive the read for this to finish, because the writer recognises a repeated
  // array by its address. The output is then 1048 bytes: 612 for header and objects, 404 for the
  // offsets of 202 objects (the number is written twice), and 32 for the trailer.
  const auto written = writeBinaryPropertyList(*read);
  ASSERT_TRUE(written);
  EXPECT_LT(written->size(), 4096u);
}

TEST(PropertyListTests, BinaryFormKeepsEveryValueExactly) {
  // Each entry sits at an edge of the format: 200 would turn negative if a single byte were read
  // as signed, the largest unsigned value does not fit a signed eight-byte integer, and 300 bytes
  // of data need a length of two bytes after the marker.
  const objc::Value value = objc::Dictionary{
      {"date", Date(3155760000.000001)},
      {"nan", std::numeric_limits<double>::quiet_NaN()},
      {"max", std::numeric_limits<std::uint64_t>::max()},
      {"min", std::numeric_limits<std::int64_t>::min()},
      {"small", 200},
      {"text", std::string("a\0b \u00e9 \U0001F600", 12)},
      {std::string("k\0ey", 4), objc::Array{Data::fromString(std::string(300, 'x')), false}},
  };
  const auto written = writeBinaryPropertyList(value);
  ASSERT_TRUE(written);
  const auto read = readPropertyList(*written);
  ASSERT_TRUE(read);
  const auto& d = *read->dictionary();
  // Compared exactly, since a date travels as the bits of its double. Neighbouring doubles of this
  // size lie about half a microsecond apart, so a coarser form would lose the fraction.
  EXPECT_EQ(d.at("date").date()->timeIntervalSinceReferenceDate(), 3155760000.000001);
  EXPECT_TRUE(std::isnan(d.at("nan").doubleValue()));
  EXPECT_EQ(d.at("max").kind(), objc::Kind::unsignedInteger);
  EXPECT_EQ(d.at("max").uint64Value(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(d.at("min").int64Value(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(d.at("small").int64Value(), 200);
  EXPECT_EQ(*d.at("text").string(), std::string("a\0b \u00e9 \U0001F600", 12));
  EXPECT_EQ(d.at(std::string("k\0ey", 4)).array()->at(0).data()->size(), 300u);
  // Writing the result again must give identical bytes. This also covers the NaN, which no
  // equality test on values could.
  EXPECT_EQ(writeBinaryPropertyList(*read).value(), *written);
}

}  // namespace
}  // namespace ns
