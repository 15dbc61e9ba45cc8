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

struct Ended {
  std::string selector;
  objc::Value sheet;
  std::int64_t code;
  objc::Value context;
};

class SheetEndTests : public testing::Test {
 protected:
  void TearDown() override { ns::Application::shared()->reset(); }

  objc::Ref<objc::ForeignObject> modalDelegate() {
    return objc::ForeignObject::make({}, [this](objc::Selector s, std::span<const objc::Value> args) {
      if (args.size() == 3) ended.push_back({s.name(), args[0], args[1].int64Value(), args[2]});
      return objc::Value();
    });
  }
  std::vector<Ended> ended;
};

TEST_F(SheetEndTests, TheApplicationsSheetEndsWithTheDidEndSelectorCodeAndContext) {
  const auto app = ns::Application::shared();
  const auto window = ns::Window::make({0, 0, 400, 300});
  const auto sheet = ns::Window::make({0, 0, 200, 100});
  const auto delegate = modalDelegate();
  objc::send(objc::Value(app), "beginSheet:modalForWindow:modalDelegate:didEndSelector:contextInfo:", sheet, window,
             objc::Value(delegate), "sheetDidEnd:returnCode:contextInfo:", std::uint64_t{42});
  EXPECT_EQ(window->attachedSheet(), sheet);
  objc::send(objc::Value(app), "endSheet:returnCode:", sheet, std::int64_t{-3});
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].selector, "sheetDidEnd:returnCode:contextInfo:");
  EXPECT_TRUE(objc::identical(ended[0].sheet, objc::Value(sheet)));
  EXPECT_EQ(ended[0].code, -3);
  EXPECT_EQ(ended[0].context.uint64Value(), 42u);
  EXPECT_EQ(window->attachedSheet(), nullptr);

  objc::send(objc::Value(app), "beginSheet:modalForWindow:modalDelegate:didEndSelector:contextInfo:", sheet, objc::Value(),
             objc::Value(delegate), "sheetDidEnd:returnCode:contextInfo:", objc::Value());
  EXPECT_FALSE(sheet->isSheet()) << "no window, no sheet";
}

TEST_F(SheetEndTests, PanelsRunAsSheetsOfTheGivenWindowAndEndWithTheirButtons) {
  const auto window = ns::Window::make({0, 0, 600, 400});
  const auto delegate = modalDelegate();
  const auto save = ns::SavePanel::make();
  objc::send(objc::Value(save), "beginSheetForDirectory:file:modalForWindow:modalDelegate:didEndSelector:contextInfo:",
             "/tmp", "report.txt", window, objc::Value(delegate), "savePanelDidEnd:returnCode:contextInfo:", std::uint64_t{1});
  EXPECT_EQ(window->attachedSheet(), save);
  EXPECT_EQ(save->directory(), "/tmp");
  EXPECT_EQ(save->nameFieldStringValue(), "report.txt");
  save->ok();

  const auto open = ns::OpenPanel::make();
  objc::send(objc::Value(open),
             "beginSheetForDirectory:file:types:modalForWindow:modalDelegate:didEndSelector:contextInfo:", objc::Value(),
             objc::Value(), objc::Array{"rdp", "vnc"}, window, objc::Value(delegate), "openPanelDidEnd:returnCode:contextInfo:",
             std::uint64_t{2});
  EXPECT_EQ(window->attachedSheet(), open);
  EXPECT_EQ(open->allowedFileTypes(), (std::vector<std::string>{"rdp", "vnc"}));
  objc::send(objc::Value(open), "cancel:", objc::Value());

  ASSERT_EQ(ended.size(), 2u);
  EXPECT_EQ(ended[0].selector, "savePanelDidEnd:returnCode:contextInfo:");
  EXPECT_EQ(ended[0].code, ns::ModalResponse::ok);
  EXPECT_EQ(ended[1].selector, "openPanelDidEnd:returnCode:contextInfo:");
  EXPECT_EQ(ended[1].code, ns::ModalResponse::cancel);
  EXPECT_EQ(ended[1].context.uint64Value(), 2u);
  EXPECT_TRUE(objc::isKindOfClass(objc::Value(open), objc::requireClass("NSSavePanel")));
}

}  // namespace
