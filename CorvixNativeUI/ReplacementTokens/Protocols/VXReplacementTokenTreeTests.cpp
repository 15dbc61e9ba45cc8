/*
 * Checks the token tree reader and the classification on foreign tokens built by the test support.
 * The cases cover the two separator rules, the defaults for absent values, and the structures that
 * must raise an exception, with the depth limit tried on both sides.
 */
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenTree.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Exception.h"
#include "testsupport/ForeignReplacementTokens.h"

namespace {

namespace T = ForeignReplacementTokens;
using Class = VXReplacementTokenClass;
using Rule = VXReplacementTokenSeparatorRule;

// The two rules may differ in one row alone, the separator with children.
TEST(VXReplacementTokenTreeTests, OneClassificationServesBothPickers) {
  struct Case {
    const char* name;
    bool separator;
    bool children;
    Class menu;
    Class popover;
  };
  for (const auto& c : std::vector<Case>{
           {"a leaf", false, false, Class::insertable, Class::insertable},
           {"a separator", true, false, Class::separator, Class::separator},
           {"a group", false, true, Class::group, Class::group},
           {"a separator with children", true, true, Class::separator, Class::group},
       }) {
    EXPECT_EQ(vx_classifyReplacementToken(c.separator, c.children, Rule::separatorFirst), c.menu) << c.name;
    EXPECT_EQ(vx_classifyReplacementToken(c.separator, c.children, Rule::childrenFirst), c.popover) << c.name;
  }
}

// Absent names and pictures must give defaults, not exceptions, and nil tokens an empty tree.
TEST(VXReplacementTokenTreeTests, ForeignTokensReadLeniently) {
  const auto picture = ns::Image::make({16, 16});
  T::Fields unnamed;
  // An image object without a picture, unlike a token without an image.
  unnamed.image = T::image(nullptr);
  T::Fields pictured;
  pictured.displayName = "User";
  pictured.image = T::image(picture);
  const auto tree = vx_readReplacementTokenTree(
      objc::Array{T::make(unnamed), T::make(pictured), T::group("Keys", {T::token("Tab", "{TAB}"), T::separator()})}, "test");
  // Fatal on failure, since the lines below index into the tree.
  ASSERT_EQ(tree.size(), 3u);
  EXPECT_EQ(tree[0].displayName, "");
  EXPECT_EQ(tree[0].image, nullptr);
  EXPECT_TRUE(tree[0].children.empty());
  EXPECT_EQ(tree[1].image, picture);
  ASSERT_EQ(tree[2].children.size(), 2u);
  EXPECT_TRUE(tree[2].children[1].isSeparator);
  // The node doesn't hold the insertable text, so it is read through the token reference.
  EXPECT_EQ(tree[2].children[0].token->token(), "{TAB}");
  // Three, not five: the two children of "Keys" are not top-level tokens.
  EXPECT_EQ(vx_replacementTokensOf(tree).size(), 3u);
  EXPECT_TRUE(vx_readReplacementTokenTree(objc::Value(), "test").empty());
}

TEST(VXReplacementTokenTreeTests, EntriesThatAreNotTokensCyclesAndDeepTreesAreRefused) {
  objc::Value deep = T::token("Leaf", "{LEAF}");
  // Wraps the leaf in 32 groups, which puts it at depth 32, one level too deep.
  for (std::size_t level = 0; level < vx_replacementTokenTreeDepthLimit; ++level) deep = T::group("Level", {deep});
  objc::Value limit = T::token("Leaf", "{LEAF}");
  // Starts at 1, so 31 groups put the leaf at depth 31, the last one allowed.
  for (std::size_t level = 1; level < vx_replacementTokenTreeDepthLimit; ++level) limit = T::group("Level", {limit});
  EXPECT_EQ(vx_readReplacementTokenTree(objc::Array{limit}, "test").size(), 1u);
  // The number fails the array check, the strings fail the entry check, and the last two fail the
  // depth check.
  const std::vector<std::pair<const char*, objc::Value>> refused = {
      {"a string among tokens", objc::Array{T::token("A", "{A}"), "B"}},
      {"a string among children", objc::Array{T::group("G", {T::token("A", "{A}"), "B"})}},
      {"a number as the tokens", objc::Value(std::int64_t{3})},
      {"a cycle", objc::Array{T::cycle()}},
      {"too deep", objc::Array{deep}},
  };
  for (const auto& [name, tokens] : refused) {
    try {
      vx_readReplacementTokenTree(tokens, "-[Picker init]");
      // Reached when nothing was thrown; it records the failure and lets the remaining cases run.
      ADD_FAILURE() << name << " was read";
    } catch (const ns::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException") << name;
      // The reason must open with the reader's name, so that the message tells which caller was
      // given the bad tree.
      EXPECT_TRUE(e.reason().starts_with("-[Picker init]: ")) << e.reason();
    }
  }
}

}  // namespace
