/*
 * Writes archives and reads them back through the unarchiver, both by direct calls and by messages
 * sent to the registered classes. ArchivingTestItem is the object that takes part in archiving,
 * and its child makes the coder calls nest. Other tests build property lists by hand to reach
 * shapes the archiver would not write, or give the reader external objects and substitute classes.
 * An archiver has to be finished before its data is read.
 */
#include "Platform/Foundation/KeyedArchiver.h"

#include <gtest/gtest.h>

#include <array>

#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "Platform/Foundation/PropertyListWriter.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

// An object that archives itself: a name, a count and, optionally, another of its kind.
class ArchivingTestItem final : public objc::Object {
 public:
  OBJC_OBJECT
  void encodeWithCoder(const objc::Ref<KeyedArchiver>& coder) const {
    // The child is encoded through the same coder, which gives it a scope of its own, so its
    // "name" and "count" do not overwrite these.
    coder->encodeObject(objc::Value(name), "name");
    coder->encodeInteger(count, "count");
    coder->encodeObject(objc::Value(child), "child");
  }
  void initWithCoder(const objc::Ref<KeyedUnarchiver>& coder) {
    const auto decodedName = coder->decodeObject("name");
    // A missing or non-string name gives a null string pointer, so the name falls back to empty.
    name = decodedName.string() ? *decodedName.string() : "";
    count = coder->decodeInteger("count");
    child = objc::from<objc::Ref<ArchivingTestItem>>(coder->decodeObject("child"));
  }
  std::string name;
  std::int64_t count = 0;
  objc::Ref<ArchivingTestItem> child;
};

// The unarchiver makes an object only if its class can be allocated and has both of these methods;
// the archiver needs "encodeWithCoder:" alone.
OBJC_CLASS(ArchivingTestItem, "ArchivingTestItem", .alloc = objc::allocate<ArchivingTestItem>,
           .instanceMethods = {
               {"encodeWithCoder:", &ArchivingTestItem::encodeWithCoder},
               {"initWithCoder:", &ArchivingTestItem::initWithCoder},
           });

namespace {

Data archive(const std::function<void(KeyedArchiver&)>& encode) {
  const auto archiver = KeyedArchiver::make();
  encode(*archiver);
  archiver->finishEncoding();
  return archiver->encodedData();
}

TEST(KeyedArchiverTests, ValuesAndObjectsReadBackUnderTheirKeys) {
  auto item = std::make_shared<ArchivingTestItem>();
  item->name = "outer";
  item->count = -3;
  item->child = std::make_shared<ArchivingTestItem>();
  item->child->name = "inner";
  const auto data = archive([&](KeyedArchiver& a) {
    a.encodeBool(true, "flag");
    a.encodeDouble(2.5, "ratio");
    a.encodeObject(objc::Value("text"), "string");
    a.encodeObject(objc::Value(item), "item");
  });
  ASSERT_FALSE(data.empty());
  const auto unarchiver = KeyedUnarchiver::make(data);
  ASSERT_TRUE(unarchiver.has_value());
  const auto& u = *unarchiver;
  EXPECT_TRUE(u->decodeBool("flag"));
  EXPECT_EQ(u->decodeDouble("ratio"), 2.5);
  // A real read as an integer loses its fraction: 2.5 gives 2.
  EXPECT_EQ(u->decodeInteger("ratio"), 2);
  EXPECT_EQ(*u->decodeObject("string").string(), "text");
  const auto decoded = objc::from<objc::Ref<ArchivingTestItem>>(u->decodeObject("item"));
  ASSERT_NE(decoded, nullptr);
  EXPECT_NE(decoded, item);
  EXPECT_EQ(decoded->name, "outer");
  EXPECT_EQ(decoded->count, -3);
  ASSERT_NE(decoded->child, nullptr);
  EXPECT_EQ(decoded->child->name, "inner");
  // The inner item encoded a nil child, which leaves no entry, and the missing key reads back as
  // null.
  EXPECT_EQ(decoded->child->child, nullptr);
  // Missing keys and other kinds read as nothing.
  EXPECT_FALSE(u->containsValueForKey("missing"));
  EXPECT_TRUE(u->decodeObject("missing").isNil());
  // The string is a plain value but no number, and the item is no plain value at all, so the
  // readers fall back to false and zero.
  EXPECT_FALSE(u->decodeBool("string"));
  EXPECT_EQ(u->decodeInteger("item"), 0);
}

TEST(KeyedArchiverTests, ObjectsThatDoNotEncodeThemselvesAreRefused) {
  const auto archiver = KeyedArchiver::make();
  // KeyedArchiver registers no "encodeWithCoder:", which makes it a handy object that cannot be
  // archived.
  EXPECT_THROW(archiver->encodeObject(objc::Value(KeyedArchiver::make()), "archiver"), Exception);
  archiver->finishEncoding();
  // encodeBool goes through encodeObject, where the finished flag is tested.
  EXPECT_THROW(archiver->encodeBool(true, "late"), Exception);
  const auto again = objc::send(objc::Value(objc::getClass("NSKeyedArchiver")), "initRequiringSecureCoding:", false);
  EXPECT_TRUE(objc::send<Data>(again, "encodedData").empty());
}

TEST(KeyedArchiverTests, BytesThatAreNoArchiveOpenNoUnarchiver) {
  const auto plist = [](const objc::Value& value) { return Data::fromString(*writeBinaryPropertyList(value)); };
  // The first two are no property list. The others are, but they lack "$top", name another
  // archiver, have a "$top" that is no dictionary, or have an array at the root.
  const Data cases[] = {
      Data(),
      Data::fromString("not an archive"),
      plist(objc::Value(objc::Dictionary{{"$archiver", "NSKeyedArchiver"}})),
      plist(objc::Value(objc::Dictionary{{"$archiver", "Other"}, {"$top", objc::Dictionary{}}})),
      plist(objc::Value(objc::Dictionary{{"$archiver", "NSKeyedArchiver"}, {"$top", "text"}})),
      plist(objc::Value(objc::Array{})),
  };
  for (const auto& bytes : cases) EXPECT_FALSE(KeyedUnarchiver::make(bytes).has_value());
  ns::ErrorRef error;
  const std::array<objc::Value, 1> args{objc::Value(Data::fromString("x"))};
  const auto none = objc::sendv(objc::Value(objc::getClass("NSKeyedUnarchiver")), "unarchiverForReadingFromData:error:",
                                args, &error);
  EXPECT_TRUE(none.isNil());
  EXPECT_NE(error, nullptr);
}

TEST(KeyedArchiverTests, AnArchiveMakesOnlyObjectsOfClassesThatTakePartInArchiving) {
  const auto entry = [](const char* className) {
    return objc::Dictionary{{KeyedArchive::classKey, className}, {KeyedArchive::objectKey, objc::Dictionary{}}};
  };
  // Entries written by hand. NSKeyedUnarchiver is registered without an allocator and
  // NSKeyedArchiver with one, but neither has the coder methods; "badShape" has a number as its
  // class and no values. Only "item" meets every condition.
  const objc::Dictionary top{
      {"unknown", entry("NoSuchClassAnywhere")},
      {"decodesOnly", entry("NSKeyedUnarchiver")},
      {"plain", entry("NSKeyedArchiver")},
      {"badShape", objc::Dictionary{{KeyedArchive::classKey, std::int64_t{1}}}},
      {"item", entry("ArchivingTestItem")},
  };
  const auto bytes = writeBinaryPropertyList(
      objc::Value(objc::Dictionary{{KeyedArchive::archiverKey, KeyedArchive::archiverName}, {KeyedArchive::topKey, top}}));
  const auto unarchiver = KeyedUnarchiver::make(Data::fromString(*bytes));
  ASSERT_TRUE(unarchiver.has_value());
  for (const char* key : {"unknown", "decodesOnly", "plain", "badShape"})
    EXPECT_TRUE((*unarchiver)->decodeObject(key).isNil()) << key;
  const auto item = objc::from<objc::Ref<ArchivingTestItem>>((*unarchiver)->decodeObject("item"));
  ASSERT_NE(item, nullptr);
  // The entry's values are empty, so initWithCoder runs but finds no name.
  EXPECT_EQ(item->name, "");
}

TEST(KeyedArchiverTests, ExternalObjectsAndSubstitutedClassesComeBackAsTheReaderSays) {
  auto owner = std::make_shared<ArchivingTestItem>();
  owner->name = "owner";
  auto item = std::make_shared<ArchivingTestItem>();
  item->name = "inner";
  item->child = owner;
  const auto archiver = KeyedArchiver::make();
  archiver->setExternalName(owner, "File's Owner");
  EXPECT_TRUE(archiver->canEncode(objc::Value(owner)));
  EXPECT_FALSE(archiver->canEncode(objc::Value(KeyedArchiver::make())));
  archiver->encodeObject(objc::Value(item), "item");
  archiver->encodeObject(objc::Value(owner), "owner");
  archiver->finishEncoding();

  // A new unarchiver for each use keeps the external objects and substitutes set on one from
  // reaching the next check.
  const auto read = [&] {
    auto unarchiver = KeyedUnarchiver::make(archiver->encodedData());
    EXPECT_TRUE(unarchiver.has_value());
    return *unarchiver;
  };
  // Without the object the name stands for, nothing comes back in its place.
  EXPECT_TRUE(read()->decodeObject("owner").isNil());
  // A different object from the owner that was encoded: the archive holds the name alone, and the
  // reader decides what it stands for.
  const auto given = std::make_shared<ArchivingTestItem>();
  const auto withOwner = read();
  withOwner->setExternalObject("File's Owner", objc::Value(given));
  const auto decoded = objc::from<objc::Ref<ArchivingTestItem>>(withOwner->decodeObject("item"));
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->child, given) << "the external object itself, not a copy";

  const auto substituted = read();
  // The substitute is looked up before the archived name, and NSKeyedUnarchiver cannot be
  // allocated, so decoding stops even though ArchivingTestItem itself would do.
  substituted->setClassForClassName(&KeyedUnarchiver::runtimeClass(), "ArchivingTestItem");
  EXPECT_TRUE(substituted->decodeObject("item").isNil()) << "a substitute that does not archive makes nothing";
}

TEST(KeyedArchiverTests, ARootObjectRoundTripsThroughTheClassFormsOnlyAsAClassItWasAskedFor) {
  auto item = std::make_shared<ArchivingTestItem>();
  item->name = "root";
  const objc::Value archiverClass(objc::getClass("NSKeyedArchiver"));
  const objc::Value unarchiverClass(objc::getClass("NSKeyedUnarchiver"));
  const objc::Value itemClass(objc::getClass("ArchivingTestItem"));
  ErrorRef error;
  const std::array<objc::Value, 2> archiveArgs{objc::Value(item), objc::Value(true)};
  const auto data = objc::sendv(archiverClass, "archivedDataWithRootObject:requiringSecureCoding:error:", archiveArgs, &error);
  ASSERT_FALSE(error);
  ASSERT_TRUE(data.data());

  const std::array<objc::Value, 2> readArgs{itemClass, data};
  const auto read = objc::from<objc::Ref<ArchivingTestItem>>(
      objc::sendv(unarchiverClass, "unarchivedObjectOfClass:fromData:error:", readArgs, &error));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name, "root");

  // Another class, no archive, or a root that cannot be archived: nil and the coder's error.
  struct Case {
    const char* what;
    objc::Value classes;
    objc::Value bytes;
  };
  // "another class" decodes the root and then finds that it is not of that class; "no class" is
  // refused before the data is read. The empty archive is well formed, but its nil root left no
  // entry to decode.
  const Case cases[] = {
      {"another class", objc::Value(objc::Array{archiverClass}), data},
      {"no class", objc::Value(objc::Array{}), data},
      {"no archive", objc::Value(objc::Array{itemClass}), objc::Value(Data::fromString("bytes"))},
      {"an empty archive", objc::Value(objc::Array{itemClass}), objc::Value(*KeyedArchiver::archivedData({}, false))},
  };
  for (const auto& c : cases) {
    // Reset so that an error left by the previous case cannot pass for this one.
    error = nullptr;
    const std::array<objc::Value, 2> args{c.classes, c.bytes};
    EXPECT_TRUE(objc::sendv(unarchiverClass, "unarchivedObjectOfClasses:fromData:error:", args, &error).isNil()) << c.what;
    ASSERT_TRUE(error) << c.what;
    // The conversion to std::string makes this compare text; two char pointers would compare
    // addresses. Only bytes that are no archive give the corrupt-data error, the rest the coder's
    // 4864.
    EXPECT_EQ(error->code(), c.what == std::string("no archive") ? PropertyListReadCorruptError : 4864) << c.what;
  }
  const auto refused = KeyedArchiver::archivedData(objc::Value(KeyedArchiver::make()), false);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error()->code(), 4866);
}

}  // namespace
}  // namespace ns
