#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ObjC/Error.h"

namespace ns {

// What a bundle's code signature seals: every item under Contents/ except Contents/_CodeSignature/,
// files by the SHA-256 of their bytes, links by their target, folders by being there. Kept in the
// bundle as a binary property list beside its detached CMS signature.
struct CodeSignatureManifest {
  enum class Kind : std::int64_t { file = 0, link = 1, folder = 2 };
  struct Entry {
    std::string path;  // relative to Contents/
    Kind kind = Kind::file;
    std::string value;  // digest in lower-case hex, or link target; empty for a folder
    bool operator==(const Entry&) const = default;
  };

  static constexpr std::int64_t formatVersion = 1;
  static constexpr const char* signatureFolder = "_CodeSignature";
  static constexpr const char* manifestName = "CodeManifest";
  static constexpr const char* signatureName = "CodeSignature";

  std::string identifier;
  std::vector<Entry> entries;  // sorted by path
  bool operator==(const CodeSignatureManifest&) const = default;

  // The bundle's Contents/ as it is now; fails on a special file, a link that leaves the bundle,
  // anything beside Contents/, or an item that cannot be read (named).
  static Result<CodeSignatureManifest> seal(const std::filesystem::path& bundle, std::string identifier);
  // The property list, and back: a version other than 1, a path that is absolute, climbs or
  // appears twice, or any other shape fails.
  Result<std::string> write() const;
  static Result<CodeSignatureManifest> read(std::string_view bytes);
};

}  // namespace ns
