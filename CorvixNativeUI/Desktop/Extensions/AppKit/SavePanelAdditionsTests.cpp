/*
 * Runs real save and open panels on a temporary folder, with a UserDriver answering each, and
 * compares the paths with the files chosen. Each answer is set before runModal, which blocks until
 * the panel is closed.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/SavePanelAdditions.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/AppKit/OpenPanel.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/UserDriver.h"

namespace {

TEST(NSSavePanelExtensionsTests, ThePathsAreTheChosenOnesInOrderAndNoneWhenCancelled) {
  UserDriver driver;
  TemporaryFolder folder;
  // Created out of alphabetical order, so that sorted results cannot come from the order of
  // creation.
  for (const char* name : {"c.txt", "a.txt", "b.txt"}) std::ofstream(folder / name) << name;

  const auto save = ns::SavePanel::make();
  save->setDirectory(folder.path().string());
  driver.whenModal([&](const objc::Ref<ns::Window>&) { UserDriver::cancelPanel(save); });
  EXPECT_EQ(save->runModal(), 0);
  // A cancelled panel has no URL and so gives no path.
  EXPECT_TRUE(selectedFilePaths(*save).empty());

  driver.whenModal([&](const objc::Ref<ns::Window>&) {
    UserDriver::typeSaveName(save, "new.txt");
    UserDriver::confirmPanel(save);
  });
  EXPECT_EQ(save->runModal(), 1);
  // The named file need not exist; the panel does not create it.
  EXPECT_EQ(selectedFilePaths(*save), std::vector<std::string>{(folder / "new.txt").string()});

  const auto open = ns::OpenPanel::make();
  open->setDirectory(folder.path().string());
  open->setAllowsMultipleSelection(true);
  driver.whenModal([&](const objc::Ref<ns::Window>&) {
    UserDriver::chooseInPanel(open, {"c.txt", "a.txt", "b.txt"});
    UserDriver::confirmPanel(open);
  });
  EXPECT_EQ(open->runModal(), 1);
  // Chosen as c, a, b but returned as a, b, c: the order is the panel's, not that of the choosing.
  EXPECT_EQ(selectedFilePaths(*open), (std::vector<std::string>{(folder / "a.txt").string(), (folder / "b.txt").string(),
                                                                (folder / "c.txt").string()}));
}

}  // namespace
