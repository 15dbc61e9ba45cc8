#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

struct OperatingSystemVersion {
  std::int64_t majorVersion = 0;
  std::int64_t minorVersion = 0;
  std::int64_t patchVersion = 0;
  friend auto operator<=>(const OperatingSystemVersion&, const OperatingSystemVersion&) = default;
};

// What the process knows about itself and the system it runs on. The system version is the one
// place that version checks read; it can be set, so code that depends on it can be tested.
class ProcessInfo final : public objc::Object {
 public:
  // This platform has no such version of its own. It reports a current one, so that nothing is
  // switched off as too old.
  static constexpr OperatingSystemVersion defaultOperatingSystemVersion{14, 0, 0};

  static ProcessInfo& processInfo();
  // The same shared object, as the runtime hands it out (NSProcessInfo processInfo).
  static const objc::Ref<ProcessInfo>& shared();
  OBJC_OBJECT

  OperatingSystemVersion operatingSystemVersion() const;
  void setOperatingSystemVersion(OperatingSystemVersion version);
  bool isOperatingSystemAtLeastVersion(OperatingSystemVersion version) const;
  // The version number of the user-interface library that ships with the reported system.
  double appKitVersionNumber() const;
  std::int64_t processIdentifier() const;
  // The process's environment variables as they are now.
  std::map<std::string, std::string> environment() const;

 private:
  mutable std::mutex mutex_;
  OperatingSystemVersion version_ = defaultOperatingSystemVersion;
};

}  // namespace ns
