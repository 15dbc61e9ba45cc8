/*
 * Lets the user replace an icon from three sources: a library shown in a popover, an image file,
 * or a dropped image. Each source ends in setCustomIcon, which asks the delegate whether the image
 * will do and then either stores image and name together or shows the refusal alert. An empty name
 * marks an image that did not come from the library. The library and popover are built on the
 * first click and kept, and both initialisers must set the localizer and file manager before setUp
 * runs. The delegate is held weakly, so it is fetched anew for each use and may be gone.
 */
#include "CorvixNativeUI/UI/Specialized/IconChooserButton/VXIconChooserButton.h"

#include <algorithm>

#include "CorvixNativeUI/Alerts/Alert/VXAlert.h"
#include "CorvixNativeUI/Alerts/FilePanels/VXOpenPanel.h"
#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "CorvixNativeUI/Core/Localization/VXBundleLocalizer.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Archiving.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using B = VXIconChooserButton;

// Shown both in the refusal alert and as the open panel's message. The size is not checked in this
// code; the delegate decides.
constexpr const char* refusalHint = "Please choose a square image that is at least 16x16 pixels in size.";

// Extensions compare in ASCII, the same in every locale.
std::string lowered(std::string text) {
  // Only A to Z are moved, so "PNG" becomes "png" and bytes outside ASCII stay as they are. Taking
  // unsigned char keeps those bytes from being negative in the comparison.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
  return text;
}

// Delegate answers arrive untyped. A value that holds no object, or one of another class, becomes
// null here, so callers need a single test.
template <class T>
objc::Ref<T> objectIn(const objc::Value& value) {
  const objc::Id* object = value.object();
  return object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
}

// The table of selectors for the runtime: the library delegate's protocol methods first, then the
// button's own. The short initialisers pass null so that the defaults are chosen, and a nil image
// name becomes an empty one, which setCustomImageNamed ignores.
std::vector<objc::MethodDef> buttonMethods() {
  auto methods = OBJC_PROTOCOL_METHODS(VXNamedImageCollectionViewControllerDelegate,
                                       VX_NAMED_IMAGE_COLLECTION_VIEW_CONTROLLER_DELEGATE_PROTOCOL);
  const std::vector<objc::MethodDef> own = {
      {"initWithFrame:", [](B& b, ns::Rect frame) { b.initWithFrame(frame, nullptr, nullptr); }},
      {"initWithFrame:localizer:fileManager:", &B::initWithFrame},
      {"initWithCoder:",
       [](B& b, const objc::Ref<ns::KeyedUnarchiver>& coder) { return b.initWithCoder(coder, nullptr, nullptr); }},
      {"initWithCoder:localizer:fileManager:", &B::initWithCoder},
      {"localizer", &B::localizer},
      {"setLocalizer:", &B::setLocalizer},
      {"fileManager", &B::fileManager},
      {"setFileManager:", &B::setFileManager},
      {"delegate", &B::delegate},
      {"setDelegate:", &B::setDelegate},
      {"hasCustomIcon", &B::hasCustomIcon},
      {"setHasCustomIcon:", &B::setHasCustomIcon},
      {"currentIcon", &B::currentIcon},
      {"setCurrentIcon:", &B::setCurrentIcon},
      {"currentIconName", &B::currentIconName},
      {"setCurrentIconName:", &B::setCurrentIconName},
      {"defaultIcon", &B::defaultIcon},
      {"setDefaultIcon:", &B::setDefaultIcon},
      {"setCustomImageNamed:",
       [](B& b, const std::optional<std::string>& name) { b.setCustomImageNamed(name.value_or("")); }},
      {"resetIcon", &B::resetIcon},
      {"buttonAction:", [](B& b, const objc::Value&) { b.buttonAction(); }},
      {"draggingEntered:", &B::draggingEntered},
      {"prepareForDragOperation:", &B::prepareForDragOperation},
      {"performDragOperation:", &B::performDragOperation},
  };
  methods.insert(methods.end(), own.begin(), own.end());
  return methods;
}

}  // namespace

OBJC_CLASS(VXIconChooserButton, "VXIconChooserButton",
           .alloc = objc::allocate<VXIconChooserButton>,
           .superclass = "NSButton",
           .protocols = {"VXNamedImageCollectionViewControllerDelegate"},
           .instanceMethods = buttonMethods());

VXIconChooserButton::VXIconChooserButton() = default;

// Drops the drag registration, target and action made in setUp. The library may be held elsewhere
// and outlive the button, so its delegate is cleared as well.
VXIconChooserButton::~VXIconChooserButton() {
  unregisterDraggedTypes();
  setTarget(nullptr);
  setAction(std::nullopt);
  currentIcon_ = nullptr;
  currentIconName_ = "";
  defaultIcon_ = nullptr;
  if (namedImageCollectionViewController_) namedImageCollectionViewController_->setDelegate(nullptr);
}

objc::Ref<B> VXIconChooserButton::make(ns::Rect frame, const objc::Ref<VXLocalizer>& localizer,
                                       const objc::Ref<VXFileManager>& fileManager) {
  auto button = std::make_shared<B>();
  button->initWithFrame(frame, localizer, fileManager);
  return button;
}

// The localizer has to be set before setUp, which uses it for the tool tip.
void VXIconChooserButton::initWithFrame(ns::Rect frame, const objc::Ref<VXLocalizer>& localizer,
                                        const objc::Ref<VXFileManager>& fileManager) {
  localizer_ = localizer ? localizer : VXBundleLocalizer::main();
  fileManager_ = fileManager ? fileManager : VXFileManager::defaultManager();
  setFrame(frame);
  setUp();
}

objc::Value VXIconChooserButton::initWithCoder(const objc::Ref<ns::KeyedUnarchiver>& coder,
                                               const objc::Ref<VXLocalizer>& localizer,
                                               const objc::Ref<VXFileManager>& fileManager) {
  localizer_ = localizer ? localizer : VXBundleLocalizer::main();
  fileManager_ = fileManager ? fileManager : VXFileManager::defaultManager();
  // Without a coder the result is nil and setUp is skipped, so the button has neither target nor
  // drag types.
  if (!coder) return {};
  ns::readFromArchive(*this, *coder);
  setUp();
  return objc::Value(self());
}

const std::vector<std::string>& VXIconChooserButton::allowedFileExtensions() {
  static const std::vector<std::string> extensions = {"png", "jpg", "jpeg", "gif", "bmp", "tif",
                                                      "tiff", "icns", "ico", "psd", "pdf"};
  return extensions;
}

// Built from the same list that openFile checks, so the panel offers what will be accepted
// afterwards.
std::vector<objc::Ref<VXFilePanelFileType>> VXIconChooserButton::allowedFilePanelFileTypes() {
  std::vector<objc::Ref<VXFilePanelFileType>> types;
  for (const auto& extension : allowedFileExtensions()) types.push_back(VXFilePanelFileType::make(extension, std::nullopt));
  return types;
}

std::vector<std::string> VXIconChooserButton::allowedPasteboardTypes() {
  std::vector<std::string> types = {ns::PasteboardTypeFileURL};
  const auto add = [&](const std::string& type) {
    // Keeps the first occurrence and the order, with the file URL type in front.
    if (std::ranges::find(types, type) == types.end()) types.push_back(type);
  };
  if (ns::ProcessInfo::processInfo().isOperatingSystemAtLeastVersion({11, 0, 0})) {
    for (const auto& type : ns::Image::imageTypes()) add(type);
  } else {
    add(ns::PasteboardTypePNG);
    add(ns::PasteboardTypeTIFF);
  }
  return types;
}

// Brings a new or unarchived button to its starting state. It runs after the archive is read, so
// an icon from there is cleared again and the owner has to set the icons afterwards.
void VXIconChooserButton::setUp() {
  // By its runtime class: the accessory cell's header and the grid's cannot meet in one file.
  const objc::Value accessory(&objc::requireClass("VXTextFieldAccessoryButtonCell"));
  // Three cases: no cell gets a fresh accessory cell, an ordinary button cell is converted into
  // one, and a cell that already is one is kept.
  const auto current = std::dynamic_pointer_cast<ns::ButtonCell>(cell());
  if (!current)
    setCell(objc::send<objc::Ref<ns::Cell>>(accessory, "init"));
  else if (!objc::isKindOfClass(objc::Value(current), *accessory.cls()))
    setCell(objc::send<objc::Ref<ns::Cell>>(accessory, "initWithRegularButtonCell:", current));
  setTarget(self());
  // The name must match the selector registered in buttonMethods, as the click is sent by name.
  setAction("buttonAction:");
  setRefusesFirstResponder(true);
  registerForDraggedTypes(allowedPasteboardTypes());
  setToolTip(vx_appendingEllipsis(localizer_->localize("Icon")));
  hasCustomIcon_ = false;
  setCurrentIcon(nullptr);
  defaultIcon_ = nullptr;
}

// Null is ignored, so localizer_ can be used without a test once an initialiser has run. A library
// already built keeps the localizer it was made with.
void VXIconChooserButton::setLocalizer(const objc::Ref<VXLocalizer>& localizer) {
  if (localizer) localizer_ = localizer;
}

void VXIconChooserButton::setFileManager(const objc::Ref<VXFileManager>& fileManager) {
  if (fileManager) fileManager_ = fileManager;
}

void VXIconChooserButton::setCurrentIcon(const objc::Ref<ns::Image>& icon) {
  NS_MAIN_THREAD_ONLY();
  currentIcon_ = icon;
  setImage(icon);
}

// Names are stored without the leading slash so that they compare equal to library names: "/star"
// is kept as "star". No name stays distinct from an empty one.
void VXIconChooserButton::setCurrentIconName(const std::optional<std::string>& name) {
  NS_MAIN_THREAD_ONLY();
  currentIconName_ = name ? std::optional(vx_trimmingPrefix(*name, "/")) : std::nullopt;
}

// Shown at once unless a custom icon is in place. currentIcon_ is not touched here; resetIcon is
// what copies the default into it.
void VXIconChooserButton::setDefaultIcon(const objc::Ref<ns::Image>& icon) {
  NS_MAIN_THREAD_ONLY();
  defaultIcon_ = icon;
  if (!hasCustomIcon_) setImage(icon);
}

// Opens the library beside the button, building it first if needed, and marks the icon in use.
void VXIconChooserButton::buttonAction() {
  NS_MAIN_THREAD_ONLY();
  // Style names and images are asked of the delegate only while the library is being built, so
  // later clicks show the same set. Entries of the wrong type are left out.
  if (!namedImageCollectionViewController_) {
    std::vector<std::string> styles;
    std::vector<objc::Ref<VXNamedImage>> images;
    if (const auto d = delegate()) {
      const auto styleAnswer = d->iconChooserButtonStyleNames(me());
      if (const auto* list = styleAnswer.array())
        for (const auto& value : *list)
          if (const auto* text = value.string()) styles.push_back(*text);
      const auto imageAnswer = d->iconChooserButtonNamedImages(me());
      if (const auto* list = imageAnswer.array())
        for (const auto& value : *list)
          if (auto named = objectIn<VXNamedImage>(value)) images.push_back(std::move(named));
    }
    namedImageCollectionViewController_ = VXNamedImageCollectionViewController::make(localizer_, styles, images);
  }
  const auto& library = namedImageCollectionViewController_;
  library->setDelegate(me());
  if (!popoverLibrary_) {
    popoverLibrary_ = ns::Popover::make();
    popoverLibrary_->setContentViewController(library);
    popoverLibrary_->setBehavior(ns::Popover::Behavior::semitransient);
  }
  // Each image's mark is set or cleared, because an earlier opening may have marked another. The
  // result stays null when the current icon has no name or none that the library knows.
  objc::Ref<VXNamedImage> marked;
  for (const auto& named : library->namedImages()) {
    const bool shown = currentIconName_ && *currentIconName_ == named->name();
    named->setIsSelected(shown);
    if (shown) marked = named;
  }
  popoverLibrary_->show({}, me(), ns::RectEdge::maxX);
  // Comes after the marks are set, so the refreshed library can show them.
  library->updateNamedImages();
  // Only the first opening clears filters and scrolls to the marked icon; later ones leave the
  // library as the user left it.
  if (!iconLibraryWasShown_) {
    library->selectNamedImageAndClearFiltersIfNecessary(marked);
    library->scrollToSelected();
  }
  iconLibraryWasShown_ = true;
}

// A delay of zero or less closes at once; a pick passes closeDelayAfterPick and closes 0.2 seconds
// later.
void VXIconChooserButton::closePopoverLibrary(double delay) {
  if (delay <= 0) {
    if (popoverLibrary_) popoverLibrary_->close();
    return;
  }
  // Holds the button weakly, so a waiting close neither keeps it alive nor touches it once it is
  // gone.
  ns::Clock::shared().schedule(delay, [weak = objc::Weak<B>(me())] {
    if (const auto button = weak.lock(); button && button->popoverLibrary_) button->popoverLibrary_->close();
  });
}

void VXIconChooserButton::namedImageCollectionViewControllerDidSelectNamedImage(
    const objc::Ref<VXNamedImageCollectionViewController>&, const objc::Ref<VXNamedImage>& namedImage) {
  NS_MAIN_THREAD_ONLY();
  // Re-selecting the icon shown, also as the library marks it on opening, is no new choice.
  if (!namedImage || namedImage->name().empty() || namedImage->name() == currentIconName_) return;
  const auto d = delegate();
  if (!d) return;
  const auto image = objectIn<ns::Image>(d->iconChooserButtonIconNamed(me(), namedImage->name()));
  // The library closes even when the delegate has no image for the name; setCustomIcon then leaves
  // the icon as it was.
  closePopoverLibrary(closeDelayAfterPick);
  setCustomIcon(image, namedImage->name());
}

void VXIconChooserButton::namedImageCollectionViewControllerResetImage(const objc::Ref<VXNamedImageCollectionViewController>&) {
  NS_MAIN_THREAD_ONLY();
  closePopoverLibrary(0);
  resetIcon();
}

// The popover is closed without delay before the open panel is put up.
void VXIconChooserButton::namedImageCollectionViewControllerBrowseFileSystem(
    const objc::Ref<VXNamedImageCollectionViewController>&) {
  NS_MAIN_THREAD_ONLY();
  closePopoverLibrary(0);
  browseForIcon();
}

// The search rule belongs to the delegate; with none set, nothing matches.
bool VXIconChooserButton::namedImageCollectionViewControllerNamedImageMatchesSearchString(
    const objc::Ref<VXNamedImageCollectionViewController>&, const objc::Ref<VXNamedImage>& namedImage,
    const std::string& searchString) {
  NS_MAIN_THREAD_ONLY();
  const auto d = delegate();
  return d && d->iconChooserButtonNamedImageMatchesSearchString(me(), namedImage, searchString);
}

// Does in code what a pick in the library does, without closing the popover. An empty name, the
// name already current or a missing delegate leaves the icon unchanged.
void VXIconChooserButton::setCustomImageNamed(const std::string& name) {
  NS_MAIN_THREAD_ONLY();
  const auto d = delegate();
  if (name.empty() || name == currentIconName_ || !d) return;
  setCustomIcon(objectIn<ns::Image>(d->iconChooserButtonIconNamed(me(), name)), name);
}

// The one place where a custom icon is accepted. Nothing is stored before the delegate agrees, so
// a refused image leaves icon, name and flag as they were.
void VXIconChooserButton::setCustomIcon(const objc::Ref<ns::Image>& image, const std::string& name) {
  const auto d = delegate();
  if (!image || !d) return;
  if (!d->iconChooserButtonIsImageCorvaneCustomImageConform(me(), image)) {
    showRefusal();
    return;
  }
  hasCustomIcon_ = true;
  setCurrentIcon(image);
  setCurrentIconName(name);
  // The name was set on the line above, so it can be dereferenced. It is empty for a file or a
  // dropped image, and the library must then no longer show a pick.
  if (currentIconName_->empty() && namedImageCollectionViewController_) namedImageCollectionViewController_->clearSelection();
  setNeedsDisplay(true);
}

objc::Ref<VXAlertConfiguration> VXIconChooserButton::refusalConfiguration(const VXLocalizer& localizer) {
  const auto configuration = VXAlertConfiguration::make();
  configuration->setStyle(VXAlertStyle::critical);
  configuration->setTitle(localizer.localize("Warning"));
  configuration->setMessage(localizer.localize("The image you selected cannot be used by Corvix.") + " " +
                            localizer.localize(refusalHint));
  configuration->setFirstButton(VXAlertButton::make(localizer.localize("OK")));
  return configuration;
}

// A sheet needs a window to hang on; a button outside one shows the alert on its own.
void VXIconChooserButton::showRefusal() {
  const auto alert = VXAlert::make(refusalConfiguration(*localizer_));
  if (const auto own = window())
    alert->beginSheetModal(own, nullptr);
  else
    alert->runModal();
}

// Uses the button's window, else the frontmost one. With neither there is nowhere to attach the
// panel, and nothing happens.
void VXIconChooserButton::browseForIcon() {
  auto target = window();
  if (!target) target = vx_frontmostWindowIncludingSheets(*ns::Application::shared(), false);
  if (!target) return;
  const auto configuration = VXOpenPanelConfiguration::make();
  configuration->setAllowedFileTypes(allowedFilePanelFileTypes());
  configuration->setMessage(localizer_->localize(refusalHint));
  // The panel may finish after the button is gone, hence the weak reference. A cancelled panel
  // without paths changes nothing, and only the first path is used.
  VXOpenPanel::beginSheetModalWithConfiguration(configuration, target,
                                                [weak = objc::Weak<B>(me())](const objc::Ref<VXFilePanelResult>& result) {
                                                  const auto button = weak.lock();
                                                  if (!button || !result || result->selectedPaths().empty()) return;
                                                  button->openFile(result->selectedPaths().front());
                                                });
}

// Checks the extension again before reading the file, so "Icon.PNG" passes as "png" while a file
// without an extension is dropped silently.
void VXIconChooserButton::openFile(const std::string& path) {
  const auto extension = fileManager_->extensionOfItemAtPath(path);
  if (extension.empty()) return;
  const auto& allowed = allowedFileExtensions();
  if (std::ranges::find(allowed, lowered(extension)) == allowed.end()) return;
  setCustomIcon(ns::Image::makeWithContentsOfFile(path), "");
}

// Goes back to the default icon, which may be null and then leaves the button blank.
void VXIconChooserButton::resetIcon() {
  NS_MAIN_THREAD_ONLY();
  hasCustomIcon_ = false;
  setCurrentIcon(defaultIcon_);
  // With the name emptied, picking the same library icon again counts as a new choice: after
  // "star" is reset, "star" can be picked once more.
  currentIconName_ = "";
  if (const auto& library = namedImageCollectionViewController_) {
    library->clearSelection();
    library->clearFilters();
  }
  setNeedsDisplay(true);
}

std::uint64_t VXIconChooserButton::draggingEntered(const objc::Ref<ns::DraggingInfo>& info) {
  NS_MAIN_THREAD_ONLY();
  const auto& pasteboard = info ? info->draggingPasteboard() : nullptr;
  if (!pasteboard || !ns::Image::canInitWithPasteboard(*pasteboard)) return ns::DragOperation::none;
  // Only a copy is offered, so a source that does not allow copying is turned away although its
  // image could be read.
  return info->draggingSourceOperationMask() & ns::DragOperation::copy ? ns::DragOperation::copy : ns::DragOperation::none;
}

bool VXIconChooserButton::prepareForDragOperation(const objc::Ref<ns::DraggingInfo>& info) {
  NS_MAIN_THREAD_ONLY();
  const auto& pasteboard = info ? info->draggingPasteboard() : nullptr;
  return pasteboard && ns::Image::canInitWithPasteboard(*pasteboard);
}

bool VXIconChooserButton::performDragOperation(const objc::Ref<ns::DraggingInfo>& info) {
  NS_MAIN_THREAD_ONLY();
  // An image dragged out of this button and dropped back on it is no new choice.
  if (!info || info->draggingSource() == self()) return false;
  const auto& pasteboard = info->draggingPasteboard();
  if (!pasteboard || !ns::Image::canInitWithPasteboard(*pasteboard)) return false;
  // Claiming an image is not being one: what does not decode is refused, not reported as done.
  const auto image = ns::Image::makeWithPasteboard(*pasteboard);
  if (!image) return false;
  // The empty name marks the image as coming from outside the library. Returning true means that
  // it decoded; a refusal by the delegate appears as the alert.
  setCustomIcon(image, "");
  return true;
}
