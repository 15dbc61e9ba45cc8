/*
 * Hands a C function the path of an archive that was never created and expects 0 back, printing
 * the failure buffer otherwise.
 */
#include <gtest/gtest.h>

#include "CorvixNativeUI/Files/Compression/testdata/c_archive_classes.h"
#include "testsupport/TemporaryFolder.h"

namespace {

TEST(VXArchiveClassesFromCTests, TheArchiveAndSignatureClassesAreReachedByNameFromC) {
  const TemporaryFolder folder;
  char failure[256] = "";
  EXPECT_EQ(c_archive_classes((folder / "missing.zip").c_str(), failure, sizeof failure), 0) << failure;
}

}  // namespace
