#pragma once

#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

// Where scripts run: the page's own world, the default world of the application's scripts, or a
// named world of its own. Worlds of the same name are the same world.
class WKContentWorld final : public objc::Object {
 public:
  enum class Kind { page, defaultClient, named };
  WKContentWorld(Kind kind, std::optional<std::string> name) : kind_(kind), name_(std::move(name)) {}

  static const objc::Ref<WKContentWorld>& pageWorld();
  static const objc::Ref<WKContentWorld>& defaultClientWorld();
  static objc::Ref<WKContentWorld> worldWithName(const std::string& name);

  OBJC_OBJECT
  bool isEqual(const objc::Value& other) const override;
  std::uint64_t hash() const override;

  Kind kind() const { return kind_; }
  // Nil for the page world and the default client world.
  const std::optional<std::string>& name() const { return name_; }
  // The engine's name for the world; none for the page world.
  std::optional<std::string> engineWorldName() const;

 private:
  Kind kind_;
  std::optional<std::string> name_;
};

}  // namespace ns
