#pragma once

#include <vector>

#include "Platform/AppKit/Pasteboard.h"
#include "Platform/ObjC/Class.h"

namespace ns {

// Objects read back from a pasteboard's items by class (PasteboardReading.cpp): colours from
// their archive, strings from plain text. Each item gives at most one object, of the first class
// of the list it can give; classes that cannot be read from pasteboards are passed over.
bool canReadObjectForClasses(const Pasteboard& pasteboard, const std::vector<const objc::Class*>& classes);
std::vector<objc::Value> readObjectsForClasses(const Pasteboard& pasteboard, const std::vector<const objc::Class*>& classes);

}  // namespace ns
