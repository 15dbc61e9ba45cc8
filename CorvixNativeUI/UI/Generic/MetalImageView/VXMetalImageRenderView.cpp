#include "CorvixNativeUI/UI/Generic/MetalImageView/VXMetalImageRenderView.h"

#include "Platform/Base/Fatal.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/ObjC/Registration.h"

namespace {

// The first integrated graphics processor with a display, else the system's default one.
objc::Ref<ns::MetalDevice> preferredDevice() {
  for (const auto& device : ns::MetalDevice::copyAllDevices())
    if (!device->isHeadless() && device->isLowPower()) return device;
  return ns::MetalDevice::createSystemDefaultDevice();
}

}  // namespace

OBJC_CLASS(VXMetalImageRenderView, "CorvixNativeUI.VXMetalImageRenderView",
           .alloc = objc::allocatorOf<VXMetalImageRenderView>(), .superclass = "NSView",
           .instanceMethods = {
               objc::unavailableInit(),
               objc::unavailableArchiveInit(),
               {"initWithFrame:device:",
                [](VXMetalImageRenderView&, ns::Rect, const objc::Value&) {
                  ns::fatal("init(coder:) has not been implemented");
                }},
               {"enableUpScaling", &VXMetalImageRenderView::enableUpScaling},
               {"hasImage", &VXMetalImageRenderView::hasImage},
           });

objc::Ref<VXMetalImageRenderView> VXMetalImageRenderView::makeWithFrame(ns::Rect) {
  if (!preferredDevice()) return nullptr;
  // A device alone is not enough: the pipeline's shader functions are not shipped on this system.
  return nullptr;
}

void VXMetalImageRenderView::setImage(const objc::Ref<ns::BitmapImageRep>& bitmap, bool makeTextureFullyOpaque) {
  hasImage_ = bitmap != nullptr;
  makeTextureFullyOpaque_ = makeTextureFullyOpaque;
  setNeedsDisplay(true);
}
