/*
 * Stores one pasteboard item's values by type and converts them when read. The setters all end in
 * setPropertyList, which keeps the value as given, and the getters start from propertyListForType
 * and convert to bytes or text. A separate list remembers the order of the types, since the map
 * sorts its keys. fromWriter turns strings and writing objects into items for
 * Pasteboard::writeObjects.
 */
#include "Platform/AppKit/PasteboardItem.h"

#include <algorithm>

#include <unicode/ustring.h>

#include "Platform/AppKit/Pasteboard.h"
#include "Platform/Foundation/PropertyListWriter.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// With no destination buffer ICU only measures the text, so valid non-empty text ends in
// U_BUFFER_OVERFLOW_ERROR and counts as valid here. Malformed bytes give a different error.
bool validUTF8(const Data& data) {
  UErrorCode status = U_ZERO_ERROR;
  std::int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, reinterpret_cast<const char*>(data.data()),
                static_cast<std::int32_t>(data.size()), &status);
  return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

const objc::ProtocolRegistration writingProtocol{{
    .name = "NSPasteboardWriting",
    .selectors = {"writableTypesForPasteboard:", "pasteboardPropertyListForType:"},
}};

}  // namespace

OBJC_CLASS(PasteboardItem, "NSPasteboardItem", .alloc = objc::allocate<PasteboardItem>,
           .instanceMethods = {
               {"types", &PasteboardItem::types},
               {"setData:forType:", &PasteboardItem::setData},
               {"setString:forType:", &PasteboardItem::setString},
               {"setPropertyList:forType:", &PasteboardItem::setPropertyList},
               {"dataForType:", &PasteboardItem::dataForType},
               {"stringForType:", &PasteboardItem::stringForType},
               {"propertyListForType:", &PasteboardItem::propertyListForType},
               {"availableTypeFromArray:", &PasteboardItem::availableTypeFromArray},
           });

std::vector<std::string> PasteboardItem::types() const { return order_; }

bool PasteboardItem::setPropertyList(const objc::Value& value, const std::string& type) {
  if (!isPropertyList(value)) return false;
  // Must come before the assignment below, which inserts the key. A type set again keeps its place
  // in the order and only changes its value.
  if (!values_.contains(type)) order_.push_back(type);
  values_[type] = value;
  return true;
}

bool PasteboardItem::setData(const Data& data, const std::string& type) { return setPropertyList(data, type); }

bool PasteboardItem::setString(const std::string& text, const std::string& type) { return setPropertyList(text, type); }

objc::Value PasteboardItem::propertyListForType(const std::string& type) const {
  const auto it = values_.find(type);
  return it == values_.end() ? objc::Value() : it->second;
}

std::optional<Data> PasteboardItem::dataForType(const std::string& type) const {
  const auto value = propertyListForType(type);
  if (const auto* data = value.data()) return *data;
  if (const auto* text = value.string()) return Data::fromString(*text);
  if (value.isNil()) return std::nullopt;
  // What is neither data, string nor nil, such as an array or dictionary, is handed out as a
  // binary property list.
  auto encoded = writeBinaryPropertyList(value);
  if (!encoded) return std::nullopt;
  return Data::fromString(*encoded);
}

std::optional<std::string> PasteboardItem::stringForType(const std::string& type) const {
  const auto value = propertyListForType(type);
  if (const auto* text = value.string()) return *text;
  const auto* data = value.data();
  if (!data || !validUTF8(*data)) return std::nullopt;
  // Empty data may have a null pointer, so an empty literal stands in for it.
  return std::string(data->data() ? reinterpret_cast<const char*>(data->data()) : "", data->size());
}

// The caller's order decides, not the item's: asked for {B, A}, an item holding A then B answers
// B.
std::optional<std::string> PasteboardItem::availableTypeFromArray(const std::vector<std::string>& types) const {
  for (const auto& type : types)
    if (values_.contains(type)) return type;
  return std::nullopt;
}

objc::Ref<PasteboardItem> PasteboardItem::fromWriter(const objc::Value& writer) {
  if (const auto* object = writer.object())
    if (auto item = std::dynamic_pointer_cast<PasteboardItem>(*object)) return item;
  auto item = make();
  if (const auto* text = writer.string()) {
    item->setString(*text, PasteboardTypeString);
    return item;
  }
  // Both selectors are needed: one lists the types, the other supplies a value for each.
  if (!writer.object() || !objc::respondsToSelector(writer, "writableTypesForPasteboard:") ||
      !objc::respondsToSelector(writer, "pasteboardPropertyListForType:"))
    return nullptr;
  const auto types = objc::send(writer, "writableTypesForPasteboard:", objc::Value());
  // Entries that are not strings, and values that are not property lists, are left out. The item
  // may thus end up with no types, which writeObjects refuses.
  if (const auto* list = types.array())
    for (const auto& type : *list)
      if (const auto* name = type.string())
        item->setPropertyList(objc::send(writer, "pasteboardPropertyListForType:", *name), *name);
  return item;
}

}  // namespace ns
