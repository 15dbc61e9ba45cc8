/*
 * Turns the member list of a group into working code: one set of macros writes the definitions and
 * another the selector rows, both from the same entries. A slot call goes through callSlot, which
 * logs, copies the handler and converts its result. An event packs its parameters into one value
 * for the multicast closure, and the wrapper made by subscribe unpacks them for each handler.
 */
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "CorvixNativeUI/Intercom/AppIntercom/VXAppIntercom.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

// What the files of the intercom's member groups share: how a slot answers, how an event
// subscribes, and the rows each group adds to the one class registration in VXAppIntercom.cpp.
namespace vx::intercom {

// The password generator settings are singled out because R{} would be a null reference there;
// other results start out empty or zero, and void returns nothing.
template <class R>
R defaultAnswer() {
  if constexpr (std::is_same_v<R, objc::Ref<VXPasswordGeneratorSettings>>)
    return VXPasswordGeneratorSettings::defaultSettings();
  else if constexpr (!std::is_void_v<R>)
    return R{};
}

// Handlers for texts and lists return an optional, so nothing becomes "" or an empty list. A
// result already of type R passes unchanged, which means that a null reference from a handler is
// not replaced by the default answer.
template <class R, class H>
R answer(H&& fromHandler) {
  if constexpr (std::is_same_v<std::remove_cvref_t<H>, R>)
    return std::forward<H>(fromHandler);
  else
    return std::forward<H>(fromHandler).value_or(R{});
}

// The selectors of each group, defined in the group's file.
std::vector<objc::MethodDef> navigationMethods();
std::vector<objc::MethodDef> tabsMethods();
std::vector<objc::MethodDef> windowMethods();

}  // namespace vx::intercom

// The name is logged before the slot is looked at, so calls to an empty slot leave a trace too.
template <class R, class Handler, class Call>
R VXAppIntercom::callSlot(std::string_view name, const Handler& slot, const Call& call) {
  log(name);
  // A copy, so a handler that replaces itself in its slot keeps running.
  const Handler handler = slot;
  if (!handler) return vx::intercom::defaultAnswer<R>();
  if constexpr (std::is_void_v<R>)
    call(handler);
  else
    return vx::intercom::answer<R>(call(handler));
}

template <class Arg, class... A>
std::string VXAppIntercom::subscribe(VXMulticastClosure<Arg>& closure, std::string_view selector,
                                     std::function<void(A...)> handler) {
  // Refused at once, since an empty function would otherwise throw only later, when the event
  // fires.
  if (!handler) ns::fatal("VXAppIntercom: " + std::string(selector) + " needs a handler");
  using Traits = vx::intercom::EventArgumentTraits<void(A...)>;
  const auto result =
      closure.addHandler([handler = std::move(handler)](const Arg& arg) { Traits::unpack(handler, arg); });
  // Exceeding the threshold only produces a message; the token is still returned to the
  // subscriber.
  handleMulticastClosureAddHandlerResult(result);
  return result.token;
}

template <class Arg>
bool VXAppIntercom::unsubscribe(VXMulticastClosure<Arg>& closure, const std::string& token) {
  const auto result = closure.removeHandler(token);
  handleMulticastClosureRemoveHandlerResult(result);
  // False tells the caller that nothing was removed, for example when the same token is passed a
  // second time.
  return !result.error;
}

// Selectors of a slot: "<name>Handler" reads it, "set<Name>Handler:" writes it.
#define VX_INTERCOM_SLOT_METHODS(name, Name, selector, Result, params, args)                                            \
  {#name "Handler", [](const VXAppIntercom& self) { return self.name##Handler(); }},                                    \
      {"set" #Name "Handler:",                                                                                          \
       [](VXAppIntercom& self, VXAppIntercom::Name##Handler handler) { self.set##Name##Handler(std::move(handler)); }}, \
      {selector, &VXAppIntercom::name},
// Rows end with a comma so that the entries of a group can follow one another inside a single
// braced list.
#define VX_INTERCOM_EVENT_METHODS(name, Name, selector, params, args)                                       \
  {"add" #Name "Handler:", &VXAppIntercom::add##Name##Handler},                                             \
      {"remove" #Name "Handler:", &VXAppIntercom::remove##Name##Handler}, {selector, &VXAppIntercom::name},

// The args come with their own parentheses, so "handler args" expands to a call. Capturing by
// reference is enough because callSlot runs the lambda before it returns.
#define VX_INTERCOM_SLOT_DEFINITION(name, Name, selector, Result, params, args)                                 \
  Result VXAppIntercom::name params {                                                                           \
    return callSlot<Result>(#name, name##Handler_, [&](const Name##Handler& handler) { return handler args; }); \
  }
// The parameter list forms the function type that selects the traits: with (A a, B b) the values
// travel as a pair and reach the handler as two arguments again.
#define VX_INTERCOM_EVENT_DEFINITION(name, Name, selector, params, args)                     \
  void VXAppIntercom::name params {                                                          \
    log(#name);                                                                              \
    name##MulticastClosure_.call(vx::intercom::EventArgumentTraits<void params>::pack args); \
  }                                                                                          \
  std::string VXAppIntercom::add##Name##Handler(Name##Handler handler) {                     \
    return subscribe(name##MulticastClosure_, "add" #Name "Handler:", std::move(handler));   \
  }                                                                                          \
  bool VXAppIntercom::remove##Name##Handler(const std::string& token) {                      \
    return unsubscribe(name##MulticastClosure_, token);                                      \
  }

// A group's file: its members' definitions and its rows of the registration.
#define VX_INTERCOM_GROUP(MEMBERS, methods)                                \
  MEMBERS(VX_INTERCOM_SLOT_DEFINITION, VX_INTERCOM_EVENT_DEFINITION)       \
  std::vector<objc::MethodDef> vx::intercom::methods() {                   \
    return {MEMBERS(VX_INTERCOM_SLOT_METHODS, VX_INTERCOM_EVENT_METHODS)}; \
  }
