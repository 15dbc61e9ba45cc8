#include "CorvixNativeUI/Intercom/AppIntercom/VXAppIntercom.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Intercom/AppIntercom/VXObjectSelectionUIKind.h"
#include "CorvixNativeUI/Core/Logging/VXNilLogger.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Registration.h"

namespace {

template <class R>
R defaultAnswer() {
  if constexpr (std::is_same_v<R, objc::Ref<VXPasswordGeneratorSettings>>)
    return VXPasswordGeneratorSettings::defaultSettings();
  else if constexpr (!std::is_void_v<R>)
    return R{};
}

template <class R, class H>
R answer(H&& fromHandler) {
  if constexpr (std::is_same_v<std::remove_cvref_t<H>, R>)
    return std::forward<H>(fromHandler);
  else
    return std::forward<H>(fromHandler).value_or(R{});
}

// Selectors of a slot: "<name>Handler" reads it, "set<Name>Handler:" writes it.
#define VX_INTERCOM_SLOT_METHODS(name, Name, selector, Result, params, args)                            \
  {#name "Handler", [](const VXAppIntercom& self) { return self.name##Handler(); }},                      \
      {"set" #Name "Handler:",                                                                            \
       [](VXAppIntercom& self, VXAppIntercom::Name##Handler handler) { self.set##Name##Handler(std::move(handler)); }}, \
      {selector, &VXAppIntercom::name},
#define VX_INTERCOM_EVENT_METHODS(name, Name, selector, params, args) \
  {"add" #Name "Handler:", &VXAppIntercom::add##Name##Handler},       \
      {"remove" #Name "Handler:", &VXAppIntercom::remove##Name##Handler}, {selector, &VXAppIntercom::name},

}  // namespace

VX_CLASS(VXAppIntercom,
         .instanceMethods = {
              {"logger", &VXAppIntercom::logger},
              {"setLogger:", &VXAppIntercom::setLogger},
              VX_APP_INTERCOM_MEMBERS(VX_INTERCOM_SLOT_METHODS, VX_INTERCOM_EVENT_METHODS)
              {"clickedOrSelectedItemsActiveObjectSelectionKind:", &VXAppIntercom::clickedOrSelectedItems},
          },
         .classMethods = {{"shared", &VXAppIntercom::shared}});

#undef VX_INTERCOM_SLOT_METHODS
#undef VX_INTERCOM_EVENT_METHODS

VXAppIntercom::VXAppIntercom()
    : logger_(VXNilLogger::make()), logCategory_(VXLogCategory::eventHub()), logLevel_(VXLogLevel::verbose) {}

const objc::Ref<VXAppIntercom>& VXAppIntercom::shared() {
  static const objc::Ref<VXAppIntercom> instance = make();
  return instance;
}

void VXAppIntercom::setLogger(objc::Ref<VXLogger> logger) {
  if (!logger) ns::fatal("VXAppIntercom: setLogger: needs a logger");
  logger_ = std::move(logger);
}

void VXAppIntercom::log(std::string_view message) const {
  // Held for the call, so a handler that sets another logger meanwhile cannot pull it away.
  const objc::Ref<VXLogger> logger = logger_;
  logger->log(std::string(message), logLevel_, logCategory_, "");
}

template <class R, class Handler, class Call>
R VXAppIntercom::callSlot(std::string_view name, const Handler& slot, const Call& call) {
  log(name);
  // A copy, so a handler that replaces itself in its slot keeps running.
  const Handler handler = slot;
  if (!handler) return defaultAnswer<R>();
  if constexpr (std::is_void_v<R>)
    call(handler);
  else
    return answer<R>(call(handler));
}

template <class Arg, class... A>
std::string VXAppIntercom::subscribe(VXMulticastClosure<Arg>& closure, std::string_view selector,
                                     std::function<void(A...)> handler) {
  if (!handler) ns::fatal(fmt::format("VXAppIntercom: {} needs a handler", selector));
  using Traits = vx::intercom::EventArgumentTraits<void(A...)>;
  const auto result =
      closure.addHandler([handler = std::move(handler)](const Arg& arg) { Traits::unpack(handler, arg); });
  handleMulticastClosureAddHandlerResult(result);
  return result.token;
}

template <class Arg>
bool VXAppIntercom::unsubscribe(VXMulticastClosure<Arg>& closure, const std::string& token) {
  const auto result = closure.removeHandler(token);
  handleMulticastClosureRemoveHandlerResult(result);
  return !result.error;
}

// Subscribers left registered and tokens that were never issued are faults of the managed program;
// the system log tells its developers, callers see no difference.
void VXAppIntercom::handleMulticastClosureAddHandlerResult(const VXMulticastClosureAddHandlerResult& result) {
  if (!result.warning || !result.handlerThreshold) return;
  ns::systemLog(fmt::format(
      "The number of registered multicast closure handlers for \"{}\" has exceeded the threshold of {}. Have you "
      "forgotten to call removeHandler to unregister your handler? Forgetting to call removeHandler will lead to a "
      "memory leak. Alternatively, if this is a false positive, you might want to consider increasing the threshold.",
      result.closureIdentifier, *result.handlerThreshold));
}

void VXAppIntercom::handleMulticastClosureRemoveHandlerResult(const VXMulticastClosureRemoveHandlerResult& result) {
  if (!result.error) return;
  std::string_view explanation;
  switch (*result.error) {
    case VXMulticastClosureRemoveHandlerError::invalidToken:
      explanation =
          " This means that a token was passed to the removeHandler function that appears to be arbitrary (made up). "
          "Always use a token that was returned from addHandler!";
      break;
    case VXMulticastClosureRemoveHandlerError::tokenDoesNotBelongToClosure:
      explanation =
          " This means that a token was passed to the removeHandler function which does not belong to this closure. "
          "You seem to have mixed tokens.";
      break;
    case VXMulticastClosureRemoveHandlerError::tokenNotRegistered:
      explanation =
          " This means that the token was either never registered by addHandler or that it has already been "
          "removed. It's not allowed to call removeHandler with the same token more than once.";
      break;
  }
  ns::systemLog(fmt::format("The removeHandler call of the multicast closure handler for \"{}\" returned error \"{}\".{}",
                            result.closureIdentifier, stringValue(*result.error), explanation));
}

#define VX_INTERCOM_SLOT_DEFINITION(name, Name, selector, Result, params, args)                                  \
  Result VXAppIntercom::name params {                                                                            \
    return callSlot<Result>(#name, name##Handler_, [&](const Name##Handler& handler) { return handler args; }); \
  }
#define VX_INTERCOM_EVENT_DEFINITION(name, Name, selector, params, args)                   \
  void VXAppIntercom::name params {                                                        \
    log(#name);                                                                            \
    name##MulticastClosure_.call(vx::intercom::EventArgumentTraits<void params>::pack args); \
  }                                                                                        \
  std::string VXAppIntercom::add##Name##Handler(Name##Handler handler) {                   \
    return subscribe(name##MulticastClosure_, "add" #Name "Handler:", std::move(handler)); \
  }                                                                                        \
  bool VXAppIntercom::remove##Name##Handler(const std::string& token) {                    \
    return unsubscribe(name##MulticastClosure_, token);                                    \
  }
VX_APP_INTERCOM_MEMBERS(VX_INTERCOM_SLOT_DEFINITION, VX_INTERCOM_EVENT_DEFINITION)
#undef VX_INTERCOM_SLOT_DEFINITION
#undef VX_INTERCOM_EVENT_DEFINITION

std::vector<ns::UUID> VXAppIntercom::clickedOrSelectedItems(std::int64_t activeObjectSelectionKind) {
  log("clickedOrSelectedItems");
  if (const auto clicked = clickedNavigationPanelItem()) return {*clicked};
  if (auto clicked = clickedDashboardItems(); !clicked.empty()) return clicked;
  const auto kind = makeVXObjectSelectionUIKind(activeObjectSelectionKind);
  if (kind == VXObjectSelectionUIKind::dashboard && isDashboardFirstResponder()) return selectedDashboardItems();
  if (kind == VXObjectSelectionUIKind::dashboard || kind == VXObjectSelectionUIKind::navigationPanel)
    if (const auto selected = selectedNavigationPanelItem()) return {*selected};
  return {};
}
