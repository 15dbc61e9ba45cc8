// The fake of 1Password's data model framework: vaults, categories, items and their parts.
#include "OnePasswordKit/testdata/FakeFrameworks/FakeOnePasswordObject.h"

namespace {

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
  registerFakeClass({.name = "OPItemAttachment",
                     .selectors = {"uuid", "filename", "isExternal", "isFolder", "externalFileURL", "contents"}});
  return true;
}();

}  // namespace
