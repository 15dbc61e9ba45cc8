#pragma once

#include <cstdint>

#include "Platform/AppKit/CollectionView.h"

// The overview grid. It decides what clicks mean: a secondary (or Control-) click on a tile
// selects it unless it is part of a multiple selection, and answers the grid's menu (none over
// empty space); a plain click on the one selected tile is reported to a delegate that is a
// VXOverviewCollectionViewDelegate.
class VXOverviewCollectionView final : public ns::CollectionView {
 public:
  static constexpr std::int64_t notFound = INT64_MAX;

  using ns::CollectionView::CollectionView;
  static objc::Ref<VXOverviewCollectionView> make(ns::Rect frame = {});
  OBJC_OBJECT
  void initWithFrame(ns::Rect frame);
  void initWithCoder(const objc::Value& coder);

  // The item under the last secondary click, or notFound.
  std::int64_t clickedItemIndex() const { return clickedItemIndex_; }

  objc::Ref<ns::Menu> menuForEvent(const objc::Ref<ns::Event>& event) override;
  void mouseDown(const objc::Ref<ns::Event>& event) override;
  void mouseUp(const objc::Ref<ns::Event>& event) override;

 private:
  void selectOnly(const objc::Ref<ns::IndexPath>& indexPath);

  std::int64_t clickedItemIndex_ = notFound;
};
