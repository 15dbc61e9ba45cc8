#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "Platform/ObjC/Error.h"

namespace ns {

// A string table ("Localizable.strings", "InfoPlist.strings"): entries `"key" = "value";`, a key
// alone standing for itself, C and C++ comments, the escapes \n \t \r \" \\ \' \a \b \f \v, octal
// \ooo and \Uxxxx; UTF-8 or UTF-16 with a byte-order mark. A property-list dictionary of texts is
// read as well.
class StringsFile {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;

  // Fails, naming the line, on any text that is not a string table; nothing is kept then.
  static Result<Table> parse(std::string_view bytes);
  static Result<Table> read(const std::filesystem::path& path);
};

}  // namespace ns
