#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OnePasswordKit/Loader/OPKLoader.h"
#include "OnePasswordKit/testdata/FakeFrameworks/FakeOnePasswordApp.h"
#include "OnePasswordKit/testdata/FakeFrameworks/FakeOnePasswordObject.h"
#include "Platform/ObjC/Send.h"

// Loads the fake frameworks through the loader, once per process.
inline void loadFakeFrameworks() {
  if (OPKLoader::sharedLoader()->allFrameworksLoaded()) return;
  FakeOnePasswordApps apps;
  const auto bundle = apps.addBundle("1Password 7.app", "<string>70600000</string>");
  FakeOnePasswordApps::addAllFrameworks(bundle);
  ns::ErrorRef error;
  ASSERT_TRUE(OPKLoader::sharedLoader()->loadOnePasswordFrameworks(ns::URL::fileURLWithPath(bundle), &error))
      << (error ? error->localizedDescription() : "");
}

class FakeFrameworksTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { loadFakeFrameworks(); }
};

inline objc::Value runtimeClass(const char* name) { return objc::Value(&objc::requireClass(name)); }

// Equal scalars and texts, or the same object.
inline bool sameValue(const objc::Value& a, const objc::Value& b) {
  if (a.string() && b.string()) return *a.string() == *b.string();
  if (a.isNumber() && b.isNumber()) return a.doubleValue() == b.doubleValue();
  return identical(a, b);
}

// One selector of a wrapper: the 1Password selector it sends, what the fake answers, what the
// wrapper then answers.
struct Forwarding {
  const char* selector;
  const char* onePasswordSelector;
  objc::Value answer;
  objc::Value expected;
};

// Each case on a fresh fake of the class, wrapped by the initializer: the wrapper answers as
// expected after sending the 1Password selector once.
inline void expectForwarding(const char* fakeClass, const char* wrapperClass, const char* initializer,
                             const std::vector<Forwarding>& cases, const std::vector<std::string>& optional = {}) {
  for (const auto& c : cases) {
    const auto fake = FakeOnePasswordObject::make(fakeClass, optional);
    fake->answer(c.onePasswordSelector, c.answer);
    const auto wrapper = objc::send(runtimeClass(wrapperClass), initializer, fake);
    const objc::Value result = objc::send(wrapper, c.selector);
    EXPECT_TRUE(sameValue(result, c.expected)) << wrapperClass << " " << c.selector << ": " << objc::description(result);
    EXPECT_EQ(fake->selectorsCalled(), std::vector<std::string>{c.onePasswordSelector}) << wrapperClass << " " << c.selector;
  }
}

// A wrapper around nothing answers nil, false or 0 to each of the selectors.
inline void expectNothingAroundNothing(const char* wrapperClass, const char* initializer,
                                       const std::vector<const char*>& selectors) {
  const auto wrapper = objc::send(runtimeClass(wrapperClass), initializer, objc::Value());
  for (const char* selector : selectors) {
    const objc::Value result = objc::send(wrapper, selector);
    const bool nothing = result.isNil() || (result.isNumber() && result.doubleValue() == 0) ||
                         (result.array() && result.array()->empty());
    EXPECT_TRUE(nothing) << wrapperClass << " " << selector << ": " << objc::description(result);
  }
}
