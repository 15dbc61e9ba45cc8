/*
 * Ties a text field to the 32-bit integer stored under the first data key. A load writes the
 * integer into the field; a save parses the field's text with number() and gives the container a
 * value only if the whole text is a valid integer. Read-only switches the field's editing off, and
 * the placeholder is kept here as well as in the field.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingInt32TextField.h"

#include <algorithm>

namespace {

using F = VXUIDataBindingInt32TextField;
constexpr const char* kind = "VXUIDataBindingInt32TextField";

}  // namespace

VX_CLASS(VXUIDataBindingInt32TextField,
         .superclass = "VXUIDataBindingBase",
         .instanceMethods = {
             {"initWithTextField:dataKeys:", &F::initWithTextField},
             VXUIDataBindingBase::refusedInitWithView(),
             {"textField", &F::textField},
             {"placeholderText", &F::placeholderText},
             {"setPlaceholderText:", &F::setPlaceholderText},
         });

objc::Ref<VXUIDataBindingInt32TextField> VXUIDataBindingInt32TextField::make(const objc::Ref<ns::TextField>& textField,
                                                                             std::vector<std::string> dataKeys) {
  auto binding = std::make_shared<VXUIDataBindingInt32TextField>();
  binding->initWithTextField(textField, std::move(dataKeys));
  return binding;
}

void VXUIDataBindingInt32TextField::initWithTextField(const objc::Ref<ns::TextField>& textField,
                                                      std::vector<std::string> dataKeys) {
  const auto field = requireView<ns::TextField>(textField, kind, "NSTextField");
  VXUIDataBindingBase::initWithView(field, std::move(dataKeys));
  installLoadData([field, key = firstKey()](const objc::Ref<VXUIDataBinding>&, const objc::Ref<VXDataContainer>& container) {
    return loadKey(key, container, [](VXDataContainer& c, const std::string& k) { return c.int32Value(k); },
                   [&](std::int32_t value) { field->setIntValue(value); });
  });
  installSaveData([field, key = firstKey()](const objc::Ref<VXUIDataBinding>&, const objc::Ref<VXDataContainer>& container) {
    return saveKey(key, container, [&](VXDataContainer& c, const std::string& k) -> ns::Result<void> {
      // Parsing happens inside the writer, so a text that is no number returns the conversion
      // error before setInt32 is reached and the stored value stays as it was.
      const auto value = number(field->stringValue());
      if (!value) return ns::failure(VXDataContainerErrors::valueConversionError());
      return c.setInt32(*value, k);
    });
  });
  // Read-only changes only whether the field can be edited; this block leaves the enabled state
  // alone.
  installToggleReadOnly([field](const objc::Ref<VXUIDataBinding>&, bool readOnly) { field->setEditable(!readOnly); });
}

objc::Ref<ns::TextField> VXUIDataBindingInt32TextField::textField() const {
  return requireView<ns::TextField>(view(), kind, "NSTextField");
}

void VXUIDataBindingInt32TextField::setPlaceholderText(const VXUIDataBindingOptionalText& text) {
  // The optional is kept as given because the field cannot tell nil from an empty string: after
  // nil, placeholderText() returns nil while the field holds "".
  placeholderText_ = text;
  textField()->setPlaceholderString(text.value_or(""));
}

std::optional<std::int32_t> VXUIDataBindingInt32TextField::number(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  // Removes at most one sign, so "+-5" becomes "-5" and fails the digit test below.
  if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
  // The empty test has to follow the sign removal and is needed beside all_of, which is true for
  // an empty range: without it "+" would parse as 0.
  if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::int64_t magnitude = 0;
  for (const char c : text) {
    magnitude = magnitude * 10 + (c - '0');
    // Tested after each digit, so the 64-bit magnitude cannot overflow however long the text is.
    // The limit is 2147483648, one above INT32_MAX, because "-2147483648" is valid.
    if (magnitude > std::int64_t{1} << 31) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // Rejects the one case the loop lets through, a positive 2147483648. With a minus sign the same
  // magnitude gives INT32_MIN and passes.
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}
