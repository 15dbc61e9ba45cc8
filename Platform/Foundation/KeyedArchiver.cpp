/*
 * Builds an archive as nested dictionaries and writes them as one binary property list at the end.
 * scopes_ is a stack whose last dictionary receives the values being encoded; an object opens a
 * new one, is sent "encodeWithCoder:" with the archiver, and so calls encodeObject again for its
 * own values. When it returns, its dictionary becomes part of an entry in the scope below.
 * finishEncoding must run before encodedData has bytes, and closes the archiver to further
 * encoding.
 */
#include "Platform/Foundation/KeyedArchiver.h"

#include <fmt/format.h>

#include <algorithm>

#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/PropertyListWriter.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

OBJC_CLASS(KeyedArchiver, "NSKeyedArchiver",
           .alloc = objc::allocate<KeyedArchiver>,
           .instanceMethods = {
               {"initRequiringSecureCoding:", &KeyedArchiver::setRequiresSecureCoding},
               {"requiresSecureCoding", &KeyedArchiver::requiresSecureCoding},
               {"setRequiresSecureCoding:", &KeyedArchiver::setRequiresSecureCoding},
               {"encodeObject:forKey:", &KeyedArchiver::encodeObject},
               {"encodeBool:forKey:", &KeyedArchiver::encodeBool},
               {"encodeInteger:forKey:", &KeyedArchiver::encodeInteger},
               {"encodeDouble:forKey:", &KeyedArchiver::encodeDouble},
               {"finishEncoding", &KeyedArchiver::finishEncoding},
               {"encodedData", &KeyedArchiver::encodedData},
           },
           .classMethods = {
               {"archivedDataWithRootObject:requiringSecureCoding:error:",
                [](const objc::Value& root, bool secure) { return KeyedArchiver::archivedData(root, secure); }},
           });

Result<Data> KeyedArchiver::archivedData(const objc::Value& root, bool requiresSecureCoding) {
  const auto failed = [](const std::string& reason) {
    return failure(Error::make(CocoaErrorDomain, 4866,
                               {{LocalizedDescriptionKey, "The data couldn\u2019t be written because it isn\u2019t in the correct format."},
                                {"NSDebugDescription", reason}}));
  };
  const auto archiver = make(requiresSecureCoding);
  try {
    archiver->encodeObject(root, KeyedArchive::rootKey);
  } catch (const Exception& e) {
    return failed(e.reason());
  }
  archiver->finishEncoding();
  // finishEncoding reports a failed write only by leaving the data empty, so this is where it
  // becomes an error.
  if (archiver->encodedData().empty()) return failed("the archive is nested too deep");
  return archiver->encodedData();
}

objc::Ref<KeyedArchiver> KeyedArchiver::make(bool requiresSecureCoding) {
  auto archiver = std::make_shared<KeyedArchiver>();
  archiver->requiresSecureCoding_ = requiresSecureCoding;
  return archiver;
}

void KeyedArchiver::setExternalName(const objc::Id& object, std::string name) {
  // An expired weak reference locks to null, so a null object would match every dead entry below.
  if (!object) return;
  std::erase_if(externalNames_, [&](const auto& entry) { return entry.first.lock() == object; });
  externalNames_.emplace_back(object, std::move(name));
}

// Follows the same order of tests as encodeObject and has to be kept in step with it. It does not
// look at what an object holds, so encoding an object that passes can still raise.
bool KeyedArchiver::canEncode(const objc::Value& value) const {
  if (value.isNil()) return true;
  const objc::Id* object = value.object();
  if (!object) return isPropertyList(value);
  if (std::ranges::any_of(externalNames_, [&](const auto& entry) { return entry.first.lock() == *object; })) return true;
  return objc::respondsToSelector(value, "encodeWithCoder:");
}

void KeyedArchiver::encodeObject(const objc::Value& value, const std::string& key) {
  if (finished_) throw Exception("NSInvalidArgumentException", "-[NSKeyedArchiver encodeObject:forKey:]: the archive is finished");
  if (value.isNil()) {
    // Nil is stored as a missing entry, which reads back as nil; this also removes a value encoded
    // earlier under the key.
    scopes_.back().erase(key);
    return;
  }
  // External objects are looked for first, so one that could encode itself is still written as a
  // name only.
  if (const objc::Id* object = value.object())
    for (const auto& [external, name] : externalNames_)
      if (external.lock() == *object) {
        scopes_.back()[key] = objc::Dictionary{{KeyedArchive::externalKey, name}};
        return;
      }
  if (!value.object()) {
    if (!isPropertyList(value))
      throw Exception("NSInvalidArgumentException",
                      fmt::format("-[NSKeyedArchiver encodeObject:forKey:]: {} cannot be archived", objc::kindName(value.kind())));
    // The wrapper keeps a dictionary that happens to have a "$class" key from being read as an
    // encoded object.
    scopes_.back()[key] = objc::Dictionary{{KeyedArchive::valueKey, value}};
    return;
  }
  const objc::Class* cls = objc::classOf(value);
  if (!cls || !objc::respondsToSelector(value, "encodeWithCoder:"))
    throw Exception("NSInvalidArgumentException",
                    fmt::format("-[NSKeyedArchiver encodeObject:forKey:]: {} does not encode itself",
                                cls ? cls->name() : "an object"));
  scopes_.emplace_back();
  try {
    objc::send<void>(value, "encodeWithCoder:", objc::Value(self()));
  } catch (...) {
    // Drops the half-filled scope, so a caller that catches the exception goes on in the scope it
    // was in.
    scopes_.pop_back();
    throw;
  }
  // The values are taken out before the pop destroys their dictionary, and stored after it, when
  // back() is the enclosing scope again.
  objc::Dictionary values = std::move(scopes_.back());
  scopes_.pop_back();
  scopes_.back()[key] = objc::Dictionary{{KeyedArchive::classKey, cls->name()}, {KeyedArchive::objectKey, std::move(values)}};
}

void KeyedArchiver::finishEncoding() {
  if (finished_) return;
  finished_ = true;
  const objc::Dictionary root{{KeyedArchive::archiverKey, KeyedArchive::archiverName},
                              {KeyedArchive::topKey, scopes_.front()}};
  const auto bytes = writeBinaryPropertyList(objc::Value(root));
  // Nested too deep for a property list: nothing can be read back, so nothing is written.
  encodedData_ = bytes ? Data::fromString(*bytes) : Data();
}

}  // namespace ns
