#pragma once

#include "Platform/AppKit/Image.h"

// The two images of the move sheet: its header and the one beside its note.
class VXCrossDocumentMoveWindowControllerResources final : public objc::Object {
 public:
  static objc::Ref<VXCrossDocumentMoveWindowControllerResources> make(const objc::Ref<ns::Image>& headerImage,
                                                                      const objc::Ref<ns::Image>& noteImage);
  OBJC_OBJECT
  // A nil image raises NSInvalidArgumentException.
  void initWithHeaderImage(const objc::Ref<ns::Image>& headerImage, const objc::Ref<ns::Image>& noteImage);

  const objc::Ref<ns::Image>& headerImage() const { return headerImage_; }
  const objc::Ref<ns::Image>& noteImage() const { return noteImage_; }

 private:
  objc::Ref<ns::Image> headerImage_;
  objc::Ref<ns::Image> noteImage_;
};
