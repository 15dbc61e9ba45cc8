#include "CorvixNativeUI/Files/Compression/VXZIPCompressor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcess.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/HandMadeZIP.h"
#include "testsupport/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> everythingBelow(const fs::path& folder) {
  std::vector<fs::path> items;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) items.push_back(entry.path().lexically_relative(folder));
  std::sort(items.begin(), items.end());
  return items;
}

class VXZIPCompressorTests : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(folder_ / "out"); }
  fs::path out() const { return folder_ / "out"; }

  TemporaryFolder folder_;
  objc::Ref<VXZIPCompressor> compressor_ = VXZIPCompressor::make(VXZIPCompressorOptions::make());
};

TEST_F(VXZIPCompressorTests, AFolderWithASubfolderAndALinkRoundTripsWithTheLinkKept) {
  const auto source = folder_ / "Source.plugin";
  fs::create_directories(source / "sub");
  std::ofstream(source / "top.txt") << "top";
  std::ofstream(source / "sub" / "inner.txt") << "inner";
  fs::create_symlink("sub/inner.txt", source / "link");
  fs::create_symlink("../top.txt", source / "sub" / "up");
  const auto options = VXZIPCompressorOptions::make();
  options->setRecursive(false);
  options->setStoreSymlinks(false);
  const auto compressor = VXZIPCompressor::make(options);
  const auto archive = (folder_ / "a.zip").string();
  ASSERT_TRUE(compressor->compressItemsAtPath(source.string(), archive));

  const auto configuration = VXSynchronousProcessConfiguration::make(ns::URL::fileURLWithPath("/usr/bin/zipinfo"));
  configuration->setArguments(std::vector<std::string>{archive, "link"});
  const auto listing = VXSynchronousProcess::startedProcess(configuration)->standardOutString().value_or("");
  EXPECT_TRUE(listing.starts_with("l")) << listing;

  ASSERT_TRUE(compressor->decompressFileAtPath(archive, out().string()));
  EXPECT_EQ(everythingBelow(out()), (std::vector<fs::path>{"link", "sub", "sub/inner.txt", "sub/up", "top.txt"}));
  EXPECT_EQ(TemporaryFolder::contents(out() / "sub" / "inner.txt"), "inner");
  ASSERT_TRUE(fs::is_symlink(out() / "link"));
  EXPECT_EQ(fs::read_symlink(out() / "link"), "sub/inner.txt");
  EXPECT_EQ(fs::read_symlink(out() / "sub" / "up"), "../top.txt");
}

TEST_F(VXZIPCompressorTests, AMissingArchiveFailsWithUnzipsExitCodeAndStandardError) {
  const auto result = compressor_->decompressFileAtPath((folder_ / "missing.zip").string(), out().string());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error()->localizedDescription(), "Failed to extract ZIP file. Exit Code: 9");
  EXPECT_EQ(result.error()->code(), 9);
  EXPECT_EQ(result.error()->domain(), vx_frameworkErrorDomain());
  ASSERT_NE(result.error()->underlyingError(), nullptr);
  EXPECT_NE(result.error()->underlyingError()->localizedDescription().find("cannot find or open"), std::string::npos);
}

TEST_F(VXZIPCompressorTests, ArchivesWithEntriesThatLeaveTheDestinationAreRefusedAndNothingIsWritten) {
  const struct {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::pair<std::string, std::string>> links;
    std::string sentence;
  } cases[] = {
      {{{"ok.txt", "x"}, {"../x", "x"}}, {}, "The entry \"../x\" would be written outside the destination."},
      {{{"/tmp/abs", "x"}}, {}, "The entry \"/tmp/abs\" would be written outside the destination."},
      {{{"a/../../x", "x"}}, {}, "The entry \"a/../../x\" would be written outside the destination."},
      {{{"dir\\..\\..\\x", "x"}}, {}, "The entry \"dir\\..\\..\\x\" would be written outside the destination."},
      {{{".\x01./x", "x"}}, {}, "The entry \".^A./x\" would be written outside the destination."},
      {{}, {{"etc", "/etc"}}, "The link \"etc\" points outside the destination."},
      {{}, {{"up", "../outside"}}, "The link \"up\" points outside the destination."},
      {{}, {{"sub/up", "../../outside"}}, "The link \"sub/up\" points outside the destination."},
      {{}, {{"here", "."}, {"there", "here/.."}}, "The link \"there\" points outside the destination."},
      {{{"l/x", "x"}}, {{"l", "sub"}}, "The entry \"l/x\" lies inside the link \"l\"."},
  };
  for (const auto& c : cases) {
    HandMadeZIP zip;
    for (const auto& [name, contents] : c.files) zip.file(name, contents);
    for (const auto& [name, target] : c.links) zip.link(name, target);
    const auto archive = folder_ / "hostile.zip";
    zip.write(archive);
    const auto destination = folder_ / "out" / "deep";
    fs::create_directories(destination);
    const auto result = compressor_->decompressFileAtPath(archive.string(), destination.string());
    ASSERT_FALSE(result.has_value()) << c.sentence;
    EXPECT_EQ(result.error()->localizedDescription(), "Failed to extract ZIP file. " + c.sentence);
    EXPECT_EQ(result.error()->code(), 0);
    EXPECT_EQ(everythingBelow(folder_ / "out"), std::vector<fs::path>{"deep"}) << c.sentence;
    EXPECT_FALSE(fs::exists(folder_ / "x") || fs::exists(folder_ / "outside")) << c.sentence;
  }
}

TEST_F(VXZIPCompressorTests, LinksThatStayInsideAndNamesThatLookLikePatternsAreUnpacked) {
  HandMadeZIP zip;
  zip.file("sub/[a]*?.txt", "pattern");
  zip.file("-x", "dash");
  zip.link("sub/up", "../-x");
  zip.link("sub/[l]*", "./[a]*?.txt");
  zip.link("-l", "sub/../-x");  // a climb after a descent is refused only when it could leave
  const auto archive = folder_ / "fine.zip";
  zip.write(archive);
  const auto result = compressor_->decompressFileAtPath(archive.string(), out().string());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error()->localizedDescription(), "Failed to extract ZIP file. The link \"-l\" points outside the destination.");

  HandMadeZIP kept;
  kept.file("sub/[a]*?.txt", "pattern");
  kept.file("-x", "dash");
  kept.link("sub/up", "../-x");
  kept.link("sub/[l]*", "./[a]*?.txt");
  kept.write(archive);
  ASSERT_TRUE(compressor_->decompressFileAtPath(archive.string(), out().string()));
  EXPECT_EQ(fs::read_symlink(out() / "sub" / "up"), "../-x");
  EXPECT_EQ(fs::read_symlink(out() / "sub" / "[l]*"), "./[a]*?.txt");
  EXPECT_EQ(TemporaryFolder::contents(out() / "sub" / "[l]*"), "pattern");
}

TEST_F(VXZIPCompressorTests, LimitsRefuseLargeArchivesAndLinksLeavingTheirTopLevelFolder) {
  const VXZIPExtractionLimits limits{.maximumEntries = 3, .maximumTotalBytes = 100, .maximumEntryBytes = 50,
                                     .linksStayInTopLevelFolder = true};
  const auto strict = VXZIPCompressor::make(VXZIPCompressorOptions::make(), {}, limits);
  const struct {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::pair<std::string, std::string>> links;
    std::optional<std::string> refusal;  // nothing: unpacked
  } cases[] = {
      {{{"X.plugin/a", "a"}, {"X.plugin/b", "b"}}, {{"X.plugin/l", "a"}}, std::nullopt},
      {{{"X.plugin/a", "a"}, {"X.plugin/b", "b"}, {"X.plugin/c", "c"}, {"X.plugin/d", "d"}}, {},
       "It holds more than 3 entries."},
      {{{"X.plugin/a", std::string(60, 'a')}, {"X.plugin/b", std::string(60, 'b')}}, {},
       "Its entries hold more than 100 bytes."},
      {{{"X.plugin/a", "a"}, {"Y.plugin/b", "b"}}, {{"X.plugin/l", "../Y.plugin/b"}},
       "The link \"X.plugin/l\" points outside the destination."},
      {{{"X.plugin/a", "a"}}, {{"l", "X.plugin"}}, "The link \"l\" points outside the destination."},
  };
  for (const auto& c : cases) {
    HandMadeZIP zip;
    for (const auto& [name, contents] : c.files) zip.file(name, contents);
    for (const auto& [name, target] : c.links) zip.link(name, target);
    const auto archive = folder_ / "limited.zip";
    zip.write(archive);
    fs::remove_all(out());
    fs::create_directories(out());
    const auto result = strict->decompressFileAtPath(archive.string(), out().string());
    if (!c.refusal) {
      EXPECT_TRUE(result.has_value()) << result.error()->localizedDescription();
      EXPECT_EQ(fs::read_symlink(out() / "X.plugin" / "l"), "a");
      continue;
    }
    ASSERT_FALSE(result.has_value()) << *c.refusal;
    EXPECT_EQ(result.error()->localizedDescription(), "Failed to extract ZIP file. " + *c.refusal);
    EXPECT_TRUE(fs::is_empty(out())) << *c.refusal;
  }

  // A file larger than the per-entry limit stops the tool itself, also when the listing understates it.
  for (const bool understated : {false, true}) {
    fs::remove_all(out());  // unzip's -u would keep a newer file already there
    HandMadeZIP large;
    if (understated)
      large.understatedFile("X.plugin/big", std::string(200000, 'x'), 10);
    else
      large.file("X.plugin/big", std::string(80, 'x'));
    large.write(folder_ / "large.zip");
    const auto stopped = strict->decompressFileAtPath((folder_ / "large.zip").string(), out().string());
    ASSERT_FALSE(stopped.has_value());
    EXPECT_TRUE(stopped.error()->localizedDescription().starts_with("Failed to extract ZIP file. Exit Code: "))
        << stopped.error()->localizedDescription();
    std::error_code none;
    EXPECT_LE(fs::file_size(out() / "X.plugin" / "big", none), 50u) << understated;
  }
}

TEST_F(VXZIPCompressorTests, ToolFailuresAndBadPathsAreReportedAsTheyCome) {
  fs::create_directories(folder_ / "empty");
  const auto empty = compressor_->compressItemsAtPath((folder_ / "empty").string(), (folder_ / "e.zip").string());
  ASSERT_FALSE(empty.has_value());
  EXPECT_EQ(empty.error()->localizedDescription(), "Failed to create ZIP file. Exit Code: 12");
  EXPECT_EQ(empty.error()->code(), 12);

  const auto noZip = VXZIPCompressor::make(VXZIPCompressorOptions::make(), {.zip = (folder_ / "no-zip").string()});
  std::ofstream(folder_ / "empty" / "f") << "f";
  const auto missingTool = noZip->compressItemsAtPath((folder_ / "empty").string(), (folder_ / "e.zip").string());
  ASSERT_FALSE(missingTool.has_value());
  const auto configuration = VXSynchronousProcessConfiguration::make(ns::URL::fileURLWithPath(folder_ / "no-zip"));
  const auto startError = VXSynchronousProcess::startedProcess(configuration)->startError();
  ASSERT_NE(startError, nullptr);
  EXPECT_EQ(missingTool.error()->localizedDescription(), startError->localizedDescription());
  EXPECT_EQ(missingTool.error()->domain(), startError->domain());

  std::ofstream(folder_ / "file") << "x";
  const std::string file = (folder_ / "file").string();
  const struct {
    bool compress;
    std::string first, second, quoted;
  } cases[] = {
      {true, "", (folder_ / "a.zip").string(), ""},
      {true, file, (folder_ / "a.zip").string(), file},
      {true, (folder_ / "none").string(), (folder_ / "a.zip").string(), (folder_ / "none").string()},
      {true, (folder_ / "empty").string(), "", ""},
      {false, "", out().string(), ""},
      {false, (folder_ / "a.zip").string(), "", ""},
      {false, (folder_ / "a.zip").string(), file, file},
  };
  for (const auto& c : cases) {
    const auto result = c.compress ? compressor_->compressItemsAtPath(c.first, c.second)
                                   : compressor_->decompressFileAtPath(c.first, c.second);
    ASSERT_FALSE(result.has_value()) << c.first << " / " << c.second;
    EXPECT_EQ(result.error()->localizedDescription(), "The specified path \"" + c.quoted + "\" does not exist.");
  }
  EXPECT_FALSE(fs::exists(folder_ / "a.zip"));
  EXPECT_EQ(everythingBelow(out()), std::vector<fs::path>{});
}

TEST_F(VXZIPCompressorTests, AnArchivePathThatLooksLikeAnOptionIsAFileInTheSourceFolder) {
  const auto source = folder_ / "src";
  fs::create_directories(source);
  std::ofstream(source / "a.txt") << "a";
  ASSERT_TRUE(compressor_->compressItemsAtPath(source.string(), "-q.zip"));
  EXPECT_TRUE(fs::is_regular_file(source / "-q.zip"));
}

TEST_F(VXZIPCompressorTests, TheRuntimeMakesACompressorThatAdoptsTheProtocol) {
  const objc::Value optionsClass(&objc::requireClass("VXZIPCompressorOptions"));
  const auto shared = objc::send(optionsClass, "default");
  EXPECT_TRUE(identical(shared, objc::send(optionsClass, "default")));
  EXPECT_TRUE(objc::send<bool>(shared, "recursive"));
  EXPECT_TRUE(objc::send<bool>(shared, "storeSymlinks"));
  const auto options = objc::send(optionsClass, "init");
  objc::send(options, "setStoreSymlinks:", false);
  EXPECT_FALSE(objc::send<bool>(options, "storeSymlinks"));

  const objc::Value cls(&objc::requireClass("VXZIPCompressor"));
  const auto compressor = objc::send(cls, "initWithOptions:", options);
  EXPECT_TRUE(identical(objc::send(compressor, "options"), options));
  EXPECT_TRUE(objc::conformsToProtocol(compressor, "VXCompressor"));
  const auto source = folder_ / "src";
  fs::create_directories(source);
  std::ofstream(source / "a.txt") << "a";
  ns::ErrorRef error;
  EXPECT_TRUE(objc::sendWithError<bool>(compressor, "compressItemsAtPath:toFileAtPath:error:", error, source.string(),
                                        (folder_ / "a.zip").string()));
  EXPECT_EQ(error, nullptr);
  EXPECT_FALSE(objc::sendWithError<bool>(compressor, "decompressFileAtPath:toDirectoryAtPath:error:", error,
                                         (folder_ / "none.zip").string(), out().string()));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code(), 9);
}

TEST(VXZIPCompressorDeathTests, ACompressorNeedsItsOptions) {
  EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass("VXZIPCompressor")), "init"),
               "VXZIPCompressor: init\\(\\) has not been implemented");
}

}  // namespace
