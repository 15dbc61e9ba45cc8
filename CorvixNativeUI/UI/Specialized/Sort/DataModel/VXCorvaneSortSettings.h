#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "Platform/ObjC/Object.h"

class VXCorvaneSortSettingsViewControllerResources;

// A folder's custom sort order: up to three keys, each with a direction, and whether the order
// applies to the sub-folders too. Immutable; the values are kept as given, known or not.
class VXCorvaneSortSettings final : public objc::Object {
 public:
  // A sort key; crosses the runtime as a signed 32-bit integer.
  enum class SortCriteria : std::int32_t {
    none = 0,
    name = 1,
    objectType = 2,
    dateCreated = 3,
    dateModified = 4,
    favorite = 5,
    customField1 = 101,
    customField2 = 102,
    customField3 = 103,
    customField4 = 104,
    customField5 = 105,
    customField6 = 106,
    customField7 = 107,
    customField8 = 108,
    customField9 = 109,
    customField10 = 110,
  };
  // The direction of one key; crosses the runtime as a signed 32-bit integer. There is no 0.
  enum class SortDirection : std::int32_t { ascending = 1, descending = 2 };

  // Every key, in the order a pop-up lists them.
  static const std::array<SortCriteria, 16>& allSortCriteria();
  // The key of that number; nothing for any other than the sixteen.
  static std::optional<SortCriteria> makeSortCriteria(std::int32_t rawValue);
  // The label of a key: the localizer's text of its English name, or for a custom field "Custom
  // Field" and its number, with the resources' name in parentheses when that is not empty.
  static std::string localizedLabel(SortCriteria criteria, const VXLocalizer& localizer,
                                    const VXCorvaneSortSettingsViewControllerResources& resources);

  static constexpr std::array<SortDirection, 2> allSortDirections = {SortDirection::ascending, SortDirection::descending};
  static std::optional<SortDirection> makeSortDirection(std::int32_t rawValue);
  // Asks the localizer every time.
  static std::string localizedLabel(SortDirection direction, const VXLocalizer& localizer);

  VXCorvaneSortSettings() = default;
  static objc::Ref<VXCorvaneSortSettings> make(std::int32_t sortCriteria1, std::int32_t sortDirection1,
                                               std::int32_t sortCriteria2, std::int32_t sortDirection2,
                                               std::int32_t sortCriteria3, std::int32_t sortDirection3,
                                               bool applyToSubfolders);
  OBJC_OBJECT
  void initWithSortCriteria(std::int32_t sortCriteria1, std::int32_t sortDirection1, std::int32_t sortCriteria2,
                            std::int32_t sortDirection2, std::int32_t sortCriteria3, std::int32_t sortDirection3,
                            bool applyToSubfolders);

  std::int32_t sortCriteria1() const { return sortCriteria1_; }
  std::int32_t sortDirection1() const { return sortDirection1_; }
  std::int32_t sortCriteria2() const { return sortCriteria2_; }
  std::int32_t sortDirection2() const { return sortDirection2_; }
  std::int32_t sortCriteria3() const { return sortCriteria3_; }
  std::int32_t sortDirection3() const { return sortDirection3_; }
  bool applyToSubfolders() const { return applyToSubfolders_; }

 private:
  std::int32_t sortCriteria1_ = 0;
  std::int32_t sortDirection1_ = 1;
  std::int32_t sortCriteria2_ = 0;
  std::int32_t sortDirection2_ = 1;
  std::int32_t sortCriteria3_ = 0;
  std::int32_t sortDirection3_ = 1;
  bool applyToSubfolders_ = false;
};
