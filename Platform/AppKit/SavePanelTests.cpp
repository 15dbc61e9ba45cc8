#include "Platform/AppKit/SavePanel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/OpenPanel.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ChildProcessRun.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using objc::Ref;

// a.txt, b.log, .hidden, sub/ and a dangling link.
class SavePanelTests : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.txt", "b.log", ".hidden"}) std::ofstream(folder_.path() / name) << "x";
    std::filesystem::create_directory(folder_.path() / "sub");
    std::filesystem::create_symlink(folder_.path() / "gone", folder_.path() / "link");
  }
  template <class Panel>
  Ref<Panel> inFolder(Ref<Panel> panel) {
    panel->setDirectoryURL(ns::URL::fileURLWithPath(folder_.path()));
    return panel;
  }
  static std::string listing(const ns::SavePanel& panel) {
    std::string text;
    for (const auto& entry : panel.entries())
      text += (text.empty() ? "" : " ") + entry.name + (entry.isDirectory ? "/" : "") + (entry.choosable ? "*" : "");
    return text;
  }

  void TearDown() override { ns::Application::shared()->reset(); }
  static void whenModal(ns::Application::ModalResponder responder) {
    ns::Application::shared()->setModalResponder(std::move(responder));
  }

  TemporaryFolder folder_;
};

TEST_F(SavePanelTests, AnOpenPanelListsAndOffersWhatItsFlagsAllow) {
  struct Case {
    const char* name;
    std::function<void(ns::OpenPanel&)> set;
    const char* listed;  // "*" marks what may be chosen
  };
  const std::vector<Case> cases{
      {"defaults", [](ns::OpenPanel&) {}, "a.txt* b.log* sub/"},
      {"hidden files shown", [](ns::OpenPanel& p) { p.setShowsHiddenFiles(true); }, ".hidden* a.txt* b.log* sub/"},
      {"folders", [](ns::OpenPanel& p) { p.setCanChooseDirectories(true); }, "a.txt* b.log* sub/*"},
      {"no files", [](ns::OpenPanel& p) { p.setCanChooseFiles(false); }, "a.txt b.log sub/"},
      {"types, any case", [](ns::OpenPanel& p) { p.setAllowedFileTypes({"TXT"}); }, "a.txt* b.log sub/"},
      {"unusable types", [](ns::OpenPanel& p) { p.setAllowedFileTypes({"", ".log", "t/xt"}); }, "a.txt b.log sub/"},
  };
  for (const auto& c : cases) {
    const auto panel = inFolder(ns::OpenPanel::make());
    c.set(*panel);
    EXPECT_EQ(listing(*panel), c.listed) << c.name;
  }
}

TEST_F(SavePanelTests, ChoosingFollowsTheListing) {
  const auto panel = inFolder(ns::OpenPanel::make());
  EXPECT_FALSE(panel->choose({"sub"}));
  EXPECT_FALSE(panel->choose({"missing"}));
  EXPECT_FALSE(panel->choose({"a.txt", "b.log"}));  // one only
  EXPECT_TRUE(panel->openFolder("sub"));
  EXPECT_EQ(listing(*panel), "");
  EXPECT_FALSE(panel->openFolder("a.txt"));

  const auto gone = inFolder(ns::OpenPanel::make());
  gone->setDirectoryURL(ns::URL::fileURLWithPath(folder_.path() / "absent"));
  EXPECT_TRUE(gone->entries().empty());
  EXPECT_EQ(gone->directoryURL()->path(), (folder_.path() / "absent").string());
}

TEST_F(SavePanelTests, AnUnreadableEntryIsLeftOut) {
  using std::filesystem::perms;
  std::filesystem::permissions(folder_.path(), perms::owner_all | perms::others_read | perms::others_exec);
  std::filesystem::permissions(folder_.path() / "a.txt", perms::owner_read | perms::others_read);
  std::filesystem::permissions(folder_.path() / "b.log", perms::none);
  const auto panel = inFolder(ns::OpenPanel::make());
  const int status = runInChild([&] { return listing(*panel) == "a.txt* sub/" ? 0 : 1; }, true);
  EXPECT_EQ(status, 0);
}

TEST_F(SavePanelTests, ModalAndSheetRunsAnswerAsTheUserDid) {
  const auto panel = inFolder(ns::OpenPanel::make());
  panel->setAllowsMultipleSelection(true);
  whenModal([&](const Ref<ns::Window>& window) {
    const auto shown = std::dynamic_pointer_cast<ns::SavePanel>(window);
    EXPECT_TRUE(shown->choose({"b.log", "a.txt"}));
    EXPECT_TRUE(shown->confirm());
  });
  EXPECT_EQ(panel->runModal(), ns::ModalResponse::ok);
  ASSERT_EQ(panel->URLs().size(), 2u);
  EXPECT_EQ(panel->URLs()[0]->path(), (folder_.path() / "a.txt").string());
  EXPECT_FALSE(panel->isVisible());

  const auto parent = ns::Window::make({0, 0, 400, 300});
  parent->makeKeyAndOrderFront();
  whenModal([&](const Ref<ns::Window>& window) {
    std::dynamic_pointer_cast<ns::SavePanel>(window)->cancel();
  });
  std::optional<std::int64_t> response;
  panel->beginSheetModalForWindow(parent, [&](std::int64_t code) { response = code; });
  ASSERT_TRUE(ns::Application::shared()->runUntil([&] { return response.has_value(); }, 2));
  EXPECT_EQ(*response, ns::ModalResponse::cancel);
  EXPECT_TRUE(panel->URLs().empty());
  EXPECT_EQ(parent->attachedSheet(), nullptr);
}

TEST_F(SavePanelTests, ASaveNameStaysInTheFolderAndGetsAnAllowedExtension) {
  struct Case {
    std::vector<std::string> types;
    bool allowsOthers;
    std::string typed;
    std::optional<std::string> saved;  // nothing: the panel stays open
  };
  const std::vector<Case> cases{
      {{}, false, "notes", "notes"},
      {{"txt", "log"}, false, "notes", "notes.txt"},
      {{"txt", "log"}, false, "notes.LOG", "notes.LOG"},
      {{"txt"}, true, "notes.md", "notes.md"},
      {{".txt", "t/xt", ""}, false, "notes", "notes"},
      {{"", "md"}, false, "notes", "notes.md"},
      {{}, false, "../escape", std::nullopt},
      {{}, false, "..", std::nullopt},
      {{}, false, ".", std::nullopt},
      {{}, false, "", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto panel = inFolder(ns::SavePanel::make());
    panel->setAllowedFileTypes(c.types);
    panel->setAllowsOtherFileTypes(c.allowsOthers);
    whenModal([&](const Ref<ns::Window>& window) {
      const auto shown = std::dynamic_pointer_cast<ns::SavePanel>(window);
      shown->setNameFieldStringValue(c.typed);
      if (!shown->confirm()) shown->cancel();
    });
    const auto response = panel->runModal();
    if (!c.saved) {
      EXPECT_EQ(response, ns::ModalResponse::cancel) << c.typed;
      EXPECT_EQ(panel->URL(), nullptr) << c.typed;
      continue;
    }
    ASSERT_EQ(response, ns::ModalResponse::ok) << c.typed;
    EXPECT_EQ(panel->URL()->path(), (folder_.path() / *c.saved).string()) << c.typed;
  }
}

TEST_F(SavePanelTests, PanelsShowThePlatformsTextsAndAreReachedByName) {
  const auto save = objc::send<Ref<ns::SavePanel>>(objc::Value(objc::getClass("NSSavePanel")), "savePanel");
  EXPECT_EQ(save->title(), "Save");
  EXPECT_EQ(save->prompt(), "Save");
  EXPECT_EQ(save->nameFieldLabel(), "Save As:");
  EXPECT_TRUE(save->canCreateDirectories());
  const auto open = objc::send<Ref<ns::OpenPanel>>(objc::Value(objc::getClass("NSOpenPanel")), "openPanel");
  EXPECT_EQ(open->title(), "Open");
  EXPECT_EQ(open->prompt(), "Open");
  EXPECT_TRUE(open->canChooseFiles());
  EXPECT_FALSE(open->canChooseDirectories());
  const auto made = objc::send(objc::Value(objc::getClass("NSOpenPanel")), "new");
  EXPECT_EQ(objc::send<std::string>(made, "title"), "Open");
}

}  // namespace
