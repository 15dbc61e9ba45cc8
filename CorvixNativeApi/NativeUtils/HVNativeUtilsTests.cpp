/*
 * Checks the helpers of HVNativeUtils and the HVKeyCodeWithModifierFlags pair, mostly by sending
 * messages to the class object, so that the registered selectors are tested together with the
 * results. The key tests share a fixture that holds a private desktop environment; the others do
 * without it. Key texts are read on the main thread, so a caller on another thread gets its answer
 * only while the main run loop is being run. Most expectations are rows of small tables, and each
 * loop sends its rows through the same calls.
 */
#include "CorvixNativeApi/NativeUtils/HVNativeUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Platform/AppKit/View.h"
#include "Platform/Dispatch/QueueAttribute.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/MachineIdentity.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/PrivateDesktopEnvironment.h"

namespace {

// The operations are class methods, so the receiver of the messages is the class object and no
// instance is made.
const objc::Value utils() { return objc::getClass("HVNativeUtils"); }

class HVNativeUtilsKeyTests : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the environment exists before the test body
  // starts and is torn down after it.
  PrivateDesktopEnvironment environment_;  // the layout is compiled inside it
};

// The translation state and the event flags number the same keys differently, so each bit is
// mapped by itself and the results are combined.
TEST_F(HVNativeUtilsKeyTests, TranslationStatesBecomeEventModifierFlags) {
  struct Case {
    std::uint32_t state;
    std::uint64_t flags;
  };
  // 0x1F sets all five state bits: Command 0x100000, Shift 0x20000, Option 0x80000 and Control
  // 0x40000 add up to 0x1E0000, while Caps Lock (0x04) contributes nothing. The last row sets only
  // bits above these five, which must be ignored.
  const Case cases[] = {{0x1F, 0x1E0000}, {0x04, 0}, {0x02, 0x20000}, {0x08, 0x80000},
                        {0x10, 0x40000},  {0x01, 0x100000}, {0xFFFFFFE0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(objc::send<std::uint64_t>(utils(), "NSEventModifierFlagsForUCModifierFlags:", c.state), c.flags) << c.state;
}

TEST_F(HVNativeUtilsKeyTests, KeysTypeTheLayoutsTexts) {
  struct Case {
    std::uint16_t keyCode;
    std::uint32_t state;
    std::optional<std::string> text;
  };
  // States are sums of translation bits: 10 is Shift (2) plus Option (8), which turns key 0 into
  // "Å". Shift and Caps Lock each give "A". Key code 300 lies outside the 0 to 127 that the
  // reverse search covers and must give nothing as well.
  const Case cases[] = {
      {0, 0, "a"}, {0, 2, "A"}, {0, 4, "A"}, {0, 10, "Å"},
      {14, 8, "´"}, {32, 8, "¨"},                     // dead keys: their accents
      {63, 0, std::nullopt}, {52, 0, std::nullopt},  // no key here
      {300, 0, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(objc::send<std::optional<std::string>>(utils(), "stringForKeyCode:withModifierFlags:", c.keyCode, c.state),
              c.text)
        << c.keyCode << " " << c.state;

  // The reverse direction: a text goes in, and the key comes back with event modifier flags, not
  // with the translation state that was used to find it.
  struct Found {
    std::string text;
    std::uint16_t keyCode;
    std::uint64_t flags;
  };
  // "Å" is found on key 0 in state 10, and its flags are 0x20000 for Shift plus 0x80000 for
  // Option, so 0xA0000. "´" shows that the accent of a dead key can be searched for too.
  for (const auto& f : {Found{"a", 0, 0}, Found{"?", 44, 0x20000}, Found{"å", 0, 0x80000}, Found{"Å", 0, 0xA0000},
                        Found{"´", 14, 0x80000}}) {
    const auto found = objc::send<objc::Ref<HVKeyCodeWithModifierFlags>>(utils(), "keyCodeForChar:", f.text);
    // A missing pair must end the test here, because the next lines dereference it.
    ASSERT_TRUE(found) << f.text;
    EXPECT_EQ(found->keyCode(), f.keyCode) << f.text;
    EXPECT_EQ(found->modifierFlags(), f.flags) << f.text;
  }
  // Exact equality: a decomposed letter is not the key's precomposed one.
  for (const std::string none : {"ab", "", "A\u030a", "\x01"})
    EXPECT_TRUE(objc::send(utils(), "keyCodeForChar:", none).isNil()) << none;
}

// Both lookups hand their reading to the main thread and wait for it, so this thread has to keep
// the main run loop going while the caller works.
TEST_F(HVNativeUtilsKeyTests, ABackgroundCallerGetsTheSameAnswers) {
  std::atomic<bool> done = false;
  std::optional<std::string> typed;
  objc::Ref<HVKeyCodeWithModifierFlags> found;
  std::thread caller([&] {
    typed = HVNativeUtils::stringForKeyCode(0, 2);
    found = HVNativeUtils::keyCodeForChar("Å");
    // Set last, so that both answers are already written when the waiting thread sees the flag.
    done = true;
  });
  // Joining without running the loop first would deadlock: the caller would wait for the main
  // thread, and the main thread for the caller.
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return done.load(); }, std::chrono::seconds(30)));
  caller.join();
  EXPECT_EQ(typed, "A");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->modifierFlags(), 0xA0000u);
}

// Nil and a URL without a scheme are the inputs whose answer does not depend on which applications
// the machine has set as defaults.
TEST(HVNativeUtilsTests, DefaultApplicationsAndTheMachinesUUID) {
  EXPECT_TRUE(objc::send(utils(), "applicationForURL:", objc::Value()).isNil());
  EXPECT_TRUE(objc::send(utils(), "applicationForURL:", std::make_shared<ns::URL>("relative/path")).isNil());
  const auto uuid = objc::send(utils(), "getSystemUUID");
  // A machine may have no UUID to read. The message must then answer nil, and otherwise the same
  // UUID that the platform call gives.
  if (const auto expected = ns::systemUUID())
    EXPECT_EQ(objc::from<ns::UUID>(uuid).uuidString(), expected->uuidString());
  else
    EXPECT_TRUE(uuid.isNil());
  // With a path that does not exist as the only source, the result is nothing rather than an
  // error.
  EXPECT_EQ(ns::systemUUID({"/nonexistent/product_uuid"}), std::nullopt);
}

// The class method and the initializer, here sent straight to the class, must give equal pairs.
TEST(HVNativeUtilsTests, TheKeyPairIsMadeEitherWay) {
  const auto made = objc::send<objc::Ref<HVKeyCodeWithModifierFlags>>(objc::getClass("HVKeyCodeWithModifierFlags"),
                                                                      "keyCode:withModifierFlags:", 7, 0x20000);
  const auto inited = objc::send<objc::Ref<HVKeyCodeWithModifierFlags>>(
      objc::getClass("HVKeyCodeWithModifierFlags"), "initWithKeyCode:andModifierFlags:", 7, 0x20000);
  for (const auto& pair : {made, inited}) {
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->keyCode(), 7);
    EXPECT_EQ(pair->modifierFlags(), 0x20000u);
  }
  // The pair can be changed after it is made; the key code is not fixed at creation.
  objc::send(made, "setKeyCode:", 9);
  EXPECT_EQ(made->keyCode(), 9);
}

// One view is used throughout, so each setter must replace the appearance left by the row before
// it.
TEST(HVNativeUtilsTests, AppearancesOfViews) {
  const auto view = ns::View::make();
  struct Case {
    // The four middle flags ask for one exact appearance each, so a single one is true per row.
    // The last flag asks for darkness in general and is true for both Dark Aqua and Vibrant Dark.
    const char* setter;
    const char* name;
    bool aqua, darkAqua, vibrantLight, vibrantDark, dark;
  };
  const Case cases[] = {
      {"setAquaAppearanceForView:", "NSAppearanceNameAqua", true, false, false, false, false},
      {"setDarkAquaAppearanceForView:", "NSAppearanceNameDarkAqua", false, true, false, false, true},
      {"setVibrantLightAppearanceForView:", "NSAppearanceNameVibrantLight", false, false, true, false, false},
      {"setVibrantDarkAppearanceForView:", "NSAppearanceNameVibrantDark", false, false, false, true, true},
  };
  for (const auto& c : cases) {
    objc::send(utils(), c.setter, view);
    EXPECT_EQ(objc::send<std::string>(utils(), "effectiveAppearanceNameOfView:", view), c.name);
    EXPECT_EQ(objc::send<bool>(utils(), "viewHasAquaAppearance:", view), c.aqua) << c.name;
    EXPECT_EQ(objc::send<bool>(utils(), "viewHasDarkAquaAppearance:", view), c.darkAqua) << c.name;
    EXPECT_EQ(objc::send<bool>(utils(), "viewHasVibrantLightAppearance:", view), c.vibrantLight) << c.name;
    EXPECT_EQ(objc::send<bool>(utils(), "viewHasVibrantDarkAppearance:", view), c.vibrantDark) << c.name;
    EXPECT_EQ(objc::send<bool>(utils(), "viewHasDarkAppearance:", view), c.dark) << c.name;
  }
  // Unknown names and objects without setAppearance: change nothing.
  objc::send(utils(), "setAppearanceNamed:forView:", "NSAppearanceNameNoSuchLook", view);
  // Vibrant Dark is what the last table row left behind; reordering the rows changes the name
  // expected here.
  EXPECT_EQ(HVNativeUtils::effectiveAppearanceNameOfView(objc::Value(view)), "NSAppearanceNameVibrantDark");
  EXPECT_NO_THROW(objc::send(utils(), "setAppearanceNamed:forView:", "NSAppearanceNameAqua", "not a view"));
  // Sets an appearance object directly instead of looking one up by name.
  objc::send(utils(), "setAppearance:forView:", ns::Appearance::aqua(), view);
  EXPECT_EQ(view->effectiveAppearance(), ns::Appearance::aqua());
}

// Each selector fixes a quality of service and whether the queue is concurrent; the name is the
// only argument.
TEST(HVNativeUtilsTests, QueuesAndAttributes) {
  struct Case {
    const char* selector;
    dispatch::QoS qos;
    bool concurrent;
  };
  using dispatch::QoS;
  const Case cases[] = {
      {"createConcurrentDispatchQueueWithHighPriorityNamed:", QoS::userInitiated, true},
      {"createConcurrentDispatchQueueWithDefaultPriorityNamed:", QoS::defaultClass, true},
      {"createConcurrentDispatchQueueWithLowPriorityNamed:", QoS::utility, true},
      {"createConcurrentDispatchQueueWithBackgroundPriorityNamed:", QoS::background, true},
      {"createSerialDispatchQueueWithHighPriorityNamed:", QoS::userInitiated, false},
      {"createSerialDispatchQueueWithDefaultPriorityNamed:", QoS::defaultClass, false},
      {"createSerialDispatchQueueWithLowPriorityNamed:", QoS::utility, false},
      {"createSerialDispatchQueueWithBackgroundPriorityNamed:", QoS::background, false},
  };
  for (const auto& c : cases) {
    const auto queue = objc::send<dispatch::QueueRef>(utils(), c.selector, "work");
    ASSERT_TRUE(queue) << c.selector;
    EXPECT_EQ(queue->qos(), c.qos) << c.selector;
    EXPECT_EQ(queue->isConcurrent(), c.concurrent) << c.selector;
    EXPECT_EQ(queue->relativePriority(), -1) << c.selector;
    EXPECT_EQ(queue->label(), "work");
  }
  // The general selector takes the class as a number: 33 is user-interactive, which none of the
  // named selectors above offers. A nil name leaves the label empty.
  const auto unnamed =
      objc::send<dispatch::QueueRef>(utils(), "createSerialDispatchQueueWithPriority:named:", 33, objc::Value());
  EXPECT_EQ(unnamed->label(), "");
  EXPECT_EQ(unnamed->qos(), QoS::userInteractive);

  // Addresses are compared because these two must hand out the shared queues themselves, not new
  // queues with the same settings.
  EXPECT_EQ(objc::send<dispatch::QueueRef>(utils(), "dispatchGetMainQueue").get(), &dispatch::Queue::main());
  EXPECT_EQ(objc::send<dispatch::QueueRef>(utils(), "dispatchGetBackgroundQueue").get(),
            &dispatch::Queue::global(QoS::background));
  // In libdispatch the serial attribute is a null pointer, so only the concurrent one arrives as
  // an object.
  const auto concurrent = objc::send<objc::Ref<dispatch::QueueAttribute>>(utils(), "dispatchConcurrentQueueAttribute");
  ASSERT_TRUE(concurrent);
  EXPECT_TRUE(concurrent->attributes().concurrent);
  EXPECT_TRUE(objc::send(utils(), "dispatchSerialQueueAttribute").isNil());
}

TEST(HVNativeUtilsTests, TheTrampolineCallsTheHandlerWithItsArguments) {
  // Starts at a value that is not passed below, so a handler that was never called would show.
  std::int64_t disposition = -1;
  objc::Value credential;
  const std::function<void(std::int64_t, objc::Value)> handler = [&](std::int64_t d, objc::Value c) {
    disposition = d;
    credential = std::move(c);
  };
  // The locals are checked right after the send, so the handler has to run inside the call and not
  // be queued for later.
  objc::send(utils(), "trampoline_urlSessionDidReceiveAuthenticationChallengeDisposition:credential:completionHandler:",
             2, "secret-holder", handler);
  EXPECT_EQ(disposition, 2);
  EXPECT_EQ(objc::from<std::string>(credential), "secret-holder");
}

}  // namespace
