#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Base/Data.h"
#include "Platform/ObjC/Object.h"

namespace ns {

inline constexpr const char* PasteboardTypeString = "public.utf8-plain-text";
inline constexpr const char* PasteboardTypePNG = "public.png";
inline constexpr const char* PasteboardTypeTIFF = "public.tiff";
inline constexpr const char* PasteboardTypeFileURL = "public.file-url";
inline constexpr const char* PasteboardTypeURL = "public.url";

// A pasteboard (NSPasteboard) kept in this process: declared types and the data written for them.
// Writing needs the type declared first, as on the platform.
class Pasteboard final : public objc::Object {
 public:
  static const objc::Ref<Pasteboard>& general();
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

 private:
  mutable std::mutex mutex_;
  std::int64_t changeCount_ = 0;
  std::vector<std::string> types_;
  std::map<std::string, Data> contents_;
};

}  // namespace ns
