#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// Standard folders, numbered as the platform numbers them.
enum class SearchPathDirectory : std::uint64_t { applicationSupport = 14 };

// Domains of standard folders, a bit mask.
inline constexpr std::uint64_t UserDomainMask = 1;
inline constexpr std::uint64_t SystemDomainMask = 8;

// The platform's file manager (NSFileManager). Standard folders follow the XDG base directories.
class FileManager final : public objc::Object {
 public:
  static const objc::Ref<FileManager>& defaultManager();

  OBJC_OBJECT

  // Follows a final symbolic link.
  bool fileExists(const std::string& path) const;
  // The folders of the kind in the domains, user domain first: application support is
  // $XDG_DATA_HOME (when absolute) or ~/.local/share for the user, /usr/local/share for the system.
  std::vector<objc::Ref<URL>> urls(SearchPathDirectory directory, std::uint64_t domains) const;
};

// The user's home folder: $HOME when absolute, else the password database's entry.
std::string homeDirectory();

}  // namespace ns
