#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionView.h"
#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionViewControllerDelegate.h"
#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionViewDelegate.h"
#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionViewItem.h"
#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewItem.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/Foundation/Bundle.h"

// The overview grid: one tile per session item, zoomed by its slider, by a pinch or, while its
// check box is on, to the largest tiles that fit the visible area. Selections, plain clicks, the
// user's zoom changes and the context menu go to the delegate.
class VXOverviewCollectionViewController final : public ns::ViewController, public VXOverviewCollectionViewDelegate {
 public:
  static constexpr const char* interfaceFileName = "VXOverviewCollectionView";
  static constexpr const char* itemIdentifier = "OverviewCollectionViewItem";
  static constexpr const char* imageAutoAdjustOff = "AutoAdjustZoomTemplate";
  static constexpr const char* imageAutoAdjustOn = "AutoAdjustZoomFillTemplate";
  static constexpr double initialZoomLevel = 0.28;
  // The grid's flow layout, which the fitting reads.
  struct Layout {
    static constexpr ns::EdgeInsets sectionInset{20, 20, 20, 20};
    static constexpr double interitemSpacing = 20;
    static constexpr double lineSpacing = 20;
  };

  VXOverviewCollectionViewController() = default;
  // The interface files may be others than the framework's own.
  static objc::Ref<VXOverviewCollectionViewController> make(std::string nibName = interfaceFileName,
                                                            std::string itemNibName = VXOverviewCollectionViewItem::interfaceFileName);
  OBJC_OBJECT
  // The defaults; the view comes from the interface file when first needed.
  void init();

  objc::Ref<VXOverviewCollectionViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXOverviewCollectionViewControllerDelegate>& delegate) { delegate_ = delegate; }

  const std::vector<objc::Ref<VXOverviewItem>>& items() const { return items_; }
  // The same objects again refresh the tiles in place; other ones reload the grid. Anything but a
  // VXOverviewItem raises NSInvalidArgumentException and keeps the items.
  void setItems(const std::vector<objc::Value>& items);
  void setItems(const std::vector<objc::Ref<VXOverviewItem>>& items);

  double zoomLevel() const { return zoomLevel_; }
  // Clamped to 0 to 1; no number changes nothing. The delegate is not told.
  void setZoomLevel(double level);
  bool automaticallyAdjustZoomLevel() const { return automaticallyAdjustZoomLevel_; }
  // On, the zoom is fitted at once.
  void setAutomaticallyAdjustZoomLevel(bool adjust);
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  // Taken by the grid only when the view loads.
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  const std::string& automaticallyAdjustZoomLevelTooltipString() const { return tooltip_; }
  void setAutomaticallyAdjustZoomLevelTooltipString(std::string tooltip);
  double zoomLevelThatFitsItemsInAvailableSpace() const;
  void clearSelection();
  double heightMultiplier() const { return heightMultiplier_; }
  // The tile's size at a zoom level.
  ns::Size itemSize(double zoomLevel) const;

  void sliderZoom_action(const objc::Value& sender);
  void checkBoxAutomaticallyAdjustZoomLevel_action(const objc::Value& sender);
  void magnifyWithEvent(const objc::Ref<ns::Event>& event) override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayout() override;

  std::int64_t numberOfItemsInSection(const objc::Ref<ns::CollectionView>& view, std::int64_t section) const;
  objc::Ref<ns::CollectionViewItem> itemForRepresentedObjectAtIndexPath(const objc::Ref<ns::CollectionView>& view,
                                                                       const objc::Ref<ns::IndexPath>& indexPath);
  void didSelectItemsAtIndexPaths(const objc::Ref<ns::CollectionView>& view, const objc::Ref<ns::Set>& indexPaths);
  void menuNeedsUpdate(const objc::Ref<ns::Menu>& menu);
  void menuDidClose(const objc::Ref<ns::Menu>& menu);
  void collectionViewDidClickItemAtIndexPath(const objc::Ref<VXOverviewCollectionView>& collectionView,
                                             const objc::Ref<ns::IndexPath>& indexPath) override;

  // The template image of the bundle, which must be there.
  static objc::Ref<ns::Image> requiredImage(const ns::Bundle& bundle, const std::string& name);
  // The check box's image for its state, loaded once from the framework's bundle.
  static const objc::Ref<ns::Image>& autoAdjustImage(bool on);

#define VX_OVERVIEW_OUTLET(Type, name, setter)              \
  objc::Ref<Type> name() const { return name##_.lock(); }   \
  void setter(const objc::Ref<Type>& value) { name##_ = value; }
  VX_OVERVIEW_OUTLET(VXOverviewCollectionView, collectionView, setCollectionView)
  VX_OVERVIEW_OUTLET(ns::Slider, sliderZoom, setSliderZoom)
  VX_OVERVIEW_OUTLET(ns::Button, checkBoxAutomaticallyAdjustZoomLevel, setCheckBoxAutomaticallyAdjustZoomLevel)
#undef VX_OVERVIEW_OUTLET

 private:
  std::int64_t tilesShown() const;
  objc::Ref<ns::Set> itemsAt(const std::vector<objc::Ref<ns::IndexPath>>& indexPaths) const;
  void refreshTile(std::int64_t index);
  void update(VXOverviewCollectionViewItem& tile, const VXOverviewItem& item) const;
  void applyItemSize();
  void syncCheckBox();
  void userChangedZoom(double level);

  objc::Weak<VXOverviewCollectionViewControllerDelegate> delegate_;
  std::vector<objc::Ref<VXOverviewItem>> items_;
  double zoomLevel_ = initialZoomLevel;
  bool automaticallyAdjustZoomLevel_ = true;
  bool allowsMultipleSelection_ = false;
  std::string tooltip_ = "Automatically adjust Zoom Level";
  std::string nibName_ = interfaceFileName;
  std::string itemNibName_ = VXOverviewCollectionViewItem::interfaceFileName;
  double baseItemSize_ = 96.0;
  double baseItemSizeFooter_ = 28.0;
  double heightMultiplier_ = 0.0;
  bool didLoad_ = false;
  objc::Weak<VXOverviewCollectionView> collectionView_;
  objc::Weak<ns::Slider> sliderZoom_;
  objc::Weak<ns::Button> checkBoxAutomaticallyAdjustZoomLevel_;
};
