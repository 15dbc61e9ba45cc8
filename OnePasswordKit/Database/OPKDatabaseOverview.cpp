/*
 * Makes the overview entries and registers their class with the Objective-C runtime, so that they
 * can be built and read by selector as well as from C++. Both ways end in initWithType, which
 * fills the four fields.
 */
#include "OnePasswordKit/Database/OPKDatabaseOverview.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(OPKDatabaseOverview,
         .instanceMethods = {
             {"initWithType:url:isTeam:displayName:",
              [](OPKDatabaseOverview& self, std::uint64_t type, objc::Ref<ns::URL> url, bool isTeam,
                 std::optional<std::string> displayName) {
                // The runtime may pass nil for the name, which the string field cannot hold, so
                // nil becomes an empty string. The setter for the name does the same.
                self.initWithType(type, std::move(url), isTeam, std::move(displayName).value_or(""));
              }},
             {"databaseType", &OPKDatabaseOverview::databaseType},
             {"setDatabaseType:", &OPKDatabaseOverview::setDatabaseType},
             {"databaseURL", &OPKDatabaseOverview::databaseURL},
             {"setDatabaseURL:", &OPKDatabaseOverview::setDatabaseURL},
             {"isTeam", &OPKDatabaseOverview::isTeam},
             {"setIsTeam:", &OPKDatabaseOverview::setIsTeam},
             {"displayName", &OPKDatabaseOverview::displayName},
             {"setDisplayName:",
              [](OPKDatabaseOverview& self, std::optional<std::string> name) { self.setDisplayName(std::move(name).value_or("")); }},
         });

objc::Ref<OPKDatabaseOverview> OPKDatabaseOverview::make(std::uint64_t type, objc::Ref<ns::URL> url, bool isTeam,
                                                         std::string displayName) {
  auto overview = std::make_shared<OPKDatabaseOverview>();
  overview->initWithType(type, std::move(url), isTeam, std::move(displayName));
  return overview;
}

// Overwrites all four fields, so a repeated call keeps nothing of the earlier entry. Type and
// isTeam are stored as given, without a check that they agree.
void OPKDatabaseOverview::initWithType(std::uint64_t type, objc::Ref<ns::URL> url, bool isTeam, std::string displayName) {
  databaseType_ = type;
  databaseURL_ = std::move(url);
  isTeam_ = isTeam;
  displayName_ = std::move(displayName);
}
