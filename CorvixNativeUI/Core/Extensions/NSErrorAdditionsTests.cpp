/*
 * Checks that each form of the error constructor fills in the right domain, code and user info,
 * and that the selectors give the same results as the functions. The size of the user info is
 * compared as well, so a stray or null entry for the underlying error would be noticed.
 */
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/ObjC/Send.h"

namespace {

TEST(NSErrorAdditionsTests, TheShortFormUsesTheFrameworkDomainAndCodeZero) {
  const auto error = vx_errorWithDescription("Something failed");
  EXPECT_EQ(error->domain(), "com.hollowvine.CorvixNativeUI");
  EXPECT_EQ(error->code(), 0);
  EXPECT_EQ(error->localizedDescription(), "Something failed");
  // Only the description is stored; a missing underlying error leaves no entry.
  EXPECT_EQ(error->userInfo().size(), 1u);
  EXPECT_EQ(error->underlyingError(), nullptr);
}

TEST(NSErrorAdditionsTests, WithoutABundleIdentifierTheDomainIsNA) {
  EXPECT_EQ(vx_errorDomainOfBundle(nullptr), "N/A");
  // An empty folder serves as a bundle that has no identifier, the second way to reach the
  // fallback text.
  const auto folder = std::filesystem::temp_directory_path() / "NSErrorAdditionsTests-NoId.framework";
  std::filesystem::create_directories(folder);
  EXPECT_EQ(vx_errorDomainOfBundle(ns::Bundle::atPath(folder).get()), "N/A");
  std::filesystem::remove_all(folder);
}

TEST(NSErrorAdditionsTests, LongerFormsTakeTheCallersDomainCodeAndUnderlyingError) {
  const auto inner = vx_errorWithDescription("inner", "Inner", 1);
  const struct {
    ns::ErrorRef error;
    const char* domain;
    std::int64_t code;
    bool underlying;
  } cases[] = {
      {vx_errorWithDescription("d", "Mine"), "Mine", 0, false},
      {vx_errorWithDescription("d", "Mine", -3), "Mine", -3, false},
      {vx_errorWithDescription("d", "Mine", 9, nullptr), "Mine", 9, false},
      {vx_errorWithDescription("d", "Mine", 9, inner), "Mine", 9, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error->domain(), c.domain);
    EXPECT_EQ(c.error->code(), c.code);
    EXPECT_EQ(c.error->userInfo().size(), c.underlying ? 2u : 1u);
    EXPECT_EQ(c.error->underlyingError(), c.underlying ? inner : nullptr);
  }
  // An empty description is kept as it is and not replaced by a default text.
  EXPECT_EQ(vx_errorWithDescription("")->localizedDescription(), "");
}

TEST(NSErrorAdditionsTests, SelectorFormsGiveTheSameErrors) {
  const objc::Value cls(objc::getClass("NSError"));
  const objc::Value shortForm = objc::send(cls, "vx_errorWithDescription:", "x");
  EXPECT_EQ(objc::send<std::string>(shortForm, "domain"), "com.hollowvine.CorvixNativeUI");
  EXPECT_EQ(objc::send<std::string>(shortForm, "localizedDescription"), "x");
  const objc::Value inner = objc::send(cls, "vx_errorWithDescription:domain:", "i", "I");
  const objc::Value full = objc::send(cls, "vx_errorWithDescription:domain:code:underlyingError:", "y", "D", 5, inner);
  EXPECT_EQ(objc::send<std::int64_t>(full, "code"), 5);
  const auto info = objc::send<objc::Dictionary>(full, "userInfo");
  // The underlying error must be the same object that was passed in, not an equal copy.
  EXPECT_TRUE(objc::identical(info.at("NSUnderlyingError"), inner));
  EXPECT_EQ(objc::send<std::int64_t>(objc::send(cls, "vx_errorWithDescription:domain:code:", "z", "D", 7), "code"), 7);
}

}  // namespace
