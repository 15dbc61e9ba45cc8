#pragma once

#include <cstdint>

#include "CorvixNativeUI/UI/Specialized/ComboBoxCredentialList/VXComboBoxCredentialListDataSourceItem.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/TableView.h"

// Sizes and draws the rows of a combo box's credential list: headings taller, greyed and never
// selected; entries as their name, then an arrow and the subtitle in the small secondary font.
class VXComboBoxCredentialListTableViewDelegate final : public objc::Object {
 public:
  static constexpr double regularRowHeight = 23.0;
  static constexpr double categoryRowHeight = 26.0;
  static constexpr double regularBaselineOffset = -3.0;
  static constexpr double categoryBaselineOffset = -7.0;

  static objc::Ref<VXComboBoxCredentialListTableViewDelegate> make() {
    return std::make_shared<VXComboBoxCredentialListTableViewDelegate>();
  }
  OBJC_OBJECT

  // The item of a row of the list: from the table's data source (the combo box's cell, or the
  // combo box) to the box's credential-list data source; nothing where that chain breaks.
  static objc::Ref<VXComboBoxCredentialListDataSourceItem> itemForRow(std::int64_t row, const ns::TableView& table);

  bool shouldSelectRow(const objc::Ref<ns::TableView>& table, std::int64_t row) const;
  double heightOfRow(const objc::Ref<ns::TableView>& table, std::int64_t row) const;
  void willDisplayCell(const objc::Ref<ns::TableView>& table, const objc::Value& cell, std::int64_t row) const;
};
