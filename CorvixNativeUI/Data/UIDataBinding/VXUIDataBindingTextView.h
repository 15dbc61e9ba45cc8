#pragma once

#include <functional>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"
#include "Platform/AppKit/TextView.h"

// A multi-line text view holding the string under the first key. It is editable only while enabled
// and not read-only, whichever flag changed last; disabled, it is not selectable and its text greys.
class VXUIDataBindingTextView : public VXUIDataBindingBase {
 public:
  // A validator of the text view's own shape: the binding alone.
  using Validator = std::function<ns::ErrorRef(const objc::Ref<VXUIDataBinding>& binding)>;

  VXUIDataBindingTextView() = default;
  static objc::Ref<VXUIDataBindingTextView> make(const objc::Ref<ns::TextView>& textView,
                                                 std::vector<std::string> dataKeys);
  OBJC_OBJECT

  // The runtime's initWithTextView:dataKeys: on an allocated instance. Writes nothing into the view.
  void initWithTextView(const objc::Ref<ns::TextView>& textView, std::vector<std::string> dataKeys);

  objc::Ref<ns::TextView> textView() const;

  // Fails an empty text (text of blanks passes); wrap it to store it as the binding's validator.
  static Validator emptyStringNotAllowedValidator(std::string localizedPropertyName, objc::Ref<VXLocalizer> localizer);
};
