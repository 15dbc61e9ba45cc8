/*
 * Exercises the collection templates at their boundaries: absent against empty, indexes just
 * outside a list, repeated elements, numbers at the limits of an integer type, and ties in a sort.
 * The emptiness tests are also sent as selectors.
 */
#include "CorvixNativeUI/Core/Extensions/CollectionAdditions.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "Platform/ObjC/Send.h"

namespace {

TEST(CollectionAdditionsTests, EmptinessOfOptionalCollections) {
  EXPECT_TRUE(vx_isNilOrEmpty(std::optional<std::vector<int>>()));
  EXPECT_TRUE(vx_isNilOrEmpty(std::optional<std::vector<int>>(std::vector<int>{})));
  EXPECT_FALSE(vx_isEmptyOrNil(std::optional<std::vector<int>>(std::vector<int>{1})));
  // The pointer needs a type: a bare nullptr would leave the template nothing to deduce the
  // collection from.
  const std::string* none = nullptr;
  EXPECT_TRUE(vx_isNilOrEmpty(none));
}

TEST(CollectionAdditionsTests, EmptinessOfPlainAndSharedCollectionsOfAnyKind) {
  EXPECT_TRUE(vx_isNilOrEmpty(std::vector<int>{}));
  EXPECT_FALSE(vx_isEmptyOrNil(std::vector<int>{1}));
  EXPECT_TRUE(vx_isNilOrEmpty(std::map<std::string, int>{}));
  EXPECT_FALSE(vx_isNilOrEmpty(std::map<std::string, int>{{"a", 1}}));
  EXPECT_TRUE(vx_isEmptyOrNil(std::set<int>{}));
  EXPECT_FALSE(vx_isNilOrEmpty(std::unordered_set<int>{2}));
  // A null shared pointer counts as empty without being dereferenced; the next line reaches the
  // array behind the pointer.
  EXPECT_TRUE(vx_isNilOrEmpty(std::shared_ptr<const objc::Array>()));
  EXPECT_FALSE(vx_isEmptyOrNil(std::make_shared<const objc::Array>(objc::Array{1})));
  const std::set<int> one{1};
  EXPECT_FALSE(vx_isNilOrEmpty(&one));
}

TEST(CollectionAdditionsTests, SelectorFormsOnArraysAndDictionaries) {
  for (const char* selector : {"vx_isNilOrEmpty", "vx_isEmptyOrNil"}) {
    SCOPED_TRACE(selector);
    EXPECT_TRUE(objc::send<bool>(objc::Value(objc::Array{}), selector));
    EXPECT_FALSE(objc::send<bool>(objc::Value(objc::Array{"x"}), selector));
    EXPECT_TRUE(objc::send<bool>(objc::Value(objc::Dictionary{}), selector));
    EXPECT_FALSE(objc::send<bool>(objc::Value(objc::Dictionary{{"k", 1}}), selector));
  }
}

TEST(CollectionAdditionsTests, SafeIndexStaysWithinTheList) {
  const std::vector<int> list{10, 20, 30};
  EXPECT_EQ(vx_safeIndex(list, -1), std::nullopt);
  // 3 equals the count, the first index past the end; 2 is the last valid one.
  EXPECT_EQ(vx_safeIndex(list, 3), std::nullopt);
  EXPECT_EQ(vx_safeIndex(list, 2), 30);
  EXPECT_EQ(vx_safeIndex(std::vector<int>{}, 0), std::nullopt);
}

TEST(CollectionAdditionsTests, DuplicatesCountEveryEqualPair) {
  // Three equal elements form the pairs (0,1), (0,2) and (1,2), hence three entries. In the next
  // list the pairs are (0,2) and (1,3), hence one 1 and one 2.
  EXPECT_EQ(vx_duplicates(std::vector<int>{1, 1, 1}), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(vx_duplicates(std::vector<int>{1, 2, 1, 2}), (std::vector<int>{1, 2}));
  EXPECT_TRUE(vx_duplicates(std::vector<int>{7}).empty());
  EXPECT_FALSE(vx_containsDuplicates(std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(vx_containsDuplicates(std::vector<std::string>{"a", "b", "a"}));
}

TEST(CollectionAdditionsTests, TheConfiguringOperatorChangesTheSameObject) {
  const auto original = std::make_shared<std::string>("a");
  // The operator takes the shared pointer by value, which copies the pointer and not the string,
  // so the change shows through original too.
  const auto configured = original << [](std::string& s) { s += "b"; };
  EXPECT_EQ(configured, original);
  EXPECT_EQ(*original, "ab");
}

TEST(CollectionAdditionsTests, TruncationSaturatesAtTheTypesLimits) {
  EXPECT_EQ(vx_truncateToFit<std::uint8_t>(300.7), 255);
  // -0.5 lies below the unsigned minimum and gives that minimum, 0; -7.9 lies within range and is
  // cut toward zero to -7, not down to -8.
  EXPECT_EQ(vx_truncateToFit<std::uint8_t>(-0.5), 0);
  EXPECT_EQ(vx_truncateToFit<std::int8_t>(-7.9), -7);
  EXPECT_EQ(vx_truncateToFit<std::int8_t>(-300.0), -128);
  EXPECT_EQ(vx_truncateToFit<std::uint16_t>(std::numeric_limits<double>::infinity()), 65535);
  EXPECT_EQ(vx_truncateToFit<std::int32_t>(-std::numeric_limits<float>::infinity()), std::numeric_limits<std::int32_t>::min());
  // As a float, the 32-bit maximum rounds up to 2147483648, so this value equals the bound and
  // must saturate before the cast, which would be undefined. The 64-bit maximum rounds up in the
  // same way as a double.
  EXPECT_EQ(vx_truncateToFit<std::int32_t>(2147483648.0f), 2147483647);
  EXPECT_EQ(vx_truncateToFit<std::int64_t>(9223372036854775808.0), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(vx_truncateToFit<std::int32_t>(2147483647.0), 2147483647);
  EXPECT_EQ(vx_truncateToFit<std::int32_t>(std::nan("")), 0);
}

TEST(CollectionAdditionsTests, SortingByCriteriaInTurnIsStable) {
  struct Item {
    std::string name;
    bool favourite;
    int order;
  };
  const std::vector<Item> items{{"b", false, 1}, {"a", true, 2}, {"a", false, 3}, {"b", true, 4}, {"a", false, 5}};
  // Item is named explicitly so that the lambdas can convert to std::function; deduction would not
  // look through that conversion.
  const auto sorted = vx_sorted<Item>(
      items, [](const Item& x, const Item& y) { return x.favourite && !y.favourite; },
      [](const Item& x, const Item& y) { return x.name < y.name; });
  std::vector<int> order;
  for (const auto& item : sorted) order.push_back(item.order);
  // Favourites come first, by name: 2 (a), 4 (b). Then the others: 3 and 5 are both "a" and keep
  // their input order, and 1 (b) comes last.
  EXPECT_EQ(order, (std::vector<int>{2, 4, 3, 5, 1}));
}

}  // namespace
