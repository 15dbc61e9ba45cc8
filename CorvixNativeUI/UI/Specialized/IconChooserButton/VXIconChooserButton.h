#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Alerts/Alert/VXAlertConfiguration.h"
#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanelFileType.h"
#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "CorvixNativeUI/UI/Specialized/IconChooserButton/VXIconChooserButtonDelegate.h"
#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImageCollectionViewController.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/Foundation/KeyedUnarchiver.h"

// The button that shows an object's icon and changes it: a click opens the icon library in a
// popover; an image file can be browsed for or an image dropped. Whether an image may be the icon
// is always the delegate's decision; a refused one is explained in an alert. The choice is read
// from hasCustomIcon, currentIcon and currentIconName.
class VXIconChooserButton final : public ns::Button, public VXNamedImageCollectionViewControllerDelegate {
 public:
  // How long the library stays open after a pick, so the pick is seen.
  static constexpr double closeDelayAfterPick = 0.2;

  VXIconChooserButton();
  ~VXIconChooserButton() override;
  // Nil localizer or file manager: the main bundle's localizer, the shared file manager.
  static objc::Ref<VXIconChooserButton> make(ns::Rect frame, const objc::Ref<VXLocalizer>& localizer = nullptr,
                                             const objc::Ref<VXFileManager>& fileManager = nullptr);
  OBJC_OBJECT
  void initWithFrame(ns::Rect frame, const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXFileManager>& fileManager);
  objc::Value initWithCoder(const objc::Ref<ns::KeyedUnarchiver>& coder, const objc::Ref<VXLocalizer>& localizer,
                            const objc::Ref<VXFileManager>& fileManager);

  static const std::vector<std::string>& allowedFileExtensions();
  static std::vector<objc::Ref<VXFilePanelFileType>> allowedFilePanelFileTypes();
  // The alert that explains a refused image.
  static objc::Ref<VXAlertConfiguration> refusalConfiguration(const VXLocalizer& localizer);
  // The file URL type and the image types (PNG and TIFF before system 11), without duplicates.
  static std::vector<std::string> allowedPasteboardTypes();

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  void setLocalizer(const objc::Ref<VXLocalizer>& localizer);
  const objc::Ref<VXFileManager>& fileManager() const { return fileManager_; }
  void setFileManager(const objc::Ref<VXFileManager>& fileManager);
  objc::Ref<VXIconChooserButtonDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXIconChooserButtonDelegate>& delegate) { delegate_ = delegate; }

  bool hasCustomIcon() const { return hasCustomIcon_; }
  void setHasCustomIcon(bool has) { hasCustomIcon_ = has; }
  const objc::Ref<ns::Image>& currentIcon() const { return currentIcon_; }
  void setCurrentIcon(const objc::Ref<ns::Image>& icon);
  const std::optional<std::string>& currentIconName() const { return currentIconName_; }
  // One leading "/" is dropped.
  void setCurrentIconName(const std::optional<std::string>& name);
  const objc::Ref<ns::Image>& defaultIcon() const { return defaultIcon_; }
  void setDefaultIcon(const objc::Ref<ns::Image>& icon);

  void setCustomImageNamed(const std::string& name);
  void resetIcon();
  void buttonAction();

  std::uint64_t draggingEntered(const objc::Ref<ns::DraggingInfo>& info);
  bool prepareForDragOperation(const objc::Ref<ns::DraggingInfo>& info);
  bool performDragOperation(const objc::Ref<ns::DraggingInfo>& info);

  // The library's delegate operations.
  void namedImageCollectionViewControllerDidSelectNamedImage(const objc::Ref<VXNamedImageCollectionViewController>& controller,
                                                             const objc::Ref<VXNamedImage>& namedImage) override;
  void namedImageCollectionViewControllerResetImage(const objc::Ref<VXNamedImageCollectionViewController>& controller) override;
  void namedImageCollectionViewControllerBrowseFileSystem(
      const objc::Ref<VXNamedImageCollectionViewController>& controller) override;
  bool namedImageCollectionViewControllerNamedImageMatchesSearchString(
      const objc::Ref<VXNamedImageCollectionViewController>& controller, const objc::Ref<VXNamedImage>& namedImage,
      const std::string& searchString) override;

  // The library and its popover once the button was first clicked.
  const objc::Ref<ns::Popover>& popoverLibrary() const { return popoverLibrary_; }
  const objc::Ref<VXNamedImageCollectionViewController>& namedImageCollectionViewController() const {
    return namedImageCollectionViewController_;
  }

 private:
  void setUp();
  void closePopoverLibrary(double delay);
  void setCustomIcon(const objc::Ref<ns::Image>& image, const std::string& name);
  void showRefusal();
  void browseForIcon();
  void openFile(const std::string& path);
  objc::Ref<VXIconChooserButton> me() { return std::static_pointer_cast<VXIconChooserButton>(self()); }

  objc::Ref<ns::Popover> popoverLibrary_;
  objc::Ref<VXNamedImageCollectionViewController> namedImageCollectionViewController_;
  bool iconLibraryWasShown_ = false;
  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXFileManager> fileManager_;
  objc::Weak<VXIconChooserButtonDelegate> delegate_;
  bool hasCustomIcon_ = false;
  objc::Ref<ns::Image> currentIcon_;
  std::optional<std::string> currentIconName_;
  objc::Ref<ns::Image> defaultIcon_;
};
