/*
 * Builds attributed strings and exposes their text and length to the runtime.
 */
#include "Platform/AppKit/AttributedString.h"

#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

namespace {

const objc::ClassRegistration registration{{
    .name = "NSAttributedString",
    .instanceMethods =
        {
            {"string", &AttributedString::string},
            {"length", &AttributedString::length},
        },
}};

}  // namespace

// The runs are stored as given, without sorting or checking against the text, so the caller must
// supply matching ranges.
objc::Ref<AttributedString> AttributedString::make(std::string text, std::vector<AttributeRun> runs) {
  auto attributed = std::make_shared<AttributedString>();
  attributed->text_ = std::move(text);
  attributed->runs_ = std::move(runs);
  return attributed;
}

const objc::Class& AttributedString::objcClass() const { return registration.cls(); }

// Counted in UTF-16 units like the runs, not in bytes: "é" counts as 1.
std::size_t AttributedString::length() const { return text::utf16Length(text_); }

}  // namespace ns
