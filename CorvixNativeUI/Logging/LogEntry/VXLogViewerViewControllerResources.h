#pragma once

#include "Platform/AppKit/Image.h"

// The images with which the log viewer presents entries: its refresh button and one icon per level.
// Every image is required.
class VXLogViewerViewControllerResources final : public objc::Object {
 public:
  struct Images {
    objc::Ref<ns::Image> refreshButtonIcon;
    objc::Ref<ns::Image> severityIconActivity;
    objc::Ref<ns::Image> severityIconInformation;
    objc::Ref<ns::Image> severityIconWarning;
    objc::Ref<ns::Image> severityIconError;
    objc::Ref<ns::Image> severityIconDebug;
    objc::Ref<ns::Image> severityIconVerbose;
  };

  VXLogViewerViewControllerResources() = default;
  // Raises NSInvalidArgumentException when an image is missing.
  static objc::Ref<VXLogViewerViewControllerResources> make(Images images);
  OBJC_OBJECT

  void initWithImages(Images images);

  const objc::Ref<ns::Image>& refreshButtonIcon() const { return images_.refreshButtonIcon; }
  const objc::Ref<ns::Image>& severityIconActivity() const { return images_.severityIconActivity; }
  const objc::Ref<ns::Image>& severityIconInformation() const { return images_.severityIconInformation; }
  const objc::Ref<ns::Image>& severityIconWarning() const { return images_.severityIconWarning; }
  const objc::Ref<ns::Image>& severityIconError() const { return images_.severityIconError; }
  const objc::Ref<ns::Image>& severityIconDebug() const { return images_.severityIconDebug; }
  const objc::Ref<ns::Image>& severityIconVerbose() const { return images_.severityIconVerbose; }

 private:
  Images images_;
};
