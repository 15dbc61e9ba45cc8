#include "Platform/ObjC/Selector.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace objc {
namespace {

struct Table {
  std::mutex mutex;
  std::unordered_map<std::string_view, std::unique_ptr<Selector::Info>> entries;
};

Table& table() {
  static Table* t = new Table;  // never destroyed: selectors outlive every static that holds one
  return *t;
}

Selector::Info* makeInfo(std::string_view name) {
  auto info = new Selector::Info{std::string(name), 0, false, false};
  const auto colons = static_cast<std::size_t>(std::count(name.begin(), name.end(), ':'));
  // "…:error:" ends with the out-argument; so does a one-argument "…WithError:" ("parentWithError:"),
  // whereas "…:didFailWithError:" hands an error in.
  const bool error = (name.ends_with("error:") && (name.size() == 6 || name[name.size() - 7] == ':')) ||
                     (name.ends_with("WithError:") && colons == 1);
  info->errorArgument = error;
  info->arguments = colons - (error ? 1 : 0);
  // "init…", or an addition's prefixed form such as "vx_initWithBase64String:".
  const auto underscore = name.find('_');
  const std::string_view base =
      underscore != std::string_view::npos && name.find(':') > underscore ? name.substr(underscore + 1) : name;
  info->initializer = base.starts_with("init") &&
                      (base.size() == 4 || std::isupper(static_cast<unsigned char>(base[4])) || base[4] == ':');
  return info;
}

}  // namespace

Selector::Selector(std::string_view name) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.entries.find(name);
  if (it == t.entries.end()) {
    std::unique_ptr<Info> info(makeInfo(name));
    const std::string_view key = info->name;
    it = t.entries.emplace(key, std::move(info)).first;
  }
  info_ = it->second.get();
}

}  // namespace objc
