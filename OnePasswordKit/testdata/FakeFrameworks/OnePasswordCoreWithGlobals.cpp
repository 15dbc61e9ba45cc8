// A fake of 1Password's core framework that has the shared globals with the default database
// locations; which of the three locations they answer is up to each test.
#include "OnePasswordKit/testdata/FakeFrameworks/FakeOnePasswordObject.h"

namespace {

const bool registered = [] {
  registerFakeClass({.name = "OPGlobals",
                     .selectors = {},
                     .optionalSelectors = {"defaultOP4DatabaseURL", "defaultDatabaseURL", "defaultB5DatabaseURL"},
                     .classSelectors = {"sharedGlobals"}});
  return true;
}();

}  // namespace
