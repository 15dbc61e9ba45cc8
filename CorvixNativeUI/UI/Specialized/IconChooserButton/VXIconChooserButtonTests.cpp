/*
 * Drives an icon chooser button through simulated clicks, menus, sheets, drops and clock steps,
 * and checks what it shows, stores and asks. Each test gets a fresh button in a key window, a
 * delegate that logs the questions put to it, and a localizer that wraps keys in «» so that
 * looked-up texts can be told from fixed ones. A chosen name leads first to a request for its
 * image and then to the conformity question, while browsed and dropped images enter at the
 * conformity question. The tests therefore compare the delegate's logs as well as the button's
 * state.
 */
#include "CorvixNativeUI/UI/Specialized/IconChooserButton/VXIconChooserButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "Platform/AppKit/OpenPanel.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ImageFixtures.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using Names = std::vector<std::string>;

// The managed program's side: two library icons, an image per name (none for "missing"), a
// conformity answer set by the test, and a count of every question.
class RecordingChooserDelegate final : public objc::Object, public VXIconChooserButtonDelegate {
 public:
  RecordingChooserDelegate() {
    // The order counts: "server" is index 0 and "cloud" index 1, which pick() and the selection
    // checks rely on.
    for (const auto& [name, style] : {std::pair{"server", "Flat"}, {"cloud", "Line"}})
      library.push_back(VXNamedImage::make(name, name, style, ns::Image::make({16, 16})));
  }
  bool iconChooserButtonIsImageCorvaneCustomImageConform(const Ref<VXIconChooserButton>&, const Ref<ns::Image>& image) override {
    // Logged before the answer is given, so refused images are counted as well.
    asked.push_back(image);
    return conform;
  }
  objc::Value iconChooserButtonIconNamed(const Ref<VXIconChooserButton>&, const std::string& name) override {
    named.push_back(name);
    // An empty Value is nil, and the next name answers with a string, which gives the tests two
    // different ways of having no usable image. Both names are already logged at this point.
    if (name == "missing") return {};
    if (name == "text") return objc::Value("no image");
    // The lookup creates an empty entry for a new name, which is then filled. Later requests
    // return the same image, so tests can compare the button's icon with images["server"] by
    // identity.
    auto& image = images[name];
    if (!image) image = ns::Image::make({32, 32});
    return objc::Value(image);
  }
  objc::Value iconChooserButtonStyleNames(const Ref<VXIconChooserButton>&) override {
    ++styleQuestions;
    // The 7 sits between the strings to show that it is filtered out without ending the list.
    return objc::Array{"Flat", std::int64_t{7}, "Line"};
  }
  objc::Value iconChooserButtonNamedImages(const Ref<VXIconChooserButton>&) override {
    ++imageQuestions;
    // The leading string shifts the answer by one: "server" is at 1 here but must still become
    // icon 0 of the library.
    objc::Array answer{"not an icon"};
    for (const auto& icon : library) answer.push_back(objc::Value(icon));
    return objc::Value(answer);
  }
  bool iconChooserButtonNamedImageMatchesSearchString(const Ref<VXIconChooserButton>&, const Ref<VXNamedImage>& icon,
                                                      const std::string& text) override {
    // Whole-string equality, so "cloud" matches one of the two icons and "clo" neither.
    return icon->name() == text;
  }

  // Read at each question, so a test can change the answer between two steps.
  bool conform = true;
  std::vector<Ref<VXNamedImage>> library;
  std::map<std::string, Ref<ns::Image>> images;
  std::vector<Ref<ns::Image>> asked;
  Names named;
  int styleQuestions = 0;
  int imageQuestions = 0;
};

bool isAccessoryCell(const Ref<ns::Cell>& cell) {
  // The cell is tested first, so a button without one gives false instead of a class check on nil.
  return cell && objc::isKindOfClass(objc::Value(cell), objc::requireClass("VXTextFieldAccessoryButtonCell"));
}

// Whether a text field of the window's content shows the text.
bool shows(const Ref<ns::View>& view, const std::string& text) {
  // The whole string must be equal; a field that merely contains the text does not count. The
  // search goes depth first and stops at the first match.
  if (const auto field = std::dynamic_pointer_cast<ns::TextField>(view); field && field->stringValue() == text) return true;
  for (const auto& sub : view->subviews())
    if (shows(sub, text)) return true;
  return false;
}

class VXIconChooserButtonTests : public ::testing::Test {
 protected:
  VXIconChooserButtonTests() {
    button->setDelegate(delegate);
    // Being in a window decides how a refusal is explained: here in a sheet, for a button outside
    // any window in a modal alert.
    window->contentView()->addSubview(button);
    window->makeKeyAndOrderFront();
  }
  // The reported system version is shared by the whole process and one test changes it. Restoring
  // it in the destructor also covers a test that a failed ASSERT ends early.
  ~VXIconChooserButtonTests() override { ns::ProcessInfo::processInfo().setOperatingSystemVersion(ns::ProcessInfo::defaultOperatingSystemVersion); }

  const Ref<VXNamedImageCollectionViewController>& library() const { return button->namedImageCollectionViewController(); }
  // The null check lets tests ask before a popover exists.
  bool popoverShown() const { return button->popoverLibrary() && button->popoverLibrary()->isShown(); }
  // The user picks the library's icon of that index, as a click in the grid selects its cell.
  void pick(std::int64_t index) {
    const auto& grid = library()->collectionView();
    // The icons lie in section 0, so the library index is also the item index: pick(0) chooses
    // "server".
    grid->selectItemsAtIndexPaths(ns::Set::make(std::vector{ns::IndexPath::make(index, 0)}), 0);
  }

  // Members are built in this order, and the button's initializer calls localizer, so localizer
  // must stay above it. Destruction runs in reverse: the window goes before the button, and the
  // driver last.
  UserDriver driver;
  RecordingLocalizer localizer{[](const std::string& key) { return "«" + key + "»"; }};
  std::shared_ptr<RecordingChooserDelegate> delegate = std::make_shared<RecordingChooserDelegate>();
  Ref<VXIconChooserButton> button = VXIconChooserButton::make({20, 20, 32, 32}, localizer.localizer());
  Ref<ns::Window> window = ns::Window::make({0, 0, 400, 300});
};

TEST_F(VXIconChooserButtonTests, SetUpGivesAnAccessoryCellItsOwnActionAndTheDropTypes) {
  EXPECT_TRUE(isAccessoryCell(button->cell()));
  EXPECT_EQ(button->target(), button);
  EXPECT_EQ(button->action(), "buttonAction:");
  EXPECT_TRUE(button->refusesFirstResponder());
  // The ellipsis stands outside the marks because it is appended to the translation and is no part
  // of the key.
  EXPECT_EQ(button->toolTip(), "«Icon»\u2026");
  EXPECT_FALSE(button->hasCustomIcon());
  EXPECT_FALSE(button->currentIcon());
  // A name never set reads as none, which differs from the empty name that a reset, a browsed file
  // or a drop leaves.
  EXPECT_FALSE(button->currentIconName());
  EXPECT_FALSE(button->defaultIcon());
  EXPECT_EQ(VXIconChooserButton::allowedFileExtensions(),
            (Names{"png", "jpg", "jpeg", "gif", "bmp", "tif", "tiff", "icns", "ico", "psd", "pdf"}));
  const auto types = VXIconChooserButton::allowedFilePanelFileTypes();
  ASSERT_EQ(types.size(), 11u);
  EXPECT_EQ(types[10]->fileExtension(), "pdf");
  // Only the file URL has a fixed place, at the front; the image types may follow in any order.
  auto registered = button->registeredDraggedTypes();
  EXPECT_EQ(registered.front(), ns::PasteboardTypeFileURL);
  for (const auto& type : ns::Image::imageTypes()) EXPECT_NE(std::ranges::find(registered, type), registered.end()) << type;

  // The registered types were read above under the default version. From here on the process
  // reports 10.15, for which the list must be exactly these three types.
  ns::ProcessInfo::processInfo().setOperatingSystemVersion({10, 15, 0});
  EXPECT_EQ(VXIconChooserButton::allowedPasteboardTypes(), (Names{ns::PasteboardTypeFileURL, ns::PasteboardTypePNG, ns::PasteboardTypeTIFF}));

  // From the runtime with the defaults, and from an archive whose plain cell becomes an accessory cell.
  const auto made = objc::send<Ref<VXIconChooserButton>>(objc::Value(objc::getClass("VXIconChooserButton")), "initWithFrame:",
                                                         ns::Rect{0, 0, 20, 20});
  ASSERT_TRUE(made);
  // initWithFrame: hands over neither a localizer nor a file manager, so the button has to provide
  // both itself.
  EXPECT_TRUE(made->localizer());
  EXPECT_TRUE(made->fileManager());
  const auto plain = ns::Button::make({0, 0, 24, 24});
  plain->setTitle("Choose");
  const auto archiver = ns::KeyedArchiver::make();
  archiver->encodeObject(objc::Value(plain), "button");
  archiver->finishEncoding();
  const auto unarchiver = ns::KeyedUnarchiver::make(archiver->encodedData());
  ASSERT_TRUE(unarchiver);
  (*unarchiver)->setClassForClassName(&VXIconChooserButton::runtimeClass(), "NSButton");
  // The class mapping must be in place before this call, as it makes the archived NSButton decode
  // as a chooser button. Decoding has to replace the cell, target and action while keeping the
  // archived title and frame.
  const auto decoded = objc::from<Ref<VXIconChooserButton>>((*unarchiver)->decodeObject("button"));
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(isAccessoryCell(decoded->cell()));
  EXPECT_EQ(decoded->title(), "Choose");
  EXPECT_EQ(decoded->frame(), (ns::Rect{0, 0, 24, 24}));
  EXPECT_EQ(decoded->target(), decoded);
  EXPECT_EQ(decoded->action(), "buttonAction:");
}

TEST_F(VXIconChooserButtonTests, TheLibraryIsMadeOnceAndOpensWithTheShownIconSelected) {
  // This sets the name alone and requests no image, yet it is enough for the library to find and
  // mark "cloud" at index 1.
  button->setCurrentIconName("cloud");
  driver.click(button);
  ASSERT_TRUE(popoverShown());
  const auto& popover = button->popoverLibrary();
  EXPECT_EQ(popover->behavior(), ns::Popover::Behavior::semitransient);
  EXPECT_EQ(popover->contentViewController(), library());
  EXPECT_EQ(popover->positioningView(), button);
  EXPECT_EQ(library()->styleNames(), (Names{"Flat", "Line"})) << "non-strings count as absent";
  EXPECT_EQ(library()->namedImages(), delegate->library);
  // The cast picks the button's delegate base, whose address may differ from that of the button
  // itself.
  EXPECT_EQ(library()->delegate().get(), static_cast<VXNamedImageCollectionViewControllerDelegate*>(button.get()));
  EXPECT_TRUE(delegate->library[1]->isSelected());
  EXPECT_EQ(library()->collectionView()->selectionIndexes()->firstIndex(), 1);
  EXPECT_TRUE(delegate->named.empty()) << "the icon shown is no new choice";

  UserDriver::clickOutsidePopovers();
  EXPECT_FALSE(popoverShown());
  driver.click(button);
  EXPECT_TRUE(popoverShown());
  // Two openings but one question of each kind: the library's contents are kept when the popover
  // closes.
  EXPECT_EQ(delegate->styleQuestions, 1);
  EXPECT_EQ(delegate->imageQuestions, 1);
}

TEST_F(VXIconChooserButtonTests, APickShowsTheIconAndClosesThePopoverAFifthOfASecondLater) {
  // Virtual time has to be on before the pick starts the delay. The clock then moves only by
  // advanceClock, and the two steps straddle 0.2 seconds: still open at 0.19, closed at 0.21.
  ns::Clock::shared().useVirtualTime(true);
  driver.click(button);
  pick(0);
  EXPECT_TRUE(button->hasCustomIcon());
  EXPECT_EQ(button->currentIconName(), "server");
  EXPECT_EQ(button->currentIcon(), delegate->images["server"]);
  EXPECT_EQ(button->image(), delegate->images["server"]);
  EXPECT_EQ(delegate->asked, std::vector{delegate->images["server"]});
  driver.advanceClock(0.19);
  EXPECT_TRUE(popoverShown());
  driver.advanceClock(0.02);
  EXPECT_FALSE(popoverShown());

  // The icon shown again: nothing, and the popover stays.
  driver.click(button);
  // Opening selected the shown icon again. Clearing that selection makes the next pick a real
  // change in the grid, so the button itself has to notice that the icon is the same.
  library()->collectionView()->setSelectionIndexes(ns::IndexSet::make());
  pick(0);
  // A full second is well past the 0.2 second delay, so a closing started by this pick would have
  // happened by now.
  driver.advanceClock(1);
  EXPECT_TRUE(popoverShown());
  EXPECT_EQ(delegate->named, Names{"server"});
}

TEST_F(VXIconChooserButtonTests, AResetShowsTheDefaultAndTheNextOpeningStartsUnfilteredWithoutSelection) {
  const auto fallback = ns::Image::make({16, 16});
  button->setDefaultIcon(fallback);
  EXPECT_EQ(button->image(), fallback);
  button->setCustomImageNamed("cloud");
  ASSERT_TRUE(button->hasCustomIcon());
  // The default is replaced while "cloud" covers it. The reset further down must then show this
  // image and not the first default.
  const auto another = ns::Image::make({16, 16});
  button->setDefaultIcon(another);
  EXPECT_EQ(button->image(), delegate->images["cloud"]) << "a custom icon stays shown";

  driver.click(button);
  library()->searchField()->setStringValue("cloud");
  // Setting a field's text from code sends no action, so the filtering is run by hand.
  library()->updateNamedImages();
  ASSERT_EQ(library()->filteredNamedImages().size(), 1u);
  // Calls the method the library uses to report a reset. Unlike after a pick, the popover is
  // expected to be closed straight away.
  button->namedImageCollectionViewControllerResetImage(library());
  EXPECT_FALSE(popoverShown());
  EXPECT_FALSE(button->hasCustomIcon());
  EXPECT_EQ(button->currentIconName(), "");
  EXPECT_EQ(button->currentIcon(), another);
  EXPECT_EQ(button->image(), another);
  EXPECT_EQ(library()->searchField()->stringValue(), "");
  driver.click(button);
  EXPECT_EQ(library()->filteredNamedImages().size(), 2u);
  EXPECT_EQ(library()->collectionView()->selectionIndexes()->count(), 0u);
}

TEST_F(VXIconChooserButtonTests, NamesLoseOneLeadingSlashAndAKnownNameIsNotAskedAgain) {
  // Only the first slash goes, so "//x" keeps one, and "/" becomes the empty name while nil stays
  // no name at all.
  const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
      {"/server", "server"}, {"/", ""}, {"//x", "/x"}, {"plain", "plain"}, {std::nullopt, std::nullopt}};
  for (const auto& [given, stored] : cases) {
    // Sent through the runtime so that the nil case reaches the setter as an Objective-C caller
    // would pass it.
    objc::send(objc::Value(button), "setCurrentIconName:", given ? objc::Value(*given) : objc::Value());
    EXPECT_EQ(button->currentIconName(), stored) << given.value_or("nil");
  }
  // Five calls lead to three questions: the second "cloud" is already current, and an empty name
  // is not looked up.
  button->setCustomImageNamed("cloud");
  button->setCustomImageNamed("cloud");
  button->setCustomImageNamed("");
  button->setCustomImageNamed("missing");
  button->setCustomImageNamed("text");
  EXPECT_EQ(delegate->named, (Names{"cloud", "missing", "text"}));
  EXPECT_EQ(button->currentIconName(), "cloud") << "nil and non-image answers change nothing";
  // Only "cloud" produced an image, so only that call got as far as the conformity question.
  EXPECT_EQ(delegate->asked.size(), 1u);
}

TEST_F(VXIconChooserButtonTests, ARefusedImageIsExplainedInASheetOrModallyAndChangesNothing) {
  const auto configuration = VXIconChooserButton::refusalConfiguration(*localizer.localizer());
  EXPECT_EQ(configuration->style(), VXAlertStyle::critical);
  EXPECT_EQ(configuration->title(), "«Warning»");
  // Each sentence has its own marks because each is looked up under its own key; a space joins
  // them.
  EXPECT_EQ(configuration->message(), "«The image you selected cannot be used by Corvix.» "
                                      "«Please choose a square image that is at least 16x16 pixels in size.»");
  EXPECT_EQ(configuration->firstButton()->title(), "«OK»");

  delegate->conform = false;
  bool asSheet = false, textsShown = false;
  // The handler has to be registered before the call that raises the alert. It looks at the alert
  // while it is open and keeps its findings in locals, which are checked after the sheet has gone.
  driver.whenModal([&](const Ref<ns::Window>& alert) {
    asSheet = window->attachedSheet() == alert;
    textsShown = shows(alert->contentView(), configuration->title()) && shows(alert->contentView(), configuration->message());
    driver.pressButton(alert, "«OK»");
  });
  button->setCustomImageNamed("cloud");
  // The sheet may outlast the call, so the test waits for it to detach. Requiring asSheet as well
  // keeps the wait from ending before the sheet has appeared.
  ASSERT_TRUE(driver.waitUntil([&] { return !window->attachedSheet() && asSheet; }));
  EXPECT_TRUE(textsShown);
  EXPECT_FALSE(button->hasCustomIcon());
  EXPECT_FALSE(button->currentIconName());

  bool modal = false;
  driver.whenModal([&](const Ref<ns::Window>& alert) {
    modal = !alert->isSheet();
    driver.pressButton(alert, "«OK»");
  });
  // This button is never added to a window, so there is nothing to attach a sheet to.
  const auto loose = VXIconChooserButton::make({0, 0, 20, 20}, localizer.localizer());
  loose->setDelegate(delegate);
  loose->setCustomImageNamed("server");
  EXPECT_TRUE(modal) << "without a window, before returning";
}

TEST_F(VXIconChooserButtonTests, BrowsingTakesAnAllowedExtensionInAnyCaseAndIgnoresTheRest) {
  TemporaryFolder folder;
  const auto png = *fixtures::solidBitmap(24, 24, {1, 2, 3, 255})->pngData();
  const std::string bytes(png.data(), png.data() + png.size());
  // All three files hold the same valid PNG, so only the name can decide between them. The broken
  // file below is the reverse: an allowed extension without an image.
  for (const char* name : {"icon.PNG", "icon.txt", "noextension"}) std::ofstream(folder.path() / name, std::ios::binary) << bytes;
  std::ofstream(folder.path() / "broken.png") << "not an image";
  Ref<ns::OpenPanel> shownPanel;
  const auto choose = [&](const std::string& name) {
    // Cleared on each run so that the wait below cannot be satisfied by the panel of the previous
    // file.
    shownPanel = nullptr;
    driver.whenModal([&, name](const Ref<ns::Window>& sheet) {
      shownPanel = std::dynamic_pointer_cast<ns::OpenPanel>(sheet);
      ASSERT_TRUE(shownPanel);
      EXPECT_EQ(shownPanel->allowedFileTypes().size(), 11u);
      EXPECT_EQ(shownPanel->message(), "«Please choose a square image that is at least 16x16 pixels in size.»");
      shownPanel->setDirectory(folder.path().string());
      // A panel that lists everything, so that the button's own check is what decides.
      shownPanel->setAllowedFileTypes({});
      UserDriver::chooseInPanel(shownPanel, {name});
      UserDriver::confirmPanel(shownPanel);
    });
    driver.click(button);
    // The menu handler must be in place before performClick opens the menu.
    driver.whenMenuOpens([](const Ref<ns::Menu>& menu) { UserDriver::chooseMenuItem(menu, "«Browse File System»\u2026"); });
    library()->popupButtonActions()->performClick();
    // Browsing closes the library, so the click at the start of the next run opens it again.
    EXPECT_FALSE(popoverShown());
    EXPECT_TRUE(driver.waitUntil([&] { return shownPanel && !window->attachedSheet(); })) << name;
  };
  for (const char* ignored : {"icon.txt", "noextension", "broken.png"}) choose(ignored);
  choose("icon.PNG");
  // Completions run in order: once the last has, the others had nothing to show.
  ASSERT_TRUE(driver.waitUntil([&] { return button->hasCustomIcon(); }));
  // Four files but one question: the three ignored ones never got as far as the delegate.
  EXPECT_EQ(delegate->asked.size(), 1u);
  // An image from a file has no library name. Its size of 24x24 also tells it from the delegate's
  // own 32x32 images.
  EXPECT_EQ(button->currentIconName(), "");
  EXPECT_EQ(button->currentIcon()->size(), (ns::Size{24, 24}));
}

TEST_F(VXIconChooserButtonTests, DropsOfRealImagesAreTakenClaimsAndOwnDragsRefused) {
  const auto pasteboard = ns::Pasteboard::make();
  const auto offer = [&](const ns::Data& data) {
    // Declaring types starts new contents, so it must come before setData, and each offer replaces
    // the one before.
    pasteboard->declareTypes({ns::PasteboardTypePNG}, nullptr);
    pasteboard->setData(data, ns::PasteboardTypePNG);
  };
  // The centre of the 32x32 button in its own coordinates.
  const ns::Point middle{16, 16};
  offer(ns::Data::fromString("nope"));
  EXPECT_EQ(driver.drop(pasteboard, nullptr, button, middle), ns::DragOperation::none) << "claims an image, holds none";
  EXPECT_FALSE(button->hasCustomIcon());

  const auto png = *fixtures::solidBitmap(32, 32, {9, 9, 9, 255})->pngData();
  offer(png);
  // The same PNG is accepted at the end of the test, so here the source, and in the next drop the
  // offered move operation, must be what causes the refusal.
  EXPECT_EQ(driver.drop(pasteboard, button, button, middle), ns::DragOperation::none) << "its own drag";
  EXPECT_EQ(driver.drop(pasteboard, nullptr, button, middle, ns::DragOperation::move), ns::DragOperation::none)
      << "no copying allowed";

  delegate->conform = false;
  bool alerted = false;
  driver.whenModal([&](const Ref<ns::Window>& alert) {
    alerted = window->attachedSheet() == alert;
    driver.pressButton(alert, "«OK»");
  });
  // The copy result says that an image was read, not that it was kept: the refusal follows in a
  // sheet and no custom icon is set.
  EXPECT_EQ(driver.drop(pasteboard, nullptr, button, middle), ns::DragOperation::copy) << "answered YES, explained";
  EXPECT_TRUE(driver.waitUntil([&] { return alerted && !window->attachedSheet(); }));
  EXPECT_FALSE(button->hasCustomIcon());

  // The pasteboard is untouched since the refused drop; only the delegate's answer differs.
  delegate->conform = true;
  EXPECT_EQ(driver.drop(pasteboard, nullptr, button, middle), ns::DragOperation::copy);
  EXPECT_TRUE(button->hasCustomIcon());
  EXPECT_EQ(button->currentIconName(), "");
  EXPECT_EQ(button->currentIcon()->size(), (ns::Size{32, 32}));
}

TEST_F(VXIconChooserButtonTests, WithoutADelegateTheLibraryIsEmptyAndNothingIsChosen) {
  button->setDelegate(nullptr);
  driver.click(button);
  EXPECT_TRUE(library()->namedImages().empty());
  button->setCustomImageNamed("server");
  // The empty grid offers nothing to pick, so the library's delegate methods are called directly,
  // with an icon borrowed from the detached delegate.
  EXPECT_FALSE(button->namedImageCollectionViewControllerNamedImageMatchesSearchString(library(), delegate->library[0], "server"));
  button->namedImageCollectionViewControllerDidSelectNamedImage(library(), delegate->library[0]);
  EXPECT_FALSE(button->hasCustomIcon());
  // Closing follows only from a choice, and without an image there was none.
  EXPECT_TRUE(popoverShown());
}

TEST_F(VXIconChooserButtonTests, AReleasedButtonLeavesTheLibraryWithoutADelegate) {
  driver.click(button);
  // A copy, not the reference that library() returns, so the controller outlives the button that
  // owns it.
  const auto kept = library();
  UserDriver::clickOutsidePopovers();
  // The superview and the fixture each hold the button, so both must let go before it is released.
  button->removeFromSuperview();
  button.reset();
  EXPECT_FALSE(kept->delegate());
}

}  // namespace
