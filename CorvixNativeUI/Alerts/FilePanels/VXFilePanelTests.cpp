/*
 * Exercises the open and save panels against real files in a temporary folder, with a driver
 * playing the user. Since runModal blocks, a test first hands the driver a callback, which then
 * acts on the panel once it is up. Sheets finish later, so those tests wait on the driver until
 * the completion has run. Several calls go through objc::send and not C++, which covers the
 * registered selectors and their argument checks as well.
 */
#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "CorvixNativeUI/Alerts/FilePanels/VXOpenPanel.h"
#include "CorvixNativeUI/Alerts/FilePanels/VXSavePanel.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;

Ref<VXFilePanelFileType> type(const char* extension, std::optional<std::string> description = std::nullopt) {
  return VXFilePanelFileType::make(extension, std::move(description));
}

// The driver hands over the panel as a plain window; the cast gives null if some other window is
// modal.
Ref<ns::SavePanel> shownPanel(const Ref<ns::Window>& window) { return std::dynamic_pointer_cast<ns::SavePanel>(window); }

// a.txt, b.log, .hidden and sub/.
class VXFilePanelTests : public ::testing::Test {
 protected:
  // Googletest builds a new fixture for each test, so files saved or added by one test are not
  // seen by the next.
  void SetUp() override {
    for (const char* name : {"a.txt", "b.log", ".hidden"}) std::ofstream(folder_.path() / name) << "x";
    std::filesystem::create_directory(folder_.path() / "sub");
  }
  std::string path(const char* name) const { return (folder_.path() / name).string(); }

  UserDriver driver_;
  TemporaryFolder folder_;
};

TEST_F(VXFilePanelTests, ConfigurationsStartWithTheirDefaults) {
  const auto save = VXSavePanelConfiguration::make();
  EXPECT_TRUE(save->canCreateDirectories());
  EXPECT_TRUE(save->hideFileExtension());
  EXPECT_EQ(save->fileTypeSelectionLabelText(), "Format:");
  // Made by sending "new" through the runtime, which shows that configurations, unlike panels,
  // accept plain creation.
  const auto open = objc::send<Ref<VXOpenPanelConfiguration>>(objc::Value(objc::getClass("VXOpenPanelConfiguration")), "new");
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->canSelectFiles());
  EXPECT_FALSE(open->canSelectDirectories() || open->allowsMultipleSelection() || open->discloseAccessoryView() ||
               open->canCreateDirectories());
  const auto made = objc::send<Ref<VXFilePanelFileType>>(objc::Value(objc::getClass("VXFilePanelFileType")),
                                                        "fileTypeWithFileExtension:", std::string("txt"));
  EXPECT_EQ(made->fileExtension(), "txt");
  EXPECT_EQ(made->localizedDescription(), std::nullopt);
  // The extensions come back in the order given, not sorted.
  EXPECT_EQ(fileExtensions({type("b"), type("a")}), (std::vector<std::string>{"b", "a"}));
}

TEST_F(VXFilePanelTests, APanelIsConfiguredOnceWhenMade) {
  // A blank configuration must leave the platform's own texts and starting folder untouched.
  const auto blank = VXSavePanel::make(VXSavePanelConfiguration::make());
  EXPECT_EQ(blank->savePanel()->title(), "Save");
  EXPECT_EQ(blank->savePanel()->prompt(), "Save");
  EXPECT_EQ(blank->savePanel()->message(), "");
  EXPECT_EQ(blank->savePanel()->nameFieldLabel(), "Save As:");
  EXPECT_EQ(blank->savePanel()->directoryURL()->path(), ns::URL::fileURLWithPath(ns::homeDirectory())->path());

  const auto configuration = VXSavePanelConfiguration::make();
  configuration->setTitle("Export");
  configuration->setPrompt("Export");
  configuration->setMessage("Choose a place");
  configuration->setNameFieldLabelText("File:");
  configuration->setNameFieldContentText("list.txt");
  configuration->setDefaultDirectoryPath(folder_.path());
  configuration->setShowHiddenFiles(true);
  const auto panel = VXSavePanel::make(configuration);
  // These changes come after the panel was made and must not show up in it: the expectations below
  // still find "Export" and hidden files shown.
  configuration->setTitle("Changed later");
  configuration->setShowHiddenFiles(false);
  const auto& p = *panel->savePanel();
  EXPECT_EQ(p.title(), "Export");
  EXPECT_EQ(p.message(), "Choose a place");
  EXPECT_EQ(p.nameFieldLabel(), "File:");
  EXPECT_EQ(p.nameFieldStringValue(), "list.txt");
  EXPECT_TRUE(p.showsHiddenFiles());
  EXPECT_TRUE(p.canSelectHiddenExtension());
  // The panel keeps the caller's configuration object itself, not a copy; it is the settings
  // already applied that stay fixed.
  EXPECT_EQ(panel->configuration(), configuration);

  const auto openConfiguration = VXOpenPanelConfiguration::make();
  openConfiguration->setCanSelectDirectories(true);
  openConfiguration->setAccessoryView(ns::View::make({0, 0, 10, 10}));
  openConfiguration->setDiscloseAccessoryView(true);
  const auto open = VXOpenPanel::make(openConfiguration);
  EXPECT_TRUE(open->openPanel()->canChooseDirectories());
  EXPECT_TRUE(open->openPanel()->isAccessoryViewDisclosed());
  // The save panel above offers the choice to hide the extension, while an open panel does not.
  EXPECT_FALSE(open->openPanel()->canSelectHiddenExtension());
  EXPECT_EQ(open->openPanel()->accessoryView(), openConfiguration->accessoryView());
}

// With two allowed types the save panel builds its own accessory view holding a format menu.
// Picking a format must narrow the panel's allowed types to that one, which in turn decides the
// extension of the saved name.
TEST_F(VXFilePanelTests, TwoTypesGetAFormatMenuThatTheAllowedTypeFollows) {
  const auto configuration = VXSavePanelConfiguration::make();
  configuration->setAllowedFileTypes({type("txt"), type("log")});
  configuration->setDefaultDirectoryPath(folder_.path());
  const auto panel = VXSavePanel::make(configuration);
  const auto& selector = panel->fileTypeSelector();
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(panel->savePanel()->accessoryView(), selector->accessoryView());
  const auto& popUp = selector->popUpButtonFileType();
  EXPECT_EQ(popUp->itemTitles(), (std::vector<std::string>{".txt", ".log"}));
  EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
  // Just the first type is allowed at the start, although two were configured, because the menu
  // begins on its first item.
  EXPECT_EQ(panel->savePanel()->allowedFileTypes(), (std::vector<std::string>{"txt"}));
  const auto label = std::dynamic_pointer_cast<ns::TextField>(selector->accessoryView()->subviews().at(0));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->stringValue(), "Format:");

  // Registered before runModal, which does not return until the panel is answered. The name is
  // typed without an extension, so "notes" with the .log format has to come back as notes.log.
  driver_.whenModal([](const Ref<ns::Window>& window) {
    UserDriver::pickFormat(shownPanel(window), ".log");
    UserDriver::typeSaveName(shownPanel(window), "notes");
    UserDriver::confirmPanel(shownPanel(window));
  });
  const auto result = panel->runModal();
  EXPECT_FALSE(result->wasCanceled());
  EXPECT_EQ(result->selectedPaths(), (std::vector<std::string>{path("notes.log")}));
  EXPECT_EQ(panel->savePanel()->allowedFileTypes(), (std::vector<std::string>{"log"}));

  // Calls the menu action directly, without a running panel, to switch back from log to txt.
  selector->menuItemFileType_action(popUp->itemArray().at(0));
  EXPECT_EQ(panel->savePanel()->allowedFileTypes(), (std::vector<std::string>{"txt"}));

  // The action holds its panel weakly: once the panel is gone it does nothing.
  auto gone = VXSavePanel::make(configuration);
  // A copy of the action, so that it can still be called after its selector and panel are gone.
  const auto action = gone->fileTypeSelector()->fileTypeDidChangeAction();
  const objc::Weak<ns::SavePanel> weak = gone->savePanel();
  gone.reset();
  // Null here proves that neither the copied action nor anything else keeps the panel alive.
  EXPECT_EQ(weak.lock(), nullptr);
  // There is nothing left to inspect afterwards; the call just has to return without touching the
  // released panel.
  action("txt");
}

// A menu needs at least two types to choose from, and a view supplied by the caller takes the
// accessory place the menu would use.
TEST_F(VXFilePanelTests, NoFormatMenuForOneTypeOrWithAnAccessoryView) {
  const auto one = VXSavePanelConfiguration::make();
  one->setAllowedFileTypes({type("txt")});
  EXPECT_EQ(VXSavePanel::make(one)->fileTypeSelector(), nullptr);
  EXPECT_EQ(VXSavePanel::make(one)->savePanel()->accessoryView(), nullptr);

  const auto accessory = VXSavePanelConfiguration::make();
  const auto view = ns::View::make({0, 0, 30, 30});
  accessory->setAllowedFileTypes({type("txt"), type("log")});
  accessory->setAccessoryView(view);
  const auto panel = VXSavePanel::make(accessory);
  EXPECT_EQ(panel->fileTypeSelector(), nullptr);
  EXPECT_EQ(panel->savePanel()->accessoryView(), view);
  // Without a menu to narrow the choice, both types stay allowed together.
  EXPECT_EQ(panel->savePanel()->allowedFileTypes(), (std::vector<std::string>{"txt", "log"}));
}

TEST_F(VXFilePanelTests, MenuItemsNameTheTypeAndTheLabelViewIsLaidOutFromFittedSizes) {
  const auto selector = VXSavePanelFileTypeSelector::make(
      "Format:", {type("txt", "Plain Text"), type("log", ""), type("md")}, [](const std::string&) {});
  const auto& popUp = selector->popUpButtonFileType();
  // An empty description counts as none: "log" with "" is titled ".log", the same form as "md"
  // with no description at all.
  EXPECT_EQ(popUp->itemTitles(), (std::vector<std::string>{"Plain Text (.txt)", ".log", ".md"}));
  // The item carries the bare extension, so the action does not have to parse it out of the title.
  EXPECT_TRUE(objc::identical(popUp->itemArray()[0]->representedObject(), objc::Value("txt")));
  EXPECT_EQ(popUp->itemArray()[0]->action(), "menuItemFileType_action:");
  EXPECT_EQ(popUp->itemArray()[0]->target(), selector);

  // The starting frame differs from the expected one in position and width, so the checks below
  // can tell that the layout really replaced it.
  const auto control = ns::PopUpButton::make({0, 6, 200, 18});
  control->addItemWithTitle("A fairly long item title");
  control->setControlSize(ns::ControlSize::small);
  const auto container = VXSavePanelFileTypeSelector::createLabelView("Caption:", 192, control);
  const auto label = std::dynamic_pointer_cast<ns::TextField>(container->subviews().at(0));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(container->subviews().at(1), control);
  const ns::Size fitted = label->fittingSize();
  const ns::Size controlFitted = control->fittingSize();
  EXPECT_EQ(label->frame().size, fitted);
  // The label takes on the control's small size, in its font as well as its control size.
  EXPECT_EQ(label->font()->pointSize(), ns::Font::smallSystemFontSize);
  EXPECT_EQ(label->controlSize(), ns::ControlSize::small);
  // The taller of the two views plus 10 sets the height, and both are centred in it, the label 1
  // higher. With a label of 50 by 14 and a control 20 high, the container is 50 + 4 + 192 = 246
  // wide and 30 high; the control sits at y = 15 - 10 = 5 and the label at 15 - 7 + 1 = 9.
  const double height = std::max(fitted.height, controlFitted.height) + 10;
  EXPECT_EQ(container->frame(), (ns::Rect{0, 0, fitted.width + 4 + 192, height}));
  EXPECT_EQ(control->frame(), (ns::Rect{fitted.width + 4, height * 0.5 - controlFitted.height * 0.5, 192, controlFitted.height}));
  EXPECT_DOUBLE_EQ(label->frame().origin.y, height * 0.5 - fitted.height * 0.5 + 1);
  EXPECT_EQ(label->frame().origin.x, 0);
}

TEST_F(VXFilePanelTests, AnOpenPanelAnswersTheChosenPathsInItsOrderOrACancellation) {
  const auto configuration = VXOpenPanelConfiguration::make();
  configuration->setAllowsMultipleSelection(true);
  configuration->setDefaultDirectoryPath(folder_.path());
  driver_.whenModal([](const Ref<ns::Window>& window) {
    // Chosen as b.log then a.txt, but expected back as a.txt then b.log: the result follows the
    // panel's order and not the order of selection.
    UserDriver::chooseInPanel(shownPanel(window), {"b.log", "a.txt"});
    UserDriver::confirmPanel(shownPanel(window));
  });
  const auto result = objc::send<Ref<VXFilePanelResult>>(objc::Value(objc::getClass("VXOpenPanel")),
                                                         "runModalWithConfiguration:", configuration);
  EXPECT_FALSE(result->wasCanceled());
  EXPECT_EQ(result->selectedPaths(), (std::vector<std::string>{path("a.txt"), path("b.log")}));

  // The same configuration object is changed and used again; the next run makes a new panel from
  // it, so the new settings apply.
  configuration->setCanSelectDirectories(true);
  configuration->setAllowsMultipleSelection(false);
  driver_.whenModal([](const Ref<ns::Window>& window) {
    UserDriver::chooseInPanel(shownPanel(window), {"sub"});
    UserDriver::confirmPanel(shownPanel(window));
  });
  EXPECT_EQ(VXOpenPanel::runModalWithConfiguration(configuration)->selectedPaths(),
            (std::vector<std::string>{path("sub")}));

  driver_.whenModal([](const Ref<ns::Window>& window) { UserDriver::cancelPanel(shownPanel(window)); });
  // Both panels run while this list is being built, the open panel first, before the loop looks at
  // either result.
  for (const auto& cancelled : {VXOpenPanel::runModalWithConfiguration(configuration),
                                VXSavePanel::runModalWithConfiguration(VXSavePanelConfiguration::make())}) {
    EXPECT_TRUE(cancelled->wasCanceled());
    EXPECT_TRUE(cancelled->selectedPaths().empty());
  }
}

// Starts from a hidden window, to cover the step that orders it front, and then follows the
// sequence of sheet gone first, completion second.
TEST_F(VXFilePanelTests, ASheetCompletesOnALaterPassAfterItHasGone) {
  const auto window = ns::Window::make({0, 0, 500, 400});
  ASSERT_FALSE(window->isVisible());
  const auto configuration = VXSavePanelConfiguration::make();
  configuration->setDefaultDirectoryPath(folder_.path());
  configuration->setNameFieldContentText("report.txt");
  bool sheetGoneFirst = false;
  driver_.whenModal([&](const Ref<ns::Window>& shown) {
    EXPECT_TRUE(window->isVisible());  // ordered front before the sheet
    EXPECT_EQ(window->attachedSheet(), shown);
    UserDriver::confirmPanel(shownPanel(shown));
    // Noted right after confirming, so the completion can tell whether the sheet had already left
    // the window when it ran.
    sheetGoneFirst = window->attachedSheet() == nullptr;
  });
  Ref<VXFilePanelResult> result;
  VXSavePanel::beginSheetModalWithConfiguration(configuration, window, [&](Ref<VXFilePanelResult> r) {
    EXPECT_TRUE(sheetGoneFirst);
    result = std::move(r);
  });
  // The completion is queued on the main loop, so the loop has to keep running until the result
  // arrives.
  ASSERT_TRUE(driver_.waitUntil([&] { return result != nullptr; }));
  EXPECT_FALSE(result->wasCanceled());
  EXPECT_EQ(result->selectedPaths(), (std::vector<std::string>{path("report.txt")}));
}

// The caller keeps no reference to the panel here, so something else must hold it until the
// completion has run, and must let go afterwards.
TEST_F(VXFilePanelTests, TheClassMethodKeepsItsPanelUntilTheCompletionHasRun) {
  const auto window = ns::Window::make({0, 0, 500, 400});
  window->makeKeyAndOrderFront();
  // Weak, so that the test itself does not keep the panel alive and spoil both checks.
  objc::Weak<ns::Window> sheet;
  driver_.whenModal([&](const Ref<ns::Window>& shown) {
    sheet = shown;
    UserDriver::cancelPanel(shownPanel(shown));
  });
  bool completed = false;
  bool aliveDuringCompletion = false;
  VXOpenPanel::beginSheetModalWithConfiguration(VXOpenPanelConfiguration::make(), window, [&](Ref<VXFilePanelResult> r) {
    aliveDuringCompletion = sheet.lock() != nullptr;
    // Set from the answer, so anything but a cancellation leaves it false and the wait below
    // fails.
    completed = r->wasCanceled();
  });
  ASSERT_TRUE(driver_.waitUntil([&] { return completed; }));
  EXPECT_TRUE(aliveDuringCompletion);
  // The release may come after the completion returns, so it is waited for and not checked at
  // once.
  EXPECT_TRUE(driver_.waitUntil([&] { return sheet.lock() == nullptr; }));
}

TEST_F(VXFilePanelTests, MissingArgumentsFromTheBridgeRaise) {
  const objc::Value open(objc::getClass("VXOpenPanel"));
  const objc::Value save(objc::getClass("VXSavePanel"));
  const auto window = ns::Window::make({0, 0, 100, 100});
  const auto completion = std::function<void(Ref<VXFilePanelResult>)>([](Ref<VXFilePanelResult>) {});
  // True only for an NSInvalidArgumentException. A call that raises nothing, or an ns::Exception
  // of another name, gives false; other kinds of exception pass through and fail the test.
  const auto raises = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const ns::Exception& e) {
      return e.name() == "NSInvalidArgumentException";
    }
    return false;
  };
  EXPECT_TRUE(raises([&] { objc::send(open, "runModalWithConfiguration:", objc::Value()); }));
  EXPECT_TRUE(raises([&] { objc::send(save, "initWithConfiguration:", objc::Value()); }));
  // Nil window with a valid completion; the next case swaps the two, so each check is reached on
  // its own.
  EXPECT_TRUE(raises([&] {
    objc::send(open, "beginSheetModalWithConfiguration:forWindow:completion:", VXOpenPanelConfiguration::make(),
               objc::Value(), completion);
  }));
  EXPECT_TRUE(raises([&] {
    objc::send(save, "beginSheetModalWithConfiguration:forWindow:completion:", VXSavePanelConfiguration::make(),
               window, objc::Value());
  }));
  const auto panel = VXOpenPanel::make(VXOpenPanelConfiguration::make());
  EXPECT_TRUE(raises([&] { objc::send(objc::Value(panel), "beginSheetModalForWindow:completion:", window, objc::Value()); }));
  // The refused calls must have raised before any sheet was attached to the window.
  EXPECT_TRUE(window->sheets().empty());
}

TEST(VXFilePanelDeathTests, PlainInitializersThePanelsRefuseStopTheProgram) {
  // The configuration classes are not in this list because they allow plain creation. Each death
  // check runs in a child process, so the stop does not end the test run, and the class name is
  // printed if one survives.
  for (const char* name : {"VXFilePanel", "VXFilePanelFileType", "VXFilePanelResult", "VXOpenPanel", "VXSavePanel"})
    EXPECT_DEATH(objc::send(objc::Value(objc::getClass(name)), "init"), "") << name;
}

}  // namespace
