/*
 * Turns files and property lists into plain values for the import readers, with every failure
 * reduced to an empty optional, a null pointer or the caller's fallback. Bytes are read first,
 * then parsed into a dictionary, from which the typed getters pick entries. The getters share one
 * lookup and differ only in the conversion they try.
 */
#include "CorvixNativeUI/Import/ImportReading.h"

#include <limits>

#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/NumberBridging.h"
#include "Platform/Foundation/PropertyList.h"

namespace importing {

namespace {

// Returns a pointer into the dictionary, so it holds only while the dictionary lives unchanged;
// null means the key is missing.
const objc::Value* entry(const objc::Dictionary& entries, std::string_view key) {
  const auto found = entries.find(key);
  return found == entries.end() ? nullptr : &found->second;
}

}  // namespace

std::optional<std::string> fileBytes(const std::string& path) {
  auto data = ns::readFileData(path, false, maximumFileSize);
  if (!data) return std::nullopt;
  // Copied into a string because the view would dangle once data goes out of scope.
  return std::string(bytesOf(*data));
}

std::optional<std::string> fileBytes(const ns::URL& url) {
  if (!url.isFileURL()) return std::nullopt;
  return fileBytes(url.path());
}

// The view borrows from data, which the caller must keep alive while using it.
std::string_view bytesOf(const ns::Data& data) {
  const auto bytes = data.bytes();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::optional<objc::Dictionary> topLevelDictionary(std::string_view bytes) {
  auto list = ns::readPropertyList(bytes);
  if (!list) return std::nullopt;
  const objc::Dictionary* dictionary = list->dictionary();
  if (!dictionary) return std::nullopt;
  // The pointer leads into the local list, so the dictionary is copied out before the list is
  // destroyed.
  return *dictionary;
}

std::string stringEntry(const objc::Dictionary& entries, std::string_view key, std::string fallback) {
  const objc::Value* value = entry(entries, key);
  const std::string* text = value ? value->string() : nullptr;
  return text ? *text : std::move(fallback);
}

bool booleanEntry(const objc::Dictionary& entries, std::string_view key, bool fallback) {
  const objc::Value* value = entry(entries, key);
  return value ? ns::exactBoolean(*value).value_or(fallback) : fallback;
}

std::int64_t integerEntry(const objc::Dictionary& entries, std::string_view key, std::int64_t fallback) {
  const objc::Value* value = entry(entries, key);
  if (!value) return fallback;
  // The limits span the full 64-bit range, so only inexact or unrepresentable numbers fall back.
  return ns::exactInteger(*value, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max())
      .value_or(fallback);
}

double realEntry(const objc::Dictionary& entries, std::string_view key, double fallback) {
  const objc::Value* value = entry(entries, key);
  return value ? ns::exactDouble(*value).value_or(fallback) : fallback;
}

std::vector<std::string> stringListEntry(const objc::Dictionary& entries, std::string_view key) {
  const objc::Value* value = entry(entries, key);
  const objc::Array* list = value ? value->array() : nullptr;
  if (!list) return {};
  std::vector<std::string> texts;
  texts.reserve(list->size());
  for (const auto& element : *list) {
    const std::string* text = element.string();
    // Drops the texts gathered so far, so callers never see a partial list.
    if (!text) return {};
    texts.push_back(*text);
  }
  return texts;
}

// Hands out a pointer instead of a copy; entries must outlive its use.
const objc::Dictionary* dictionaryEntry(const objc::Dictionary& entries, std::string_view key) {
  const objc::Value* value = entry(entries, key);
  return value ? value->dictionary() : nullptr;
}

}  // namespace importing
