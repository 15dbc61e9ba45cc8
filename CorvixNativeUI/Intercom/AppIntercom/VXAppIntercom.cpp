/*
 * Assembles the switchboard's registration, owns its logging and combines several of its members
 * into one answer about the current selection. The forwarding members come from the group files,
 * which supply their selectors as rows that are joined here into one class table. Results of
 * adding and removing event handlers also end up here, where problems are turned into messages for
 * the system log.
 */
#include "CorvixNativeUI/Intercom/AppIntercom/VXAppIntercom.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Intercom/AppIntercom/VXAppIntercomGroups.h"
#include "CorvixNativeUI/Intercom/AppIntercom/VXObjectSelectionUIKind.h"
#include "CorvixNativeUI/Core/Logging/VXNilLogger.h"
#include "Platform/Foundation/SystemLog.h"

namespace {

std::vector<objc::MethodDef> instanceMethods() {
  std::vector<objc::MethodDef> methods{
      {"logger", &VXAppIntercom::logger},
      {"setLogger:", &VXAppIntercom::setLogger},
      {"clickedOrSelectedItemsActiveObjectSelectionKind:", &VXAppIntercom::clickedOrSelectedItems},
  };
  // Each group is a function that builds its rows when called, so this does not rely on the order
  // in which static objects of different files are initialised. A group left out of this list has
  // its members compiled but its selectors unregistered.
  for (auto group : {vx::intercom::navigationMethods, vx::intercom::tabsMethods, vx::intercom::windowMethods}) {
    auto rows = group();
    methods.insert(methods.end(), rows.begin(), rows.end());
  }
  return methods;
}

}  // namespace

VX_CLASS(VXAppIntercom, .instanceMethods = instanceMethods(), .classMethods = {{"shared", &VXAppIntercom::shared}});

// Starts with a logger object rather than null; together with the check in setLogger this keeps
// logger_ usable without a test in log.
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

// Subscribers left registered and tokens that were never issued are faults of the managed program;
// the system log tells its developers, callers see no difference.
void VXAppIntercom::handleMulticastClosureAddHandlerResult(const VXMulticastClosureAddHandlerResult& result) {
  // Both are needed: the threshold is dereferenced for the message below.
  if (!result.warning || !result.handlerThreshold) return;
  ns::systemLog(fmt::format(
      "The number of registered multicast closure handlers for \"{}\" has exceeded the threshold of {}. Have you "
      "forgotten to call removeHandler to unregister your handler? Forgetting to call removeHandler will lead to a "
      "memory leak. Alternatively, if this is a false positive, you might want to consider increasing the threshold.",
      result.closureIdentifier, *result.handlerThreshold));
}

void VXAppIntercom::handleMulticastClosureRemoveHandlerResult(const VXMulticastClosureRemoveHandlerResult& result) {
  if (!result.error) return;
  // Stays empty for an error without a case, and the message then ends after the error's name.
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

// A click beats a selection, and a clicked panel item beats clicked dashboard items. For the
// dashboard kind, the dashboard's selection counts only while it is first responder, and is then
// returned even if empty; otherwise the panel's selected item is used. A kind that is neither
// dashboard nor panel gives an empty list. Each member asked runs its handler and logs its own
// name, so one call can leave several log lines.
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
