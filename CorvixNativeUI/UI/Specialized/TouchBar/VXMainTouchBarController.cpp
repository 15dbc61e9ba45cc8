/*
 * Runs the main Touch Bar and its sort and screenshot popovers. The bars are built in code and
 * registered under the interface file's name; initialisation instantiates them with the controller
 * as owner, which connects the outlets through runtime setters. awakeFromNib then needs those
 * outlets, the localizer and the resources to fill in arrangements, images and titles. Taps come
 * back as actions that are passed to the delegate, and the sort actions add the state of the
 * sub-folder toggle. The controller itself keeps just the favourites flag, which
 * setShowOnlyFavorites shows on its toggle.
 */
#include "CorvixNativeUI/UI/Specialized/TouchBar/VXMainTouchBarController.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/CustomTouchBarItem.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Nib.h"
#include "Platform/AppKit/SegmentedControl.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXMainTouchBarController;

// The selectors under which the runtime can reach the controller. buildMainTouchBar connects
// outlets and actions by these names as plain strings, so renaming an entry means changing the
// string there too; the compiler does not notice a mismatch.
std::vector<objc::MethodDef> controllerMethods() {
  std::vector<objc::MethodDef> methods{
      objc::unavailableInit(),
      {"initWithLocalizer:resources:",
       [](C& c, const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXMainTouchBarControllerResources>& resources) {
         // Callers through the runtime get the standard interface name; a different one can be
         // given only through make.
         c.initWithLocalizer(localizer, resources, C::interfaceFileName);
       }},
      {"localizer", &C::localizer},
      {"resources", &C::resources},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"showOnlyFavorites", &C::showOnlyFavorites},
      {"setShowOnlyFavorites:", &C::setShowOnlyFavorites},
      {"touchBar", &C::touchBar},
      {"awakeFromNib", &C::awakeFromNib},
      {"touchBarMain", &C::touchBarMain},
      {"setTouchBarMain:", &C::setTouchBarMain},
      {"touchBarItemMainSearch_action:", &C::touchBarItemMainSearch_action},
      {"touchBarItemMainShowOnlyFavorites_action:", &C::touchBarItemMainShowOnlyFavorites_action},
      {"touchBarItemMainEditObject_action:", &C::touchBarItemMainEditObject_action},
      {"touchBarItemMainDeleteObject_action:", &C::touchBarItemMainDeleteObject_action},
      {"touchBarItemMainCopyUsername_action:", &C::touchBarItemMainCopyUsername_action},
      {"touchBarItemMainCopyPassword_action:", &C::touchBarItemMainCopyPassword_action},
      {"touchBarItemSortSort_action:", &C::touchBarItemSortSort_action},
      {"touchBarItemSortCustomSort_action:", &C::touchBarItemSortCustomSort_action},
      {"touchBarItemScreenshotSaveScreenshot_action:", &C::touchBarItemScreenshotSaveScreenshot_action},
      {"touchBarItemScreenshotSaveScreenshotAs_action:", &C::touchBarItemScreenshotSaveScreenshotAs_action},
      {"touchBarItemScreenshotCopyScreenshotToClipboard_action:",
       &C::touchBarItemScreenshotCopyScreenshotToClipboard_action},
      {"touchBarItemScreenshotRevealScreenshotDirectoryInFinder_action:",
       &C::touchBarItemScreenshotRevealScreenshotDirectoryInFinder_action},
  };
// Adds a getter and a setter for each outlet in the list. The setter's selector is its C++ name
// with a colon added, so setX becomes "setX:", the form that buildMainTouchBar sends.
#define VX_TOUCH_BAR_OUTLET_METHODS(Type, name, setter) \
  methods.push_back({#name, &C::name});                 \
  methods.push_back({#setter ":", &C::setter});
  VX_TOUCH_BAR_OUTLETS(VX_TOUCH_BAR_OUTLET_METHODS)
#undef VX_TOUCH_BAR_OUTLET_METHODS
  return methods;
}

// Our item identifiers.
namespace identifiers {
// A bar's arrangement refers to its items by these strings, so an item and the lists that place it
// must share one constant, and no two items may have the same value.
constexpr const char* search = "com.corvix.touchbar.main.search";
constexpr const char* favorites = "com.corvix.touchbar.main.showOnlyFavorites";
constexpr const char* edit = "com.corvix.touchbar.main.editObject";
constexpr const char* remove = "com.corvix.touchbar.main.deleteObject";
constexpr const char* username = "com.corvix.touchbar.main.copyUsername";
constexpr const char* password = "com.corvix.touchbar.main.copyPassword";
constexpr const char* sort = "com.corvix.touchbar.main.sort";
constexpr const char* screenshot = "com.corvix.touchbar.main.screenshot";
constexpr const char* sortSort = "com.corvix.touchbar.sort.sort";
constexpr const char* sortApply = "com.corvix.touchbar.sort.applyToSubfolders";
constexpr const char* sortCustom = "com.corvix.touchbar.sort.customSort";
constexpr const char* saveScreenshot = "com.corvix.touchbar.screenshot.save";
constexpr const char* saveScreenshotAs = "com.corvix.touchbar.screenshot.saveAs";
constexpr const char* copyScreenshot = "com.corvix.touchbar.screenshot.copy";
constexpr const char* revealScreenshots = "com.corvix.touchbar.screenshot.reveal";
}  // namespace identifiers

// The title stays empty here because awakeFromNib later supplies either an image or a localized
// title. The owner is the target of the action.
objc::Ref<ns::CustomTouchBarItem> buttonItem(const char* identifier, const objc::Id& owner, const char* action) {
  return ns::CustomTouchBarItem::make(identifier, ns::Button::makeWithTitle("", owner, action));
}

// A toggle made of a single segment, which the rest of the code addresses as index 0. Without an
// action, a tap changes the selection and nothing is called.
objc::Ref<ns::CustomTouchBarItem> toggleItem(const char* identifier, const objc::Id& owner,
                                             std::optional<std::string> action) {
  // selectAny lets a tap switch the lone segment off again; a mode that selects one of several
  // would keep it on.
  const auto control = ns::SegmentedControl::make({nullptr}, ns::SegmentedControl::TrackingMode::selectAny, owner,
                                                  std::move(action));
  return ns::CustomTouchBarItem::make(identifier, control);
}

// The main bar and the bars of its two popovers, items connected to the owner's outlets and
// actions; the arrangements are the owner's to set.
objc::Array buildMainTouchBar(const objc::Id& owner) {
  const objc::Value o(owner);
  // Connects by selector, so the builder works with a plain object and needs no access to the
  // controller's type.
  const auto connect = [&](const char* setter, const objc::Ref<objc::Object>& object) { objc::send(o, setter, object); };
  const auto sortBar = ns::TouchBar::make();
  const auto sortSort = buttonItem(identifiers::sortSort, owner, "touchBarItemSortSort_action:");
  // No action is needed, since applyToSubfolders reads the state of this toggle when a sort is
  // triggered.
  const auto sortApply = toggleItem(identifiers::sortApply, owner, std::nullopt);
  const auto sortCustom = buttonItem(identifiers::sortCustom, owner, "touchBarItemSortCustomSort_action:");
  sortBar->setTemplateItems({sortSort, sortApply, sortCustom});
  // The popover bars get their fixed arrangement here, unlike the main bar, whose arrangement
  // awakeFromNib sets.
  sortBar->setDefaultItemIdentifiers({identifiers::sortSort, identifiers::sortApply, identifiers::sortCustom});

  const auto screenshotBar = ns::TouchBar::make();
  const auto save = buttonItem(identifiers::saveScreenshot, owner, "touchBarItemScreenshotSaveScreenshot_action:");
  const auto saveAs = buttonItem(identifiers::saveScreenshotAs, owner, "touchBarItemScreenshotSaveScreenshotAs_action:");
  const auto copy =
      buttonItem(identifiers::copyScreenshot, owner, "touchBarItemScreenshotCopyScreenshotToClipboard_action:");
  const auto reveal = buttonItem(identifiers::revealScreenshots, owner,
                                 "touchBarItemScreenshotRevealScreenshotDirectoryInFinder_action:");
  screenshotBar->setTemplateItems({save, saveAs, copy, reveal});
  screenshotBar->setDefaultItemIdentifiers(
      {identifiers::saveScreenshot, identifiers::saveScreenshotAs, identifiers::copyScreenshot,
       identifiers::revealScreenshots});

  const auto mainBar = ns::TouchBar::make();
  // AppKit stores a user's own arrangement of a bar under this identifier, so changing it would
  // drop arrangements already saved.
  mainBar->setCustomizationIdentifier("com.corvix.touchbar.main");
  const auto search = buttonItem(identifiers::search, owner, "touchBarItemMainSearch_action:");
  const auto favorites = toggleItem(identifiers::favorites, owner, "touchBarItemMainShowOnlyFavorites_action:");
  const auto edit = buttonItem(identifiers::edit, owner, "touchBarItemMainEditObject_action:");
  const auto remove = buttonItem(identifiers::remove, owner, "touchBarItemMainDeleteObject_action:");
  const auto username = buttonItem(identifiers::username, owner, "touchBarItemMainCopyUsername_action:");
  const auto password = buttonItem(identifiers::password, owner, "touchBarItemMainCopyPassword_action:");
  // A popover item shows just its collapsed image in the main bar and opens the bar assigned to it
  // when tapped.
  const auto sort = ns::PopoverTouchBarItem::make(identifiers::sort);
  sort->setPopoverTouchBar(sortBar);
  const auto screenshot = ns::PopoverTouchBarItem::make(identifiers::screenshot);
  screenshot->setPopoverTouchBar(screenshotBar);
  mainBar->setTemplateItems({search, favorites, edit, remove, username, password, sort, screenshot});

  // Every bar and item is handed to its outlet before the builder returns, because awakeFromNib
  // reads them all.
  connect("setTouchBarMain:", mainBar);
  connect("setTouchBarItemMainSearch:", search);
  connect("setTouchBarItemMainShowOnlyFavorites:", favorites);
  connect("setTouchBarItemMainEditObject:", edit);
  connect("setTouchBarItemMainDeleteObject:", remove);
  connect("setTouchBarItemMainCopyUsername:", username);
  connect("setTouchBarItemMainCopyPassword:", password);
  connect("setTouchBarItemMainSort:", sort);
  connect("setTouchBarItemMainScreenshot:", screenshot);
  connect("setTouchBarSort:", sortBar);
  connect("setTouchBarItemSortSort:", sortSort);
  connect("setTouchBarItemSortApplyToSubfolders:", sortApply);
  connect("setTouchBarItemSortCustomSort:", sortCustom);
  connect("setTouchBarScreenshot:", screenshotBar);
  connect("setTouchBarItemScreenshotSaveScreenshot:", save);
  connect("setTouchBarItemScreenshotSaveScreenshotAs:", saveAs);
  connect("setTouchBarItemScreenshotCopyScreenshotToClipboard:", copy);
  connect("setTouchBarItemScreenshotRevealScreenshotDirectoryInFinder:", reveal);
  // The bars are the top-level objects; the items belong to them as template items and are not
  // listed separately.
  return {objc::Value(mainBar), objc::Value(sortBar), objc::Value(screenshotBar)};
}

// Registers the builder during static initialisation, so that the interface name is known before a
// controller asks for its nib. Only that name leads to buildMainTouchBar.
const bool builderAdded = ns::InterfaceBuilders::addObjects(C::interfaceFileName, buildMainTouchBar);

// Gives null for a missing item, for an item that is not a custom one and for a custom item
// holding another kind of view. Callers can therefore pass an unconnected outlet and test just the
// result.
objc::Ref<ns::Button> buttonOf(const objc::Ref<ns::TouchBarItem>& item) {
  const auto custom = std::dynamic_pointer_cast<ns::CustomTouchBarItem>(item);
  return custom ? std::dynamic_pointer_cast<ns::Button>(custom->view()) : nullptr;
}

// Finds the control of the two toggles, with the same null results as buttonOf.
objc::Ref<ns::SegmentedControl> segmentsOf(const objc::Ref<ns::TouchBarItem>& item) {
  const auto custom = std::dynamic_pointer_cast<ns::CustomTouchBarItem>(item);
  return custom ? std::dynamic_pointer_cast<ns::SegmentedControl>(custom->view()) : nullptr;
}

}  // namespace

// Puts the class and its selector table into the runtime, which is what lets the builder's setter
// messages and the buttons' actions arrive.
VX_CLASS(VXMainTouchBarController, .instanceMethods = controllerMethods());

// Throws without a localizer or resources. A nib that cannot be loaded is merely logged, so the
// caller then still receives a controller, but one without outlets.
objc::Ref<C> C::make(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXMainTouchBarControllerResources>& resources,
                     std::string nibName) {
  auto controller = std::make_shared<C>();
  controller->initWithLocalizer(localizer, resources, std::move(nibName));
  return controller;
}

void C::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer,
                          const objc::Ref<VXMainTouchBarControllerResources>& resources, std::string nibName) {
  NS_MAIN_THREAD_ONLY();
  (void)builderAdded;
  // Checked before anything is stored, as awakeFromNib uses both without testing them.
  if (!localizer || !resources)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXMainTouchBarController initWithLocalizer:resources:]: a localizer and resources are required");
  // All fields are set before the nib is instantiated, because connecting the interface can call
  // back into this object, and requireItems names nibName_ in its messages.
  localizer_ = localizer;
  resources_ = resources;
  showOnlyFavorites_ = false;
  nibName_ = std::move(nibName);
  // The interface file connects the outlets through the controller's setters, so it counts as
  // initialised from here on.
  lifecycle().store(Lifecycle::initialised);
  const auto nib = ns::Nib::make(nibName_);
  // A missing nib is not fatal. Without its outlets, setShowOnlyFavorites just stores the flag and
  // applyToSubfolders answers false.
  if (!nib) {
    ns::systemLog("Error: Failed to load nib named \"" + nibName_ + "\"");
    return;
  }
  // The controller is passed as the owner that receives the outlets and actions, and it keeps the
  // returned top-level objects for as long as it lives.
  topLevelObjects_ = nib->instantiate(self());
  if (!topLevelObjects_)
    ns::systemLog("Error: Failed to instantiate top level objects from nib named \"" + nibName_ + "\"");
}

// Stops the program when an outlet that awakeFromNib relies on is not connected. The items inside
// the two popovers are not checked, since awakeFromNib skips those that are null.
void C::requireItems() const {
  // The search item is required even when there is no main bar.
  if (!touchBarItemMainSearch()) ns::fatal("touchBarItemMainSearch is nil in " + nibName_);
  // The other items are needed for their identifiers in the main bar's arrangement, so without
  // that bar they may be absent.
  if (!touchBarMain_) return;
  const std::vector<std::pair<const char*, bool>> customisable{
      {"touchBarItemMainShowOnlyFavorites", touchBarItemMainShowOnlyFavorites() != nullptr},
      {"touchBarItemMainEditObject", touchBarItemMainEditObject() != nullptr},
      {"touchBarItemMainDeleteObject", touchBarItemMainDeleteObject() != nullptr},
      {"touchBarItemMainCopyUsername", touchBarItemMainCopyUsername() != nullptr},
      {"touchBarItemMainCopyPassword", touchBarItemMainCopyPassword() != nullptr},
      {"touchBarItemMainSort", touchBarItemMainSort() != nullptr},
      {"touchBarItemMainScreenshot", touchBarItemMainScreenshot() != nullptr},
  };
  // Stops at the first gap in list order, naming the outlet and the nib.
  for (const auto& [name, connected] : customisable)
    if (!connected) ns::fatal(std::string(name) + " is nil in " + nibName_);
}

void C::awakeFromNib() {
  NS_MAIN_THREAD_ONLY();
  // A second call changes nothing, so an arrangement or image set since the first one is not
  // overwritten.
  if (awoken_) return;
  awoken_ = true;
  // Must come before the arrangement below, which asks each item for its identifier without a null
  // check.
  requireItems();
  const auto& images = resources_->images();
  if (touchBarMain_) {
    const std::string large = ns::TouchBar::fixedSpaceLarge;
    const auto id = [](const objc::Ref<ns::TouchBarItem>& item) { return item->identifier(); };
    // By default large spaces separate four groups: search with favourites, edit with delete, user
    // name with password, and sort alone. The screenshot popover is left out here and can be added
    // by customising the bar.
    touchBarMain_->setDefaultItemIdentifiers({large, id(touchBarItemMainSearch()), id(touchBarItemMainShowOnlyFavorites()),
                                              large, id(touchBarItemMainEditObject()), id(touchBarItemMainDeleteObject()),
                                              large, id(touchBarItemMainCopyUsername()),
                                              id(touchBarItemMainCopyPassword()), large, id(touchBarItemMainSort())});
    touchBarMain_->setCustomizationAllowedItemIdentifiers(
        {id(touchBarItemMainSearch()), id(touchBarItemMainShowOnlyFavorites()), id(touchBarItemMainEditObject()),
         id(touchBarItemMainDeleteObject()), id(touchBarItemMainCopyUsername()), id(touchBarItemMainCopyPassword()),
         id(touchBarItemMainSort()), id(touchBarItemMainScreenshot())});
  }
  // The disabled image matches the flag, which initialisation sets to false; setShowOnlyFavorites
  // swaps the two images from then on.
  if (const auto favorites = segmentsOf(touchBarItemMainShowOnlyFavorites()))
    favorites->setImage(images.showOnlyFavoritesDisabled, 0);
  // Pairs each plain button of the main bar with its image. Sort and screenshot are popover items
  // without a button of their own, so they get a collapsed image further down.
  const std::vector<std::pair<objc::Ref<ns::TouchBarItem>, objc::Ref<ns::Image>>> buttonImages{
      {touchBarItemMainSearch(), images.search},           {touchBarItemMainEditObject(), images.editObject},
      {touchBarItemMainDeleteObject(), images.deleteObject}, {touchBarItemMainCopyUsername(), images.copyUsername},
      {touchBarItemMainCopyPassword(), images.copyPassword},
  };
  for (const auto& [item, image] : buttonImages)
    if (const auto button = buttonOf(item)) button->setImage(image);
  if (const auto sort = touchBarItemMainSort()) sort->setCollapsedRepresentationImage(images.sort);
  if (const auto screenshot = touchBarItemMainScreenshot()) screenshot->setCollapsedRepresentationImage(images.screenshot);
  // The ellipsis of the custom sort title is added after translation, so its key is plain "Custom
  // Sort", while the key of "Save Screenshot As..." contains its three dots. Changing a key here
  // loses its translation.
  const std::vector<std::pair<objc::Ref<ns::TouchBarItem>, std::string>> titles{
      {touchBarItemSortSort(), localizer_->localize("Sort")},
      {touchBarItemSortCustomSort(), localizer_->localize("Custom Sort") + "\u2026"},
      {touchBarItemScreenshotSaveScreenshot(), localizer_->localize("Save Screenshot")},
      {touchBarItemScreenshotSaveScreenshotAs(), localizer_->localize("Save Screenshot As...")},
      {touchBarItemScreenshotCopyScreenshotToClipboard(), localizer_->localize("Copy Screenshot to Clipboard")},
      {touchBarItemScreenshotRevealScreenshotDirectoryInFinder(),
       localizer_->localize("Reveal Screenshots Directory in Finder")},
  };
  // An item that is not connected or holds no button is passed over.
  for (const auto& [item, title] : titles)
    if (const auto button = buttonOf(item)) button->setTitle(title);
  if (const auto apply = segmentsOf(touchBarItemSortApplyToSubfolders()))
    apply->setLabel(localizer_->localize("Apply to sub-folders"), 0);
}

// Stores the flag even when the toggle is missing, then updates the toggle, and calls no delegate
// method itself. A tap on the toggle takes the other way: its action tells the delegate and leaves
// the flag and the image as they are until this setter is called.
void C::setShowOnlyFavorites(bool show) {
  NS_MAIN_THREAD_ONLY();
  showOnlyFavorites_ = show;
  const auto favorites = segmentsOf(touchBarItemMainShowOnlyFavorites());
  if (!favorites) return;
  // Selection and image change together; true selects segment 0 and shows the enabled image.
  favorites->setSelected(show, 0);
  const auto& images = resources_->images();
  favorites->setImage(show ? images.showOnlyFavoritesEnabled : images.showOnlyFavoritesDisabled, 0);
}

// Reads the toggle at the moment of asking, as no copy of its state is kept. Without the toggle
// the answer is false.
bool C::applyToSubfolders() const {
  const auto apply = segmentsOf(touchBarItemSortApplyToSubfolders());
  return apply && apply->isSelectedForSegment(0);
}

// Shared by both sort actions. The delegate learns which kind was chosen and whether sub-folders
// are included; without a delegate nothing happens.
void C::sort(bool usingCustomSort) {
  if (const auto d = delegate()) d->mainTouchBarControllerSort(me(), usingCustomSort, applyToSubfolders());
}

// Defines an action that ignores its sender and passes the controller to one delegate method. The
// delegate is fetched once into d, so the object tested is also the one called.
#define VX_TOUCH_BAR_ACTION(action, operation)         \
  void C::action(const objc::Value&) {                 \
    NS_MAIN_THREAD_ONLY();                             \
    if (const auto d = delegate()) d->operation(me()); \
  }
// The two sort actions are not in this list because their delegate method takes two further
// arguments.
VX_TOUCH_BAR_ACTION(touchBarItemMainSearch_action, mainTouchBarControllerDidTriggerSearch)
VX_TOUCH_BAR_ACTION(touchBarItemMainShowOnlyFavorites_action, mainTouchBarControllerDidTriggerFilterFavorites)
VX_TOUCH_BAR_ACTION(touchBarItemMainEditObject_action, mainTouchBarControllerDidTriggerEditObject)
VX_TOUCH_BAR_ACTION(touchBarItemMainDeleteObject_action, mainTouchBarControllerDidTriggerDeleteObject)
VX_TOUCH_BAR_ACTION(touchBarItemMainCopyUsername_action, mainTouchBarControllerDidTriggerCopyUsername)
VX_TOUCH_BAR_ACTION(touchBarItemMainCopyPassword_action, mainTouchBarControllerDidTriggerCopyPassword)
VX_TOUCH_BAR_ACTION(touchBarItemScreenshotSaveScreenshot_action, mainTouchBarControllerDidTriggerSaveScreenshot)
VX_TOUCH_BAR_ACTION(touchBarItemScreenshotSaveScreenshotAs_action, mainTouchBarControllerDidTriggerSaveScreenshotAs)
VX_TOUCH_BAR_ACTION(touchBarItemScreenshotCopyScreenshotToClipboard_action,
                    mainTouchBarControllerDidTriggerCopyScreenshotToClipboard)
VX_TOUCH_BAR_ACTION(touchBarItemScreenshotRevealScreenshotDirectoryInFinder_action,
                    mainTouchBarControllerDidTriggerRevealScreenshotDirectoryInFinder)
#undef VX_TOUCH_BAR_ACTION

void C::touchBarItemSortSort_action(const objc::Value&) {
  // The plain sort; the custom one below differs only in the flag it passes on.
  NS_MAIN_THREAD_ONLY();
  sort(false);
}

void C::touchBarItemSortCustomSort_action(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  sort(true);
}
