/*
 * Turns colours into keyed archives and back, and uses the same archive as a colour's pasteboard
 * form. Encoding writes one of three sets of keys, chosen by the colour's type, and decoding tells
 * the kinds apart by which keys it finds. The methods registered on NSColor hand the work to these
 * functions, so an archiver reaches them through encodeWithCoder: and initWithCoder:. The
 * pasteboard functions wrap a whole archiver round that path. Input that does not describe a
 * colour comes back as nil or an empty pointer.
 */
#include "Platform/AppKit/ColorArchiving.h"

#include <cmath>
#include <vector>

#include "Platform/AppKit/ColorSpace.h"
#include "Platform/AppKit/Image.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// The spaces a component colour can be read back in. Archives hold a space only by its localized
// name, so a name must belong to one of these to decode. The first match wins.
const std::vector<objc::Ref<ColorSpace>>& knownSpaces() {
  static const std::vector<objc::Ref<ColorSpace>> spaces = {ColorSpace::sRGB(), ColorSpace::extendedSRGB(),
                                                            ColorSpace::genericGamma22Gray(),
                                                            ColorSpace::extendedGenericGamma22Gray(),
                                                            ColorSpace::genericRGB()};
  return spaces;
}

void encodeColor(const Color& color, KeyedArchiver& coder) {
  switch (color.type()) {
    case Color::Type::catalog:
      coder.encodeObject(objc::Value(color.catalogNameComponent()), "NSCatalogName");
      coder.encodeObject(objc::Value(color.colorNameComponent()), "NSColorName");
      return;
    case Color::Type::pattern:
      coder.encodeObject(objc::Value(color.patternImage()), "NSImage");
      return;
    case Color::Type::componentBased: {
      const auto space = color.colorSpace();
      objc::Array components;
      // Reading a component the space lacks raises, so the model decides between the three RGB
      // components and the single grey one. Alpha follows in both cases: an RGB colour gives four
      // numbers, a grey one two.
      if (space->colorSpaceModel() == ColorSpace::Model::rgb) {
        for (const double c : {color.redComponent(), color.greenComponent(), color.blueComponent()})
          components.emplace_back(c);
      } else {
        components.emplace_back(color.whiteComponent());
      }
      components.emplace_back(color.alphaComponent());
      coder.encodeObject(objc::Value(space->localizedName()), "NSColorSpace");
      coder.encodeObject(objc::Value(std::move(components)), "NSComponents");
      return;
    }
  }
}

// Tries the catalog keys first, then the image, then space and components. Once a catalog name is
// found the other forms are not considered, so a missing or unknown colour name gives nil.
objc::Value decodeColor(KeyedUnarchiver& coder) {
  if (const auto catalog = coder.decodeObject("NSCatalogName"); const auto* catalogName = catalog.string()) {
    const auto name = coder.decodeObject("NSColorName");
    const auto* colorName = name.string();
    return colorName ? objc::Value(Color::catalogColor(*catalogName, *colorName)) : objc::Value();
  }
  if (const auto image = coder.decodeObject("NSImage"); const auto* object = image.object())
    if (const auto pattern = std::dynamic_pointer_cast<Image>(*object)) return objc::Value(Color::makePattern(pattern));
  const auto spaceName = coder.decodeObject("NSColorSpace");
  const auto components = coder.decodeObject("NSComponents");
  const auto* name = spaceName.string();
  const auto* list = components.array();
  if (!name || !list) return {};
  for (const auto& space : knownSpaces()) {
    if (space->localizedName() != *name) continue;
    // The extra one is alpha: a three-component RGB space needs exactly four numbers, so a list of
    // three is refused before a colour is made.
    if (list->size() != static_cast<std::size_t>(space->numberOfColorComponents()) + 1) return {};
    std::vector<double> values;
    for (const auto& c : *list) {
      // Infinities and NaN are refused along with values that are not numbers; one bad entry
      // rejects the whole colour.
      if (!c.isNumber() || !std::isfinite(c.doubleValue())) return {};
      values.push_back(c.doubleValue());
    }
    return objc::Value(Color::make(space, values));
  }
  return {};
}

const objc::CategoryRegistration archiving{{
    .className = "NSColor",
    .instanceMethods = {
        {"encodeWithCoder:", [](const Color& self, const objc::Ref<KeyedArchiver>& coder) {
           if (coder) encodeColor(self, *coder);
         }},
        {"initWithCoder:", [](Color&, const objc::Ref<KeyedUnarchiver>& coder) {
           // The allocated receiver is left untouched and the decoded colour takes its place,
           // which lets a catalog name yield the colour that the catalog lookup returns.
           return coder ? decodeColor(*coder) : objc::Value();
         }},
        {"writableTypesForPasteboard:", [](const Color& self, const objc::Value&) {
           objc::Array types;
           // A pattern offers an empty list of types, in step with colorPasteboardPropertyList,
           // which gives it no data.
           if (self.type() != Color::Type::pattern) types.emplace_back(std::string(PasteboardTypeColor));
           return objc::Value(std::move(types));
         }},
        {"pasteboardPropertyListForType:", [](const Color& self, const std::string& type) {
           if (type != PasteboardTypeColor) return objc::Value();
           const auto data = colorPasteboardPropertyList(self);
           return data ? objc::Value(*data) : objc::Value();
         }},
    },
}};

}  // namespace

std::optional<Data> colorPasteboardPropertyList(const Color& color) {
  if (color.type() == Color::Type::pattern) return std::nullopt;
  // The archiver takes a value holding a non-const object, hence the cast; encodeColor itself only
  // reads the colour.
  auto data = KeyedArchiver::archivedData(objc::Value(std::const_pointer_cast<objc::Object>(color.self())), false);
  if (!data) return std::nullopt;
  return std::move(*data);
}

objc::Ref<Color> colorFromPasteboardPropertyList(const objc::Value& propertyList) {
  const auto* data = propertyList.data();
  if (!data) return nullptr;
  // Color is the one class named to the unarchiver, and the cast below still turns an archive
  // holding some other object, or none, into an empty pointer.
  const auto decoded = KeyedUnarchiver::unarchivedObject({&Color::runtimeClass()}, *data);
  if (!decoded) return nullptr;
  const auto* object = decoded->object();
  return object ? std::dynamic_pointer_cast<Color>(*object) : nullptr;
}

}  // namespace ns
