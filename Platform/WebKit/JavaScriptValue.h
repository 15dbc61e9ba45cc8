#pragma once

#include "Platform/ObjC/Error.h"

typedef struct _JSCValue JSCValue;

namespace ns {

// A script's value as a runtime value: strings, numbers (as doubles), Booleans, dates, arrays and
// objects (as dictionaries) cross; null is NSNull and undefined is nil (NSNull inside containers).
// Functions, symbols and structures nested too deeply are an unsupported-result error.
Result<objc::Value> javaScriptValue(JSCValue* value);

}  // namespace ns
