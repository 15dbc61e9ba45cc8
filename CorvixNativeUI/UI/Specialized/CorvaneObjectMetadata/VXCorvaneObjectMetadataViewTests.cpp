/*
 * Checks the metadata view and its record, mostly through Objective-C messages as an outside
 * caller would send them. The fixture fixes the process's locale and time zone so that formatted
 * dates can be predicted, and puts the old ones back afterwards. Its recording localizer marks
 * translations with "[de] " and keeps the keys, which lets the tests tell its labels from those of
 * the main bundle and see when a translation was asked for. The tests go from layout and values to
 * truncation, localizer changes and archiving, and end with the record itself.
 */
#include "CorvixNativeUI/UI/Specialized/CorvaneObjectMetadata/VXCorvaneObjectMetadataView.h"

#include <gtest/gtest.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "CorvixNativeUI/Core/Localization/VXBundleLocalizer.h"
#include "Platform/AppKit/TextLayout.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLocalizer.h"

namespace {

using V = VXCorvaneObjectMetadataView;
using M = VXCorvaneObjectMetadata;

// 3 March 2026, 14:05:09 UTC, and a day earlier.
const ns::Date created = ns::Date::fromUnixTime(1772546709);
// Earlier than `created` on purpose: no test may rely on a record being changed after it was made.
const ns::Date modified = ns::Date::fromUnixTime(1772546709 - 86400);

// The locale and zone are global to the process, so tests that format dates rely on this fixture
// to set and restore them.
class VXCorvaneObjectMetadataViewTests : public ::testing::Test {
 protected:
  // The members below are initialised before this body runs, so they have already saved the old
  // defaults when these lines replace them.
  VXCorvaneObjectMetadataViewTests() {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_GB"), status);
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Berlin"));
  }
  ~VXCorvaneObjectMetadataViewTests() override {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(locale_, status);
    // `adoptDefault` takes ownership of the zone, so the pointer is released to it; keeping it in
    // `zone_` would delete the zone twice.
    icu::TimeZone::adoptDefault(zone_.release());
  }

  // Goes through alloc and the long initializer by message, which also covers the registration of
  // the selector. The size is the smallest one that shows both rows whole.
  objc::Ref<V> view() {
    const objc::Value made = objc::send(objc::send(objc::Value(objc::getClass("VXCorvaneObjectMetadataView")), "alloc"),
                                        "initWithFrame:localizer:", ns::Rect{0, 0, 480, 57}, localizer_.object());
    return objc::from<objc::Ref<V>>(made);
  }
  // ICU's own medium date and time of the date, formatted here the same way.
  static std::string icuText(ns::Date date) {
    // Repeats the calls of the view instead of using `V::formatted`, so the expected text does not
    // come from the code under test.
    const std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kMedium, icu::DateFormat::kMedium, icu::Locale::getDefault()));
    icu::UnicodeString text;
    formatter->format(date.timeIntervalSince1970() * 1000.0, text);
    std::string result;
    text.toUTF8String(result);
    return result;
  }

  icu::Locale locale_ = icu::Locale::getDefault();
  // Has to be saved as a copy, because ICU owns and replaces its default zone.
  std::unique_ptr<icu::TimeZone> zone_{icu::TimeZone::createDefault()};
  RecordingLocalizer localizer_{[](const std::string& key) { return "[de] " + key; }};
};

// Pins the layout, the look and the order of the fields, and the exact keys sent to the localizer.
TEST_F(VXCorvaneObjectMetadataViewTests, EightFieldsInOrderWithLabelsAskedOnceWithoutTheColon) {
  const auto shown = view();
  struct Expected {
    objc::Ref<ns::TextField> field;
    ns::Rect frame;
    std::string text;
    ns::TextAlignment alignment;
  };
  using A = ns::TextAlignment;
  const std::vector<Expected> table = {
      {shown->textFieldDateCreatedLabel(), {12, 40, 89, 17}, "[de] Created:", A::right},
      {shown->textFieldDateCreated(), {115, 40, 130, 17}, "", A::natural},
      {shown->textFieldDateModifiedLabel(), {12, 20, 89, 17}, "[de] Modified:", A::right},
      {shown->textFieldDateModified(), {115, 20, 130, 17}, "", A::natural},
      {shown->textFieldCreatedByLabel(), {247, 40, 89, 17}, "[de] Created by:", A::right},
      {shown->textFieldCreatedBy(), {350, 40, 130, 17}, "", A::natural},
      {shown->textFieldModifiedByLabel(), {247, 20, 89, 17}, "[de] Modified by:", A::right},
      {shown->textFieldModifiedBy(), {350, 20, 130, 17}, "", A::natural},
  };
  // Asserted, not merely expected, as the loop below indexes the subviews by the table's
  // positions.
  ASSERT_EQ(shown->subviews().size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto& [field, frame, text, alignment] = table[i];
    SCOPED_TRACE(text);
    EXPECT_EQ(shown->subviews()[i], field) << "made in the order of the table";
    EXPECT_EQ(field->frame(), frame);
    EXPECT_EQ(field->stringValue(), text);
    EXPECT_EQ(field->alignment(), alignment);
    EXPECT_FALSE(field->isBordered());
    EXPECT_FALSE(field->drawsBackground());
    EXPECT_FALSE(field->isSelectable());
    EXPECT_FALSE(field->isEditable());
    EXPECT_EQ(field->textColor(), ns::Color::system("secondaryLabelColor"));
    EXPECT_EQ(field->font()->pointSize(), ns::Font::smallSystemFontSize);
    EXPECT_TRUE(field->textFieldCell()->usesSingleLineMode());
    EXPECT_EQ(field->lineBreakMode(), ns::ParagraphStyle::LineBreakMode::byTruncatingTail);
    EXPECT_EQ(field->autoresizingMask(), ns::View::notSizable);
  }
  // Four keys for eight fields: the value fields start empty and ask for nothing. The keys come in
  // the order the labels are made, without the colon the labels show.
  EXPECT_EQ(localizer_.keys(), (std::vector<std::string>{"Created", "Modified", "Created by", "Modified by"}));
}

// Assigns a record and then nil, and checks text and tooltip together after each.
TEST_F(VXCorvaneObjectMetadataViewTests, ValuesAndTooltipsFollowEveryAssignment) {
  const auto shown = view();
  const auto record = M::make(created, "alice", modified, "bob");
  objc::send(objc::Value(shown), "setMetadata:", record);
  // Compares the pointers: the view hands back the very record it was given.
  EXPECT_EQ(objc::send(objc::Value(shown), "metadata").object()->get(), record.get());
  const std::vector<std::pair<objc::Ref<ns::TextField>, std::string>> values = {
      {shown->textFieldDateCreated(), icuText(created)},
      {shown->textFieldCreatedBy(), "alice"},
      {shown->textFieldDateModified(), icuText(modified)},
      {shown->textFieldModifiedBy(), "bob"},
  };
  // A literal guards against the helper and the view being wrong in the same way. 14:05:09 UTC is
  // 15:05:09 in Berlin, where summer time has not begun on 3 March.
  EXPECT_EQ(icuText(created), "3 Mar 2026, 15:05:09") << "the Berlin time of the British locale";
  for (const auto& [field, text] : values) {
    EXPECT_EQ(field->stringValue(), text);
    EXPECT_EQ(field->toolTip(), text);
  }

  // Nil has to clear all four values, not just leave the last record standing.
  objc::send(objc::Value(shown), "setMetadata:", objc::Value());
  for (const auto& [field, text] : values) {
    EXPECT_EQ(field->stringValue(), "");
    EXPECT_EQ(field->toolTip(), "");
  }
}

TEST_F(VXCorvaneObjectMetadataViewTests, AWideNameIsCutWithAnEllipsisAndItsTooltipKeepsItWhole) {
  const auto shown = view();
  const std::string name = "Maximilian Alexander von Wolkenstein-Trostburg";
  // Without this the test could pass with a name that fits: the unwrapped text has to be wider
  // than the field's 130 points for anything to be cut.
  ASSERT_GT(ns::TextLayout::size(name, shown->textFieldCreatedBy()->font(), std::nullopt).width, 130);
  shown->setMetadata(M::make(created, name, modified, "bob"));
  const std::string drawn = shown->textFieldCreatedBy()->displayedString();
  EXPECT_TRUE(drawn.ends_with("\u2026")) << drawn;
  // The ellipsis takes three bytes in UTF-8, so dropping three leaves the part of the name that
  // was drawn.
  EXPECT_TRUE(name.starts_with(drawn.substr(0, drawn.size() - 3)));
  EXPECT_EQ(shown->textFieldCreatedBy()->toolTip(), name);
  // A short name in the same kind of field is drawn whole, without an ellipsis.
  EXPECT_EQ(shown->textFieldModifiedBy()->displayedString(), "bob");
}

TEST_F(VXCorvaneObjectMetadataViewTests, ANewLocalizerLeavesTheLabelsAndTheMainBundleServesInitWithFrame) {
  const auto shown = view();
  RecordingLocalizer other([](const std::string& key) { return "[fr] " + key; });
  objc::send(objc::Value(shown), "setLocalizer:", other.object());
  // Assigning metadata after the change gives the view an occasion to translate again; the labels
  // must still carry the first localizer's mark.
  shown->setMetadata(M::make(created, "a", modified, "b"));
  EXPECT_EQ(shown->textFieldDateCreatedLabel()->stringValue(), "[de] Created:");
  EXPECT_TRUE(other.keys().empty()) << "refreshing translates nothing";
  EXPECT_THROW(objc::send(objc::Value(shown), "setLocalizer:", objc::Value()), ns::Exception);
  // The nil assignment raised before anything was stored, so the earlier localizer is still in
  // place.
  EXPECT_EQ(shown->localizer().get(), other.localizer().get());

  const objc::Value cls(objc::getClass("VXCorvaneObjectMetadataView"));
  const auto plain = objc::from<objc::Ref<V>>(objc::send(objc::send(cls, "alloc"), "initWithFrame:", ns::Rect{0, 0, 480, 57}));
  // The short initializer has no localizer argument and takes the main bundle's.
  EXPECT_EQ(plain->localizer(), VXBundleLocalizer::main());
  EXPECT_EQ(plain->textFieldModifiedByLabel()->stringValue(), VXBundleLocalizer::main()->localize("Modified by") + ":");
  EXPECT_THROW(objc::send(objc::send(cls, "alloc"), "initWithFrame:localizer:", ns::Rect{}, objc::Value()), ns::Exception);
}

// Covers the round trip through a keyed archive and the coders that are refused.
TEST_F(VXCorvaneObjectMetadataViewTests, AnArchivedViewDecodesWithItsLabelsAndNoArchiveGivesNil) {
  const auto archiver = ns::KeyedArchiver::make();
  archiver->encodeObject(objc::Value(view()), "root");
  archiver->finishEncoding();
  const auto unarchiver = ns::KeyedUnarchiver::make(archiver->encodedData());
  ASSERT_TRUE(unarchiver);
  const auto decoded = objc::from<objc::Ref<V>>((*unarchiver)->decodeObject("root"));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->frame(), (ns::Rect{0, 0, 480, 57}));
  // The archived view used the recording localizer, but the archive does not hold it; decoding
  // goes through `initWithCoder:`, which takes the main bundle's.
  EXPECT_EQ(decoded->localizer(), VXBundleLocalizer::main());
  EXPECT_EQ(decoded->subviews().size(), 8u);
  EXPECT_EQ(decoded->textFieldCreatedByLabel()->stringValue(), VXBundleLocalizer::main()->localize("Created by") + ":");

  const std::string garbage = "\x01\x02 not an archive";
  EXPECT_FALSE(ns::KeyedUnarchiver::make(ns::Data::fromString(garbage)));
  const objc::Value cls(objc::getClass("VXCorvaneObjectMetadataView"));
  // A nil coder and an object of another class both give nil instead of raising.
  EXPECT_TRUE(objc::send(objc::send(cls, "alloc"), "initWithCoder:", objc::Value()).isNil());
  EXPECT_TRUE(objc::send(objc::send(cls, "alloc"), "initWithCoder:", ns::Data::fromString(garbage)).isNil());
  EXPECT_TRUE(objc::send(objc::send(cls, "alloc"), "initWithCoder:localizer:", objc::Value(), localizer_.object()).isNil());
  // The unarchiver itself serves as the coder here. The label shows that the given localizer is
  // used in place of the main bundle's.
  const auto withLocalizer = objc::from<objc::Ref<V>>(
      objc::send(objc::send(cls, "alloc"), "initWithCoder:localizer:", objc::Value(*unarchiver), localizer_.object()));
  ASSERT_TRUE(withLocalizer);
  EXPECT_EQ(withLocalizer->textFieldDateModifiedLabel()->stringValue(), "[de] Modified:");
}

TEST(VXCorvaneObjectMetadataTests, ARecordKeepsEmptyNamesAndDatesInAnyOrder) {
  const objc::Value made =
      objc::send(objc::send(objc::Value(objc::getClass("VXCorvaneObjectMetadata")), "alloc"),
                 "initWithDateCreated:createdBy:dateModified:modifiedBy:", created, "", modified, "");
  // Empty names come back as empty strings, not as nil.
  EXPECT_EQ(*objc::send(made, "createdBy").string(), "");
  EXPECT_EQ(*objc::send(made, "modifiedBy").string(), "");
  EXPECT_EQ(*objc::send(made, "dateCreated").date(), created);
  EXPECT_EQ(*objc::send(made, "dateModified").date(), modified) << "earlier than the creation, kept";
  const objc::Value cls(objc::getClass("VXCorvaneObjectMetadata"));
  const char* selector = "initWithDateCreated:createdBy:dateModified:modifiedBy:";
  // A nil date and a nil name are tried separately; the empty strings beside them are valid, so
  // the nil alone causes the exception.
  EXPECT_THROW(objc::send(objc::send(cls, "alloc"), selector, objc::Value(), "", modified, ""), ns::Exception);
  EXPECT_THROW(objc::send(objc::send(cls, "alloc"), selector, created, objc::Value(), modified, ""), ns::Exception);
}

TEST(VXCorvaneObjectMetadataDeathTests, PlainInitStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXCorvaneObjectMetadata")), "init"), "init");
}

}  // namespace
