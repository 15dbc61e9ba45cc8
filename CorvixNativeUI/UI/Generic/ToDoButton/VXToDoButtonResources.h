#pragma once

#include "Platform/AppKit/Image.h"

// The eight images of a to-do button: open and completed, each normal and under the pointer, for
// buttons narrower than 24 points and for the others. The class-wide set is what new buttons take.
class VXToDoButtonResources final : public objc::Object {
 public:
  struct Images {
    objc::Ref<ns::Image> active14, active24, activeHover14, activeHover24;
    objc::Ref<ns::Image> completed14, completed24, completedHover14, completedHover24;
  };
  // A missing image raises NSInvalidArgumentException.
  static objc::Ref<VXToDoButtonResources> make(Images images);
  static objc::Ref<VXToDoButtonResources> sharedResources();
  static void setSharedResources(const objc::Ref<VXToDoButtonResources>& resources);
  OBJC_OBJECT
  void initWithImages(Images images);

  const Images& images() const { return images_; }

 private:
  Images images_;
};
