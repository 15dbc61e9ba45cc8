/*
 * Holds the image sets that to-do buttons draw from, plus one class-wide set guarded by a mutex. A
 * set is filled through initWithImages, which both make and the Objective-C initializer call, and
 * it is stored only when all eight images are present. Buttons copy the shared reference when they
 * are constructed, so replacing the shared set affects later buttons and leaves existing ones as
 * they are.
 */
#include "CorvixNativeUI/UI/Generic/ToDoButton/VXToDoButtonResources.h"

#include <mutex>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using R = VXToDoButtonResources;
using ImageRef = objc::Ref<ns::Image>;

// Guards the shared reference itself, not the images inside the set.
std::mutex sharedMutex;
objc::Ref<R> shared;

}  // namespace

// The initializer's arguments fill Images by position, so their order must match the order of the
// fields in the struct.
VX_CLASS(VXToDoButtonResources,
         .instanceMethods =
             {
                 objc::unavailableInit(),
                 {"initWithImageActive14:imageActive24:imageActiveHover14:imageActiveHover24:imageCompleted14:"
                  "imageCompleted24:imageCompletedHover14:imageCompletedHover24:",
                  [](R& r, ImageRef a14, ImageRef a24, ImageRef ah14, ImageRef ah24, ImageRef c14, ImageRef c24,
                     ImageRef ch14, ImageRef ch24) { r.initWithImages({a14, a24, ah14, ah24, c14, c24, ch14, ch24}); }},
                 {"imageActive14", [](const R& r) { return r.images().active14; }},
                 {"imageActive24", [](const R& r) { return r.images().active24; }},
                 {"imageActiveHover14", [](const R& r) { return r.images().activeHover14; }},
                 {"imageActiveHover24", [](const R& r) { return r.images().activeHover24; }},
                 {"imageCompleted14", [](const R& r) { return r.images().completed14; }},
                 {"imageCompleted24", [](const R& r) { return r.images().completed24; }},
                 {"imageCompletedHover14", [](const R& r) { return r.images().completedHover14; }},
                 {"imageCompletedHover24", [](const R& r) { return r.images().completedHover24; }},
             },
         .classMethods = {
             {"sharedResources", &R::sharedResources},
             {"setSharedResources:", &R::setSharedResources},
         });

objc::Ref<R> R::make(Images images) {
  auto resources = std::make_shared<R>();
  resources->initWithImages(std::move(images));
  return resources;
}

void R::initWithImages(Images images) {
  // The check runs before anything is stored, so a refused call leaves images_ as it was.
  for (const auto* image : {&images.active14, &images.active24, &images.activeHover14, &images.activeHover24,
                            &images.completed14, &images.completed24, &images.completedHover14, &images.completedHover24})
    if (!*image)
      throw ns::Exception("NSInvalidArgumentException",
                          "-[VXToDoButtonResources initWithImageActive14:…]: all eight images are required");
  images_ = std::move(images);
}

// Returns its own reference, taken under the lock, so the caller's set stays alive if another
// thread replaces the shared one. The result is null until a set is installed.
objc::Ref<R> R::sharedResources() {
  const std::lock_guard lock(sharedMutex);
  return shared;
}

void R::setSharedResources(const objc::Ref<R>& resources) {
  const std::lock_guard lock(sharedMutex);
  shared = resources;
}
