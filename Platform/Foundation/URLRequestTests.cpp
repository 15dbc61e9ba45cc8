/*
 * Checks the header rules of requests through C++ and their immutable and mutable forms through
 * the Objective-C runtime. The second test sends selectors by name, so it also covers the
 * registration tables and the conversion of arguments and results.
 */
#include "Platform/Foundation/URLRequest.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

TEST(URLRequestTests, HeaderFieldsIgnoreCaseAndTheLastValueWins) {
  auto request = ns::URLRequest::make(ns::URL::withString("http://example.test/"))->copy(true);
  request->setValueForHTTPHeaderField("one", "X-Thing");
  // The second spelling replaces the first entry, so the map below holds one field.
  request->setValueForHTTPHeaderField("two", "x-thing");
  EXPECT_EQ(request->valueForHTTPHeaderField("X-THING"), "two");
  EXPECT_EQ(request->allHTTPHeaderFields().size(), 1u);
  // Setting nothing removes the field, again whatever the case of the name.
  request->setValueForHTTPHeaderField(std::nullopt, "X-Thing");
  EXPECT_FALSE(request->valueForHTTPHeaderField("x-thing"));
}

TEST(URLRequestTests, TheRuntimeMakesImmutableAndMutableRequests) {
  const auto url = ns::URL::withString("https://example.test/page");
  auto request = objc::send(objc::Value(&objc::requireClass("NSURLRequest")), "requestWithURL:cachePolicy:timeoutInterval:",
                            url, std::uint64_t{1}, 5.0);
  // The setter exists in C++ but is not offered on NSURLRequest; only the mutable copy answers to
  // it.
  EXPECT_FALSE(objc::respondsToSelector(request, "setTimeoutInterval:"));
  EXPECT_EQ(objc::send<double>(request, "timeoutInterval"), 5.0);
  EXPECT_EQ(objc::send<std::uint64_t>(request, "cachePolicy"), 1u);
  auto copy = objc::send(request, "mutableCopy");
  objc::send(copy, "setValue:forHTTPHeaderField:", "Agent", "User-Agent");
  objc::send(copy, "setCachePolicy:", std::uint64_t{99});
  EXPECT_EQ(objc::send<std::string>(copy, "valueForHTTPHeaderField:", "user-agent"), "Agent");
  // An unknown policy reads as the protocol's own.
  EXPECT_EQ(objc::send<std::uint64_t>(copy, "cachePolicy"), 0u);
  // The copy has its own headers, so the original still lacks the field, and the missing value
  // arrives as nil.
  EXPECT_TRUE(objc::send<objc::Value>(request, "valueForHTTPHeaderField:", "User-Agent").isNil());
}

}  // namespace
