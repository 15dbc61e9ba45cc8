/*
 * Exercises the notification centre with blocks, with a selector on a registered class and by name
 * through the runtime. Most tests make their own centre, so their registrations cannot meet; the
 * last uses the shared default centre and has to clean up after itself.
 */
#include "Platform/Foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

class Listener final : public objc::Object {
 public:
  const objc::Class& objcClass() const override;
  void received(const objc::Ref<ns::Notification>& n) { names.push_back(n->name()); }
  std::vector<std::string> names;
};

// "received:" has to be registered here because the centre reaches a selector observer by sending
// it a message, not by a C++ call.
const objc::ClassRegistration listenerRegistration{{
    .name = "NotificationCenterTestsListener",
    .instanceMethods = {{"received:", &Listener::received}},
}};
const objc::Class& Listener::objcClass() const { return listenerRegistration.cls(); }

// Serves only as an identity to post with and filter on.
struct Poster final : objc::Object {};

TEST(NotificationCenterTests, NameAndObjectFiltersSelectObservers) {
  const auto center = ns::NotificationCenter::make();
  const auto a = std::make_shared<Poster>();
  const auto b = std::make_shared<Poster>();
  std::vector<std::string> seen;
  center->addObserver("Ping", objc::Value(a), [&](const auto& n) { seen.push_back("a:" + n->name()); });
  center->addObserver("Ping", {}, [&](const auto& n) { seen.push_back("any:" + n->name()); });
  center->addObserver("", objc::Value(b), [&](const auto& n) { seen.push_back("b:" + n->name()); });

  center->post("Ping", objc::Value(a));
  center->post("Ping", objc::Value(b));
  center->post("Pong", objc::Value(b));
  center->post("Pong");
  // Ping from a reaches the first two observers and Ping from b the last two, each pair in the
  // order added. Pong from b reaches only the third, and Pong without an object reaches none, as
  // nil is not b.
  EXPECT_EQ(seen, (std::vector<std::string>{"a:Ping", "any:Ping", "any:Ping", "b:Ping", "b:Pong"}));
}

TEST(NotificationCenterTests, SelectorObserversAreHeldWeaklyAndRemovable) {
  const auto center = ns::NotificationCenter::make();
  auto listener = std::make_shared<Listener>();
  center->addObserver(listener, "received:", "One", {});
  center->addObserver(listener, "received:", "Two", {});
  center->post("One");
  // Ends the "One" registration alone, so the second "One" is lost while "Two" still arrives.
  center->removeObserver(objc::Value(listener), "One");
  center->post("One");
  center->post("Two");
  EXPECT_EQ(listener->names, (std::vector<std::string>{"One", "Two"}));

  center->removeObserver(objc::Value(listener));
  center->post("Two");
  EXPECT_EQ(listener->names.size(), 2u);

  center->addObserver(listener, "received:", "Three", {});
  // Drops the last strong reference: the centre's own is weak, so nothing else keeps the listener
  // alive.
  listener.reset();
  center->post("Three");  // a released observer is simply not called
}

TEST(NotificationCenterTests, BlockTokenRemovalAndRemovalDuringPost) {
  const auto center = ns::NotificationCenter::make();
  int first = 0, second = 0;
  objc::Id secondToken;
  // Captures secondToken by reference because it is assigned only after this block has been added.
  center->addObserver("N", {}, [&](const auto&) {
    ++first;
    center->removeObserver(objc::Value(secondToken));
  });
  secondToken = center->addObserver("N", {}, [&](const auto&) { ++second; });
  center->post("N");
  center->post("N");
  EXPECT_EQ(first, 2);
  // Both observers were already picked for the first post when the first one removed the second,
  // so 0 shows that the removal also counts within a post under way.
  EXPECT_EQ(second, 0);
}

TEST(NotificationCenterTests, ReachableThroughTheRuntime) {
  const auto center = objc::send(objc::Value(objc::getClass("NSNotificationCenter")), "defaultCenter");
  std::string userInfoValue;
  // Written out as the centre's Block type, so that the message carries a std::function and not a
  // bare lambda.
  const std::function<void(const objc::Ref<ns::Notification>&)> block = [&](const auto& n) {
    userInfoValue = *n->userInfo().at("k").string();
  };
  const auto token = objc::send(center, "addObserverForName:object:queue:usingBlock:", "RuntimeNote", objc::Value(),
                                objc::Value(), block);
  objc::send(center, "postNotificationName:object:userInfo:", "RuntimeNote", objc::Value(), objc::Dictionary{{"k", "v"}});
  // The default centre outlives this test, and the block refers to a local string.
  objc::send(center, "removeObserver:", token);
  EXPECT_EQ(userInfoValue, "v");
}

}  // namespace
