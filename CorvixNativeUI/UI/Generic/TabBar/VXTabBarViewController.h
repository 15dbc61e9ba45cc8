#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/UI/Generic/TabBar/VXTabBarCellViewController.h"
#include "CorvixNativeUI/UI/Generic/TabBar/VXTabBarViewControllerDelegate.h"
#include "Platform/AppKit/KeyValueObserving.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/AppKit/VisualEffectView.h"

// A horizontal, scrolling strip of tabs. Tabs keep the width their view has and stand edge to
// edge from the left; the strip scrolls when they are wider than the bar. The bar paints its
// background and the selected tab's with materials that follow the window's key state and the
// appearance. Main thread only.
class VXTabBarViewController : public ns::ViewController {
 public:
  static constexpr const char* interfaceFileName = "VXTabBarView";
  static constexpr std::int64_t notFound = std::numeric_limits<std::int64_t>::max();
  static constexpr double initialDocumentWidth = 50;

  VXTabBarViewController() = default;
  ~VXTabBarViewController() override;
  static objc::Ref<VXTabBarViewController> make() { return std::make_shared<VXTabBarViewController>(); }
  OBJC_OBJECT

  void loadView() override;
  void viewDidLoad() override;

  // What the managed program calls. A bad index gives false, nil or nothing and changes nothing.
  std::int64_t addTab(std::string label, const objc::Ref<ns::Image>& icon, const objc::Value& representedObject);
  bool updateTabLabel(std::int64_t index, std::string label);
  bool updateTabIcon(std::int64_t index, const objc::Ref<ns::Image>& icon);
  bool updateTabRepresentedObject(std::int64_t index, const objc::Value& representedObject);
  objc::Value representedObjectOfTab(std::int64_t index) const;
  bool selectTab(std::int64_t index);
  bool scrollTabToVisible(std::int64_t index);
  bool removeTab(std::int64_t index);
  std::optional<std::size_t> indexOfSelectedTab() const;
  // The first tab whose object is the very same object; nil finds the first tab without one.
  std::optional<std::size_t> indexOfTab(const objc::Value& representedObject) const;
  std::size_t numberOfTabs() const { return cellViewControllers_.size(); }
  const std::vector<objc::Ref<VXTabBarCellViewController>>& cellViewControllers() const { return cellViewControllers_; }
  objc::Ref<VXTabBarCellViewController> selectedCell() const;

  bool isDragAndDropEnabled() const { return isDragAndDropEnabled_; }
  void setIsDragAndDropEnabled(bool enabled) { isDragAndDropEnabled_ = enabled; }
  objc::Ref<VXTabBarViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXTabBarViewControllerDelegate>& delegate) { delegate_ = delegate; }
  objc::Ref<ns::VisualEffectView> visualEffectView() const { return visualEffectView_.lock(); }
  void setVisualEffectView(const objc::Ref<ns::VisualEffectView>& view) { visualEffectView_ = view; }
  objc::Ref<ns::ScrollView> scrollView() const { return scrollView_.lock(); }
  void setScrollView(const objc::Ref<ns::ScrollView>& view) { scrollView_ = view; }
  const objc::Ref<VXTabBarCellViewController>& draggedCell() const { return draggedCell_; }

  // Re-applies the materials; the bar calls it itself when its window becomes or resigns key.
  void windowStatusDidChange() { updateVisualEffectViews(); }
  void updateVisualEffectViews();

  // What the tabs call on their bar.
  void mouseDownOnCell(const objc::Ref<VXTabBarCellViewController>& cell);
  bool removeTab(const objc::Ref<VXTabBarCellViewController>& cell);
  bool cellShouldDrawLeftSeparator(const objc::Ref<VXTabBarCellViewController>& cell) const;
  bool isLastCell(const objc::Ref<VXTabBarCellViewController>& cell) const;
  bool isDragging() const { return draggedCell_ != nullptr; }
  bool startDraggingCell(const objc::Ref<VXTabBarCellViewController>& cell);
  // Ends the drag and puts every tab back in its slot: the list, not the mouse, says where a tab
  // stands, so the managed program's indexes stay those the user sees.
  void dropCell(const objc::Ref<VXTabBarCellViewController>& cell);

 private:
  objc::Ref<VXTabBarViewController> me() { return std::static_pointer_cast<VXTabBarViewController>(self()); }
  objc::Ref<VXTabBarCellViewController> cellAt(std::int64_t index) const;
  std::optional<std::size_t> indexOfCell(const VXTabBarCellViewController* cell) const;
  bool selectCell(const objc::Ref<VXTabBarCellViewController>& cell);
  void bringCellToFront(const objc::Ref<VXTabBarCellViewController>& cell);
  void adjustFrameOfCellsForRemoval(std::size_t removedIndex);
  void layOutCells();
  void resizeDocumentView();
  void observeWindowKeyState();

  bool didLoad_ = false;
  objc::Ref<ns::KeyValueObservation> effectiveAppearanceObserver_;
  std::vector<objc::Id> windowKeyObservers_;
  std::vector<objc::Ref<VXTabBarCellViewController>> cellViewControllers_;
  objc::Ref<VXTabBarCellViewController> draggedCell_;
  objc::Weak<ns::VisualEffectView> visualEffectView_;
  objc::Weak<ns::ScrollView> scrollView_;
  bool isDragAndDropEnabled_ = false;
  objc::Weak<VXTabBarViewControllerDelegate> delegate_;
};
