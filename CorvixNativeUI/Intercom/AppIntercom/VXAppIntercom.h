#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "CorvixNativeUI/Intercom/AppIntercom/VXAppIntercomMembers.h"
#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Core/Observing/VXMulticastClosure.h"

namespace vx::intercom {

// What a handler gives back: texts and lists may come back as nothing, which the member answers as
// empty.
template <class R>
struct HandlerResultOf {
  using type = R;
};
template <>
struct HandlerResultOf<std::string> {
  using type = std::optional<std::string>;
};
template <class T>
struct HandlerResultOf<std::vector<T>> {
  using type = std::optional<std::vector<T>>;
};
template <class R>
using HandlerResult = typename HandlerResultOf<R>::type;

// The one value an event's closure passes for the event's parameters: nothing, the value, or a pair.
template <class F>
struct EventArgumentTraits;
template <>
struct EventArgumentTraits<void()> {
  using type = std::tuple<>;
  static type pack() { return {}; }
  template <class H>
  static void unpack(const H& handler, const type&) {
    handler();
  }
};
template <class A>
struct EventArgumentTraits<void(A)> {
  using type = std::remove_cvref_t<A>;
  static type pack(A a) { return a; }
  template <class H>
  static void unpack(const H& handler, const type& arg) {
    handler(arg);
  }
};
template <class A, class B>
struct EventArgumentTraits<void(A, B)> {
  using type = std::pair<std::remove_cvref_t<A>, std::remove_cvref_t<B>>;
  static type pack(A a, B b) { return {a, b}; }
  template <class H>
  static void unpack(const H& handler, const type& arg) {
    handler(arg.first, arg.second);
  }
};

}  // namespace vx::intercom

// The switchboard through which the managed program and its plug-ins drive the main window's
// features: a member with one handler slot forwards to the handler the feature's owner installed
// (or answers a default), an event forwards to every subscriber. Each call and firing logs the
// member's name first. Nothing is locked: callers order their own slot changes across threads.
//
// Per slot N: N(…) calls it, NHandler() reads it, setNHandler(…) writes it. For the text pairs this
// makes setSearchFieldTextHandler(handler) the writer of searchFieldText's slot and
// setSearchFieldTextHandler() the reader of setSearchFieldText's slot, as the selectors have it.
class VXAppIntercom final : public objc::Object {
 public:
#define VX_INTERCOM_SLOT_TYPE(name, Name, selector, Result, params, args) \
  using Name##Handler = std::function<vx::intercom::HandlerResult<Result> params>;
#define VX_INTERCOM_EVENT_TYPE(name, Name, selector, params, args) using Name##Handler = std::function<void params>;
  VX_APP_INTERCOM_MEMBERS(VX_INTERCOM_SLOT_TYPE, VX_INTERCOM_EVENT_TYPE)
#undef VX_INTERCOM_SLOT_TYPE
#undef VX_INTERCOM_EVENT_TYPE

  static constexpr std::uint64_t handlerThreshold = 10;

  VXAppIntercom();
  static objc::Ref<VXAppIntercom> make() { return std::make_shared<VXAppIntercom>(); }
  // The process-wide intercom, made on first use.
  static const objc::Ref<VXAppIntercom>& shared();
  OBJC_OBJECT

  const objc::Ref<VXLogger>& logger() const { return logger_; }
  void setLogger(objc::Ref<VXLogger> logger);

#define VX_INTERCOM_SLOT_API(name, Name, selector, Result, params, args)   \
  Result name params;                                                      \
  const Name##Handler& name##Handler() const { return name##Handler_; }    \
  void set##Name##Handler(Name##Handler handler) { name##Handler_ = std::move(handler); }
#define VX_INTERCOM_EVENT_API(name, Name, selector, params, args) \
  void name params;                                               \
  std::string add##Name##Handler(Name##Handler handler);          \
  bool remove##Name##Handler(const std::string& token);
  VX_APP_INTERCOM_MEMBERS(VX_INTERCOM_SLOT_API, VX_INTERCOM_EVENT_API)
#undef VX_INTERCOM_SLOT_API
#undef VX_INTERCOM_EVENT_API

  // The items an action on "the selection" applies to: what is clicked, else by kind what is
  // selected in the dashboard or the navigation panel. Asks those members as any caller would.
  std::vector<ns::UUID> clickedOrSelectedItems(std::int64_t activeObjectSelectionKind);

 private:
  template <class R, class Handler, class Call>
  R callSlot(std::string_view name, const Handler& slot, const Call& call);
  template <class Arg, class... A>
  std::string subscribe(VXMulticastClosure<Arg>& closure, std::string_view selector,
                        std::function<void(A...)> handler);
  template <class Arg>
  bool unsubscribe(VXMulticastClosure<Arg>& closure, const std::string& token);
  void log(std::string_view message) const;
  static void handleMulticastClosureAddHandlerResult(const VXMulticastClosureAddHandlerResult& result);
  static void handleMulticastClosureRemoveHandlerResult(const VXMulticastClosureRemoveHandlerResult& result);

  objc::Ref<VXLogger> logger_;
  objc::Ref<VXLogCategory> logCategory_;
  VXLogLevel logLevel_;
#define VX_INTERCOM_SLOT_FIELD(name, Name, selector, Result, params, args) Name##Handler name##Handler_;
#define VX_INTERCOM_EVENT_FIELD(name, Name, selector, params, args)                               \
  VXMulticastClosure<vx::intercom::EventArgumentTraits<void params>::type> name##MulticastClosure_{ \
      #name, handlerThreshold};
  VX_APP_INTERCOM_MEMBERS(VX_INTERCOM_SLOT_FIELD, VX_INTERCOM_EVENT_FIELD)
#undef VX_INTERCOM_SLOT_FIELD
#undef VX_INTERCOM_EVENT_FIELD
};
