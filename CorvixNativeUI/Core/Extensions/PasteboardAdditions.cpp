#include "CorvixNativeUI/Core/Extensions/PasteboardAdditions.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSPasteboard",
    .instanceMethods =
        {
            {"vx_stringValue", [](const ns::Pasteboard& self) { return vx_stringValue(self); }},
            {"setVx_stringValue:",
             [](ns::Pasteboard& self, const std::optional<std::string>& text) { vx_setStringValue(self, text); }},
        },
}};

}  // namespace

std::optional<std::string> vx_stringValue(const ns::Pasteboard& pasteboard) {
  return pasteboard.stringForType(ns::PasteboardTypeString);
}

void vx_setStringValue(ns::Pasteboard& pasteboard, const std::optional<std::string>& text) {
  pasteboard.declareTypes({ns::PasteboardTypeString}, nullptr);
  pasteboard.setString(text.value_or(""), ns::PasteboardTypeString);
}
