#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Platform/Base/Data.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Value.h"

namespace ns {

// Reads what the keyed archiver wrote (NSKeyedUnarchiver). Bytes that are no such archive open no
// unarchiver. A value of another kind than asked, or a missing one, reads as nil, NO or 0. An
// object is made by its class's "initWithCoder:" with this unarchiver as coder, and only for a
// registered class whose instances also encode themselves: an archive cannot make an object of a
// class that does not take part in archiving.
class KeyedUnarchiver final : public objc::Object {
 public:
  KeyedUnarchiver() = default;
  static Result<objc::Ref<KeyedUnarchiver>> make(const Data& data);
  // The root object of an archive, when it is of one of the classes (any, for none given); no
  // archive, no root object or one of another class is the coder's read error.
  static Result<objc::Value> unarchivedObject(const std::vector<const objc::Class*>& classes, const Data& data);
  OBJC_OBJECT

  bool requiresSecureCoding() const { return requiresSecureCoding_; }
  void setRequiresSecureCoding(bool required) { requiresSecureCoding_ = required; }

  // Objects of the archive's class of that name are made as the given class instead (an interface
  // file's plain control read as the framework's subclass).
  void setClassForClassName(const objc::Class* cls, const std::string& name);
  // The object an external name of the archive stands for.
  void setExternalObject(const std::string& name, const objc::Value& object);

  bool containsValueForKey(const std::string& key) const;
  objc::Value decodeObject(const std::string& key);
  bool decodeBool(const std::string& key) const;
  std::int64_t decodeInteger(const std::string& key) const;
  double decodeDouble(const std::string& key) const;
  void finishDecoding() { finished_ = true; }

 private:
  // The value stored under the key in the current scope, or nil.
  objc::Value plainValue(const std::string& key) const;

  std::vector<objc::Dictionary> scopes_;
  std::map<std::string, const objc::Class*> substitutes_;
  std::map<std::string, objc::Value> externals_;
  bool requiresSecureCoding_ = false;
  bool finished_ = false;
};

}  // namespace ns
