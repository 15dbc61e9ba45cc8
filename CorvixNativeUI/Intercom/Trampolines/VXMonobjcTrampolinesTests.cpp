/*
 * Sends the trampoline's message through the runtime with a recording block and compares what the
 * block saw. A second test covers plain init and some rules of URL credentials.
 */
#include "CorvixNativeUI/Intercom/Trampolines/VXMonobjcTrampolines.h"

#include <gtest/gtest.h>

#include <thread>

#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(VXMonobjcTrampolinesTests, PassesDispositionAndCredentialThroughOnceOnTheCallersThread) {
  const auto credential = ns::URLCredential::make("admin", "secret");
  // Zero, negative and large dispositions, with and without a credential. 1LL << 40 would become 0
  // if cut to 32 bits.
  const struct {
    std::int64_t disposition;
    objc::Ref<ns::URLCredential> credential;
  } cases[] = {{0, credential}, {2, nullptr}, {-7, nullptr}, {1LL << 40, credential}};
  for (const auto& c : cases) {
    int calls = 0;
    // Starts as a text that no case passes, so a block that never ran can't pass for one that
    // received nil.
    objc::Value seenCredential = "unset";
    std::int64_t seenDisposition = 0;
    std::thread::id thread;
    // Captures the locals by reference, which relies on the block running before send returns.
    const auto block = objc::Block::make([&](std::span<const objc::Value> args) -> objc::Value {
      ++calls;
      seenDisposition = args[0].int64Value();
      seenCredential = args[1];
      thread = std::this_thread::get_id();
      return {};
    });
    objc::send(objc::Value(objc::getClass("VXMonobjcTrampolines")),
               "urlSessionDidReceiveAuthenticationChallengeDisposition:credential:completionHandler:", c.disposition,
               c.credential, objc::Value(block));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenDisposition, c.disposition);
    EXPECT_TRUE(identical(seenCredential, objc::to(c.credential))) << "credential of case " << c.disposition;
    EXPECT_EQ(thread, std::this_thread::get_id());
  }
}

TEST(VXMonobjcTrampolinesTests, HasAPlainInitializerAndACredentialNamesNoPassword) {
  EXPECT_FALSE(objc::send(objc::Value(objc::getClass("VXMonobjcTrampolines")), "init").isNil());
  const auto credential = ns::URLCredential::make("admin", "secret");
  // A description may end up in a log, so it must not contain the password.
  EXPECT_EQ(credential->description().find("secret"), std::string::npos);
  // An unknown raw value gives nullopt, not a default persistence.
  EXPECT_EQ(ns::URLCredential::persistenceFromRawValue(4), std::nullopt);
  // A nil password still yields a credential, which then reports having none.
  const auto viaRuntime = objc::send(objc::Value(objc::getClass("NSURLCredential")),
                                     "credentialWithUser:password:persistence:", "u", objc::Value(), 2);
  EXPECT_FALSE(objc::send<bool>(viaRuntime, "hasPassword"));
  EXPECT_EQ(objc::send<std::uint64_t>(viaRuntime, "persistence"), 2u);
}

}  // namespace
