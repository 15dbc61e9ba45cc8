// The fake of 1Password's cryptography framework: the key objects.
#include "OnePasswordKit/testdata/FakeFrameworks/FakeOnePasswordObject.h"

#ifdef FAKE_NEEDS_GENERATED_CODE
// This copy binds to a symbol of a framework loaded after it, so it loads only on the second try.
extern "C" int fakeOnePasswordGeneratedCodeVersion;
[[gnu::used]] int* const generatedCodeVersion = &fakeOnePasswordGeneratedCodeVersion;
#endif

namespace {

const bool registered = [] {
  registerFakeClass({.name = "OPSymmetricKey", .selectors = {}});
  return true;
}();

}  // namespace
