#include "Platform/Foundation/Bundle.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ns {
namespace {

class BundleTests : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("BundleTests-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void writeInfo(const std::filesystem::path& folder, const std::string& identifier) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Info.plist") << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                         << "<key>CFBundleIdentifier</key><string>" << identifier
                                         << "</string></dict></plist>";
  }

  std::filesystem::path root_;
};

TEST_F(BundleTests, ReadsTheIdentifierFromTopLevelOrContentsInfo) {
  writeInfo(root_ / "Flat.framework", "com.example.flat");
  writeInfo(root_ / "App.app" / "Contents", "com.example.app");
  EXPECT_EQ(Bundle::atPath(root_ / "Flat.framework")->bundleIdentifier(), "com.example.flat");
  EXPECT_EQ(Bundle::atPath(root_ / "App.app")->bundleIdentifier(), "com.example.app");
}

TEST_F(BundleTests, ABundleWithoutInformationHasNoIdentifier) {
  std::filesystem::create_directories(root_ / "Empty.framework");
  EXPECT_EQ(Bundle::atPath(root_ / "Empty.framework")->bundleIdentifier(), std::nullopt);
  EXPECT_EQ(Bundle::atPath(root_ / "missing"), nullptr);
}

TEST_F(BundleTests, TheBundleOfLoadedCodeIsFoundFromItsAddress) {
  const auto bundle = Bundle::containingAddress(reinterpret_cast<const void*>(&Bundle::containingAddress));
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->bundlePath().filename(), "Frameworks");  // libCorvixPlatform.so sits in Contents/Frameworks
}

}  // namespace
}  // namespace ns
