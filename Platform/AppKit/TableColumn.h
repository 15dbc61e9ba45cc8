#pragma once

#include <string>

#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/Foundation/SortDescriptor.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// A column of a table (NSTableColumn): its identifier, title, width and the order a click on its
// header sorts by, and the cell its rows take their font from.
class TableColumn final : public objc::Object {
 public:
  TableColumn() = default;
  explicit TableColumn(std::string identifier) : identifier_(std::move(identifier)) {}
  static objc::Ref<TableColumn> make(std::string identifier) { return std::make_shared<TableColumn>(std::move(identifier)); }
  OBJC_OBJECT

  const std::string& identifier() const { NS_MAIN_THREAD_ONLY(); return identifier_; }
  void setIdentifier(std::string identifier) { NS_MAIN_THREAD_ONLY(); identifier_ = std::move(identifier); }
  const std::string& title() const { NS_MAIN_THREAD_ONLY(); return title_; }
  void setTitle(std::string title) { NS_MAIN_THREAD_ONLY(); title_ = std::move(title); }
  double width() const { NS_MAIN_THREAD_ONLY(); return width_; }
  // Widths that are not finite or below 0 are refused.
  void setWidth(double width);
  const objc::Ref<SortDescriptor>& sortDescriptorPrototype() const { NS_MAIN_THREAD_ONLY(); return sortPrototype_; }
  void setSortDescriptorPrototype(const objc::Ref<SortDescriptor>& prototype) { NS_MAIN_THREAD_ONLY(); sortPrototype_ = prototype; }
  const objc::Ref<Cell>& dataCell() const { NS_MAIN_THREAD_ONLY(); return dataCell_; }
  void setDataCell(const objc::Ref<Cell>& cell) { NS_MAIN_THREAD_ONLY(); dataCell_ = cell; }

 private:
  std::string identifier_;
  std::string title_;
  double width_ = 100;
  objc::Ref<SortDescriptor> sortPrototype_;
  objc::Ref<Cell> dataCell_;
};

}  // namespace ns
