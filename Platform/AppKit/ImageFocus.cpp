/*
 * Lets an image be drawn by code instead of pixels, either between lockFocus and unlockFocus or by
 * a handler. Both ways leave a recorder that yields a GraphicsContext, and a custom representation
 * that replays it scaled to the destination.
 */
#include "Platform/AppKit/CairoCanvas.h"
#include "Platform/AppKit/CustomImageRep.h"
#include "Platform/AppKit/Image.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

using Recorder = std::function<objc::Ref<GraphicsContext>()>;

// Paints the recording, made in the image's bounds, over the destination.
objc::Ref<CustomImageRep> recordedRepresentation(Size size, Recorder recorder) {
  // The recorder is asked anew at each painting; a null drawing makes the painting report failure.
  return CustomImageRep::make(size, false, [size, recorder = std::move(recorder)](CairoCanvas& canvas, Rect destination) {
    const auto drawing = recorder();
    if (!drawing) return false;
    canvas.withSavedState([&] {
      canvas.mapRect({0, 0, size.width, size.height}, destination);
      drawing->render(canvas, {});
    });
    return true;
  });
}

const objc::CategoryRegistration focus{{
    .className = "NSImage",
    .instanceMethods = {{"lockFocus", &Image::lockFocus}, {"unlockFocus", &Image::unlockFocus}},
    .classMethods = {{"imageWithSize:flipped:drawingHandler:",
                      [](Size size, bool flipped, const std::function<bool(Rect)>& handler) {
                        return Image::makeWithDrawingHandler(size, flipped, handler);
                      }}},
}};

}  // namespace

void Image::lockFocus() {
  if (focusScope_) return;
  focusContext_ = GraphicsContext::make();
  const Rect bounds{0, 0, size_.width, size_.height};
  focusScope_ = std::make_shared<GraphicsContext::Scope>(*focusContext_, GraphicsContext::Placement::root(bounds, false, 1));
  // The existing content becomes the first operation. A copy is drawn because unlockFocus replaces
  // this image's own representations with the recording.
  if (!representations_.empty()) focusContext_->drawImage(copy(), bounds);
}

void Image::unlockFocus() {
  if (!focusScope_) return;
  // The scope ends before its context is moved into the recorder, which from then on returns that
  // same finished drawing.
  focusScope_.reset();
  recorder_ = [drawing = std::exchange(focusContext_, nullptr)] { return drawing; };
  representations_ = {recordedRepresentation(size_, recorder_)};
}

objc::Ref<Image> Image::makeWithDrawingHandler(Size size, bool flipped, DrawingHandler handler) {
  auto image = make(size);
  image->recorder_ = [size, flipped, handler = std::move(handler)]() -> objc::Ref<GraphicsContext> {
    auto drawing = GraphicsContext::make();
    const Rect bounds{0, 0, size.width, size.height};
    const GraphicsContext::Scope scope(*drawing, GraphicsContext::Placement::root(bounds, flipped, 1));
    // The handler runs whenever the recorder is called, not here at creation; a missing or
    // refusing handler gives no drawing.
    if (!handler || !handler(bounds)) return nullptr;
    return drawing;
  };
  image->addRepresentation(recordedRepresentation(size, image->recorder_));
  return image;
}

}  // namespace ns
