#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Networking/Bonjour/VXBonjourInventoryManagerDelegate.h"
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourManager.h"

// One inventory of the computers announcing any of several service types: one manager per type in
// the default browsing domains, their resolved services listed type by type.
class VXBonjourInventoryManager final : public objc::Object, public VXBonjourManagerDelegate {
 public:
  VXBonjourInventoryManager() = default;
  ~VXBonjourInventoryManager() override;
  static objc::Ref<VXBonjourInventoryManager> make(std::vector<std::string> serviceTypes);
  OBJC_OBJECT

  // The runtime's initWithServiceTypes: (and init, with every type of VXBonjourServiceTypes).
  void initWithServiceTypes(std::vector<std::string> serviceTypes);
  objc::Ref<VXBonjourInventoryManagerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXBonjourInventoryManagerDelegate>& delegate) { delegate_ = delegate; }
  const std::vector<std::string>& serviceTypes() const { return serviceTypes_; }
  VXBonjourServices resolvedServices() const;
  void beginSearching();
  void endSearching();

  void bonjourManagerDidFinishIncrementalSearch(const objc::Ref<VXBonjourManager>&, const VXBonjourServices&) override;
  void bonjourManagerDidFinishSearch(const objc::Ref<VXBonjourManager>&, const VXBonjourServices&) override;
  void bonjourManagerDidCancelSearch(const objc::Ref<VXBonjourManager>&) override;
  void bonjourManagerDidFail(const objc::Ref<VXBonjourManager>&, std::int64_t, std::int64_t) override;
  void bonjourManagerDidFailWithUnknownError(const objc::Ref<VXBonjourManager>&) override;

 private:
  void update();

  objc::Weak<VXBonjourInventoryManagerDelegate> delegate_;
  std::vector<std::string> serviceTypes_;
  std::vector<objc::Ref<VXBonjourManager>> bonjourManagers_;
};
