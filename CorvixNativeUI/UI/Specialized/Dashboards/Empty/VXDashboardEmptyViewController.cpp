/*
 * Puts the text and image of a resources object into two views that an interface file supplies.
 * Initialisation only stores the resources; the views are written in awakeFromNib, which relies on
 * the resources being set and on both outlets having been connected by the interface builder. The
 * class table exposes the same methods to Objective-C messages, with the inherited initialisers
 * registered as ones that stop the program.
 */
#include "CorvixNativeUI/UI/Specialized/Dashboards/Empty/VXDashboardEmptyViewController.h"

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXDashboardEmptyViewController;

}  // namespace

VX_CLASS(VXDashboardEmptyViewController, .superclass = "NSViewController",
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithResources:", &C::initWithResources},
             objc::unavailableArchiveInit(),
             {"initWithNibName:bundle:",
              [](C& self, const objc::Value&, const objc::Value&) { objc::initNotImplemented(objc::Value(self.self())); }},
             {"resources", &C::resources},
             {"awakeFromNib", &C::awakeFromNib},
             {"imageViewInfo", &C::imageViewInfo},
             {"setImageViewInfo:", &C::setImageViewInfo},
             {"textFieldNoDashboardAvailable", &C::textFieldNoDashboardAvailable},
             {"setTextFieldNoDashboardAvailable:", &C::setTextFieldNoDashboardAvailable},
         });

objc::Ref<C> C::make(objc::Ref<Resources> resources, std::string interfaceFile) {
  auto controller = std::make_shared<C>();
  controller->initWithResources(std::move(resources));
  // Must be set before the view is first asked for, because nibName returns this value.
  controller->interfaceFile_ = std::move(interfaceFile);
  return controller;
}

void C::initWithResources(objc::Ref<Resources> resources) {
  NS_MAIN_THREAD_ONLY();
  // Refusing nil here lets awakeFromNib dereference the resources without a check.
  if (!resources)
    throw ns::Exception("NSInvalidArgumentException", "-[VXDashboardEmptyViewController initWithResources:]: no resources");
  resources_ = std::move(resources);
}

void C::awakeFromNib() {
  NS_MAIN_THREAD_ONLY();
  // The outlets are weak, so each is locked into a strong reference first; both are checked before
  // either view is written.
  const auto text = textFieldNoDashboardAvailable_.lock();
  if (!text) ns::fatal("VXDashboardEmptyViewController: the outlet textFieldNoDashboardAvailable is not connected");
  const auto image = imageViewInfo_.lock();
  if (!image) ns::fatal("VXDashboardEmptyViewController: the outlet imageViewInfo is not connected");
  text->setStringValue(resources_->noDashboardAvailableText());
  image->setImage(resources_->infoImage());
}
