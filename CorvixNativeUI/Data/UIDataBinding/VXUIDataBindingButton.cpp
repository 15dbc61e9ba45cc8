/*
 * Binds a push button that carries no data. Both make functions and both runtime initializers go
 * through initWithButton, which checks the control, initializes the base with an empty key list
 * and installs the two toggle blocks. Label text passes through the base first and then becomes
 * the button's title.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingButton.h"

namespace {

using B = VXUIDataBindingButton;
constexpr const char* kind = "VXUIDataBindingButton";

}  // namespace

VX_CLASS(VXUIDataBindingButton,
         .superclass = "VXUIDataBindingBase",
         .instanceMethods = {
             {"initWithButton:", &B::initWithButton},
             {"initWithButton:title:",
              [](B& self, const objc::Ref<ns::Button>& button, const VXUIDataBindingOptionalText& title) {
                // The view must be set first, since setLabelText reaches the button through
                // view().
                self.initWithButton(button);
                self.setLabelText(title.value_or(""));
              }},
             VXUIDataBindingBase::refusedInitWithView(),
             {"button", &B::button},
         });

objc::Ref<VXUIDataBindingButton> VXUIDataBindingButton::make(const objc::Ref<ns::Button>& button) {
  auto binding = std::make_shared<VXUIDataBindingButton>();
  binding->initWithButton(button);
  return binding;
}

objc::Ref<VXUIDataBindingButton> VXUIDataBindingButton::make(const objc::Ref<ns::Button>& button,
                                                             const VXUIDataBindingOptionalText& title) {
  auto binding = make(button);
  // A missing title is replaced by an empty one here, so this overload always overwrites the title
  // the button had.
  binding->setLabelText(title.value_or(""));
  return binding;
}

void VXUIDataBindingButton::initWithButton(const objc::Ref<ns::Button>& button) {
  const auto control = requireView<ns::Button>(button, kind, "NSButton");
  VXUIDataBindingBase::initWithView(control, {});
  // Replaces the base's default, which would switch an attached label too. The block holds the
  // control and not the binding, so the binding does not keep itself alive.
  installToggleEnabled([control](const objc::Ref<VXUIDataBinding>&, bool enabled) { control->setEnabled(enabled); });
  installToggleReadOnly([](const objc::Ref<VXUIDataBinding>&, bool) {});
}

objc::Ref<ns::Button> VXUIDataBindingButton::button() const { return requireView<ns::Button>(view(), kind, "NSButton"); }

void VXUIDataBindingButton::setLabelText(const VXUIDataBindingOptionalText& text) {
  VXUIDataBindingBase::setLabelText(text);
  button()->setTitle(text.value_or(""));
}
