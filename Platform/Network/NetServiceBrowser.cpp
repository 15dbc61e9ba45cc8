/*
 * Searches for services of one type through Avahi and reports to the delegate as they come and go.
 * searchForServicesOfType() starts the Avahi browser, whose events reach browsed() and are passed
 * on to found(), removed(), allForNow() or failed(). services_ merges the sightings of one service
 * on several interfaces and protocols into one entry. Finds are held back until Avahi has sent its
 * first batch and are reported one by one after that. Failure, stop() and destruction all release
 * the search through endBrowse().
 */
#include "Platform/Network/NetServiceBrowser.h"

#include <avahi-common/error.h>

#include <algorithm>
#include <utility>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Network/AvahiSession.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

std::string withDot(const char* name) { return std::string(name ? name : "") + "."; }

}  // namespace

OBJC_CLASS(NetServiceBrowser, "NSNetServiceBrowser",
           .alloc = objc::allocate<NetServiceBrowser>,
           .instanceMethods = {
                {"searchForServicesOfType:inDomain:", &NetServiceBrowser::searchForServicesOfType},
                {"stop", &NetServiceBrowser::stop},
            });

// The Avahi browser and its callback hold a raw pointer to this object, so the browser must be
// freed first.
NetServiceBrowser::~NetServiceBrowser() { endBrowse(); }

void NetServiceBrowser::searchForServicesOfType(const std::string& type, const std::string& domain) {
  const objc::Weak<NetServiceBrowser> weak = std::static_pointer_cast<NetServiceBrowser>(self());
  // Errors found while starting are told from the run loop, after this method has returned, and
  // only if the browser still exists then.
  const auto later = [weak](std::int64_t code) {
    RunLoop::current().perform(
        [weak, code] {
          if (const auto browser = weak.lock()) browser->failed(code);
        },
        {RunLoop::defaultMode});
  };
  if (searching_) {
    later(static_cast<std::int64_t>(NetServicesError::activityInProgress));
    return;
  }
  // The platform's types and domains end in a dot; Avahi's do not.
  if (type.size() < 2 || type.back() != '.' || (!domain.empty() && domain.back() != '.')) {
    // A type needs at least one character before its dot, so "." alone is refused. An empty domain
    // is allowed.
    later(static_cast<std::int64_t>(NetServicesError::badArgument));
    return;
  }
  int error = 0;
  AvahiClient* client = AvahiSession::current().client(error);
  if (!client) {
    later(static_cast<std::int64_t>(NetServicesError::unknown));
    return;
  }
  // "_http._tcp." becomes "_http._tcp".
  const std::string avahiType = type.substr(0, type.size() - 1);
  const std::string avahiDomain = domain.empty() ? std::string() : domain.substr(0, domain.size() - 1);
  // A null domain lets Avahi browse its default one.
  browser_ = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, avahiType.c_str(),
                                       avahiDomain.empty() ? nullptr : avahiDomain.c_str(),
                                       static_cast<AvahiLookupFlags>(0), &browsed, this);
  if (!browser_) {
    // Avahi keeps the reason on the client; only a malformed type or domain is blamed on the
    // caller.
    const int code = avahi_client_errno(client);
    later(static_cast<std::int64_t>(code == AVAHI_ERR_INVALID_SERVICE_TYPE || code == AVAHI_ERR_INVALID_DOMAIN_NAME
                                        ? NetServicesError::badArgument
                                        : NetServicesError::unknown));
    return;
  }
  // Set only once the browser exists, so a search that failed to start does not block the next
  // one.
  searching_ = true;
  // A later search on the same object gathers a first batch of its own.
  firstBatchDone_ = false;
  failureListener_ = AvahiSession::current().addFailureListener([weak] {
    if (const auto browser = weak.lock()) browser->failed(static_cast<std::int64_t>(NetServicesError::unknown));
  });
}

void NetServiceBrowser::browsed(AvahiServiceBrowser* browser, AvahiIfIndex interface, AvahiProtocol protocol,
                                AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                                AvahiLookupResultFlags, void* userdata) {
  auto* self = static_cast<NetServiceBrowser*>(userdata);
  // Drops events of a browser that is not the current one.
  if (browser != self->browser_) return;
  // Keeps the object alive through the delegate calls below, which may release the last other
  // reference.
  const auto keep = self->self();
  switch (event) {
    case AVAHI_BROWSER_NEW: self->found(interface, protocol, name ? name : "", withDot(type), withDot(domain)); return;
    case AVAHI_BROWSER_REMOVE:
      self->removed(interface, protocol, name ? name : "", withDot(type), withDot(domain));
      return;
    case AVAHI_BROWSER_ALL_FOR_NOW: self->allForNow(); return;
    case AVAHI_BROWSER_FAILURE: self->failed(static_cast<std::int64_t>(NetServicesError::unknown)); return;
    case AVAHI_BROWSER_CACHE_EXHAUSTED: return;
  }
}

void NetServiceBrowser::found(AvahiIfIndex interface, AvahiProtocol protocol, const std::string& name,
                              const std::string& type, const std::string& domain) {
  auto entry = std::find_if(services_.begin(), services_.end(), [&](const Found& f) {
    return f.service->name() == name && f.service->type() == type && f.service->domain() == domain;
  });
  if (entry != services_.end()) {
    // A known service is not reported again. Seen on one interface over IPv4 and IPv6, it is one
    // entry with two instances.
    entry->instances.insert({interface, protocol});
    return;
  }
  services_.push_back({NetService::make(domain, type, name), {{interface, protocol}}, false});
  // Until the first batch is complete the entry waits, unreported, for allForNow().
  if (!firstBatchDone_) return;
  services_.back().reported = true;
  // Copied out because the delegate may call stop(), which clears services_.
  const auto service = services_.back().service;
  if (const auto delegate = this->delegate())
    delegate->netServiceBrowserDidFindService(std::static_pointer_cast<NetServiceBrowser>(self()), service, false);
}

void NetServiceBrowser::removed(AvahiIfIndex interface, AvahiProtocol protocol, const std::string& name,
                                const std::string& type, const std::string& domain) {
  const auto entry = std::find_if(services_.begin(), services_.end(), [&](const Found& f) {
    return f.service->name() == name && f.service->type() == type && f.service->domain() == domain;
  });
  if (entry == services_.end()) return;
  entry->instances.erase({interface, protocol});
  // The service is gone only when its last instance is: of two, the first removal changes nothing
  // for the delegate.
  if (!entry->instances.empty()) return;
  // Both values are taken before the erase, which invalidates entry.
  const auto service = entry->service;
  const bool reported = entry->reported;
  services_.erase(entry);
  // A service that vanished before the first batch was reported was never announced, so its
  // removal is not either.
  if (!reported) return;
  if (const auto delegate = this->delegate())
    delegate->netServiceBrowserDidRemoveService(std::static_pointer_cast<NetServiceBrowser>(self()), service, false);
}

void NetServiceBrowser::allForNow() {
  // Only the first such event of a search releases the batch.
  if (firstBatchDone_) return;
  firstBatchDone_ = true;
  // A separate list, as the delegate may change services_ during the calls below.
  std::vector<objc::Ref<NetService>> batch;
  for (auto& entry : services_) {
    if (entry.reported) continue;
    entry.reported = true;
    batch.push_back(entry.service);
  }
  const auto me = std::static_pointer_cast<NetServiceBrowser>(self());
  // The last argument says whether more follow at once: for three services it is true, true,
  // false. The delegate is fetched anew for each, so one that has gone or been replaced is
  // respected.
  for (std::size_t i = 0; i < batch.size(); ++i)
    if (const auto delegate = this->delegate()) delegate->netServiceBrowserDidFindService(me, batch[i], i + 1 < batch.size());
}

void NetServiceBrowser::failed(std::int64_t code) {
  // Ended before the delegate is told, so that it can start a new search from the call.
  endBrowse();
  if (const auto delegate = this->delegate())
    delegate->netServiceBrowserDidNotSearch(std::static_pointer_cast<NetServiceBrowser>(self()),
                                            netServicesErrorInfo(code));
}

// May be called with nothing running: members already cleared are skipped. The found services are
// forgotten without removal messages.
void NetServiceBrowser::endBrowse() {
  if (browser_) avahi_service_browser_free(std::exchange(browser_, nullptr));
  if (failureListener_) AvahiSession::current().removeFailureListener(std::exchange(failureListener_, 0));
  searching_ = false;
  services_.clear();
}

void NetServiceBrowser::stop() {
  // Without a search there is nothing to end and the delegate gets no message.
  if (!searching_) return;
  endBrowse();
  // Told on the run loop, after the caller's own work.
  const objc::Weak<NetServiceBrowser> weak = std::static_pointer_cast<NetServiceBrowser>(self());
  RunLoop::current().perform(
      [weak] {
        const auto browser = weak.lock();
        if (!browser) return;
        if (const auto delegate = browser->delegate()) delegate->netServiceBrowserDidStopSearch(browser);
      },
      {RunLoop::defaultMode});
}

}  // namespace ns
