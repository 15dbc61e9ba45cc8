/*
 * Runs the C scenario for plug-in bundles in a fresh temporary folder and prints its failure text
 * on error.
 */
#include <gtest/gtest.h>

#include "CorvixNativeUI/Plugin/PluginBundle/testdata/c_plugin_bundles.h"
#include "testsupport/TemporaryFolder.h"

namespace {

TEST(VXPluginBundleUtilsFromCTests, KindsAndPackingAreReachedByNameFromC) {
  const TemporaryFolder folder;
  char failure[256] = "";
  EXPECT_EQ(c_plugin_bundles(folder.path().c_str(), failure, sizeof failure), 0) << failure;
}

}  // namespace
