/*
 * Registers the check button's Objective-C selectors, picks its images by width, and runs its own
 * press loop. Hover and reset choose which images fill the two image slots. mouseDown waits for
 * the mouse-up and, if it lands inside, sends it on to mouseUp, which toggles the state, updates
 * the images and sends the action. Width is read when images are picked, so code that resizes the
 * button calls reset to switch sets.
 */
#include "CorvixNativeUI/UI/Generic/ToDoButton/VXToDoButton.h"

#include "Platform/AppKit/Archiving.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Send.h"

namespace {

using B = VXToDoButton;
using Images = VXToDoButtonResources::Images;

std::vector<objc::MethodDef> toDoButtonMethods() {
  return {
      {"initWithFrame:",
       [](B& b, ns::Rect frame) {
         b.setFrame(frame);
         b.reset();
       }},
      {"initWithCoder:",
       [](B& b, const objc::Ref<ns::KeyedUnarchiver>& coder) -> objc::Value {
         if (!coder) return {};
         ns::readFromArchive(b, *coder);
         // Runs after the archive is read, so the width tested is the decoded one: a button
         // archived 14 points wide gets the 14-point images.
         b.reset();
         return objc::Value(b.self());
       }},
      {"resources", &B::resources},
      {"setResources:", &B::setResources},
      {"reset", &B::reset},
      {"updateTrackingAreas", &B::updateTrackingAreas},
      {"mouseEntered:", &B::mouseEntered},
      {"mouseExited:", &B::mouseExited},
      {"mouseDown:", &B::mouseDown},
      {"mouseUp:", &B::mouseUp},
  };
}

}  // namespace

VX_CLASS(VXToDoButton, .superclass = "NSButton", .instanceMethods = toDoButtonMethods());

B::VXToDoButton(ns::Rect frame) : ns::Button(frame), resources_(VXToDoButtonResources::sharedResources()) {}

B::~VXToDoButton() {
  // Set first, so that resetImages, updateTrackingAreas and the mouse handlers return early from
  // here on.
  wasReleased_ = true;
  removeTrackingArea();
}

objc::Ref<B> B::make(ns::Rect frame) {
  auto button = std::make_shared<B>(frame);
  // The constructor only stores the resource set; the images are filled in here.
  button->resetImages();
  return button;
}

void B::setResources(const objc::Ref<VXToDoButtonResources>& resources) {
  NS_MAIN_THREAD_ONLY();
  resources_ = resources;
  resetImages();
}

objc::Ref<ns::Image> B::pick(objc::Ref<ns::Image> Images::*smallImage, objc::Ref<ns::Image> Images::*largeImage) const {
  // Without a resource set the result is null, which clears the image slots.
  if (!resources_) return nullptr;
  return resources_->images().*(small() ? smallImage : largeImage);
}

bool B::isChecked() const { return state() == ns::ControlState::on || state() == ns::ControlState::mixed; }

void B::resetImages() {
  if (wasReleased_) return;
  setImage(pick(&Images::active14, &Images::active24));
  setAlternateImage(pick(&Images::completed14, &Images::completed24));
}

// Reads the current state, so a state change must come before this call. Both slots get the same
// image, so hover looks the same whichever slot is drawn.
void B::showHoverImages() {
  const auto hover = isChecked() ? pick(&Images::completedHover14, &Images::completedHover24)
                                 : pick(&Images::activeHover14, &Images::activeHover24);
  setImage(hover);
  setAlternateImage(hover);
}

void B::removeTrackingArea() {
  if (!trackingArea_) return;
  ns::View::removeTrackingArea(trackingArea_);
  trackingArea_ = nullptr;
}

void B::updateTrackingAreas() {
  NS_MAIN_THREAD_ONLY();
  if (wasReleased_) return;
  // Dropping the old area first keeps repeated calls from piling up areas.
  removeTrackingArea();
  trackingArea_ = ns::TrackingArea::make(visibleRect(), trackingOptions, self());
  addTrackingArea(trackingArea_);
}

void B::mouseEntered(const objc::Ref<ns::Event>&) {
  NS_MAIN_THREAD_ONLY();
  if (!handles()) return;
  isInside_ = true;
  showHoverImages();
  setNeedsDisplay(true);
}

void B::mouseExited(const objc::Ref<ns::Event>&) {
  NS_MAIN_THREAD_ONLY();
  if (!handles()) return;
  isInside_ = false;
  resetImages();
  setNeedsDisplay(true);
}

void B::mouseDown(const objc::Ref<ns::Event>&) {
  NS_MAIN_THREAD_ONLY();
  if (!handles()) return;
  // The loop keeps the button while it waits; the release is read from the window's events.
  const auto keep = self();
  if (const auto window = this->window()) {
    const auto up = window->nextEventMatchingMask(std::uint64_t{1} << static_cast<std::uint64_t>(ns::Event::Type::leftMouseUp),
                                                  std::nullopt, ns::RunLoop::eventTrackingMode, true);
    if (!up || wasReleased_) return;
    // The event is in window coordinates: for a button at x 10 and 24 wide, a release at x 60
    // becomes 50 and is ignored.
    if (mouseInRect(convertPointFromView(up->locationInWindow(), nullptr), bounds()))
      objc::send<void>(objc::Value(keep), "mouseUp:", up);
  }
}

void B::mouseUp(const objc::Ref<ns::Event>&) {
  NS_MAIN_THREAD_ONLY();
  if (!handles()) return;
  // Off and mixed both become on; only on becomes off.
  setState(state() == ns::ControlState::on ? ns::ControlState::off : ns::ControlState::on);
  if (isInside_)
    showHoverImages();
  else
    resetImages();
  setNeedsDisplay(true);
  // Sent last, so the target sees the new state and images.
  sendAction(action(), target());
}
