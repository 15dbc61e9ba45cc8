// The fake of 1Password's data model framework: vaults, categories, items and their parts.
#include "OnePasswordKit/testdata/FakeFrameworks/FakeOnePasswordObject.h"

#include <algorithm>

#include "Platform/ObjC/Send.h"

namespace {

// An item that does not respond to "title", or answers it with something other than a string,
// counts as having the empty title and so sorts ahead of titled items. The check comes first so
// that sorting never sends "title" to an object that lacks it.
std::string titleOf(const objc::Value& item) {
  const objc::Value title = objc::respondsToSelector(item, "title") ? objc::send(item, "title") : objc::Value();
  return title.string() ? *title.string() : "";
}

// 1Password's order of a list of items: by title, favourites first when asked.
objc::Value sortAlphabetically(std::span<const objc::Value> args, ns::ErrorRef*) {
  // Both arguments are read by position, as the selector's two colons promise. A first argument
  // that is not an array gives an empty value instead of a list.
  if (!args[0].array()) return {};
  objc::Array items = *args[0].array();
  const bool favoritesOnTop = args[1].boolValue();
  // The sort is stable, so items that compare equal keep their incoming order. Titles compare
  // character by character, case included: "Zoo" comes before "apple".
  std::ranges::stable_sort(items, [&](const objc::Value& a, const objc::Value& b) {
    if (favoritesOnTop) {
      // The title decides only between two favourites or two others. With favourites on top, the
      // titles b (favourite), a, c (favourite) come out as b, c, a; without it, as a, b, c.
      const bool fa = objc::send<bool>(a, "isFavorite"), fb = objc::send<bool>(b, "isFavorite");
      if (fa != fb) return fa;
    }
    return titleOf(a) < titleOf(b);
  });
  return items;
}

// The constant exists for its initializer, which runs with the library's static initialization and
// so registers the classes on loading.
const bool registered = [] {
  registerFakeClass({.name = "OPProfile",
                     .selectors = {"oid", "uuid", "displayedProfileName", "categoryWithUUID:", "allDisplayedCategories"},
                     .optionalSelectors = {"menuIcon"}});
  registerFakeClass({.name = "OPCategory",
                     .selectors = {"uuid", "oid", "detailIcon", "listIcon", "menuIcon", "displayOrder",
                                   "localizedPluralName", "localizedSingularName", "compare:"},
                     .optionalSelectors = {"sourceIconForBackgroundStyle:", "sourceIcon"}});
  registerFakeClass({.name = "OPItem",
                     .selectors = {"uuid", "title", "username", "password", "tags", "hasCustomIcon", "isFavorite",
                                   "miniIcon", "listIcon", "detailIcon", "displayOrder", "notesPlain", "URLString",
                                   "fieldSections", "attachmentsLoaded", "attachments", "convertToLogin",
                                   "hasLoginFields", "loginFields"},
                     .classSelectors = {"sortAlphabetically:favoritesOnTop:"}});
  // What a login's "loginFields" answers: its fields, and the two it designates.
  registerFakeClass({.name = "OPLoginFieldCollection", .selectors = {"allObjects", "usernameField", "passwordField"}});
  registerFakeClass({.name = "OPLoginField",
                     .selectors = {"isTextArea", "isRadio", "isCheckbox", "isButton", "isConcealed", "canConflict",
                                   "designatedAsPassword", "designatedAsUsername", "htmlId", "designation", "type",
                                   "value", "name"}});
  registerFakeClass({.name = "OPFieldSection", .selectors = {"name", "title", "isEmpty", "dictionaryRepresentation"}});
  // Gives the class selector declared for OPItem above a working answer, so lists come back sorted
  // without a test scripting it.
  FakeOnePasswordClass::answer("OPItem", "sortAlphabetically:favoritesOnTop:", sortAlphabetically);
  registerFakeClass({.name = "OPItemAttachment",
                     .selectors = {"uuid", "filename", "isExternal", "isFolder", "externalFileURL", "contents"}});
  return true;
}();

}  // namespace
