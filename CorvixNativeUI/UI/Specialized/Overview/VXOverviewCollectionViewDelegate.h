#pragma once

#include "Platform/Foundation/IndexPath.h"
#include "Platform/ObjC/Object.h"

class VXOverviewCollectionView;

// Hears the overview grid's plain clicks on a tile; the framework's own, not offered to the
// managed program. The grid finds it by a cast of its delegate.
class VXOverviewCollectionViewDelegate {
 public:
  virtual ~VXOverviewCollectionViewDelegate() = default;
  virtual void collectionViewDidClickItemAtIndexPath(const objc::Ref<VXOverviewCollectionView>& collectionView,
                                                     const objc::Ref<ns::IndexPath>& indexPath) = 0;
};
