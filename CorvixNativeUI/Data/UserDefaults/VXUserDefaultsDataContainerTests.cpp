/*
 * Exercises the user-defaults container and its store against defaults created over a temporary
 * folder. The fixture builds a fresh chain for each test: the defaults, the store over them, then
 * the container that the store makes. Conversion tests mostly write at one end of that chain and
 * read at the other. The rest cover identity, concurrent creation, contexts and the selector
 * forms.
 */
#include "CorvixNativeUI/Data/UserDefaults/VXUserDefaultsDataContainer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "CorvixNativeUI/Data/UserDefaults/VXUserDefaultsDataStore.h"
#include "CorvixNativeUI/Data/VXDataStoreErrors.h"
#include "Platform/ObjC/Send.h"

namespace {

using Container = VXUserDefaultsDataContainer;
using Getter = std::function<ns::Result<objc::Value>(Container&, const std::string&)>;

// Gives getters with different return types one signature: a success is boxed into an objc::Value,
// a failure keeps its error unchanged.
template <class Member>
Getter getter(Member member) {
  return [member](Container& c, const std::string& key) -> ns::Result<objc::Value> {
    auto result = (c.*member)(key);
    if (!result) return ns::failure(result.error());
    return objc::to(*std::move(result));
  };
}

// The case table below refers to these names, and at() throws for one that is not here. The
// missing-key test covers just the getters listed.
const std::map<std::string, Getter>& getters() {
  static const std::map<std::string, Getter> all{
      {"string", getter(&Container::string)},         {"uuid", getter(&Container::uuid)},
      {"date", getter(&Container::date)},             {"stringArray", getter(&Container::stringArray)},
      {"data", getter(&Container::data)},             {"bool", getter(&Container::boolNumber)},
      {"int32", getter(&Container::int32Number)},     {"int64", getter(&Container::int64Number)},
      {"double", getter(&Container::doubleNumber)},   {"object", getter(&Container::object)},
      {"dictionary", getter(&Container::dictionary)},
  };
  return all;
}

class VXUserDefaultsDataContainerTests : public ::testing::Test {
 protected:
  // The process id and the test name together keep test processes that run in parallel from
  // sharing a folder, for example shards of the same binary.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("VXUserDefaultsDataContainerTests-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    defaults_ = ns::UserDefaults::make("com.example.settings", folder_);
    store_ = VXUserDefaultsDataStore::make(defaults_);
    container_ = store_->container();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  objc::Ref<ns::UserDefaults> defaults_;
  // Must be held for the whole test: the container keeps only a weak reference to its store.
  objc::Ref<VXUserDefaultsDataStore> store_;
  objc::Ref<Container> container_;
};

TEST_F(VXUserDefaultsDataContainerTests, EveryGetterOfAMissingKeyFailsWithTheNilError) {
  for (const auto& [name, get] : getters()) {
    const auto result = get(*container_, "never written");
    ASSERT_FALSE(result) << name;
    EXPECT_EQ(result.error(), VXDataContainerErrors::valueNilError()) << name;
  }
}

TEST_F(VXUserDefaultsDataContainerTests, StoredValuesMapOntoEachKindOrFail) {
  const auto nilError = VXDataContainerErrors::valueNilError();
  const auto conversion = VXDataContainerErrors::valueConversionError();
  const auto uuid = *ns::UUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  // A number converts only when nothing is lost: 3.0 reads as int32 3 but 3.5 fails, 9.3e18 lies
  // above the int64 maximum of about 9.22e18, and 9007199254740993 is 2^53 + 1, which no double
  // holds. The error depends on the getter: a stored date fails as nil for string and uuid, while
  // a string read as a date fails as a conversion.
  const struct {
    objc::Value stored;
    const char* getter;
    objc::Value expected;  // nil when the getter fails
    ns::ErrorRef error;
  } cases[] = {
      {"abc", "string", "abc", nullptr},
      {42, "string", "42", nullptr},
      {ns::Date(5), "string", {}, nilError},
      {"e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "uuid", uuid, nullptr},
      {"not a uuid", "uuid", {}, conversion},
      {42, "uuid", {}, conversion},
      {ns::Date(5), "uuid", {}, nilError},
      {ns::Date(5.25), "date", ns::Date(5.25), nullptr},
      {"2001-01-01", "date", {}, conversion},
      {objc::Array{"a", "b"}, "stringArray", objc::Array{"a", "b"}, nullptr},
      {objc::Array{"a", 1}, "stringArray", {}, conversion},
      {"a", "stringArray", {}, conversion},
      {ns::Data::fromString("x"), "data", ns::Data::fromString("x"), nullptr},
      {"x", "data", {}, conversion},
      {true, "bool", true, nullptr},
      {1, "bool", true, nullptr},
      {0, "bool", false, nullptr},
      {1.0, "bool", true, nullptr},
      {2, "bool", {}, conversion},
      {"YES", "bool", {}, conversion},
      {3.0, "int32", 3, nullptr},
      {3.5, "int32", {}, conversion},
      {std::int64_t{2147483648}, "int32", {}, conversion},
      {std::int64_t{-2147483648}, "int32", std::int64_t{-2147483648}, nullptr},
      {true, "int32", 1, nullptr},
      {"7", "int32", {}, conversion},
      {std::numeric_limits<std::int64_t>::max(), "int64", std::numeric_limits<std::int64_t>::max(), nullptr},
      {std::numeric_limits<std::uint64_t>::max(), "int64", {}, conversion},
      {9.3e18, "int64", {}, conversion},
      {2.5, "double", 2.5, nullptr},
      {7, "double", 7.0, nullptr},
      {std::int64_t{9007199254740993}, "double", {}, conversion},
      {objc::Dictionary{{"k", 1}}, "dictionary", objc::Dictionary{{"k", 1}}, nullptr},
      {"x", "dictionary", {}, nilError},
      {"anything", "object", "anything", nullptr},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(defaults_->setObject(c.stored, "key"));
    const auto result = getters().at(c.getter)(*container_, "key");
    const std::string what = std::string(c.getter) + " of " + objc::description(c.stored);
    if (c.error) {
      ASSERT_FALSE(result) << what;
      EXPECT_EQ(result.error(), c.error) << what;
    } else {
      ASSERT_TRUE(result) << what;
      EXPECT_EQ(objc::description(*result), objc::description(c.expected)) << what;
      // Checked apart from the text: a stored 1 read as bool must come back as a real boolean, and
      // a stored true read as int32 as a plain number.
      EXPECT_EQ(result->kind() == objc::Kind::boolean, c.expected.kind() == objc::Kind::boolean) << what;
    }
  }
}

// Looks into the raw defaults as well, since a round trip through the container would not show the
// stored form: a UUID is kept as its string, a flag as a boolean.
TEST_F(VXUserDefaultsDataContainerTests, SettersWriteTheDefaultsOwnTypes) {
  const auto uuid = ns::UUID::random();
  ASSERT_TRUE(container_->setUUID(uuid, "id"));
  EXPECT_EQ(defaults_->stringForKey("id"), uuid.uuidString());
  EXPECT_EQ(container_->uuid("id"), uuid);
  ASSERT_TRUE(container_->setBool(true, "flag"));
  EXPECT_TRUE(defaults_->objectForKey("flag").isBoolean());
  ASSERT_TRUE(container_->setInt32(-5, "n"));
  EXPECT_EQ(container_->int64Value("n"), -5);
  ASSERT_TRUE(container_->setStringArray({"x", "y"}, "list"));
  EXPECT_EQ(container_->stringArray("list"), (std::vector<std::string>{"x", "y"}));
}

TEST_F(VXUserDefaultsDataContainerTests, AValueThatIsNoPropertyListIsRefusedAndNothingIsWritten) {
  ASSERT_TRUE(container_->setString("kept", "key"));
  const auto refused = container_->setObject(objc::Value(std::make_shared<objc::Object>()), "key");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), VXDataContainerErrors::valueConversionError());
  // Nil is refused as well, so setObject cannot serve to remove a key.
  EXPECT_FALSE(container_->setObject(objc::Value(), "key"));
  EXPECT_EQ(container_->string("key"), "kept");
}

TEST_F(VXUserDefaultsDataContainerTests, TheStoreHoldsOneContainerFoundByItsId) {
  EXPECT_EQ(store_->container(), container_);
  EXPECT_EQ(container_->dataStore(), store_);
  EXPECT_EQ(store_->dataContainer(container_->id()).value(), container_);
  const auto other = store_->dataContainer(ns::UUID::random());
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error(), VXDataStoreErrors::dataContainerNotFoundError());
  EXPECT_EQ(store_->rootDataContainers().value(), std::vector<objc::Ref<VXDataContainer>>{container_});

  // Setting null drops the stored container; the next container() call makes another with a random
  // id of its own, and the old id stops resolving.
  store_->setContainer(nullptr);
  const auto fresh = store_->container();
  // The fixture still owns the old container, so the new one cannot land at the same address and
  // compare equal by chance.
  EXPECT_NE(fresh, container_);
  EXPECT_NE(fresh->id(), container_->id());
  EXPECT_FALSE(store_->dataContainer(container_->id()));
}

TEST_F(VXUserDefaultsDataContainerTests, ConcurrentFirstReadersGetOneContainer) {
  // A separate store is needed because SetUp has already made the container of store_, which would
  // leave no first read to race for.
  const auto store = VXUserDefaultsDataStore::make(defaults_);
  objc::Ref<Container> seen[8];
  std::vector<std::thread> readers;
  // Each thread writes only its own slot, and the slots are read after the joins, so they need no
  // lock.
  for (auto& slot : seen) readers.emplace_back([&slot, &store] { slot = store->container(); });
  for (auto& reader : readers) reader.join();
  for (const auto& container : seen) EXPECT_EQ(container, seen[0]);
}

TEST_F(VXUserDefaultsDataContainerTests, AFlatTreeThatGrantsEveryContext) {
  // The container is its own parent and root, so code that climbs by parent() must stop when it
  // gets the same container back.
  EXPECT_EQ(container_->parent().value(), container_);
  EXPECT_EQ(container_->root().value(), container_);
  EXPECT_TRUE(container_->children().value().empty());
  EXPECT_FALSE(container_->canHaveChildren());
  EXPECT_EQ(container_->dataKind(), VXDataKind::none());
  int calls = 0;
  // A null context is granted too. The action may capture locals by reference because it runs
  // before the call returns, and the count shows it ran exactly once.
  EXPECT_TRUE(container_->withinContext(nullptr, [&](const objc::Ref<VXDataContainer>& given) {
    ++calls;
    EXPECT_EQ(given, container_);
  }));
  EXPECT_EQ(calls, 1);
}

TEST_F(VXUserDefaultsDataContainerTests, CurrentLanguageAndLocale) {
  ASSERT_TRUE(defaults_->setObject(objc::Array{"de-DE", "en"}, "AppleLanguages"));
  ASSERT_TRUE(defaults_->setObject("de_DE", "AppleLocale"));
  EXPECT_EQ(container_->vx_currentLanguage(), "de-DE");
  EXPECT_EQ(container_->vx_currentLocale(), "de_DE");
  // An empty list and a value of the wrong type both give nullopt, not an empty string or an
  // error.
  ASSERT_TRUE(defaults_->setObject(objc::Array{}, "AppleLanguages"));
  ASSERT_TRUE(defaults_->setObject(ns::Date(1), "AppleLocale"));
  EXPECT_EQ(container_->vx_currentLanguage(), std::nullopt);
  EXPECT_EQ(container_->vx_currentLocale(), std::nullopt);
}

TEST_F(VXUserDefaultsDataContainerTests, SelectorFormsAnswerAsTheNativeForms) {
  const objc::Value container(container_);
  ns::ErrorRef error;
  EXPECT_TRUE(objc::sendWithError<bool>(container, "setInt32:forKey:error:", error, 12, "n"));
  EXPECT_EQ(objc::sendWithError<std::int64_t>(container, "int32NumberForKey:error:", error, "n"), 12);
  EXPECT_TRUE(objc::sendWithError(container, "stringForKey:error:", error, "missing").isNil());
  EXPECT_EQ(error, VXDataContainerErrors::valueNilError());
  EXPECT_TRUE(objc::identical(objc::sendWithError(container, "parentWithError:", error), container));
  EXPECT_TRUE(objc::identical(objc::send(container, "userDefaults"), objc::Value(defaults_)));
  const objc::Value made = objc::send(objc::getClass("VXUserDefaultsDataStore"), "initWithUserDefaults:", defaults_);
  EXPECT_TRUE(objc::conformsToProtocol(objc::send(made, "container"), "VXDataContainer"));
  // A death test runs its statement in a child process, so the abort does not end this one. The
  // message is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(objc::getClass("VXUserDefaultsDataStore"), "init"),
               "VXUserDefaultsDataStore: init\\(\\) has not been implemented");
  EXPECT_DEATH(objc::send(objc::getClass("VXUserDefaultsDataContainer"), "new"),
               "VXUserDefaultsDataContainer: init\\(\\) has not been implemented");
}

}  // namespace
