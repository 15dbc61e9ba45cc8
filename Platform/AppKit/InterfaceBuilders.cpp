/*
 * Keeps a process-wide table from interface file names to the functions that build their contents.
 * Code registers a builder through one of the add functions, and later a caller asks for the
 * window, the view or the list of top-level objects by name. One mutex guards the three maps, and
 * a name may appear in just one of them. Lookups copy the builder out under the lock and run it
 * after the lock is released.
 */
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
  std::map<std::string, ObjectsBuilder> objectsBuilders;

  // The caller must already hold the mutex; locking here would deadlock the add functions, which
  // call this under their own lock.
  bool hasLocked(const std::string& name) const {
    return builders.contains(name) || viewBuilders.contains(name) || objectsBuilders.contains(name);
  }
};

Registry& registry() {
  // Constructed on first use, so registrations made during static initialisation work whatever
  // order the source files are initialised in.
  static Registry instance;
  return instance;
}

}  // namespace

bool add(const std::string& name, Builder builder) {
  auto& r = registry();
  const std::lock_guard lock(r.mutex);
  if (r.hasLocked(name)) ns::fatal("two builders for the interface file " + name);
  r.builders.emplace(name, std::move(builder));
  return true;
}

bool addView(const std::string& name, ViewBuilder builder) {
  auto& r = registry();
  const std::lock_guard lock(r.mutex);
  if (r.hasLocked(name)) ns::fatal("two builders for the interface file " + name);
  r.viewBuilders.emplace(name, std::move(builder));
  return true;
}

bool addObjects(const std::string& name, ObjectsBuilder builder) {
  auto& r = registry();
  const std::lock_guard lock(r.mutex);
  if (r.hasLocked(name)) ns::fatal("two builders for the interface file " + name);
  r.objectsBuilders.emplace(name, std::move(builder));
  return true;
}

bool has(const std::string& name) {
  auto& r = registry();
  const std::lock_guard lock(r.mutex);
  return r.hasLocked(name);
}

std::optional<objc::Array> buildTopLevelObjects(const std::string& name, const objc::Id& owner) {
  // Copied out so that the builder runs unlocked: std::mutex is not recursive, and a builder that
  // builds another named interface would otherwise deadlock.
  ObjectsBuilder builder;
  {
    auto& r = registry();
    const std::lock_guard lock(r.mutex);
    if (const auto it = r.objectsBuilders.find(name); it != r.objectsBuilders.end()) builder = it->second;
  }
  if (builder) return builder(owner);
  // A name has one kind of builder, so the order of these attempts does not affect which one runs.
  // A builder that returns null also ends in nullopt.
  if (const auto window = build(name, owner)) return objc::Array{objc::Value(window)};
  if (const auto view = buildView(name, owner)) return objc::Array{objc::Value(view)};
  return std::nullopt;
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
