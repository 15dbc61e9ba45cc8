#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/WebKit/WKContentWorld.h"

namespace ns {

// A script the user-content controller adds to every page, at the start or end of the document.
class WKUserScript final : public objc::Object {
 public:
  enum class InjectionTime : std::int64_t { atDocumentStart = 0, atDocumentEnd = 1 };
  static std::optional<InjectionTime> injectionTimeFromRawValue(std::int64_t rawValue);

  WKUserScript() = default;
  WKUserScript(std::string source, InjectionTime time, bool forMainFrameOnly, objc::Ref<WKContentWorld> world)
      : source_(std::move(source)), time_(time), forMainFrameOnly_(forMainFrameOnly), world_(std::move(world)) {}
  static objc::Ref<WKUserScript> make(std::string source, InjectionTime time, bool forMainFrameOnly,
                                      objc::Ref<WKContentWorld> world = WKContentWorld::pageWorld()) {
    return std::make_shared<WKUserScript>(std::move(source), time, forMainFrameOnly, std::move(world));
  }
  OBJC_OBJECT

  // The runtime's initialisers on an allocated script; an unknown injection time is a programming error.
  void initWithSource(std::string source, std::int64_t time, bool forMainFrameOnly, objc::Ref<WKContentWorld> world);

  const std::string& source() const { return source_; }
  InjectionTime injectionTime() const { return time_; }
  bool isForMainFrameOnly() const { return forMainFrameOnly_; }
  const objc::Ref<WKContentWorld>& contentWorld() const { return world_; }

 private:
  std::string source_;
  InjectionTime time_ = InjectionTime::atDocumentEnd;
  bool forMainFrameOnly_ = true;
  objc::Ref<WKContentWorld> world_ = WKContentWorld::pageWorld();
};

}  // namespace ns
