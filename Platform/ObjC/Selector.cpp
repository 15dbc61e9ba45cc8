#include "Platform/ObjC/Selector.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>
#include <vector>

namespace objc {
namespace {

// Open addressing over the interned names. Readers probe the published slots without a lock; a
// writer adds under the mutex and, when the slots fill up, publishes a larger copy. Old copies stay
// alive, since a reader may still be probing one, and entries are never removed.
struct Slots {
  explicit Slots(std::size_t capacity) : mask(capacity - 1), entries(capacity) {}
  std::size_t mask;
  std::vector<std::atomic<const Selector::Info*>> entries;
};

struct Table {
  std::mutex mutex;
  std::atomic<const Slots*> published{nullptr};
  std::vector<std::unique_ptr<Slots>> generations;
  std::vector<std::unique_ptr<Selector::Info>> infos;
};

Table& table() {
  static Table* t = [] {
    auto* fresh = new Table;  // never destroyed: selectors outlive every static that holds one
    fresh->generations.push_back(std::make_unique<Slots>(1024));
    fresh->published.store(fresh->generations.back().get(), std::memory_order_release);
    return fresh;
  }();
  return *t;
}

const Selector::Info* find(const Slots& slots, std::string_view name, std::size_t hash) {
  for (std::size_t i = hash & slots.mask;; i = (i + 1) & slots.mask) {
    const Selector::Info* info = slots.entries[i].load(std::memory_order_acquire);
    if (!info) return nullptr;
    if (info->nameHash == hash && info->name == name) return info;
  }
}

void place(Slots& slots, const Selector::Info* info) {
  std::size_t i = info->nameHash & slots.mask;
  while (slots.entries[i].load(std::memory_order_relaxed)) i = (i + 1) & slots.mask;
  slots.entries[i].store(info, std::memory_order_release);
}

std::unique_ptr<Selector::Info> makeInfo(std::string_view name, std::size_t hash, std::uint32_t number) {
  auto info = std::make_unique<Selector::Info>(Selector::Info{std::string(name), hash, number, 0, false, false});
  const auto colons = static_cast<std::size_t>(std::count(name.begin(), name.end(), ':'));
  // "…:error:" ends with the out-argument; so do a one-argument "…WithError:" ("parentWithError:")
  // and a last keyword "withError:" ("loadAtURL:withError:"), whereas "…:didFailWithError:" and a
  // delegate's "…:didFail…:withError:" hand an error in.
  constexpr std::string_view withError = ":withError:";
  const bool endsWithError = colons > 1 && name.ends_with(withError) && [&] {
    const std::string_view before = name.substr(0, name.size() - withError.size());
    return !before.substr(before.rfind(':') + 1).starts_with("didFail");
  }();
  const bool error = (name.ends_with("error:") && (name.size() == 6 || name[name.size() - 7] == ':')) ||
                     (name.ends_with("WithError:") && colons == 1) || endsWithError;
  info->errorArgument = error;
  info->arguments = colons - (error ? 1 : 0);
  // "init…", or an addition's prefixed form such as "vx_initWithBase64String:". A prefix is lower
  // case: in "initWithVx_named:" the underscore belongs to the initializer's own words.
  const auto underscore = name.find('_');
  const bool prefixed = underscore != std::string_view::npos && name.find(':') > underscore &&
                        std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(underscore),
                                    [](char c) { return std::islower(static_cast<unsigned char>(c)); });
  const std::string_view base = prefixed ? name.substr(underscore + 1) : name;
  info->initializer = base.starts_with("init") &&
                      (base.size() == 4 || std::isupper(static_cast<unsigned char>(base[4])) || base[4] == ':');
  return info;
}

const Selector::Info* intern(Table& t, std::string_view name, std::size_t hash) {
  std::lock_guard lock(t.mutex);
  Slots* slots = t.generations.back().get();  // the published one
  if (const auto* known = find(*slots, name, hash)) return known;
  t.infos.push_back(makeInfo(name, hash, static_cast<std::uint32_t>(t.infos.size() + 1)));
  const Selector::Info* info = t.infos.back().get();
  if (t.infos.size() * 2 > slots->entries.size()) {
    t.generations.push_back(std::make_unique<Slots>(slots->entries.size() * 2));
    slots = t.generations.back().get();
    for (const auto& each : t.infos) place(*slots, each.get());
    t.published.store(slots, std::memory_order_release);
  } else {
    place(*slots, info);
  }
  return info;
}

}  // namespace

Selector::Selector(std::string_view name) {
  Table& t = table();
  const std::size_t hash = std::hash<std::string_view>{}(name);
  const Selector::Info* info = find(*t.published.load(std::memory_order_acquire), name, hash);
  info_ = info ? info : intern(t, name, hash);
}

}  // namespace objc
