/*
 * Checks that colours survive the trip through their archive, that malformed archives give no
 * colour, and that pasteboards hand out colours beside text. The first test goes through the
 * selectors as a pasteboard would, the second builds archives field by field to reach the
 * decoder's refusals, and the third writes and reads whole pasteboards.
 */
#include "Platform/AppKit/ColorArchiving.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/ColorSpace.h"
#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/PasteboardItem.h"
#include "Platform/AppKit/PasteboardReading.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(ColorArchivingTests, ColoursComeBackEqualFromTheirPasteboardForm) {
  // One colour for each path through the encoder that has a pasteboard form: RGB spaces, grey, and
  // a catalog name. The values 1.5 and -0.2 lie outside 0 to 1, so the comparison would fail if
  // decoding clamped them.
  const objc::Ref<Color> colours[] = {
      Color::makeSRGB(0.1, 0.2, 0.3, 0.4),
      Color::makeCalibrated(1, 0, 0.02, 1),
      Color::makeWhite(0.5, 0.25),
      Color::make(ColorSpace::extendedSRGB(), {1.5, -0.2, 0, 1}),
      Color::system("systemRedColor"),
  };
  for (const auto& colour : colours) {
    SCOPED_TRACE(colour->description());
    const auto types = objc::send(objc::Value(colour), "writableTypesForPasteboard:", objc::Value());
    ASSERT_TRUE(types.array() && types.array()->size() == 1);
    const auto list = objc::send(objc::Value(colour), "pasteboardPropertyListForType:", PasteboardTypeColor);
    ASSERT_TRUE(list.data());
    const auto back = colorFromPasteboardPropertyList(list);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(objc::Value(colour)));
  }
  // A pattern has no data by the function or by the selector, and an ordinary colour gives nil
  // when asked for a type other than the colour type.
  const auto pattern = Color::makePattern(Image::make({2, 2}));
  EXPECT_FALSE(colorPasteboardPropertyList(*pattern));
  EXPECT_TRUE(objc::send(objc::Value(pattern), "pasteboardPropertyListForType:", PasteboardTypeColor).isNil());
  EXPECT_TRUE(objc::send(objc::Value(colours[0]), "pasteboardPropertyListForType:", PasteboardTypeString).isNil());
}

TEST(ColorArchivingTests, HostileArchivesReadAsNoColour) {
  // Writes the fields at the top level of an archive, without a colour object around them.
  const auto archive = [](objc::Dictionary fields) {
    const auto archiver = KeyedArchiver::make();
    for (const auto& [key, value] : fields) archiver->encodeObject(value, key);
    archiver->finishEncoding();
    return archiver->encodedData();
  };
  const auto components = [](std::vector<double> values) {
    objc::Array list;
    for (const double v : values) list.emplace_back(v);
    return objc::Value(std::move(list));
  };
  // In turn: an unknown space, three numbers where sRGB needs four, a string among the components,
  // a name the system catalog does not have, and no fields at all.
  const objc::Dictionary cases[] = {
      {{"NSColorSpace", objc::Value(std::string("no such space"))}, {"NSComponents", components({1, 0, 0, 1})}},
      {{"NSColorSpace", objc::Value(ColorSpace::sRGB()->localizedName())}, {"NSComponents", components({1, 0, 1})}},
      {{"NSColorSpace", objc::Value(ColorSpace::sRGB()->localizedName())},
       {"NSComponents", objc::Value(objc::Array{objc::Value(std::string("red")), objc::Value(0.0), objc::Value(0.0),
                                                objc::Value(1.0)})}},
      {{"NSCatalogName", objc::Value(std::string("System"))}, {"NSColorName", objc::Value(std::string("noSuchColor"))}},
      {},
  };
  for (const auto& fields : cases) EXPECT_EQ(colorFromPasteboardPropertyList(objc::Value(archive(fields))), nullptr);
  // The last two inputs fail earlier than the archives above: bytes that are no archive, then a
  // value that is not data.
  EXPECT_EQ(colorFromPasteboardPropertyList(objc::Value(Data::fromString("not an archive"))), nullptr);
  EXPECT_EQ(colorFromPasteboardPropertyList(objc::Value(std::string("text"))), nullptr);
}

TEST(ColorArchivingTests, APasteboardGivesTheColoursAndTextsItsItemsHold) {
  const auto pasteboard = Pasteboard::make();
  const auto colorClass = &Color::runtimeClass();
  const auto stringClass = objc::getClass("NSString");
  // An empty pasteboard has nothing to read, which shows that the later positive answer comes from
  // the written items.
  EXPECT_FALSE(canReadObjectForClasses(*pasteboard, {colorClass}));
  const auto blue = Color::makeSRGB(0, 0, 1, 1);
  ASSERT_TRUE(pasteboard->writeObjects({objc::Value(std::string("plain")), objc::Value(blue)}));
  EXPECT_TRUE(objc::send<bool>(objc::Value(pasteboard), "canReadObjectForClasses:options:",
                               objc::Value(objc::Array{objc::Value(colorClass)}), objc::Value()));
  // Asking for colours alone skips the text item, though it was written first.
  const auto colours = readObjectsForClasses(*pasteboard, {colorClass});
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_TRUE(blue->isEqual(colours[0]));
  // With both classes allowed each item gives one object, and the text comes first.
  const auto both = readObjectsForClasses(*pasteboard, {stringClass, colorClass});
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(*both[0].string(), "plain");

  // The item declares the colour type but its bytes do not decode, so being readable depends on
  // the content and not just on the declared type.
  const auto broken = Pasteboard::make();
  const auto item = PasteboardItem::make();
  item->setData(Data::fromString("garbage"), PasteboardTypeColor);
  ASSERT_TRUE(broken->writeObjects({objc::Value(item)}));
  EXPECT_FALSE(canReadObjectForClasses(*broken, {colorClass}));
}

}  // namespace
}  // namespace ns
