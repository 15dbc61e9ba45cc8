#pragma once

#include "Platform/AppKit/CollectionViewLayout.h"

namespace ns {

// Rows of items (NSCollectionViewFlowLayout, vertical): per section its header across the width,
// then the section inset, then the items left to right at the inter-item spacing, a new row when
// the next item would cross the right inset, rows the line spacing apart and items centred in
// their row's height. Rows are not spread to the full width. The collection view's delegate may
// size each item and header and give each section its inset and spacings
// (NSCollectionViewDelegateFlowLayout).
class CollectionViewFlowLayout final : public CollectionViewLayout {
 public:
  static objc::Ref<CollectionViewFlowLayout> make() { return std::make_shared<CollectionViewFlowLayout>(); }
  OBJC_OBJECT

  Size itemSize() const { NS_MAIN_THREAD_ONLY(); return itemSize_; }
  void setItemSize(Size size);
  Size headerReferenceSize() const { NS_MAIN_THREAD_ONLY(); return headerReferenceSize_; }
  void setHeaderReferenceSize(Size size);
  EdgeInsets sectionInset() const { NS_MAIN_THREAD_ONLY(); return sectionInset_; }
  void setSectionInset(EdgeInsets inset);
  double minimumInteritemSpacing() const { NS_MAIN_THREAD_ONLY(); return interitemSpacing_; }
  void setMinimumInteritemSpacing(double spacing);
  double minimumLineSpacing() const { NS_MAIN_THREAD_ONLY(); return lineSpacing_; }
  void setMinimumLineSpacing(double spacing);

  Frames layOut(CollectionView& view, const std::vector<std::int64_t>& itemCounts) const override;

 private:
  Size itemSize_{50, 50};
  Size headerReferenceSize_{0, 0};
  EdgeInsets sectionInset_{};
  double interitemSpacing_ = 10;
  double lineSpacing_ = 10;
};

}  // namespace ns
