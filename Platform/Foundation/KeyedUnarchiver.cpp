/*
 * Opens an archive by checking its outer shape, then makes values and objects from it as they are
 * asked for by key. The last of scopes_ is the dictionary being read; decoding an object pushes
 * that object's own values, sends "initWithCoder:" with the unarchiver and pops them afterwards,
 * so nested reads see only their own keys. Substitute classes and external objects have to be set
 * before the entries that need them are decoded. Missing keys and entries of the wrong shape read
 * as nil, zero or false; unarchivedObject turns a nil root into an error.
 */
#include "Platform/Foundation/KeyedUnarchiver.h"

#include <algorithm>

#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

ErrorRef notAnArchiveError() {
  return Error::make(CocoaErrorDomain, PropertyListReadCorruptError,
                     {{LocalizedDescriptionKey, "The data couldn\u2019t be read because it isn\u2019t in the correct format."}});
}

// What a readable archive without the object asked for gives.
ErrorRef readError() {
  return Error::make(CocoaErrorDomain, 4864,
                     {{LocalizedDescriptionKey, "The data couldn\u2019t be read because it isn\u2019t in the correct format."}});
}

// Gives null both for a missing key and for an entry that is no dictionary. The pointer leads into
// the scope, so it must not be used after scopes_ changes.
const objc::Dictionary* entryOf(const objc::Dictionary& scope, const std::string& key) {
  const auto it = scope.find(key);
  return it == scope.end() ? nullptr : it->second.dictionary();
}

}  // namespace

// There is no allocator and init is unavailable: an unarchiver gets its first scope from make and
// has nothing to read without it.
OBJC_CLASS(KeyedUnarchiver, "NSKeyedUnarchiver",
           .instanceMethods = {
               objc::unavailableInit(),
               {"requiresSecureCoding", &KeyedUnarchiver::requiresSecureCoding},
               {"setRequiresSecureCoding:", &KeyedUnarchiver::setRequiresSecureCoding},
               {"containsValueForKey:", &KeyedUnarchiver::containsValueForKey},
               {"decodeObjectForKey:", &KeyedUnarchiver::decodeObject},
               {"decodeBoolForKey:", &KeyedUnarchiver::decodeBool},
               {"decodeIntegerForKey:", &KeyedUnarchiver::decodeInteger},
               {"decodeDoubleForKey:", &KeyedUnarchiver::decodeDouble},
               {"finishDecoding", &KeyedUnarchiver::finishDecoding},
               {"setClass:forClassName:",
                [](KeyedUnarchiver& self, const objc::Value& cls, const std::string& name) {
                  self.setClassForClassName(cls.cls(), name);
                }},
           },
           .classMethods = {
               {"unarchiverForReadingFromData:error:",
                [](const Data& data) -> Result<objc::Ref<KeyedUnarchiver>> { return KeyedUnarchiver::make(data); }},
               {"unarchivedObjectOfClass:fromData:error:",
                [](const objc::Value& cls, const Data& data) -> Result<objc::Value> {
                  if (!cls.cls()) return failure(readError());
                  return KeyedUnarchiver::unarchivedObject({cls.cls()}, data);
                }},
               {"unarchivedObjectOfClasses:fromData:error:",
                [](const objc::Array& classes, const Data& data) -> Result<objc::Value> {
                  std::vector<const objc::Class*> allowed;
                  for (const auto& cls : classes)
                    if (cls.cls()) allowed.push_back(cls.cls());
                  // An empty list would mean any class to unarchivedObject, so it is refused here.
                  if (allowed.empty()) return failure(readError());
                  return KeyedUnarchiver::unarchivedObject(allowed, data);
                }},
           });

Result<objc::Value> KeyedUnarchiver::unarchivedObject(const std::vector<const objc::Class*>& classes, const Data& data) {
  auto unarchiver = make(data);
  if (!unarchiver) return failure(unarchiver.error());
  auto root = (*unarchiver)->decodeObject(KeyedArchive::rootKey);
  if (root.isNil()) return failure(readError());
  // One matching class is enough, and an empty list lets a root of any class through.
  if (!classes.empty() && std::ranges::none_of(classes, [&](const objc::Class* cls) { return objc::isKindOfClass(root, *cls); }))
    return failure(readError());
  return root;
}

Result<objc::Ref<KeyedUnarchiver>> KeyedUnarchiver::make(const Data& data) {
  const auto root = readPropertyList(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  if (!root) return failure(notAnArchiveError());
  const auto* dictionary = root->dictionary();
  // Without a dictionary these iterators belong to no container; the condition below tests the
  // dictionary first, so they are not compared then.
  const auto archiver = dictionary ? dictionary->find(KeyedArchive::archiverKey) : objc::Dictionary::const_iterator{};
  const auto top = dictionary ? dictionary->find(KeyedArchive::topKey) : objc::Dictionary::const_iterator{};
  if (!dictionary || archiver == dictionary->end() || top == dictionary->end() || !archiver->second.string() ||
      *archiver->second.string() != KeyedArchive::archiverName || !top->second.dictionary())
    return failure(notAnArchiveError());
  auto unarchiver = std::make_shared<KeyedUnarchiver>();
  // The scope is a copy, as root is gone when this returns.
  unarchiver->scopes_.push_back(*top->second.dictionary());
  return unarchiver;
}

void KeyedUnarchiver::setClassForClassName(const objc::Class* cls, const std::string& name) {
  if (cls)
    substitutes_[name] = cls;
  else
    substitutes_.erase(name);
}

void KeyedUnarchiver::setExternalObject(const std::string& name, const objc::Value& object) {
  externals_[name] = object;
}

// True for any entry that is a dictionary, even one whose object decodeObject cannot make.
bool KeyedUnarchiver::containsValueForKey(const std::string& key) const {
  return !scopes_.empty() && entryOf(scopes_.back(), key) != nullptr;
}

// Gives only entries written as plain values; an object or external entry comes back nil, which
// the number readers below turn into false or zero.
objc::Value KeyedUnarchiver::plainValue(const std::string& key) const {
  const auto* entry = scopes_.empty() ? nullptr : entryOf(scopes_.back(), key);
  const auto it = entry ? entry->find(KeyedArchive::valueKey) : objc::Dictionary::const_iterator{};
  return entry && it != entry->end() ? it->second : objc::Value();
}

objc::Value KeyedUnarchiver::decodeObject(const std::string& key) {
  if (finished_ || scopes_.empty()) return {};
  const auto* entry = entryOf(scopes_.back(), key);
  if (!entry) return {};
  if (entry->contains(KeyedArchive::valueKey)) return plainValue(key);
  if (const auto external = entry->find(KeyedArchive::externalKey); external != entry->end()) {
    const auto* name = external->second.string();
    const auto it = name ? externals_.find(*name) : externals_.end();
    // A name the caller has given no object for reads as nil.
    return it == externals_.end() ? objc::Value() : it->second;
  }
  const auto className = entry->find(KeyedArchive::classKey);
  const auto values = entry->find(KeyedArchive::objectKey);
  if (className == entry->end() || values == entry->end() || !className->second.string() || !values->second.dictionary())
    return {};
  // The substitute comes first, so an archived name with no registered class can still be read.
  const auto substitute = substitutes_.find(*className->second.string());
  const objc::Class* cls =
      substitute != substitutes_.end() ? substitute->second : objc::getClass(*className->second.string());
  // The archive names the class, so this limits what it can create to classes that take part in
  // archiving. Both methods are required, although only "initWithCoder:" is sent.
  if (!cls || !cls->canAllocate() || !cls->instanceMethod(objc::Selector("initWithCoder:")) ||
      !cls->instanceMethod(objc::Selector("encodeWithCoder:")))
    return {};
  // The push may move the scopes, after which entry and the iterators into it are not to be used;
  // cls does not depend on them.
  scopes_.push_back(*values->second.dictionary());
  objc::Value object;
  try {
    object = objc::send(objc::Value(cls), "initWithCoder:", objc::Value(self()));
  } catch (...) {
    // Puts the caller's scope back on top, or its next read would look into this object's values.
    scopes_.pop_back();
    throw;
  }
  scopes_.pop_back();
  return object;
}

bool KeyedUnarchiver::decodeBool(const std::string& key) const {
  const auto value = plainValue(key);
  // Anything but a number reads as false, so a string such as "1" is not converted.
  return value.isNumber() && value.boolValue();
}

std::int64_t KeyedUnarchiver::decodeInteger(const std::string& key) const {
  const auto value = plainValue(key);
  return value.isNumber() ? value.int64Value() : 0;
}

double KeyedUnarchiver::decodeDouble(const std::string& key) const {
  const auto value = plainValue(key);
  return value.isNumber() ? value.doubleValue() : 0.0;
}

}  // namespace ns
