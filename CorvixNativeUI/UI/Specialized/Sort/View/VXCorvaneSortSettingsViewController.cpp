/*
 * Runs the sort settings form: it fills the texts and pop-ups when the view loads, puts a settings
 * record into the controls and builds a new record from them on request. Menu items carry their
 * number as represented object, and both showing and reading go through that number, so localised
 * titles have no effect on the result. The localizer and resources must be set before the view
 * loads, because loading uses both. Settings given earlier are kept and shown at the end of
 * loading, when the pop-ups have items to select.
 */
#include "CorvixNativeUI/UI/Specialized/Sort/View/VXCorvaneSortSettingsViewController.h"

#include <limits>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXCorvaneSortSettingsViewController;
using Settings = VXCorvaneSortSettings;

// The whole English text is the key passed to the localizer, so changing a word here also changes
// the lookup.
constexpr const char* headerText =
    "Specify up to 3 sort criteria to sort your objects. Each sort criteria allows you to specify the object property "
    "to sort and whether to sort ascending or descending.";

std::vector<objc::MethodDef> methods() {
  // Only initWithLocalizer:resources: sets up an object; the plain, archive and nib initialisers
  // are refused, since they would supply neither the localizer nor the resources that viewDidLoad
  // dereferences.
  std::vector<objc::MethodDef> list = {
      objc::unavailableInit(),
      {"initWithLocalizer:resources:", &C::initWithLocalizer},
      objc::unavailableArchiveInit(),
      {"initWithNibName:bundle:",
       [](C& self, const objc::Value&, const objc::Value&) { objc::initNotImplemented(objc::Value(self.self())); }},
      {"localizer", &C::localizer},
      {"resources", &C::resources},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"sortSettings", &C::sortSettings},
      {"setSortSettings:", &C::setSortSettings},
      {"showSetAsNewDefaultSortSetting", &C::showSetAsNewDefaultSortSetting},
      {"setShowSetAsNewDefaultSortSetting:", &C::setShowSetAsNewDefaultSortSetting},
      {"setAsNewDefaultSortSetting", &C::setAsNewDefaultSortSetting},
      {"setSetAsNewDefaultSortSetting:", &C::setSetAsNewDefaultSortSetting},
      {"viewDidLoad", &C::viewDidLoad},
      {"becomeFirstResponder", &C::becomeFirstResponder},
  };
// Turns one outlet into two selectors, for example popupButtonSortOrder1 and
// setPopupButtonSortOrder1:. The same list in the header generates the accessors and the weak
// members, so a new entry there extends all of them.
#define VX_OUTLET_METHODS(Type, name, Name) \
  list.push_back({#name, &C::name});        \
  list.push_back({"set" #Name ":", &C::set##Name});
  VX_CORVANE_SORT_SETTINGS_VIEW_OUTLETS(VX_OUTLET_METHODS)
#undef VX_OUTLET_METHODS
  return list;
}

// The number an item carries: a whole number within 32 bits, else nothing.
std::optional<std::int32_t> numberOf(const ns::MenuItem& item) {
  const objc::Value& value = item.representedObject();
  // An item the interface file brought along without a number ends here and reads as nothing.
  if (value.kind() != objc::Kind::integer && value.kind() != objc::Kind::unsignedInteger) return std::nullopt;
  // Large unsigned values are refused before the signed read, where 2^64 - 1 could come out as -1
  // and pass the range check below.
  if (value.kind() == objc::Kind::unsignedInteger && value.uint64Value() > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  const std::int64_t number = value.int64Value();
  // Without this check the cast would drop the high bits: 2^32 + 1 would become 1 and pass for a
  // real criterion.
  if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(number);
}

// The number of the selected item; nothing without a pop-up, a selection or a number.
std::optional<std::int32_t> valueOf(const objc::Ref<ns::PopUpButton>& popUp) {
  const auto item = popUp ? popUp->selectedItem() : nullptr;
  return item ? numberOf(*item) : std::nullopt;
}

// Selects the first item that carries the number; the selection stays when none does.
void select(const objc::Ref<ns::PopUpButton>& popUp, std::int32_t value) {
  if (!popUp) return;
  const auto items = popUp->itemArray();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Separators are skipped but still take up an index, so i must count them. With no label left
    // out and no builder items, custom field 1 (101) sits at index 7, after six items and the
    // separator.
    if (items[i]->isSeparatorItem()) continue;
    if (numberOf(*items[i]) == value) return popUp->selectItemAtIndex(static_cast<std::int64_t>(i));
  }
}

void append(const objc::Ref<ns::PopUpButton>& popUp, const std::string& label, std::int32_t value) {
  // A label the localizer leaves blank has nothing to show.
  if (label.find_first_not_of(" \t") == std::string::npos) return;
  auto item = ns::MenuItem::make(label);
  item->setRepresentedObject(objc::Value(value));
  item->setEnabled(true);
  // Goes through the menu because AppKit's addItemWithTitle: on a pop-up removes an existing item
  // of the same title, which would lose a criterion if two labels were equal.
  popUp->menu()->addItem(item);
}

// A mixed box counts as yes, a missing one as no.
bool isOnOrMixed(const objc::Ref<ns::Button>& box) {
  return box && (box->state() == ns::ControlState::on || box->state() == ns::ControlState::mixed);
}

}  // namespace

VX_CLASS(VXCorvaneSortSettingsViewController, .superclass = "NSViewController", .instanceMethods = methods());

objc::Ref<C> C::make(objc::Ref<VXLocalizer> localizer, objc::Ref<VXCorvaneSortSettingsViewControllerResources> resources,
                     std::string interfaceFile) {
  auto controller = std::make_shared<C>();
  controller->initWithLocalizer(std::move(localizer), std::move(resources));
  // Must be in place before the view is first asked for, since nibName() returns it. Objects made
  // through the Objective-C initialiser keep the default name.
  controller->interfaceFile_ = std::move(interfaceFile);
  return controller;
}

void C::initWithLocalizer(objc::Ref<VXLocalizer> localizer,
                          objc::Ref<VXCorvaneSortSettingsViewControllerResources> resources) {
  NS_MAIN_THREAD_ONLY();
  if (!localizer || !resources)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXCorvaneSortSettingsViewController initWithLocalizer:resources:]: a localizer and resources are required");
  localizer_ = std::move(localizer);
  resources_ = std::move(resources);
}

void C::viewDidLoad() {
  NS_MAIN_THREAD_ONLY();
  // fillPopUps appends, so a second run would list the criteria twice.
  if (didLoad_) return;
  didLoad_ = true;
  const auto header = imageViewHeader_.lock();
  // The header image and the six pop-ups are required and stop the program when absent; the labels
  // and check boxes are optional and skipped.
  if (!header) ns::fatal("VXCorvaneSortSettingsViewController: the outlet imageViewHeader is not connected");
  header->setImage(resources_->headerImage());
  loadLanguage();
  // Comes after the pop-ups are filled, since select needs items. A number that matches no item
  // leaves the default selection made by fillPopUps.
  if (initialSortSettings_) show(*initialSortSettings_);
}

void C::loadLanguage() {
  if (const auto field = textFieldHeader_.lock()) field->setStringValue(localizer_->localize(headerText));
  // Looked up once for the three rows; the row number is added afterwards, giving "Sort Criteria
  // 1:" and so on.
  const std::string rowLabel = localizer_->localize("Sort Criteria");
  const objc::Ref<ns::TextField> labels[] = {textFieldSortCriteria1Label_.lock(), textFieldSortCriteria2Label_.lock(),
                                             textFieldSortCriteria3Label_.lock()};
  for (std::size_t i = 0; i < 3; ++i)
    if (labels[i]) labels[i]->setStringValue(rowLabel + " " + std::to_string(i + 1) + ":");
  if (const auto box = checkBoxApplyToSubfolders_.lock()) box->setTitle(localizer_->localize("Apply to sub-folders"));
  if (const auto box = checkBoxSetAsNewDefaultSortSettings_.lock())
    box->setTitle(localizer_->localize("Set as new default sort setting"));
  fillPopUps();
}

// Adds to whatever the pop-ups already hold, so items from the interface file stay in front. The
// criteria pop-ups are handled before the direction pop-ups.
void C::fillPopUps() {
  // The outlet's name travels with its pointer so that the fatal message can say which one is
  // missing.
  const std::pair<objc::Weak<ns::PopUpButton>*, const char*> criteria[] = {
      {&popupButtonSortCriteria1_, "popupButtonSortCriteria1"},
      {&popupButtonSortCriteria2_, "popupButtonSortCriteria2"},
      {&popupButtonSortCriteria3_, "popupButtonSortCriteria3"},
  };
  const std::pair<objc::Weak<ns::PopUpButton>*, const char*> orders[] = {
      {&popupButtonSortOrder1_, "popupButtonSortOrder1"},
      {&popupButtonSortOrder2_, "popupButtonSortOrder2"},
      {&popupButtonSortOrder3_, "popupButtonSortOrder3"},
  };
  const auto required = [](const std::pair<objc::Weak<ns::PopUpButton>*, const char*>& outlet) {
    auto popUp = outlet.first->lock();
    if (!popUp) ns::fatal(std::string("VXCorvaneSortSettingsViewController: the outlet ") + outlet.second + " is not connected");
    return popUp;
  };
  // Gives a pop-up a starting selection without overriding one it already has. The count is tested
  // because blank labels can leave a pop-up with no items at all.
  const auto selectFirstIfNone = [](const objc::Ref<ns::PopUpButton>& popUp) {
    if (!popUp->selectedItem() && popUp->numberOfItems() > 0) popUp->selectItemAtIndex(0);
  };
  for (const auto& outlet : criteria) {
    const auto popUp = required(outlet);
    for (const auto value : Settings::allSortCriteria()) {
      // A separator always stands between "Favorite" and the custom fields.
      if (value == Settings::SortCriteria::customField1) popUp->menu()->addItem(ns::MenuItem::separatorItem());
      append(popUp, Settings::localizedLabel(value, *localizer_, *resources_), static_cast<std::int32_t>(value));
    }
    selectFirstIfNone(popUp);
  }
  for (const auto& outlet : orders) {
    const auto popUp = required(outlet);
    for (const auto value : Settings::allSortDirections)
      append(popUp, Settings::localizedLabel(value, *localizer_), static_cast<std::int32_t>(value));
    selectFirstIfNone(popUp);
  }
}

// Reads the controls, not the stored record, so settings passed in before loading do not show up
// here until the view has loaded.
objc::Ref<VXCorvaneSortSettings> C::sortSettings() const {
  NS_MAIN_THREAD_ONLY();
  const auto criteria = [](const objc::Weak<ns::PopUpButton>& outlet) {
    const auto value = valueOf(outlet.lock());
    // A number the settings type does not know, such as 7, becomes 0 (none), as do a missing
    // pop-up and an item without a number.
    return value && Settings::makeSortCriteria(*value) ? *value : 0;
  };
  const auto direction = [](const objc::Weak<ns::PopUpButton>& outlet) {
    // Only 2 means descending; any other number, or none, reads as 1, ascending.
    return valueOf(outlet.lock()) == 2 ? 2 : 1;
  };
  return Settings::make(criteria(popupButtonSortCriteria1_), direction(popupButtonSortOrder1_),
                        criteria(popupButtonSortCriteria2_), direction(popupButtonSortOrder2_),
                        criteria(popupButtonSortCriteria3_), direction(popupButtonSortOrder3_),
                        isOnOrMixed(checkBoxApplyToSubfolders_.lock()));
}

void C::setSortSettings(const objc::Ref<VXCorvaneSortSettings>& settings) {
  NS_MAIN_THREAD_ONLY();
  if (!settings)
    throw ns::Exception("NSInvalidArgumentException", "-[VXCorvaneSortSettingsViewController setSortSettings:]: no settings");
  // Kept for viewDidLoad, which may still be to come; with the view already loaded the controls
  // are updated at once as well.
  initialSortSettings_ = settings;
  if (isViewLoaded()) show(*settings);
}

// Does not reset the pop-ups first: a number without an item leaves that pop-up as it was. Showing
// criterion 6 over a selected 4 therefore still reads back as 4.
void C::show(const VXCorvaneSortSettings& settings) {
  if (const auto box = checkBoxApplyToSubfolders_.lock())
    box->setState(settings.applyToSubfolders() ? ns::ControlState::on : ns::ControlState::off);
  select(popupButtonSortCriteria1_.lock(), settings.sortCriteria1());
  select(popupButtonSortOrder1_.lock(), settings.sortDirection1());
  select(popupButtonSortCriteria2_.lock(), settings.sortCriteria2());
  select(popupButtonSortOrder2_.lock(), settings.sortDirection2());
  select(popupButtonSortCriteria3_.lock(), settings.sortCriteria3());
  select(popupButtonSortOrder3_.lock(), settings.sortDirection3());
}

bool C::showSetAsNewDefaultSortSetting() const {
  NS_MAIN_THREAD_ONLY();
  const auto box = checkBoxSetAsNewDefaultSortSettings_.lock();
  // Without the check box, which includes the time before loading, the answer is true.
  return !box || !box->isHidden();
}

void C::setShowSetAsNewDefaultSortSetting(bool show) {
  NS_MAIN_THREAD_ONLY();
  // The wish is stored nowhere but in the check box, so a call before the view has loaded has no
  // effect; make it afterwards.
  if (const auto box = checkBoxSetAsNewDefaultSortSettings_.lock()) box->setHidden(!show);
}

bool C::setAsNewDefaultSortSetting() const {
  NS_MAIN_THREAD_ONLY();
  return isOnOrMixed(checkBoxSetAsNewDefaultSortSettings_.lock());
}

void C::setSetAsNewDefaultSortSetting(bool set) {
  NS_MAIN_THREAD_ONLY();
  // Like the visibility, this state lives in the check box alone and is not remembered when the
  // box is absent.
  if (const auto box = checkBoxSetAsNewDefaultSortSettings_.lock()) box->setState(set ? ns::ControlState::on : ns::ControlState::off);
}

// Passes the focus on to the first criteria pop-up, and answers false while that does not exist.
bool C::becomeFirstResponder() {
  NS_MAIN_THREAD_ONLY();
  const auto popUp = popupButtonSortCriteria1_.lock();
  return popUp && popUp->becomeFirstResponder();
}
