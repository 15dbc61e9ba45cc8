#pragma once

#include <cstdint>
#include <vector>

#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/ObjC/Object.h"

namespace ns {

class CollectionView;

// Where a collection view's items and section headers go (NSCollectionViewLayout). This base
// places nothing; the flow layout fills rows.
class CollectionViewLayout : public objc::Object {
 public:
  // The frames of one layout pass, in the collection view's (flipped) coordinates: per section
  // the items' frames and the header's (the zero rectangle without one).
  struct Frames {
    std::vector<std::vector<Rect>> items;
    std::vector<Rect> headers;
    Size contentSize;
  };

  static objc::Ref<CollectionViewLayout> make() { return std::make_shared<CollectionViewLayout>(); }
  OBJC_OBJECT

  // The collection view the layout serves, held weakly.
  objc::Ref<CollectionView> collectionView() const { NS_MAIN_THREAD_ONLY(); return collectionView_.lock(); }
  void setCollectionView(const objc::Ref<CollectionView>& view) { NS_MAIN_THREAD_ONLY(); collectionView_ = view; }
  // Lays the items out for the collection view's item counts within its bounds' width.
  virtual Frames layOut(CollectionView& view, const std::vector<std::int64_t>& itemCounts) const;
  // The size of the last layout's content; the zero size before one.
  Size collectionViewContentSize() const;
  // Asks the collection view to lay its items out again.
  void invalidateLayout();

 private:
  objc::Weak<CollectionView> collectionView_;
};

}  // namespace ns
