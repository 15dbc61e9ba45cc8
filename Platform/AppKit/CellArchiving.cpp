/*
 * Turns colours, fonts and strings into keyed archive entries and back, storing colours and fonts
 * as small dictionaries of strings and numbers. Encoding a null colour or font writes nothing, and
 * decoding gives an empty result for an entry that is absent or has the wrong shape, so callers
 * choose their own fallback.
 */
#include "Platform/AppKit/CellArchiving.h"


namespace ns::CellArchiving {
namespace {

// Part of the archive format, shared by both directions; nameKey serves catalog colours and fonts
// alike.
constexpr const char* spaceKey = "space";
constexpr const char* componentsKey = "components";
constexpr const char* catalogKey = "catalog";
constexpr const char* nameKey = "name";
constexpr const char* sizeKey = "size";

// Matches the name that encodeColor stored. A colour archived in a space outside this list decodes
// to null.
objc::Ref<ColorSpace> spaceNamed(const std::string& name) {
  for (const auto* space : {&ColorSpace::sRGB(), &ColorSpace::extendedSRGB(), &ColorSpace::genericGamma22Gray(),
                            &ColorSpace::extendedGenericGamma22Gray(), &ColorSpace::genericRGB()})
    if ((*space)->localizedName() == name) return *space;
  return nullptr;
}

// Null both for a missing key and for a value that is not a string. The pointer refers into the
// entry, so the dictionary must outlive it.
const std::string* stringIn(const objc::Dictionary& entry, const char* key) {
  const auto it = entry.find(key);
  return it == entry.end() ? nullptr : it->second.string();
}

}  // namespace

void encodeColor(KeyedArchiver& coder, const objc::Ref<Color>& color, const std::string& key) {
  if (!color) return;
  objc::Dictionary entry;
  switch (color->type()) {
    case Color::Type::componentBased: {
      const auto space = color->colorSpace();
      objc::Array components;
      // RGB spaces store three components and others a single white one, so with alpha an entry
      // holds four numbers or two.
      if (space->colorSpaceModel() == ColorSpace::Model::rgb)
        components = {color->redComponent(), color->greenComponent(), color->blueComponent()};
      else
        components = {color->whiteComponent()};
      // Alpha goes last, the order in which decodeColor hands the numbers to Color::make.
      components.emplace_back(color->alphaComponent());
      entry = {{spaceKey, space->localizedName()}, {componentsKey, std::move(components)}};
      break;
    }
    case Color::Type::catalog:
      entry = {{catalogKey, color->catalogNameComponent()}, {nameKey, color->colorNameComponent()}};
      break;
    // A pattern writes no entry, so it reads back as null.
    case Color::Type::pattern:
      return;
  }
  coder.encodeObject(objc::Value(std::move(entry)), key);
}

objc::Ref<Color> decodeColor(KeyedUnarchiver& coder, const std::string& key) {
  const auto value = coder.decodeObject(key);
  const auto* entry = value.dictionary();
  if (!entry) return nullptr;
  // The catalog key alone decides which form the entry has; a catalog without a colour name is
  // rejected rather than tried as components.
  if (const auto* catalog = stringIn(*entry, catalogKey)) {
    const auto* name = stringIn(*entry, nameKey);
    return name ? Color::catalogColor(*catalog, *name) : nullptr;
  }
  const auto* spaceName = stringIn(*entry, spaceKey);
  const auto components = entry->find(componentsKey);
  const auto space = spaceName ? spaceNamed(*spaceName) : nullptr;
  if (!space || components == entry->end() || !components->second.array()) return nullptr;
  std::vector<double> numbers;
  for (const auto& component : *components->second.array()) {
    // One component that is not a number rejects the whole colour.
    if (!component.isNumber()) return nullptr;
    numbers.push_back(component.doubleValue());
  }
  // The extra one is alpha: an RGB entry needs 3 + 1 = 4 numbers, so one with three is refused
  // before a colour is made.
  if (numbers.size() != static_cast<std::size_t>(space->numberOfColorComponents()) + 1) return nullptr;
  return Color::make(space, numbers);
}

void encodeFont(KeyedArchiver& coder, const objc::Ref<Font>& font, const std::string& key) {
  if (!font) return;
  coder.encodeObject(objc::Value(objc::Dictionary{{nameKey, font->fontName()}, {sizeKey, font->pointSize()}}), key);
}

objc::Ref<Font> decodeFont(KeyedUnarchiver& coder, const std::string& key) {
  const auto value = coder.decodeObject(key);
  const auto* entry = value.dictionary();
  if (!entry) return nullptr;
  const auto* name = stringIn(*entry, nameKey);
  const auto size = entry->find(sizeKey);
  // Both name and size are required; neither gets a default here.
  if (!name || size == entry->end() || !size->second.isNumber()) return nullptr;
  return Font::named(*name, size->second.doubleValue());
}

// Returns a copy, since the decoded value ends with this call. An archived empty string stays
// distinct from no string, which lets Cell overwrite a title with empty text yet keep it when the
// key is missing.
std::optional<std::string> decodeString(KeyedUnarchiver& coder, const std::string& key) {
  const auto value = coder.decodeObject(key);
  if (const auto* text = value.string()) return *text;
  return std::nullopt;
}

}  // namespace ns::CellArchiving
