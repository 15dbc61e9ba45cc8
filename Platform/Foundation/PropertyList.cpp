#include "Platform/Foundation/PropertyList.h"

#include <fmt/format.h>
#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "Platform/Foundation/FileReading.h"

namespace ns {
namespace {


struct PlistDeleter {
  void operator()(plist_t node) const { plist_free(node); }
};

objc::Value convert(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return b != 0;
    }
    case PLIST_UINT: {
      uint64_t n = 0;
      plist_get_uint_val(node, &n);
      // The reader keeps signed integers as their 64-bit pattern.
      return static_cast<int64_t>(n);
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return d;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
      char* s = nullptr;
      plist_get_string_val(node, &s);
      std::string text = s ? s : "";
      free(s);
      return text;
    }
    case PLIST_DATA: {
      char* bytes = nullptr;
      uint64_t length = 0;
      plist_get_data_val(node, &bytes, &length);
      Data data(bytes, static_cast<std::size_t>(length));
      free(bytes);
      return data;
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      return Date(sec + usec / 1e6);
    }
    case PLIST_ARRAY: {
      objc::Array items;
      const uint32_t n = plist_array_get_size(node);
      for (uint32_t i = 0; i < n; ++i) items.push_back(convert(plist_array_get_item(node, i)));
      return items;
    }
    case PLIST_DICT: {
      objc::Dictionary entries;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, it, &key, &value);
        if (!key) break;
        entries.insert_or_assign(key, convert(value));
        free(key);
      }
      free(it);
      return entries;
    }
    default: return objc::Value();
  }
}

}  // namespace

Result<objc::Value> readPropertyList(std::string_view bytes) {
  if (bytes.size() > std::numeric_limits<uint32_t>::max())
    return failure(Error::make(CocoaErrorDomain, PropertyListReadCorruptError, {{LocalizedDescriptionKey, "The property list is too large."}}));
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (!root)
    return failure(Error::make(CocoaErrorDomain, PropertyListReadCorruptError,
                               {{LocalizedDescriptionKey, "The data couldn\u2019t be read because it isn\u2019t in the correct format."}}));
  const std::unique_ptr<void, PlistDeleter> owner(root);
  return convert(root);
}

Result<objc::Value> readPropertyListFile(const std::filesystem::path& path) {
  const auto contents = readFileContents(path);
  if (!contents) return failure(contents.error());
  return readPropertyList(*contents);
}

}  // namespace ns
