#include "Platform/Foundation/ProcessInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessInfoTests, ReportsTheDefaultSystemVersionUntilSet) {
  auto& info = ns::ProcessInfo::processInfo();
  EXPECT_EQ(info.operatingSystemVersion(), ns::ProcessInfo::defaultOperatingSystemVersion);
  EXPECT_TRUE(info.isOperatingSystemAtLeastVersion({11, 0, 0}));

  info.setOperatingSystemVersion({10, 15, 7});
  EXPECT_FALSE(info.isOperatingSystemAtLeastVersion({11, 0, 0}));
  EXPECT_TRUE(info.isOperatingSystemAtLeastVersion({10, 15, 7}));
  EXPECT_LT(info.appKitVersionNumber(), 1997.0);
  info.setOperatingSystemVersion({11, 0, 0});
  EXPECT_GE(info.appKitVersionNumber(), 1997.0);
  info.setOperatingSystemVersion(ns::ProcessInfo::defaultOperatingSystemVersion);
}

}  // namespace
