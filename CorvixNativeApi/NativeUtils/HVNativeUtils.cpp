/*
 * Offers native helpers to the managed side as class methods of one runtime class: views'
 * appearances, dispatch queues, keyboard translation, crash handling and a few single calls. The
 * registration table maps selectors to static methods, to small lambdas or to template instances
 * that fix one argument, so that variants share one implementation. Views are handled as untyped
 * values and reached by selector. The class keeps no state of its own here.
 */
#include "CorvixNativeApi/NativeUtils/HVNativeUtils.h"

#include "CorvixNativeApi/NativeUtils/FatalSignalHandlers.h"
#include "Platform/AppKit/KeyboardLayout.h"
#include "Platform/AppKit/Workspace.h"
#include "Platform/Dispatch/QueueAttribute.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/Foundation/MachineIdentity.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using ns::Appearance;

// Turns a fixed name into a function with the one-argument form the table needs. The parameter is
// the address of a pointer because a string literal cannot itself be a template argument.
template <const char* const* Name>
bool viewHas(const objc::Value& view) {
  return HVNativeUtils::viewHasAppearanceNamed(view, *Name);
}
template <const char* const* Name>
void setNamed(const objc::Value& view) {
  HVNativeUtils::setAppearanceNamed(*Name, view);
}
// These need static storage, as the templates above take their addresses.
constexpr const char* aqua = Appearance::aquaName;
constexpr const char* darkAqua = Appearance::darkAquaName;
constexpr const char* vibrantLight = Appearance::vibrantLightName;
constexpr const char* vibrantDark = Appearance::vibrantDarkName;

dispatch::QueueRef create(std::uint32_t qos, const std::optional<std::string>& name, bool concurrent) {
  return HVNativeUtils::createDispatchQueue(qos, name, concurrent);
}
// Fixes class and kind at compile time: createNamed<25, true> with a name becomes create(25, name,
// true), a concurrent queue.
template <std::uint32_t QoS, bool Concurrent>
dispatch::QueueRef createNamed(const std::optional<std::string>& name) {
  return create(QoS, name, Concurrent);
}

}  // namespace

VX_CLASS(HVNativeUtils,
         .classMethods = {
              {"applicationForURL:", &HVNativeUtils::applicationForURL},
              {"getSystemUUID", [] { return ns::systemUUID(); }},
              // The managed side passes the address of a C function (its marshalled delegate); 0 is none.
              {"handleSignalsWithCallback:",
               [](std::uint64_t address) {
                 // The address goes through an integer of pointer size before it becomes a
                 // function pointer, and 0 becomes a null callback.
                 installFatalSignalHandlers(reinterpret_cast<FatalSignalCallback>(static_cast<std::uintptr_t>(address)));
               }},
              {"effectiveAppearanceOfView:", &HVNativeUtils::effectiveAppearanceOfView},
              {"effectiveAppearanceNameOfView:", &HVNativeUtils::effectiveAppearanceNameOfView},
              {"viewHasAquaAppearance:", &viewHas<&aqua>},
              {"viewHasDarkAquaAppearance:", &viewHas<&darkAqua>},
              {"viewHasVibrantLightAppearance:", &viewHas<&vibrantLight>},
              {"viewHasVibrantDarkAppearance:", &viewHas<&vibrantDark>},
              {"viewHasDarkAppearance:", &HVNativeUtils::viewHasDarkAppearance},
              {"setAppearance:forView:",
               [](const objc::Value& appearance, const objc::Value& view) { objc::send(view, "setAppearance:", appearance); }},
              {"setAppearanceNamed:forView:", &HVNativeUtils::setAppearanceNamed},
              {"setAquaAppearanceForView:", &setNamed<&aqua>},
              {"setDarkAquaAppearanceForView:", &setNamed<&darkAqua>},
              {"setVibrantLightAppearanceForView:", &setNamed<&vibrantLight>},
              {"setVibrantDarkAppearanceForView:", &setNamed<&vibrantDark>},
              {"dispatchGetMainQueue", [] { return objc::Value(dispatch::Queue::main().self()); }},
              {"dispatchGetBackgroundQueue",
               [] { return objc::Value(dispatch::Queue::global(dispatch::QoS::background).self()); }},
              {"dispatchConcurrentQueueAttribute", [] { return dispatch::QueueAttribute::concurrent(); }},
              {"dispatchSerialQueueAttribute", [] { return objc::Value(); }},
              {"createConcurrentDispatchQueueWithPriority:named:",
               [](std::uint32_t qos, const std::optional<std::string>& name) { return create(qos, name, true); }},
              {"createSerialDispatchQueueWithPriority:named:",
               [](std::uint32_t qos, const std::optional<std::string>& name) { return create(qos, name, false); }},
              {"createConcurrentDispatchQueueWithHighPriorityNamed:", &createNamed<25, true>},
              {"createConcurrentDispatchQueueWithDefaultPriorityNamed:", &createNamed<21, true>},
              {"createConcurrentDispatchQueueWithLowPriorityNamed:", &createNamed<17, true>},
              {"createConcurrentDispatchQueueWithBackgroundPriorityNamed:", &createNamed<9, true>},
              {"createSerialDispatchQueueWithHighPriorityNamed:", &createNamed<25, false>},
              {"createSerialDispatchQueueWithDefaultPriorityNamed:", &createNamed<21, false>},
              {"createSerialDispatchQueueWithLowPriorityNamed:", &createNamed<17, false>},
              {"createSerialDispatchQueueWithBackgroundPriorityNamed:", &createNamed<9, false>},
              {"stringForKeyCode:withModifierFlags:", &HVNativeUtils::stringForKeyCode},
              {"NSEventModifierFlagsForUCModifierFlags:", &HVNativeUtils::NSEventModifierFlagsForUCModifierFlags},
              {"keyCodeForChar:", &HVNativeUtils::keyCodeForChar},
              {"trampoline_urlSessionDidReceiveAuthenticationChallengeDisposition:credential:completionHandler:",
               [](std::int64_t disposition, const objc::Value& credential,
                  const std::function<void(std::int64_t, objc::Value)>& handler) {
                 // Calling an empty std::function would throw, so a missing handler is passed
                 // over.
                 if (handler) handler(disposition, credential);
               }},
          });

objc::Ref<ns::URL> HVNativeUtils::applicationForURL(const objc::Ref<ns::URL>& url) {
  // The URL is dereferenced below, so a null one has to be answered here.
  if (!url) return nullptr;
  return ns::Workspace::sharedWorkspace()->urlForApplicationToOpenURL(*url);
}

objc::Ref<Appearance> HVNativeUtils::effectiveAppearanceOfView(const objc::Value& view) {
  return objc::send<objc::Ref<Appearance>>(view, "effectiveAppearance");
}

std::optional<std::string> HVNativeUtils::effectiveAppearanceNameOfView(const objc::Value& view) {
  const auto appearance = effectiveAppearanceOfView(view);
  // A view that reports no appearance has no name either; callers get an empty optional rather
  // than an empty string.
  if (!appearance) return std::nullopt;
  return appearance->name();
}

bool HVNativeUtils::viewHasAppearanceNamed(const objc::Value& view, const std::string& name) {
  // An empty optional equals no string, so a view without an appearance answers false for every
  // name.
  return effectiveAppearanceNameOfView(view) == name;
}

bool HVNativeUtils::viewHasDarkAppearance(const objc::Value& view) {
  const auto appearance = effectiveAppearanceOfView(view);
  if (!appearance) return false;
  // Asks which of the two dark names suits the appearance best, where viewHasAppearanceNamed wants
  // one exact name. An answer that is neither of them counts as not dark.
  const auto match = appearance->bestMatch({darkAqua, vibrantDark});
  return match == darkAqua || match == vibrantDark;
}

// An unknown name, or a view that does not respond to the setter, leaves everything as it was and
// reports nothing. The table's setAppearance:forView: entry sends its message without this check.
void HVNativeUtils::setAppearanceNamed(const std::string& name, const objc::Value& view) {
  const auto appearance = Appearance::named(name);
  if (!appearance || !objc::respondsToSelector(view, "setAppearance:")) return;
  objc::send(view, "setAppearance:", appearance);
}

// Accepts the class as a plain number and builds the queue from it. A missing name becomes an
// empty label.
dispatch::QueueRef HVNativeUtils::createDispatchQueue(std::uint32_t qos, const std::optional<std::string>& name,
                                                      bool concurrent) {
  using dispatch::QoS;
  QoS qosClass = QoS::unspecified;
  // Only a number equal to one of these classes is taken over; any other leaves the class
  // unspecified instead of casting an unknown value into the enum. The table's high-priority
  // entries, for example, pass 25, which is compared with each class in turn.
  for (const QoS known : {QoS::background, QoS::utility, QoS::defaultClass, QoS::userInitiated, QoS::userInteractive})
    if (static_cast<std::uint32_t>(known) == qos) qosClass = known;
  return dispatch::Queue::make(name.value_or(""), {.concurrent = concurrent, .qos = qosClass, .relativePriority = -1});
}

// Looks the text up in the current keyboard layout, always on the main thread. A caller on another
// thread blocks until the main queue has run the lookup, so it must not hold anything the main
// thread is waiting for.
std::optional<std::string> HVNativeUtils::stringForKeyCode(std::uint16_t keyCode, std::uint32_t modifierState) {
  std::optional<std::string> answer;
  // Captures the local answer by reference, which holds because both ways of running it finish
  // before the method returns.
  const auto translate = [&] { answer = ns::KeyboardLayout::current().keyText(keyCode, modifierState); };
  // On the main thread the lookup runs directly: a synchronous call to the main queue from there
  // would wait for itself.
  if (ns::Thread::isMainThread())
    translate();
  else
    dispatch::Queue::main().sync(translate);
  return answer;
}

// Translates each of the four modifiers by itself and drops any other bit. Shift with option, for
// example, gives 0x20000 | 0x80000 = 0xA0000.
std::uint64_t HVNativeUtils::NSEventModifierFlagsForUCModifierFlags(std::uint32_t modifierState) {
  using State = ns::KeyboardLayout::ModifierState;
  return (modifierState & State::shift ? 0x20000 : 0) | (modifierState & State::option ? 0x80000 : 0) |
         (modifierState & State::control ? 0x40000 : 0) | (modifierState & State::command ? 0x100000 : 0);
}

// Searches backwards by translating keys until one yields the text, at most 128 codes times 4
// states, or 512 lookups. Away from the main thread each lookup is a separate wait for the main
// queue, so a miss is the slowest case. It returns null when no combination matches.
objc::Ref<HVKeyCodeWithModifierFlags> HVNativeUtils::keyCodeForChar(const std::string& text) {
  using State = ns::KeyboardLayout::ModifierState;
  // The order decides between several matches on one key: the plain key wins over shift, then
  // option, then both. Control and command are not tried, so their flags never appear in a result.
  static constexpr std::uint32_t states[] = {0, State::shift, State::option, State::shift | State::option};
  // The key code is the outer loop, so a lower code wins even if it needs modifiers and a higher
  // one would not.
  for (std::uint16_t keyCode = 0; keyCode <= 127; ++keyCode)
    for (const std::uint32_t state : states)
      if (stringForKeyCode(keyCode, state) == text)
        return HVKeyCodeWithModifierFlags::make(keyCode, NSEventModifierFlagsForUCModifierFlags(state));
  return nullptr;
}
