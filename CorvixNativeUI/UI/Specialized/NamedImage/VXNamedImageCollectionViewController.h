#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImage.h"
#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImageCollectionViewControllerDelegate.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/SearchField.h"
#include "Platform/AppKit/ViewController.h"

// The icon library: a grid of the named images, narrowed by a style chosen in the "Actions" menu
// and by a search text whose matches the delegate decides, from the interface file
// "VXNamedImageCollectionView". The menu also offers browsing the file system and a reset, which
// only the delegate acts on.
class VXNamedImageCollectionViewController final : public ns::ViewController {
 public:
  static constexpr const char* interfaceFileName = "VXNamedImageCollectionView";

  VXNamedImageCollectionViewController() = default;
  ~VXNamedImageCollectionViewController() override;
  // A nil localizer raises NSInvalidArgumentException.
  static objc::Ref<VXNamedImageCollectionViewController> make(const objc::Ref<VXLocalizer>& localizer,
                                                              std::vector<std::string> styleNames,
                                                              std::vector<objc::Ref<VXNamedImage>> namedImages);
  OBJC_OBJECT
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, std::vector<std::string> styleNames,
                         std::vector<objc::Ref<VXNamedImage>> namedImages);

  std::optional<std::string> nibName() const override { return std::string(interfaceFileName); }
  void viewDidLoad() override;

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  const std::vector<std::string>& styleNames() const { return styleNames_; }
  const std::vector<objc::Ref<VXNamedImage>>& namedImages() const { return namedImages_; }
  // The icons shown, in the order of namedImages.
  const std::vector<objc::Ref<VXNamedImage>>& filteredNamedImages() const { return filteredNamedImages_; }
  const std::string& selectedStyleName() const { return selectedStyleName_; }
  objc::Ref<VXNamedImageCollectionViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXNamedImageCollectionViewControllerDelegate>& delegate) { delegate_ = delegate; }

  // Outlets, held weakly.
  objc::Ref<ns::CollectionView> collectionView() const { return collectionView_.lock(); }
  void setCollectionView(const objc::Ref<ns::CollectionView>& view) { collectionView_ = view; }
  objc::Ref<ns::PopUpButton> popupButtonActions() const { return popupButtonActions_.lock(); }
  void setPopupButtonActions(const objc::Ref<ns::PopUpButton>& button) { popupButtonActions_ = button; }
  objc::Ref<ns::SearchField> searchField() const { return searchField_.lock(); }
  void setSearchField(const objc::Ref<ns::SearchField>& field) { searchField_ = field; }

  void updateNamedImages();
  void clearSelection();
  // Empties the search text and the style filter without filtering again.
  void clearFilters();
  // Nil empties the selection; an icon hidden by the filters clears them first; one not in the
  // library changes nothing.
  void selectNamedImageAndClearFiltersIfNecessary(const objc::Ref<VXNamedImage>& namedImage);
  void scrollToSelected();
  // From a cell that became selected.
  void didSelectNamedImage(const objc::Ref<VXNamedImage>& namedImage);
  void searchFieldAction();
  void menuNeedsUpdate(const objc::Ref<ns::Menu>& menu);
  void menuItemActionsStyleAction(const objc::Ref<ns::MenuItem>& item);
  void menuItemActionsBrowseFileSystemAction();
  void menuItemActionsResetAction();
  void performFindPanelAction();

 private:
  void selectIndex(std::int64_t index);
  void scrollToTop();

  objc::Weak<ns::CollectionView> collectionView_;
  objc::Weak<ns::PopUpButton> popupButtonActions_;
  objc::Weak<ns::SearchField> searchField_;
  std::vector<objc::Ref<VXNamedImage>> filteredNamedImages_;
  objc::Ref<VXLocalizer> localizer_;
  std::vector<std::string> styleNames_;
  std::vector<objc::Ref<VXNamedImage>> namedImages_;
  objc::Weak<VXNamedImageCollectionViewControllerDelegate> delegate_;
  std::string selectedStyleName_;
};
