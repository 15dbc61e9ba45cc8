/*
 * Picks the text form by testing the value's kind in order, strings first so that they come back
 * unchanged and not in property-list or description form.
 */
#include "Platform/WebKit/JavaScriptResultText.h"

#include "Platform/Foundation/Null.h"
#include "Platform/Foundation/OldStylePropertyList.h"
#include "Platform/ObjC/Send.h"

namespace ns {

std::optional<std::string> javaScriptResultText(const objc::Value& value) {
  if (const auto* text = value.string()) return *text;
  if (value.isNil() || Null::isNull(value)) return std::nullopt;
  if (value.array() || value.dictionary()) return oldStylePropertyListText(value);
  return objc::description(value);
}

}  // namespace ns
