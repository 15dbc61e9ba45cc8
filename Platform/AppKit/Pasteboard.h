#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AppKit/PasteboardItem.h"
#include "Platform/Base/Data.h"
#include "Platform/ObjC/Object.h"

namespace ns {

inline constexpr const char* PasteboardTypeString = "public.utf8-plain-text";
inline constexpr const char* PasteboardTypePNG = "public.png";
inline constexpr const char* PasteboardTypeTIFF = "public.tiff";
inline constexpr const char* PasteboardTypeFileURL = "public.file-url";
inline constexpr const char* PasteboardTypeURL = "public.url";

inline constexpr const char* PasteboardNameGeneral = "Apple CFPasteboard general";
inline constexpr const char* PasteboardNameDrag = "Apple CFPasteboard drag";

// A pasteboard (NSPasteboard) kept in this process: its items and the types they hold. Data
// written by type goes to the first item, and needs the type declared first, as on the platform;
// reading by type answers the first item that holds the type.
class Pasteboard final : public objc::Object {
 public:
  static const objc::Ref<Pasteboard>& general();
  // The one pasteboard of that name in the process (the general one under its name).
  static objc::Ref<Pasteboard> withName(const std::string& name);
  static objc::Ref<Pasteboard> make();

  OBJC_OBJECT

  // Replaces the contents by the types, with no data yet; answers the new change count.
  std::int64_t declareTypes(const std::vector<std::string>& types, const objc::Id& owner);
  std::int64_t clearContents();
  std::int64_t changeCount() const;
  std::vector<std::string> types() const;

  // False when the type is not declared.
  bool setData(const Data& data, const std::string& type);
  bool setString(const std::string& text, const std::string& type);
  std::optional<Data> dataForType(const std::string& type) const;
  // The data of the type as UTF-8 text; nothing when there is none or it is not valid UTF-8.
  std::optional<std::string> stringForType(const std::string& type) const;

  // Adds one item per writer (PasteboardItem::fromWriter); false, with nothing added, when one of
  // them writes nothing.
  bool writeObjects(const std::vector<objc::Value>& writers);
  std::vector<objc::Ref<PasteboardItem>> pasteboardItems() const;

 private:
  mutable std::mutex mutex_;
  std::int64_t changeCount_ = 0;
  std::vector<std::string> types_;
  std::vector<objc::Ref<PasteboardItem>> items_;
};

}  // namespace ns
