/*
 * Wraps a label or an image view that shows fixed content, so that it can stand among real
 * bindings. Each initializer checks the view, registers it with the base class without data keys,
 * writes the content once, and then installs toggles that do nothing. No load or save block is
 * installed here, since there is no key to move data for.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingDummy.h"

namespace {

using D = VXUIDataBindingDummy;

}  // namespace

VX_CLASS(VXUIDataBindingDummy,
         .superclass = "VXUIDataBindingBase",
         .instanceMethods = {
             {"initWithLabelTextField:labelText:", &D::initWithLabelTextField},
             {"initWithImageView:image:", &D::initWithImageView},
             VXUIDataBindingBase::refusedInitWithView(),
         });

objc::Ref<VXUIDataBindingDummy> VXUIDataBindingDummy::make(const objc::Ref<ns::TextField>& labelTextField,
                                                           const VXUIDataBindingOptionalText& labelText) {
  auto binding = std::make_shared<VXUIDataBindingDummy>();
  binding->initWithLabelTextField(labelTextField, labelText);
  return binding;
}

objc::Ref<VXUIDataBindingDummy> VXUIDataBindingDummy::make(const objc::Ref<ns::ImageView>& imageView,
                                                           const objc::Ref<ns::Image>& image) {
  auto binding = std::make_shared<VXUIDataBindingDummy>();
  binding->initWithImageView(imageView, image);
  return binding;
}

void VXUIDataBindingDummy::initWithLabelTextField(const objc::Ref<ns::TextField>& labelTextField,
                                                  const VXUIDataBindingOptionalText& labelText) {
  const auto field = requireView<ns::TextField>(labelTextField, "VXUIDataBindingDummy", "NSTextField");
  // An empty key list leaves this binding without a first key, so it names nothing in a container.
  VXUIDataBindingBase::initWithView(field, {});
  // Written once during initialization. A missing text clears the field instead of leaving what it
  // showed before.
  field->setStringValue(labelText.value_or(""));
  installUnchangingToggles();
}

void VXUIDataBindingDummy::initWithImageView(const objc::Ref<ns::ImageView>& imageView,
                                             const objc::Ref<ns::Image>& image) {
  const auto view = requireView<ns::ImageView>(imageView, "VXUIDataBindingDummy", "NSImageView");
  VXUIDataBindingBase::initWithView(view, {});
  // The image is passed on as given, without a check for null.
  view->setImage(image);
  installUnchangingToggles();
}

// Both initializers end with this call. The empty blocks accept a change of the enabled or
// read-only state and leave the view alone, so a label does not turn grey when the bindings around
// it are disabled.
void VXUIDataBindingDummy::installUnchangingToggles() {
  installToggleEnabled([](const objc::Ref<VXUIDataBinding>&, bool) {});
  installToggleReadOnly([](const objc::Ref<VXUIDataBinding>&, bool) {});
}
