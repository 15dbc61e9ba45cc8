/*
 * Implements an ordered group of algorithms with a remembered default list, and its bridge to
 * Objective-C. Bridge calls first turn loose values into checked strings, entries and lists, then
 * call the C++ methods, which do the index checks themselves and so protect both kinds of caller.
 * The current list and the defaults share their entry objects, so order and membership can differ
 * between them while an entry's enabled flag is common to both.
 */
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherCategory.h"

#include <algorithm>
#include <optional>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXSSHCipherCategory;

[[noreturn]] void invalid(const std::string& selector, const std::string& why) {
  throw ns::Exception("NSInvalidArgumentException", "-[VXSSHCipherCategory " + selector + "]: " + why);
}

std::string required(const std::optional<std::string>& text, const std::string& selector) {
  if (!text) invalid(selector, "nil string");
  return *text;
}

// An array from the bridge, every entry an algorithm; anything else changes nothing.
C::Ciphers ciphersFrom(const objc::Value& value, const std::string& selector) {
  // A value that is no array, nil included, is refused here, whereas an empty array is accepted
  // and gives an empty list.
  const objc::Array* array = value.array();
  if (!array) invalid(selector, "an array of VXSSHCipher is required");
  C::Ciphers ciphers;
  ciphers.reserve(array->size());
  for (const auto& entry : *array) {
    const objc::Id* object = entry.object();
    // An entry that is no object and an object of another class both end as null, so one test
    // below covers both. The list under construction is local, so raising halfway leaves the
    // category untouched.
    auto cipher = object ? std::dynamic_pointer_cast<VXSSHCipher>(*object) : nullptr;
    if (!cipher) invalid(selector, "an entry is not a VXSSHCipher");
    ciphers.push_back(std::move(cipher));
  }
  return ciphers;
}

// Unlike an array's entries, a single argument has no list around it, but the same two failures
// apply: not an object, or not an algorithm.
objc::Ref<VXSSHCipher> cipherFrom(const objc::Value& value, const std::string& selector) {
  const objc::Id* object = value.object();
  auto cipher = object ? std::dynamic_pointer_cast<VXSSHCipher>(*object) : nullptr;
  if (!cipher) invalid(selector, "a VXSSHCipher is required");
  return cipher;
}

[[noreturn]] void outOfRange(const char* selector, std::int64_t index, std::size_t count) {
  throw ns::Exception("NSRangeException", std::string("-[VXSSHCipherCategory ") + selector + "]: index " +
                                              std::to_string(index) + " beyond bounds of " + std::to_string(count) +
                                              " ciphers");
}

}  // namespace

VX_CLASS(VXSSHCipherCategory,
         .instanceMethods = {
             {"init", [](C&) {}},
             {"initWithIdentifier:name:ciphers:",
              [](C& self, const std::optional<std::string>& identifier, const std::optional<std::string>& name,
                 const objc::Value& ciphers) {
                // All three arguments are converted before the object is touched, so a bad list
                // cannot leave a category with a new name and old entries.
                const std::string selector = "initWithIdentifier:name:ciphers:";
                auto checkedIdentifier = required(identifier, selector);
                auto checkedName = required(name, selector);
                auto list = ciphersFrom(ciphers, selector);
                self.initWithIdentifier(std::move(checkedIdentifier), std::move(checkedName), std::move(list));
              }},
             {"identifier", &C::identifier},
             {"setIdentifier:",
              [](C& self, const std::optional<std::string>& text) { self.setIdentifier(required(text, "setIdentifier:")); }},
             {"name", &C::name},
             {"setName:", [](C& self, const std::optional<std::string>& text) { self.setName(required(text, "setName:")); }},
             {"ciphers", &C::ciphers},
             {"setCiphers:", [](C& self, const objc::Value& value) { self.setCiphers(ciphersFrom(value, "setCiphers:")); }},
             {"cipherDefaults", &C::cipherDefaults},
             {"numberOfEnabledCiphers", &C::numberOfEnabledCiphers},
             {"resetToDefaults", &C::resetToDefaults},
             {"insertCipher:at:",
              [](C& self, const objc::Value& cipher, std::int64_t index) {
                self.insertCipher(cipherFrom(cipher, "insertCipher:at:"), index);
              }},
             {"removeCipherAt:", &C::removeCipherAt},
             {"cipherAt:", &C::cipherAt},
         });

objc::Ref<C> C::make(std::string identifier, std::string name, Ciphers ciphers) {
  auto category = std::make_shared<C>();
  category->initWithIdentifier(std::move(identifier), std::move(name), std::move(ciphers));
  return category;
}

void C::initWithIdentifier(std::string identifier, std::string name, Ciphers ciphers) {
  identifier_ = std::move(identifier);
  name_ = std::move(name);
  // Copied before the move below, which empties the argument. The copy duplicates the references
  // only, so both lists point to the same entries.
  cipherDefaults_ = ciphers;
  ciphers_ = std::move(ciphers);
}

// Counted afresh on each call, because entries can be switched through their own setters without
// the category hearing of it. An empty list gives 0.
std::uint64_t C::numberOfEnabledCiphers() const {
  return static_cast<std::uint64_t>(std::ranges::count_if(ciphers_, [](const auto& cipher) { return cipher->enabled(); }));
}

void C::resetToDefaults() {
  // Assigning a copy keeps the defaults intact for the next reset. Entries inserted since drop
  // out, and removed ones return in their original order.
  ciphers_ = cipherDefaults_;
  // The flags have to be set again because the defaults hold the same objects as the edited list:
  // an entry disabled by the user is disabled in the defaults too.
  for (const auto& cipher : ciphers_) cipher->setEnabled(cipher->secure());
}

void C::insertCipher(const objc::Ref<VXSSHCipher>& cipher, std::int64_t index) {
  if (!cipher) invalid("insertCipher:at:", "a VXSSHCipher is required");
  // An index equal to the size is allowed and appends: with 2 entries, 0 to 2 are accepted and 3
  // raises. Negative indexes are caught before the cast to unsigned.
  if (index < 0 || static_cast<std::uint64_t>(index) > ciphers_.size()) outOfRange("insertCipher:at:", index, ciphers_.size());
  ciphers_.insert(ciphers_.begin() + index, cipher);
}

void C::removeCipherAt(std::int64_t index) {
  // Stricter than insertion, since an entry must exist at the index: with 2 entries only 0 and 1
  // pass, and an empty list accepts none.
  if (index < 0 || static_cast<std::uint64_t>(index) >= ciphers_.size()) outOfRange("removeCipherAt:", index, ciphers_.size());
  ciphers_.erase(ciphers_.begin() + index);
}

objc::Ref<VXSSHCipher> C::cipherAt(std::int64_t index) const {
  if (index < 0 || static_cast<std::uint64_t>(index) >= ciphers_.size()) outOfRange("cipherAt:", index, ciphers_.size());
  return ciphers_[static_cast<std::size_t>(index)];
}
