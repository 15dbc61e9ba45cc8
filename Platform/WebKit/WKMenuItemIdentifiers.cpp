/*
 * Expands the header's identifier table into a constant array and answers both lookups from it, so
 * the list and the action mapping cannot drift apart.
 */
#include "Platform/WebKit/WKMenuItemIdentifiers.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <initializer_list>

namespace ns {
namespace {

struct Entry {
  std::string_view identifier;
  std::initializer_list<WebKitContextMenuAction> actions;
};

#define WK_MENU_ITEM_ENTRY(name, ...) Entry{"WKMenuItemIdentifier" #name, {__VA_ARGS__}},
constexpr Entry entries[] = {WK_MENU_ITEM_IDENTIFIERS(WK_MENU_ITEM_ENTRY)};
#undef WK_MENU_ITEM_ENTRY

}  // namespace

const std::vector<std::string>& WKMenuItemIdentifiers::all() {
  static const std::vector<std::string> identifiers = [] {
    std::vector<std::string> made;
    for (const auto& entry : entries) made.emplace_back(entry.identifier);
    return made;
  }();
  return identifiers;
}

// The returned view points at a string literal, so it stays valid for the whole run.
std::optional<std::string_view> WKMenuItemIdentifiers::forEngineAction(int action) {
  // Rows with an empty action list, such as LookUp, never match, so those identifiers appear only
  // in all().
  for (const auto& entry : entries)
    if (std::ranges::any_of(entry.actions, [action](WebKitContextMenuAction a) { return static_cast<int>(a) == action; }))
      return entry.identifier;
  return std::nullopt;
}

}  // namespace ns
