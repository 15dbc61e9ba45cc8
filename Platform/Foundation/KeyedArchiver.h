#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Base/Data.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Value.h"

namespace ns {

// What the keyed archiver writes: a binary property list holding the values given under their
// keys, an object as its class name and the keyed values its "encodeWithCoder:" gave.
namespace KeyedArchive {
inline constexpr const char* archiverKey = "$archiver";
inline constexpr const char* archiverName = "NSKeyedArchiver";
inline constexpr const char* topKey = "$top";
inline constexpr const char* valueKey = "$value";
inline constexpr const char* classKey = "$class";
inline constexpr const char* objectKey = "$object";
inline constexpr const char* externalKey = "$external";
// The key of the one object of an archive made from a root object.
inline constexpr const char* rootKey = "root";
}  // namespace KeyedArchive

// Writes objects and values under keys (NSKeyedArchiver). Values of the property-list kinds are
// kept as they are; an object is encoded by its "encodeWithCoder:", with this archiver as coder;
// an object that cannot encode itself raises NSInvalidArgumentException, as on the platform.
class KeyedArchiver final : public objc::Object {
 public:
  KeyedArchiver() : scopes_(1) {}
  static objc::Ref<KeyedArchiver> make(bool requiresSecureCoding = false);
  // The archive of one object under the root key; an object that cannot be archived is the coder's
  // write error, not an exception.
  static Result<Data> archivedData(const objc::Value& root, bool requiresSecureCoding);
  OBJC_OBJECT

  bool requiresSecureCoding() const { return requiresSecureCoding_; }
  void setRequiresSecureCoding(bool required) { requiresSecureCoding_ = required; }

  // Objects that live outside the archive (an interface file's owner, its targets): each is written
  // as the name given here and read back as the object the unarchiver is given under that name.
  void setExternalName(const objc::Id& object, std::string name);
  // Whether encodeObject takes the value: nil, a property-list value, an external object or an
  // object that encodes itself.
  bool canEncode(const objc::Value& value) const;

  void encodeObject(const objc::Value& value, const std::string& key);
  void encodeBool(bool value, const std::string& key) { encodeObject(objc::Value(value), key); }
  void encodeInteger(std::int64_t value, const std::string& key) { encodeObject(objc::Value(value), key); }
  void encodeDouble(double value, const std::string& key) { encodeObject(objc::Value(value), key); }
  // Ends the archive; later encoding raises NSInvalidArgumentException.
  void finishEncoding();
  // The archive's bytes once finished; empty before.
  const Data& encodedData() const { return encodedData_; }

 private:
  std::vector<objc::Dictionary> scopes_;
  std::vector<std::pair<objc::Weak<objc::Object>, std::string>> externalNames_;
  bool requiresSecureCoding_ = false;
  bool finished_ = false;
  Data encodedData_;
};

}  // namespace ns
