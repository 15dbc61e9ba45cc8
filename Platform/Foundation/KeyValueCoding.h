#pragma once

#include <string>

#include "Platform/ObjC/Value.h"

namespace ns {

// Key-value coding over registered properties: the getter named as the key (or "is" and the key),
// the setter "set" and the capitalised key. A key without one raises NSUnknownKeyException, as the
// platform does.
objc::Value valueForKey(const objc::Value& object, const std::string& key);
void setValueForKey(const objc::Value& object, const objc::Value& value, const std::string& key);

}  // namespace ns
