/*
 * Gives the base layout, which places nothing, and the link by which a layout reaches its
 * collection view. The content size is read from that view, and invalidation marks the view as
 * needing layout.
 */
#include "Platform/AppKit/CollectionViewLayout.h"

#include "Platform/AppKit/CollectionView.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(CollectionViewLayout, "NSCollectionViewLayout",
           .alloc = objc::allocate<CollectionViewLayout>,
           .instanceMethods = {
               {"collectionView", &CollectionViewLayout::collectionView},
               {"collectionViewContentSize", &CollectionViewLayout::collectionViewContentSize},
               {"invalidateLayout", &CollectionViewLayout::invalidateLayout},
           });

CollectionViewLayout::Frames CollectionViewLayout::layOut(CollectionView&, const std::vector<std::int64_t>& itemCounts) const {
  NS_MAIN_THREAD_ONLY();
  Frames frames;
  // Every item still gets a frame, the zero rectangle, so the result has the same shape as the
  // item counts.
  for (const auto count : itemCounts) frames.items.emplace_back(std::size_t(count), Rect{});
  frames.headers.assign(itemCounts.size(), Rect{});
  return frames;
}

Size CollectionViewLayout::collectionViewContentSize() const {
  NS_MAIN_THREAD_ONLY();
  const auto view = collectionView();
  return view ? view->contentSize() : Size{};
}

// Without a collection view this does nothing, so a layout can be configured before it is
// attached.
void CollectionViewLayout::invalidateLayout() {
  NS_MAIN_THREAD_ONLY();
  if (const auto view = collectionView()) view->setNeedsLayout(true);
}

}  // namespace ns
