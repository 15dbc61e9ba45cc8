/*
 * Holds one attributed string and keeps the attached layout managers informed of its changes. Each
 * method that changes the text or its attributes updates content_ first and then calls edited(),
 * so managers see the new state when they are told. Adding a manager points it at this storage,
 * and removing it clears that link.
 */
#include "Platform/AppKit/TextStorage.h"

#include <algorithm>

#include "Platform/AppKit/LayoutManager.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(TextStorage, "NSTextStorage",
           .alloc = objc::allocate<TextStorage>,
           .instanceMethods = {
               {"initWithString:", [](TextStorage& t, const std::optional<std::string>& text) { t.setString(text.value_or("")); }},
               {"string", &TextStorage::string},
               {"length", &TextStorage::length},
               {"setAttributedString:", &TextStorage::setAttributedString},
               {"addAttribute:value:range:", &TextStorage::addAttribute},
               {"attribute:atIndex:effectiveRange:",
                [](const TextStorage& t, const std::string& key, std::size_t index, const objc::Value&) {
                  return t.attribute(key, index);
                }},
               {"layoutManagers", &TextStorage::layoutManagers},
               {"addLayoutManager:", &TextStorage::addLayoutManager},
               {"removeLayoutManager:", &TextStorage::removeLayoutManager},
           });

void TextStorage::setString(std::string text) {
  content_ = AttributedString::make(std::move(text));
  edited();
}

void TextStorage::setAttributedString(const objc::Ref<AttributedString>& text) {
  // Builds a new string from the given text and runs, so later addAttribute calls here do not
  // alter the caller's object. Null gives empty text.
  content_ = text ? AttributedString::make(text->string(), text->attributeRuns()) : AttributedString::make("");
  edited();
}

void TextStorage::addAttribute(const std::string& key, const objc::Value& value, Range range) {
  content_->addAttribute(key, value, range);
  edited();
}

objc::Value TextStorage::attribute(const std::string& key, std::size_t index) const {
  for (const auto& run : content_->attributeRuns()) {
    // The end is excluded: a run at 2 with length 3 holds indexes 2, 3 and 4.
    if (index < run.range.location || index >= run.range.location + run.range.length) continue;
    const auto it = run.attributes.find(key);
    return it == run.attributes.end() ? objc::Value() : it->second;
  }
  return {};
}

void TextStorage::addLayoutManager(const objc::Ref<LayoutManager>& manager) {
  // A manager is listed once at most, so it gets one notice per edit.
  if (!manager || std::ranges::find(layoutManagers_, manager) != layoutManagers_.end()) return;
  layoutManagers_.push_back(manager);
  manager->setTextStorage(std::static_pointer_cast<TextStorage>(self()));
}

void TextStorage::removeLayoutManager(const objc::Ref<LayoutManager>& manager) {
  // The link is cleared only if the manager was listed here, so one attached elsewhere keeps its
  // storage.
  if (std::erase(layoutManagers_, manager) > 0) manager->setTextStorage(nullptr);
}

void TextStorage::edited() {
  // Loops over a copy, so a manager can be added or removed during the notices without
  // invalidating the iteration.
  const auto managers = layoutManagers_;
  for (const auto& manager : managers) manager->textStorageEdited();
}

}  // namespace ns
