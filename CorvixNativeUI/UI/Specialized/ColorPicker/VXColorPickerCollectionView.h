#pragma once

#include "Platform/AppKit/CollectionView.h"
#include "Platform/Foundation/IndexPath.h"

class VXColorPickerCollectionView;

// Told of a click (press and release on the same item) in the colour picker's grid; native only.
class VXColorPickerCollectionViewDelegate {
 public:
  virtual ~VXColorPickerCollectionViewDelegate() = default;
  virtual void colorPickerCollectionViewDidClickOnIndexPath(const objc::Ref<VXColorPickerCollectionView>& view,
                                                            const objc::Ref<ns::IndexPath>& indexPath) = 0;
};

// The colour picker's grid: besides the collection view's own selection it tells a delegate that
// adopts VXColorPickerCollectionViewDelegate of clicks, even on an item already selected, and
// keeps the selection through an appearance change, which redraws every cell.
class VXColorPickerCollectionView final : public ns::CollectionView {
 public:
  using ns::CollectionView::CollectionView;
  static objc::Ref<VXColorPickerCollectionView> make(ns::Rect frame = {}) {
    return std::make_shared<VXColorPickerCollectionView>(frame);
  }
  OBJC_OBJECT

  const objc::Ref<ns::IndexPath>& indexPathWhenMouseWentDown() const { return indexPathWhenMouseWentDown_; }

  void mouseDown(const objc::Ref<ns::Event>& event) override;
  void mouseUp(const objc::Ref<ns::Event>& event) override;
  void viewDidChangeEffectiveAppearance() override;

 private:
  objc::Ref<ns::IndexPath> itemIndexPathAt(const ns::Event& event);

  objc::Ref<ns::IndexPath> indexPathWhenMouseWentDown_;
};
