/*
 * Checks the closure's token bookkeeping, its removal errors, the handler threshold, and delivery
 * while handlers change the closure or threads share it. Tokens are compared as complete strings,
 * which pins both their format and the counter behind them. Since handlers sit in an unordered
 * map, the delivery tests make no assumption about which handler runs first.
 */
#include "CorvixNativeUI/Core/Observing/VXMulticastClosure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Closure = VXMulticastClosure<int>;
using Error = VXMulticastClosureRemoveHandlerError;

// Spelled out rather than taken from tokenSeparator, so a change of the token format makes these
// tests fail.
const std::string separator = "_VXMulticastClosureToken_";

TEST(VXMulticastClosureTests, TokensCountUpFromOneAndAreNeverReused) {
  Closure closure("saveOptions", std::nullopt);
  const auto first = closure.addHandler([](int) {});
  EXPECT_EQ(first, (VXMulticastClosureAddHandlerResult{"saveOptions", "saveOptions" + separator + "1", std::nullopt,
                                                       std::nullopt}));
  EXPECT_FALSE(closure.removeHandler(first.token).error);
  // Removing a handler does not turn the counter back: token 1 is free again, yet the next one is
  // 2.
  EXPECT_EQ(closure.addHandler([](int) {}).token, "saveOptions" + separator + "2");
  EXPECT_EQ(closure.addHandler([](int) {}).token, "saveOptions" + separator + "3");
}

TEST(VXMulticastClosureTests, AnAbsentOrEmptyIdentifierBecomesARandomUUID) {
  const std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  Closure unnamed(std::nullopt, std::nullopt);
  // An empty identifier is treated like an absent one, while the threshold is kept as given.
  Closure empty("", 3);
  EXPECT_TRUE(std::regex_match(unnamed.identifier(), uuid)) << unnamed.identifier();
  EXPECT_TRUE(std::regex_match(empty.identifier(), uuid)) << empty.identifier();
  EXPECT_NE(unnamed.identifier(), empty.identifier());
  EXPECT_EQ(empty.handlerThreshold(), 3u);
  EXPECT_EQ(unnamed.addHandler([](int) {}).token, unnamed.identifier() + separator + "1");
}

TEST(VXMulticastClosureTests, RemovalTellsWhatWasWrongWithTheToken) {
  Closure closure("events", std::nullopt);
  Closure other("others", std::nullopt);
  const std::string registered = closure.addHandler([](int) {}).token;
  const std::string foreign = other.addHandler([](int) {}).token;
  // The cases run in order against one closure. They go from malformed tokens through foreign ones
  // to well-formed ones without a handler; the registered token comes last, twice, so its first
  // removal succeeds and the second finds nothing. "+1" and "01" parse to index 1 but are not
  // registered, because the map is searched by the exact text. 18446744073709551615 is the largest
  // index that fits, and one more is invalid.
  const struct {
    std::string token;
    std::optional<Error> error;
  } cases[] = {
      {"", Error::invalidToken},
      {"events", Error::invalidToken},
      {"events_1", Error::invalidToken},
      {"events" + separator, Error::invalidToken},
      {separator + "1", Error::invalidToken},
      {"events" + separator + "1" + separator + "1", Error::invalidToken},
      {"events" + separator + "x", Error::invalidToken},
      {"events" + separator + "1x", Error::invalidToken},
      {"events" + separator + "-1", Error::invalidToken},
      {"events" + separator + "++1", Error::invalidToken},
      {"events" + separator + "+", Error::invalidToken},
      {"events" + separator + "0", Error::invalidToken},
      {"events" + separator + "18446744073709551616", Error::invalidToken},
      {foreign, Error::tokenDoesNotBelongToClosure},
      {"Events" + separator + "1", Error::tokenDoesNotBelongToClosure},
      {"events" + separator + "18446744073709551615", Error::tokenNotRegistered},
      {"events" + separator + "+1", Error::tokenNotRegistered},
      {"events" + separator + "01", Error::tokenNotRegistered},
      {"events" + separator + "2", Error::tokenNotRegistered},
      {registered, std::nullopt},
      {registered, Error::tokenNotRegistered},
  };
  for (const auto& c : cases) {
    const auto result = closure.removeHandler(c.token);
    EXPECT_EQ(result, (VXMulticastClosureRemoveHandlerResult{"events", c.token, c.error})) << c.token;
  }
  // The foreign token was refused by the first closure, so its handler must still be usable in the
  // other one.
  int calls = 0;
  other.call(0);
  other.addHandler([&](int) { ++calls; });
  other.call(0);
  EXPECT_EQ(calls, 1) << "another closure's bad removals leave it unchanged";
}

TEST(VXMulticastClosureTests, EveryTokenOfAClosureWhoseNameHoldsTheSeparatorIsInvalid) {
  Closure closure("a" + separator + "b", std::nullopt);
  const auto token = closure.addHandler([](int) {}).token;
  // The token holds the separator twice, once from the name and once from makeToken, so parsing
  // refuses it and the handler stays registered.
  EXPECT_EQ(closure.removeHandler(token).error, Error::invalidToken);
}

TEST(VXMulticastClosureTests, TheThresholdWarnsPastItsCountButRegistersAnyway) {
  // Adds handlers one by one and records which additions warned. Before the addition numbered
  // removeAfter, counted from 0, the oldest handler is removed; -1 matches no round, so nothing is
  // removed.
  const auto warnings = [](std::optional<std::uint64_t> threshold, int additions, int removeAfter) {
    Closure closure("e", threshold);
    std::vector<bool> warned;
    std::vector<std::string> tokens;
    for (int i = 0; i < additions; ++i) {
      if (i == removeAfter) closure.removeHandler(tokens.front());
      const auto result = closure.addHandler([](int) {});
      EXPECT_EQ(result.handlerThreshold, threshold);
      tokens.push_back(result.token);
      warned.push_back(result.warning == VXMulticastClosureAddHandlerWarning::handlerThresholdExceeded);
    }
    return warned;
  };
  EXPECT_EQ(warnings(std::nullopt, 12, -1), std::vector<bool>(12, false));
  // With a threshold of 0 the sizes 1 and 2 are both above it, so even the first addition warns.
  EXPECT_EQ(warnings(0, 2, -1), (std::vector<bool>{true, true}));
  // Sizes 1 to 10 do not exceed a threshold of 10; sizes 11 and 12 do.
  std::vector<bool> ten(10, false);
  ten.insert(ten.end(), {true, true});
  EXPECT_EQ(warnings(10, 12, -1), ten);
  EXPECT_EQ(warnings(10, 12, 11), ten) << "removing one of eleven, the next addition makes eleven again";
}

TEST(VXMulticastClosureTests, CallReachesEveryHandlerOnceWithTheArgument) {
  VXMulticastClosure<std::pair<int, std::string>> closure("pairs", 10);
  // A call without handlers does nothing, and a handler added later does not receive its argument.
  closure.call({0, "nobody"});
  std::vector<std::pair<int, std::string>> seen;
  for (int i = 0; i < 3; ++i) closure.addHandler([&](const auto& arg) { seen.push_back(arg); });
  closure.call({4, "four"});
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>(3, {4, "four"})));

  // An empty tuple serves as the argument of an event that carries no data.
  VXMulticastClosure<std::tuple<>> empty("empty", 10);
  int calls = 0;
  empty.addHandler([&](const std::tuple<>&) { ++calls; });
  empty.call({});
  EXPECT_EQ(calls, 1);
}

TEST(VXMulticastClosureTests, ChangesDuringACallTakeEffectFromTheNextCall) {
  Closure closure("e", std::nullopt);
  std::vector<std::string> order;
  std::vector<std::string> tokens(2);
  bool acted = false;
  // Each handler copies its own number, since the parameter is gone when the handler runs, and
  // refers to the shared state by reference.
  const auto handler = [&](int which) {
    return [&, which](int) {
      order.push_back(tokens[which]);
      // Whichever runs first removes the other and adds a newcomer.
      if (!std::exchange(acted, true)) {
        // The handler runs without the closure's lock, so it can remove and add here without
        // deadlock. The call in progress works on its own copy of the map.
        EXPECT_FALSE(closure.removeHandler(tokens[1 - which]).error);
        closure.addHandler([&](int) { order.push_back("newcomer"); });
      }
    };
  };
  // Both tokens must be stored before the call, because the handlers look them up when they run.
  tokens[0] = closure.addHandler(handler(0)).token;
  tokens[1] = closure.addHandler(handler(1)).token;
  closure.call(0);
  EXPECT_EQ(order.size(), 2u) << "the removed handler is still called, the newcomer not yet";
  EXPECT_NE(order[0], order[1]);
  order.clear();
  // The survivor and the newcomer make two entries. The acted flag is still set, so nothing is
  // changed this time.
  closure.call(0);
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(std::count(order.begin(), order.end(), "newcomer"), 1);
}

TEST(VXMulticastClosureTests, ThreadsMayAddAndRemoveAtOnce) {
  Closure closure("e", 10);
  std::vector<std::thread> threads;
  // Each thread appends only to its own inner vector, and the outer one is not resized, so the
  // lists need no lock.
  std::vector<std::vector<std::string>> tokens(4);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) tokens[t].push_back(closure.addHandler([](int) {}).token);
      for (const auto& token : tokens[t]) EXPECT_FALSE(closure.removeHandler(token).error);
    });
  for (auto& thread : threads) thread.join();
  std::set<std::string> unique;
  for (const auto& list : tokens) unique.insert(list.begin(), list.end());
  // 4 threads times 200 additions; a smaller set would mean that two additions got the same token.
  EXPECT_EQ(unique.size(), 800u);
  // All 800 handlers are removed by now, yet the counter goes on to 801.
  EXPECT_EQ(closure.addHandler([](int) {}).token, "e" + separator + "801");
}

}  // namespace
