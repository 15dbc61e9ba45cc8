/*
 * Posts notifications through HVUserNotificationCenter to a running dunst server, then checks what
 * the server shows, what the platform centre lists and what the delegate is told. The dunstctl
 * program plays the user: it counts, clicks and closes notifications and reads the history.
 * Results arrive asynchronously, so the tests wait in waitFor(), which keeps the main run loop
 * turning. The server is shared with whatever else uses the session bus, so SetUp() clears the
 * screen before each test and gives the centre its delegate.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CorvixNativeApi/UserNotifications/HVUserNotificationCenter.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/PrivateBus.h"
#include "testsupport/ServicesRequired.h"

// The managed program's delegate: records every activation it is told of.
class RecordingNotificationDelegate final : public objc::Object {
 public:
  RecordingNotificationDelegate() = default;
  OBJC_OBJECT
  void didActivate(const objc::Id&, const objc::Ref<HVUserNotification>& notification) {
    activations.push_back(notification);
  }
  // In order of arrival. The references keep the notifications alive, so a test can examine them
  // after the callback has returned.
  std::vector<objc::Ref<HVUserNotification>> activations;
};

// Ties the selector to didActivate(), so that a message sent by that name reaches the C++ method.
OBJC_CLASS(RecordingNotificationDelegate, "RecordingNotificationDelegate",
           .alloc = objc::allocate<RecordingNotificationDelegate>,
           .instanceMethods = {{"userNotificationCenter:didActivateNotification:",
                                &RecordingNotificationDelegate::didActivate}});

namespace {

// The user information as strings, Booleans and integers, to compare.
std::map<std::string, std::string> described(const objc::Dictionary& info) {
  // The prefix keeps types apart: the text 7 becomes "s:7" and the integer 7 "n:7". Booleans are
  // tested before integers, so false gives "b:0" and not "n:0".
  std::map<std::string, std::string> out;
  for (const auto& [key, value] : info)
    out[key] = value.string()    ? "s:" + *value.string()
               : value.isBoolean() ? std::string(value.boolValue() ? "b:1" : "b:0")
                                   : "n:" + std::to_string(value.int64Value());
  return out;
}

// What the user does, through the server's own control program.
std::optional<std::string> dunstctl(const std::string& arguments) {
  // The arguments become part of a shell command without quoting, so they must be plain words such
  // as those used here.
  FILE* pipe = ::popen(("dunstctl " + arguments + " 2>/dev/null").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[256];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // A failed command gives no value, while a successful one without output gives an empty string.
  // The optional therefore tests as true exactly when the command succeeded.
  return ::pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

// Gives -1 when the server cannot be asked, which keeps a missing server apart from an empty
// screen; SetUp() relies on the difference.
int displayed() {
  const auto count = dunstctl("count displayed");
  return count ? std::atoi(count->c_str()) : -1;
}

// Runs the main loop instead of sleeping, so callbacks due on it can happen during the wait.
// Returns false if the condition still fails after ten seconds.
bool waitFor(const std::function<bool()>& condition) {
  return ns::RunLoop::main().runUntil(condition, std::chrono::seconds(10));
}

class NotificationServerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    CORVIX_REQUIRE_SERVICE(displayed() >= 0, "notification server (dunst on the session bus)");
    // Notifications left by an earlier test would upset the exact counts. Closing takes effect
    // some time after the command, hence the wait that follows.
    dunstctl("close-all");
    ASSERT_TRUE(waitFor([] { return displayed() == 0; }));
    center->setDelegate(delegate);
  }

  // The fixed texts are the ones the click test expects back from the delegate.
  objc::Ref<HVUserNotification> notification(const std::string& identifier, bool removeWhenActivated) {
    auto made = HVUserNotification::make();
    made->setTitle("Connection ready");
    made->setSubtitle("Server 1");
    made->setInformativeText("Double-click to open");
    made->setIdentifier(identifier);
    made->setRemoveWhenActivated(removeWhenActivated);
    return made;
  }

  // A platform centre of the test's own, so the cases share no delivered list.
  objc::Ref<HVUserNotificationCenter> center = HVUserNotificationCenter::make(ns::UserNotificationCenter::make());
  objc::Ref<RecordingNotificationDelegate> delegate = std::make_shared<RecordingNotificationDelegate>();
};

TEST_F(NotificationServerTests, APostIsShownWithTheTwoKeysInItsUserInformation) {
  center->postNotification(notification("plain", false));
  EXPECT_TRUE(waitFor([] { return displayed() == 1; }));
  auto listed = center->platformCenter()->deliveredNotifications();
  // Stops the test here on a wrong count, since the next check indexes the list.
  ASSERT_EQ(listed.size(), 1u);
  using Described = std::map<std::string, std::string>;
  // The caller set no user information, so both entries come from the notification's own
  // properties.
  EXPECT_EQ(described(*listed[0]->userInfo()),
            (Described{{"HVUserNotification_Identifier", "s:plain"}, {"HVUserNotification_RemoveWhenActivated", "b:0"}}));

  // A different text: the server folds identical notifications into one.
  auto overridden = notification("mine", true);
  overridden->setInformativeText("Another one");
  // The caller's entries use the same two keys with contrary values. The properties must win,
  // giving "mine" and true, while the unrelated key is kept.
  overridden->setUserInfo(objc::Dictionary{{"HVUserNotification_Identifier", objc::Value("theirs")},
                                           {"HVUserNotification_RemoveWhenActivated", objc::Value(false)},
                                           {"other", objc::Value(7)}});
  center->postNotification(overridden);
  listed = center->platformCenter()->deliveredNotifications();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(described(*listed[1]->userInfo()), (Described{{"HVUserNotification_Identifier", "s:mine"},
                                                          {"HVUserNotification_RemoveWhenActivated", "b:1"},
                                                          {"other", "n:7"}}));
}

TEST_F(NotificationServerTests, AClickReachesTheDelegateAndRemovesTheNotificationWhenAsked) {
  // The second number serves for both the screen and the delivered list: 0 when a click removes
  // the notification, 1 when it stays.
  const struct {
    bool removeWhenActivated;
    int displayedAfter;
  } cases[] = {{true, 0}, {false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removeWhenActivated);
    dunstctl("close-all");
    // The screen and the centre's list are emptied separately, and the counts below need both to
    // start from nothing.
    ASSERT_TRUE(waitFor([&] { return displayed() == 0 && center->platformCenter()->deliveredNotifications().empty(); }));
    delegate->activations.clear();
    center->postNotification(notification("clicked", c.removeWhenActivated));
    ASSERT_TRUE(waitFor([] { return displayed() == 1; }));
    // Acts on the notification at position 0, which is the one just posted, because the screen was
    // empty before. The assertion checks that the command itself succeeded.
    ASSERT_TRUE(dunstctl("action 0"));
    ASSERT_TRUE(waitFor([&] { return !delegate->activations.empty(); }));
    const auto& model = delegate->activations[0];
    EXPECT_EQ(model->identifier(), "clicked");
    EXPECT_EQ(model->title(), "Connection ready");
    EXPECT_EQ(model->subtitle(), "Server 1");
    EXPECT_EQ(model->informativeText(), "Double-click to open");
    EXPECT_EQ(model->activationType(), ns::UserNotification::contentsClicked);
    EXPECT_TRUE(model->presented());
    // The delegate may hear of the click before the server has taken the notification down, so the
    // count is waited for.
    EXPECT_TRUE(waitFor([&] { return displayed() == c.displayedAfter; }));
    EXPECT_EQ(center->platformCenter()->deliveredNotifications().size(), static_cast<std::size_t>(c.displayedAfter));
  }
}

// The server shows markup in bodies: a text of the caller's is escaped, so it shows as typed.
TEST_F(NotificationServerTests, TheBodyHoldsTheTextsOnTheirOwnLinesEscaped) {
  // The server's history can hold entries of earlier runs; the process identifier in the title
  // picks out this one.
  const std::string title = "Escaped " + std::to_string(::getpid());
  auto made = HVUserNotification::make();
  made->setTitle(title);
  // A subtitle of nothing but spaces must add no line: the body expected below is the informative
  // text alone.
  made->setSubtitle("  ");
  made->setInformativeText("<b>bold</b> & co");
  center->postNotification(made);
  ASSERT_TRUE(waitFor([] { return displayed() == 1; }));
  // A notification enters the server's history once it is closed.
  dunstctl("close-all");
  ASSERT_TRUE(waitFor([] { return displayed() == 0; }));
  // Parsing is told not to throw. Bad output gives a value without "data", which fails the
  // assertion below instead of raising an exception.
  const auto history = nlohmann::json::parse(dunstctl("history").value_or("{}"), nullptr, false);
  ASSERT_TRUE(history.contains("data"));
  // Stays without a value if no entry has the title, so a missing notification cannot pass for one
  // with an empty body.
  std::optional<std::string> body;
  for (const auto& entry : history["data"][0])
    if (entry["summary"]["data"] == title) body = entry["body"]["data"].get<std::string>();
  EXPECT_EQ(body, "&lt;b&gt;bold&lt;/b&gt; &amp; co");
}

TEST_F(NotificationServerTests, AnotherProgramCannotActivateOurNotifications) {
  center->postNotification(notification("guarded", false));
  ASSERT_TRUE(waitFor([] { return displayed() == 1; }));
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  ASSERT_TRUE(address);
  // A peer that is not the server claims clicks on every id the server may have given.
  for (std::uint32_t id = 0; id < 64; ++id)
    FakeBusService::emitAsAnotherPeer(address, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                      "ActionInvoked", g_variant_new("(us)", id, "action-button"));
  // The real click comes after the forged signals, so a forged one that got through would be first
  // in the list and the type check below would look at it.
  ASSERT_TRUE(dunstctl("action 0"));
  ASSERT_TRUE(waitFor([&] { return !delegate->activations.empty(); }));
  EXPECT_EQ(delegate->activations[0]->activationType(), ns::UserNotification::contentsClicked);
}

}  // namespace
