#pragma once

#include <avahi-client/lookup.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Network/NetService.h"
#include "Platform/Network/NetServiceDelegate.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// Browses one service type in one domain over Avahi (NSNetServiceBrowser), on the run loop of the
// thread that starts the search. The first batch is held until Avahi has reported all it knows and
// then delivered with more-coming true for all but the last; later finds come one by one. Each
// service (name, type, domain) is reported once, however many interfaces announce it, and removed
// with its last announcement.
class NetServiceBrowser final : public objc::Object {
 public:
  NetServiceBrowser() = default;
  ~NetServiceBrowser() override;
  static objc::Ref<NetServiceBrowser> make() { return std::make_shared<NetServiceBrowser>(); }
  OBJC_OBJECT

  objc::Ref<NetServiceBrowserDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<NetServiceBrowserDelegate>& delegate) { delegate_ = delegate; }
  // An empty domain browses the default domains.
  void searchForServicesOfType(const std::string& type, const std::string& domain);
  void stop();

 private:
  struct Found {
    objc::Ref<NetService> service;
    std::set<std::pair<AvahiIfIndex, AvahiProtocol>> instances;
    bool reported = false;
  };
  static void browsed(AvahiServiceBrowser* browser, AvahiIfIndex interface, AvahiProtocol protocol,
                      AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                      AvahiLookupResultFlags flags, void* userdata);
  void found(AvahiIfIndex interface, AvahiProtocol protocol, const std::string& name, const std::string& type,
             const std::string& domain);
  void removed(AvahiIfIndex interface, AvahiProtocol protocol, const std::string& name, const std::string& type,
               const std::string& domain);
  void allForNow();
  // Ends the search and tells the delegate it could not search.
  void failed(std::int64_t code);
  void endBrowse();

  objc::Weak<NetServiceBrowserDelegate> delegate_;
  AvahiServiceBrowser* browser_ = nullptr;
  bool searching_ = false;
  bool firstBatchDone_ = false;
  std::vector<Found> services_;
  std::uint64_t failureListener_ = 0;
};

}  // namespace ns
