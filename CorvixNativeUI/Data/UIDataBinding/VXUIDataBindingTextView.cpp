/*
 * Binds a multi-line text view to the string under its first data key. Load and save blocks copy
 * the text between container and view. The enabled and read-only toggles share one helper that
 * sets the whole look of the view from both flags: each toggle is given the new value of its own
 * flag and asks the binding for the other. The validator for empty text is separate and is called
 * with the binding alone.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingTextView.h"

#include "Platform/AppKit/Color.h"

namespace {

using V = VXUIDataBindingTextView;
constexpr const char* kind = "VXUIDataBindingTextView";

// Editable only while enabled and not read-only, so that enabling a page keeps a read-only text view
// read-only.
void showState(ns::TextView& textView, bool enabled, bool readOnly) {
  // Enabled and read-only together give a view that cannot be edited but can still be selected and
  // copied from, in the normal text colour.
  textView.setEditable(enabled && !readOnly);
  textView.setSelectable(enabled);
  textView.setTextColor(ns::Color::system(enabled ? "controlTextColor" : "disabledControlTextColor"));
}

}  // namespace

VX_CLASS(VXUIDataBindingTextView,
         .superclass = "VXUIDataBindingBase",
         .instanceMethods = {
             {"initWithTextView:dataKeys:", &V::initWithTextView},
             VXUIDataBindingBase::refusedInitWithView(),
             {"textView", &V::textView},
         });

objc::Ref<VXUIDataBindingTextView> VXUIDataBindingTextView::make(const objc::Ref<ns::TextView>& textView,
                                                                 std::vector<std::string> dataKeys) {
  auto binding = std::make_shared<VXUIDataBindingTextView>();
  binding->initWithTextView(textView, std::move(dataKeys));
  return binding;
}

void VXUIDataBindingTextView::initWithTextView(const objc::Ref<ns::TextView>& textView,
                                               std::vector<std::string> dataKeys) {
  const auto text = requireView<ns::TextView>(textView, kind, "NSTextView");
  // The keys are handed to the base class first, because the blocks below copy firstKey() while
  // they are being built.
  VXUIDataBindingBase::initWithView(text, std::move(dataKeys));
  installLoadData([text, key = firstKey()](const objc::Ref<VXUIDataBinding>&, const objc::Ref<VXDataContainer>& container) {
    return loadKey(key, container, [](VXDataContainer& c, const std::string& k) { return c.string(k); },
                   [&](const std::string& value) { text->setString(value); });
  });
  installSaveData([text, key = firstKey()](const objc::Ref<VXUIDataBinding>&, const objc::Ref<VXDataContainer>& container) {
    return saveKey(key, container, [&](VXDataContainer& c, const std::string& k) { return c.setString(text->string(), k); });
  });
  installToggleEnabled([text](const objc::Ref<VXUIDataBinding>& binding, bool enabled) {
    // Without a binding the view counts as not read-only, so the enabled value alone decides.
    showState(*text, enabled, binding && binding->isReadOnly());
  });
  installToggleReadOnly([text](const objc::Ref<VXUIDataBinding>& binding, bool readOnly) {
    // Without a binding the view counts as enabled, so the read-only value alone decides whether
    // it can be edited.
    showState(*text, !binding || binding->isEnabled(), readOnly);
  });
}

objc::Ref<ns::TextView> VXUIDataBindingTextView::textView() const {
  return requireView<ns::TextView>(view(), kind, "NSTextView");
}

VXUIDataBindingTextView::Validator VXUIDataBindingTextView::emptyStringNotAllowedValidator(
    std::string localizedPropertyName, objc::Ref<VXLocalizer> localizer) {
  return [name = std::move(localizedPropertyName), localizer = std::move(localizer)](
             const objc::Ref<VXUIDataBinding>& binding) {
    // The view is looked up at each call, so the validator always judges the current text of the
    // binding it is given. A null binding or another kind of view fails the check in requireView.
    const auto text = requireView<ns::TextView>(binding ? binding->view() : nullptr, kind, "NSTextView");
    return emptyTextError(text->string(), name, localizer);
  };
}
