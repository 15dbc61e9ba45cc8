/*
 * Reads and writes a pasteboard as plain text or as a PNG picture, with functions that are also
 * registered as property accessors. Each setter declares its single type first, which discards the
 * earlier contents, and then stores the data.
 */
#include "CorvixNativeUI/Core/Extensions/PasteboardAdditions.h"

#include "CorvixNativeUI/Core/Extensions/ImageAdditions.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSPasteboard",
    .instanceMethods =
        {
            {"vx_stringValue", [](const ns::Pasteboard& self) { return vx_stringValue(self); }},
            {"setVx_stringValue:",
             [](ns::Pasteboard& self, const std::optional<std::string>& text) { vx_setStringValue(self, text); }},
            {"vx_pngImageValue", [](const ns::Pasteboard& self) { return vx_pngImageValue(self); }},
            {"setVx_pngImageValue:",
             [](ns::Pasteboard& self, const objc::Ref<ns::Image>& image) { vx_setPngImageValue(self, image); }},
        },
}};

}  // namespace

std::optional<std::string> vx_stringValue(const ns::Pasteboard& pasteboard) {
  return pasteboard.stringForType(ns::PasteboardTypeString);
}

void vx_setStringValue(ns::Pasteboard& pasteboard, const std::optional<std::string>& text) {
  pasteboard.declareTypes({ns::PasteboardTypeString}, nullptr);
  // Missing text is written as an empty string, so the declared type always gets a value.
  pasteboard.setString(text.value_or(""), ns::PasteboardTypeString);
}

objc::Ref<ns::Image> vx_pngImageValue(const ns::Pasteboard& pasteboard) {
  const auto data = pasteboard.dataForType(ns::PasteboardTypePNG);
  // Without PNG data on the pasteboard there is nothing to decode, and the result is null.
  return data ? ns::Image::makeWithData(*data) : nullptr;
}

void vx_setPngImageValue(ns::Pasteboard& pasteboard, const objc::Ref<ns::Image>& image) {
  pasteboard.declareTypes({ns::PasteboardTypePNG}, nullptr);
  // This check follows the declaration, so setting no image still clears the old contents.
  if (!image) return;
  if (const auto png = vx_pngData(*image)) pasteboard.setData(*png, ns::PasteboardTypePNG);
}
