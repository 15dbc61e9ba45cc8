/*
 * Describes a database location as plain data, with no file access of its own. Entries are made
 * through make, or through the runtime initialiser, and can be changed afterwards by the setters.
 */
#pragma once

#include <cstdint>
#include <string>

#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Object.h"

// One database a machine may hold: its type bit, file, kind and the name the user sees.
class OPKDatabaseOverview final : public objc::Object {
 public:
  // Each type is a separate bit, so several can be joined in one mask: default personal and
  // default team together give 1 | 2 = 3.
  static constexpr std::uint64_t defaultPersonal = 1;
  static constexpr std::uint64_t defaultTeam = 2;
  static constexpr std::uint64_t appStorePersonal = 4;
  static constexpr std::uint64_t appStoreTeam = 8;

  static objc::Ref<OPKDatabaseOverview> make(std::uint64_t type, objc::Ref<ns::URL> url, bool isTeam,
                                             std::string displayName);
  OBJC_OBJECT

  void initWithType(std::uint64_t type, objc::Ref<ns::URL> url, bool isTeam, std::string displayName);

  std::uint64_t databaseType() const { return databaseType_; }
  void setDatabaseType(std::uint64_t type) { databaseType_ = type; }
  // Refers to the field itself, so a held reference shows the new URL after setDatabaseURL.
  const objc::Ref<ns::URL>& databaseURL() const { return databaseURL_; }
  void setDatabaseURL(objc::Ref<ns::URL> url) { databaseURL_ = std::move(url); }
  bool isTeam() const { return isTeam_; }
  void setIsTeam(bool isTeam) { isTeam_ = isTeam; }
  const std::string& displayName() const { return displayName_; }
  void setDisplayName(std::string name) { displayName_ = std::move(name); }

 private:
  // Zero is none of the type bits and marks an entry not yet initialised.
  std::uint64_t databaseType_ = 0;
  objc::Ref<ns::URL> databaseURL_;
  bool isTeam_ = false;
  std::string displayName_;
};
