#include "Platform/AppKit/InterfaceBuilders.h"

#include <map>
#include <mutex>

#include "Platform/Base/Fatal.h"

namespace ns::InterfaceBuilders {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, Builder> builders;
  std::map<std::string, ViewBuilder> viewBuilders;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

bool add(const std::string& name, Builder builder) {
  auto& r = registry();
  const std::lock_guard lock(r.mutex);
  if (r.viewBuilders.contains(name) || !r.builders.emplace(name, std::move(builder)).second)
    ns::fatal("two builders for the interface file " + name);
  return true;
}

bool addView(const std::string& name, ViewBuilder builder) {
  auto& r = registry();
  const std::lock_guard lock(r.mutex);
  if (r.builders.contains(name) || !r.viewBuilders.emplace(name, std::move(builder)).second)
    ns::fatal("two builders for the interface file " + name);
  return true;
}

objc::Ref<View> buildView(const std::string& name, const objc::Id& owner) {
  ViewBuilder builder;
  {
    auto& r = registry();
    const std::lock_guard lock(r.mutex);
    const auto it = r.viewBuilders.find(name);
    if (it == r.viewBuilders.end()) return nullptr;
    builder = it->second;
  }
  return builder(owner);
}

objc::Ref<Window> build(const std::string& name, const objc::Id& owner) {
  Builder builder;
  {
    auto& r = registry();
    const std::lock_guard lock(r.mutex);
    const auto it = r.builders.find(name);
    if (it == r.builders.end()) return nullptr;
    builder = it->second;
  }
  return builder(owner);
}

}  // namespace ns::InterfaceBuilders
