#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Base/Data.h"
#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Value.h"

namespace ns {

// One item of a pasteboard (NSPasteboardItem): data by type, in the order the types were first
// given. A string is kept as its UTF-8 bytes.
class PasteboardItem final : public objc::Object {
 public:
  static objc::Ref<PasteboardItem> make() { return std::make_shared<PasteboardItem>(); }
  OBJC_OBJECT

  std::vector<std::string> types() const;
  bool setData(const Data& data, const std::string& type);
  bool setString(const std::string& text, const std::string& type);
  // A string, data, or a property list of those, as a writer hands it over; false for anything else.
  bool setPropertyList(const objc::Value& value, const std::string& type);
  std::optional<Data> dataForType(const std::string& type) const;
  // The data of the type as UTF-8 text; nothing when there is none or it is not valid UTF-8.
  std::optional<std::string> stringForType(const std::string& type) const;
  // The type's value as given: the string or data itself, or a property list.
  objc::Value propertyListForType(const std::string& type) const;
  // The first of the types that the item holds.
  std::optional<std::string> availableTypeFromArray(const std::vector<std::string>& types) const;

  // The item an object that writes itself to pasteboards stands for: a pasteboard item itself, a
  // string (plain text), or an object answering "writableTypesForPasteboard:" and
  // "pasteboardPropertyListForType:". Nothing for anything else.
  static objc::Ref<PasteboardItem> fromWriter(const objc::Value& writer);

 private:
  std::vector<std::string> order_;
  std::map<std::string, objc::Value> values_;
};

}  // namespace ns
