/*
 * Keeps an ordered list of named colours, reads such a list from JSON or from a system colour
 * list, and draws sixteen terminal colours as a small image. Both readers create the palette
 * through make and fill it through addColor, which also links each colour back to its palette.
 * JSON is read in two stages: the shape of the whole "colors" list is checked first, then each
 * entry is turned into a colour by itself. The look-ups scan the list from the front, so the first
 * match wins.
 */
#include "CorvixNativeUI/Colors/VXColorPalette.h"

#include <algorithm>

#include "CorvixNativeUI/Colors/ColorArguments.h"
#include "CorvixNativeUI/Colors/VXColorPaletteErrors.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/MenuAdditions.h"
#include "Platform/AppKit/CustomImageRep.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/JSONSerialization.h"
#include "Platform/ObjC/Registration.h"

namespace {

using ColorRef = objc::Ref<ns::Color>;

constexpr double paletteImageWidth = 16.0;
constexpr double paletteImageHeight = 16.0;
constexpr double paletteImageCornerRadius = 2.0;
// 16 / 4 gives cells 4 points wide, and the rows work out the same, so a grid of four by four
// fills the image exactly.
constexpr int paletteImageColumnWidth = static_cast<int>(paletteImageWidth) / 4;
constexpr int paletteImageRowHeight = static_cast<int>(paletteImageHeight) / 4;

// A full stop separates palette and colour in a full name. Dropping it here, so that "My.Basic"
// becomes "MyBasic", lets the first full stop of a full name mark the end of the palette part.
std::string withoutFullStops(std::string_view name) {
  std::string kept(name);
  std::erase(kept, '.');
  return kept;
}

// A flag of the description: a Boolean, or a number other than 0.
bool flag(const objc::Dictionary& description, std::string_view key) {
  // A missing key or a value of another kind, such as the text "true", counts as false and is no
  // error.
  const auto it = description.find(key);
  return it != description.end() && it->second.isNumber() && it->second.boolValue();
}

// The "colors" entries, when every one is an object of strings.
std::optional<std::vector<VXColor::Properties>> colorEntries(const objc::Dictionary& description) {
  const auto it = description.find("colors");
  // An empty list is treated like a missing one, so both end in the same error.
  if (it == description.end() || !it->second.array() || it->second.array()->empty()) return std::nullopt;
  std::vector<VXColor::Properties> entries;
  for (const auto& element : *it->second.array()) {
    const auto* properties = element.dictionary();
    if (!properties) return std::nullopt;
    VXColor::Properties entry;
    for (const auto& [key, value] : *properties) {
      // One value that is not a string rejects the whole list, whatever its key: an entry with an
      // extra "order": 3 is enough.
      if (!value.string()) return std::nullopt;
      entry.emplace(key, *value.string());
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The selector with sixteen arguments comes through here too, so a bad colour there is reported
// under the name of the list selector.
objc::Ref<ns::Image> ansiImage(const objc::Value& colors) {
  return VXColorPalette::terminalPaletteImageWithANSIColors(colorarguments::requiredObjects<ns::Color>(
      colors, "+[VXColorPalette terminalPaletteImageWithANSIColors:]", "list of colours"));
}

}  // namespace

VX_CLASS(VXColorPalette,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithJSONData:error:",
              [](const VXColorPalette&, const objc::Value& data) {
                // The receiver is not touched: the outcome is a separately made palette, or the
                // failure carried in the result.
                const auto* bytes = data.data();
                if (!bytes) colorarguments::invalidArgument("-[VXColorPalette initWithJSONData:error:]", "JSON data");
                return VXColorPalette::withJSONData(*bytes);
              }},
             {"initWithName:",
              [](VXColorPalette& self, const objc::Value& name) {
                // The short form stands for a palette with the userInterface flag on and the
                // terminal flag off.
                self.initWithName(colorarguments::requiredString(name, "-[VXColorPalette initWithName:]", "name"), true,
                                  false);
              }},
             {"initWithName:userInterface:terminal:",
              [](VXColorPalette& self, const objc::Value& name, bool userInterface, bool terminal) {
                self.initWithName(
                    colorarguments::requiredString(name, "-[VXColorPalette initWithName:userInterface:terminal:]", "name"),
                    userInterface, terminal);
              }},
             {"initWithColorList:",
              [](const VXColorPalette&, const objc::Value& list) {
                return VXColorPalette::withColorList(*colorarguments::requiredObject<ns::ColorList>(
                    list, "-[VXColorPalette initWithColorList:]", "colour list"));
              }},
             {"name", &VXColorPalette::name},
             {"userInterface", &VXColorPalette::userInterface},
             {"terminal", &VXColorPalette::terminal},
             {"colors", &VXColorPalette::colors},
             {"numberOfColors", &VXColorPalette::numberOfColors},
             {"addColor:",
              [](VXColorPalette& self, const objc::Value& color) {
                self.addColor(colorarguments::requiredObject<VXColor>(color, "-[VXColorPalette addColor:]", "colour"));
              }},
             {"colorAtIndex:", &VXColorPalette::colorAtIndex},
             {"indexOfColor:",
              [](const VXColorPalette& self, const objc::Ref<VXColor>& color) { return self.indexOfColor(color.get()); }},
             {"colorNamed:",
              [](const VXColorPalette& self, const objc::Value& name) {
                // A name that is not a string is simply not found, whereas the initialisers raise
                // for it.
                return name.string() ? self.colorNamed(*name.string()) : nullptr;
              }},
             {"colorContainingColor:",
              [](const VXColorPalette& self, const ColorRef& color) { return self.colorContainingColor(color.get()); }},
         },
         .classMethods = {
             {"terminalPaletteImageWithANSIColors:", &ansiImage},
             {"terminalPaletteImageWithBlack:brightBlack:red:brightRed:green:brightGreen:yellow:brightYellow:blue:"
              "brightBlue:magenta:brightMagenta:cyan:brightCyan:white:brightWhite:",
              [](const objc::Value& black, const objc::Value& brightBlack, const objc::Value& red,
                 const objc::Value& brightRed, const objc::Value& green, const objc::Value& brightGreen,
                 const objc::Value& yellow, const objc::Value& brightYellow, const objc::Value& blue,
                 const objc::Value& brightBlue, const objc::Value& magenta, const objc::Value& brightMagenta,
                 const objc::Value& cyan, const objc::Value& brightCyan, const objc::Value& white,
                 const objc::Value& brightWhite) {
                // The order is the drawing order: each colour is followed by its bright form, four
                // cells to a row, so the first row is black, bright black, red, bright red.
                return ansiImage(objc::Array{black, brightBlack, red, brightRed, green, brightGreen, yellow,
                                             brightYellow, blue, brightBlue, magenta, brightMagenta, cyan, brightCyan,
                                             white, brightWhite});
              }},
         });

objc::Ref<VXColorPalette> VXColorPalette::make(std::string_view name, bool userInterface, bool terminal) {
  auto palette = std::make_shared<VXColorPalette>();
  palette->initWithName(name, userInterface, terminal);
  return palette;
}

void VXColorPalette::initWithName(std::string_view name, bool userInterface, bool terminal) {
  name_ = withoutFullStops(name);
  userInterface_ = userInterface;
  terminal_ = terminal;
}

ns::Result<objc::Ref<VXColorPalette>> VXColorPalette::withJSONData(const ns::Data& data) {
  // The checks run from the outside in, and the first to fail picks the error: unreadable JSON, a
  // top level that is no object, a missing or empty palette name, then the colour list.
  const auto read = ns::JSONSerialization::JSONObjectWithData(data);
  if (!read) return ns::failure(read.error());
  const auto* description = read->dictionary();
  if (!description) return ns::failure(VXColorPaletteErrors::invalidJSONFormatError());
  const auto name = description->find("paletteName");
  if (name == description->end() || !name->second.string() || name->second.string()->empty())
    return ns::failure(VXColorPaletteErrors::invalidJSONPaletteNameError());
  auto palette = make(*name->second.string(), flag(*description, "userInterface"), flag(*description, "terminal"));
  const auto entries = colorEntries(*description);
  if (!entries) return ns::failure(VXColorPaletteErrors::invalidJSONColorsError());
  // An entry whose name or colour does not read is left out without an error. Three entries with
  // one bad colour give a palette of two, and if none reads the palette is empty but still
  // returned.
  for (const auto& entry : *entries)
    if (auto color = VXColor::make(entry)) palette->addColor(*color);
  return palette;
}

objc::Ref<VXColorPalette> VXColorPalette::withColorList(const ns::ColorList& list) {
  auto palette = make(list.name().value_or(""), true, false);
  // Colours keep the order of the list's keys, and a key that yields no colour is passed over.
  for (const auto& key : list.allKeys())
    if (auto color = list.colorWithKey(key)) palette->addColor(VXColor::make(key, std::move(color)));
  return palette;
}

void VXColorPalette::addColor(const objc::Ref<VXColor>& color) {
  // The colour must not be null; the selector checks that before calling. The link back is weak
  // while the list holds the colour strongly, so the two do not keep each other alive. A colour
  // added to a second palette takes its full name from that one, though the first still lists it.
  color->setColorPalette(std::static_pointer_cast<VXColorPalette>(self()));
  colors_.push_back(color);
}

objc::Ref<VXColor> VXColorPalette::colorAtIndex(std::int64_t index) const {
  // Negative values must be turned away before the cast below, which would make them huge unsigned
  // ones.
  if (index < 0 || index >= numberOfColors()) return nullptr;
  return colors_[static_cast<std::size_t>(index)];
}

std::int64_t VXColorPalette::indexOfColor(const VXColor* color) const {
  // Compares identity, not content: another colour object with the same name gives NSNotFound, and
  // so does null.
  const auto it = std::find_if(colors_.begin(), colors_.end(), [color](const auto& c) { return c.get() == color; });
  return it == colors_.end() ? NSNotFound : it - colors_.begin();
}

objc::Ref<VXColor> VXColorPalette::colorNamed(std::string_view name) const {
  std::string_view wanted = name;
  // Strips the prefix only when it is this palette's name. In "Basic", "Basic.Red" looks for "Red"
  // and "Basic.Red.Soft" for "Red.Soft", while "Other.Red" stays whole and matches only a colour
  // with exactly that name.
  if (const auto stop = name.find('.'); stop != std::string_view::npos && stop > 0 && name.substr(0, stop) == name_)
    wanted = name.substr(stop + 1);
  const auto it = std::find_if(colors_.begin(), colors_.end(), [wanted](const auto& c) { return c->name() == wanted; });
  return it == colors_.end() ? nullptr : *it;
}

objc::Ref<VXColor> VXColorPalette::colorContainingColor(const ns::Color* color) const {
  // A null colour matches nothing, because containsColor answers false for it.
  const auto it = std::find_if(colors_.begin(), colors_.end(), [color](const auto& c) { return c->containsColor(color); });
  return it == colors_.end() ? nullptr : *it;
}

objc::Ref<ns::Image> VXColorPalette::terminalPaletteImageWithANSIColors(const std::vector<ColorRef>& colors) {
  // The drawing code below indexes up to 3 * 4 + 3 = 15 without a check, so another count stops
  // the program here.
  if (colors.size() != 16) ns::fatal("Incorrect number of colors passed into paletteImage(ansiColors:)");
  const ns::Size size{paletteImageWidth, paletteImageHeight};
  auto image = ns::Image::make(size);
  // The colours are captured by copy because the closure is kept in the image representation, and
  // the caller's vector may be gone when it draws.
  image->addRepresentation(ns::CustomImageRep::make(size, true, [colors](ns::CairoCanvas& canvas, ns::Rect destination) {
    // The grid in the image's own points, scaled onto the destination, rows from the top.
    const double scaleX = destination.size.width / paletteImageWidth;
    const double scaleY = destination.size.height / paletteImageHeight;
    // Clipping comes before the fills so that the corner cells are cut round. The smaller scale
    // sets the radius: a destination of 32 by 16 has scales 2 and 1 and keeps a radius of 2.
    canvas.clipToRoundedRect(destination, paletteImageCornerRadius * std::min(scaleX, scaleY));
    // Row 2, column 1 takes colour 2 * 4 + 1 = 9; at scale 1 its cell starts 4 points across and 8
    // down from the destination's origin.
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column)
        canvas.fill({destination.origin.x + column * paletteImageColumnWidth * scaleX,
                     destination.origin.y + row * paletteImageRowHeight * scaleY, paletteImageColumnWidth * scaleX,
                     paletteImageRowHeight * scaleY},
                    *colors[static_cast<std::size_t>(row * 4 + column)], ns::CompositingOperation::sourceOver);
    return true;
  }));
  return image;
}
