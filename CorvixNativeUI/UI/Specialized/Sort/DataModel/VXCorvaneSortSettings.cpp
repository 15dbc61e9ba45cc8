/*
 * Stores a sort order as raw integers and translates such integers into enumerators and labels.
 * The native factory and the runtime initializer both fill the record through
 * initWithSortCriteria, which checks nothing. A reader passes a stored number through
 * makeSortCriteria or makeSortDirection, which give nothing for an unknown one, and hands the
 * resulting enumerator to localizedLabel.
 */
#include "CorvixNativeUI/UI/Specialized/Sort/DataModel/VXCorvaneSortSettings.h"


#include "CorvixNativeUI/UI/Specialized/Sort/DataModel/VXCorvaneSortSettingsViewControllerResources.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXCorvaneSortSettings;

}  // namespace

// The selector's seven parts stand in the order of initWithSortCriteria's parameters; six of these
// are plain integers, so a swapped pair would still compile.
VX_CLASS(VXCorvaneSortSettings,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithSortCriteria1:sortDirection1:sortCriteria2:sortDirection2:sortCriteria3:sortDirection3:"
              "applyToSubfolders:",
              &C::initWithSortCriteria},
             {"sortCriteria1", &C::sortCriteria1},
             {"sortDirection1", &C::sortDirection1},
             {"sortCriteria2", &C::sortCriteria2},
             {"sortDirection2", &C::sortDirection2},
             {"sortCriteria3", &C::sortCriteria3},
             {"sortDirection3", &C::sortDirection3},
             {"applyToSubfolders", &C::applyToSubfolders},
         });

const std::array<C::SortCriteria, 16>& C::allSortCriteria() {
  using S = SortCriteria;
  // Static storage keeps the returned reference valid after the call.
  static constexpr std::array<S, 16> all = {
      S::none,          S::name,          S::objectType,    S::dateCreated,   S::dateModified, S::favorite,
      S::customField1,  S::customField2,  S::customField3,  S::customField4,  S::customField5, S::customField6,
      S::customField7,  S::customField8,  S::customField9,  S::customField10,
  };
  return all;
}

std::optional<C::SortCriteria> C::makeSortCriteria(std::int32_t rawValue) {
  // The numbers 6 to 100 belong to no key. If 50 were cast unchecked, localizedLabel would take it
  // for a custom field and show "Custom Field -50".
  if ((rawValue >= 0 && rawValue <= 5) || (rawValue >= 101 && rawValue <= 110)) return static_cast<SortCriteria>(rawValue);
  return std::nullopt;
}

std::string C::localizedLabel(SortCriteria criteria, const VXLocalizer& localizer,
                              const VXCorvaneSortSettingsViewControllerResources& resources) {
  switch (criteria) {
    case SortCriteria::none: return localizer.localize("None");
    case SortCriteria::name: return localizer.localize("Name");
    case SortCriteria::objectType: return localizer.localize("Object Type");
    case SortCriteria::dateCreated: return localizer.localize("Date Created");
    case SortCriteria::dateModified: return localizer.localize("Date Modified");
    case SortCriteria::favorite: return localizer.localize("Favorite");
    default: break;
  }
  // Custom fields are numbered from 101, so 103 gives 3, which serves both as the shown number and
  // as the number the resources are asked for.
  const std::int32_t number = static_cast<std::int32_t>(criteria) - 100;
  std::string label = localizer.localize("Custom Field") + " " + std::to_string(number);
  // A missing name and an empty one both leave the label bare. A name of blanks is not empty and
  // is shown, as in "Custom Field 4 (  )". The name itself does not go through the localizer.
  if (const auto name = resources.customFieldName(number); name && !name->empty()) label += " (" + *name + ")";
  return label;
}

std::optional<C::SortDirection> C::makeSortDirection(std::int32_t rawValue) {
  if (rawValue == 1 || rawValue == 2) return static_cast<SortDirection>(rawValue);
  return std::nullopt;
}

std::string C::localizedLabel(SortDirection direction, const VXLocalizer& localizer) {
  // Any value other than descending reads as ascending.
  return localizer.localize(direction == SortDirection::descending ? "Descending" : "Ascending");
}

objc::Ref<C> C::make(std::int32_t sortCriteria1, std::int32_t sortDirection1, std::int32_t sortCriteria2,
                     std::int32_t sortDirection2, std::int32_t sortCriteria3, std::int32_t sortDirection3,
                     bool applyToSubfolders) {
  // Until the next call the record holds its defaults: no keys, each direction ascending.
  auto settings = std::make_shared<C>();
  settings->initWithSortCriteria(sortCriteria1, sortDirection1, sortCriteria2, sortDirection2, sortCriteria3,
                                 sortDirection3, applyToSubfolders);
  return settings;
}

void C::initWithSortCriteria(std::int32_t sortCriteria1, std::int32_t sortDirection1, std::int32_t sortCriteria2,
                             std::int32_t sortDirection2, std::int32_t sortCriteria3, std::int32_t sortDirection3,
                             bool applyToSubfolders) {
  // Values go in unchecked, so a direction of 7 is kept and read back as 7. Nothing stops a second
  // call from overwriting the record, so call this once, before the record is shared.
  sortCriteria1_ = sortCriteria1;
  sortDirection1_ = sortDirection1;
  sortCriteria2_ = sortCriteria2;
  sortDirection2_ = sortDirection2;
  sortCriteria3_ = sortCriteria3;
  sortDirection3_ = sortDirection3;
  applyToSubfolders_ = applyToSubfolders;
}
