/*
 * Registers the two delegate protocols during static initialisation, taking their selectors from
 * the same macro lists that declare the delegate methods, and builds the error dictionary handed
 * over with a failed search or resolve.
 */
#include "Platform/Network/NetServiceDelegate.h"

#include "Platform/Network/NetService.h"
#include "Platform/Network/NetServiceBrowser.h"

namespace ns {

namespace {

const objc::ProtocolRegistration serviceDelegate{
    {.name = "NSNetServiceDelegate", .selectors = {NS_NET_SERVICE_DELEGATE_PROTOCOL(OBJC_PROTOCOL_SELECTOR, )}}};
const objc::ProtocolRegistration browserDelegate{
    {.name = "NSNetServiceBrowserDelegate",
     .selectors = {NS_NET_SERVICE_BROWSER_DELEGATE_PROTOCOL(OBJC_PROTOCOL_SELECTOR, )}}};

}  // namespace

objc::Dictionary netServicesErrorInfo(std::int64_t code) {
  return {{"NSNetServicesErrorCode", code}, {"NSNetServicesErrorDomain", std::int64_t{10}}};
}

}  // namespace ns
