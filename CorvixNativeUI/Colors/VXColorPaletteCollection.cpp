/*
 * Keeps one ordered vector of palettes and answers every lookup by walking it from the front, so
 * among duplicates the earlier palette wins. The user-interface and terminal views are never
 * stored: each call filters palettes_ again, and an index into a view counts only the palettes in
 * that view. A full colour name goes through the palette lookup first and is then handed to the
 * palette found. The selector table exposes these methods to Objective-C style callers, with
 * lambdas where an argument has to be checked or unwrapped first.
 */
#include "CorvixNativeUI/Colors/VXColorPaletteCollection.h"

#include <algorithm>

#include "CorvixNativeUI/Colors/ColorArguments.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/MenuAdditions.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Palettes = VXColorPaletteCollection::Palettes;
using PaletteRef = objc::Ref<VXColorPalette>;

// Gives null for an index outside the list: with four palettes, both -1 and 4. The reference is
// returned by value, so it stays good when the vector passed in is a temporary view.
PaletteRef at(const Palettes& palettes, std::int64_t index) {
  // The sign has to be tested first, since the cast to std::size_t below would turn -1 into a huge
  // position.
  if (index < 0 || index >= static_cast<std::int64_t>(palettes.size())) return nullptr;
  return palettes[static_cast<std::size_t>(index)];
}

// Compares addresses, not names or contents, so two palettes of the same name are told apart.
std::int64_t indexIn(const Palettes& palettes, const VXColorPalette* palette) {
  const auto it = std::find_if(palettes.begin(), palettes.end(), [palette](const auto& p) { return p.get() == palette; });
  // NSNotFound is the largest std::int64_t, not -1. Callers must compare with it instead of
  // testing the sign.
  return it == palettes.end() ? NSNotFound : it - palettes.begin();
}

// The member pointer picks the flag to test. Order is kept; a palette with both flags shows up in
// both views, one with neither flag in none.
Palettes filtered(const Palettes& palettes, bool (VXColorPalette::*offered)() const) {
  Palettes view;
  // Copies references, not palettes, so a colour added through a view is also seen through the
  // collection.
  std::copy_if(palettes.begin(), palettes.end(), std::back_inserter(view), [offered](const auto& p) { return (*p.*offered)(); });
  return view;
}

}  // namespace

// Methods whose signature already fits are named directly; the lambdas turn a reference into a raw
// pointer or check an untyped value. colorMatchingColor has no entry in this table.
VX_CLASS(VXColorPaletteCollection,
         .instanceMethods = {
             {"initWithColorPalettes:",
              [](VXColorPaletteCollection& self, const objc::Value& palettes) {
                // The argument is checked before the call is made, so nil or an array with a
                // foreign element raises while palettes_ is still untouched.
                self.initWithColorPalettes(colorarguments::requiredObjects<VXColorPalette>(
                    palettes, "-[VXColorPaletteCollection initWithColorPalettes:]", "array of palettes"));
              }},
             {"colorPalettes", &VXColorPaletteCollection::colorPalettes},
             {"numberOfColorPalettes", &VXColorPaletteCollection::numberOfColorPalettes},
             {"colorPaletteAtIndex:", &VXColorPaletteCollection::colorPaletteAtIndex},
             {"indexOfColorPalette:",
              [](const VXColorPaletteCollection& self, const PaletteRef& p) { return self.indexOfColorPalette(p.get()); }},
             {"userInterfaceColorPalettes", &VXColorPaletteCollection::userInterfaceColorPalettes},
             {"numberOfUserInterfaceColorPalettes", &VXColorPaletteCollection::numberOfUserInterfaceColorPalettes},
             {"userInterfaceColorPaletteAtIndex:", &VXColorPaletteCollection::userInterfaceColorPaletteAtIndex},
             {"indexOfUserInterfaceColorPalette:",
              [](const VXColorPaletteCollection& self, const PaletteRef& p) {
                return self.indexOfUserInterfaceColorPalette(p.get());
              }},
             {"terminalColorPalettes", &VXColorPaletteCollection::terminalColorPalettes},
             {"numberOfTerminalColorPalettes", &VXColorPaletteCollection::numberOfTerminalColorPalettes},
             {"terminalColorPaletteAtIndex:", &VXColorPaletteCollection::terminalColorPaletteAtIndex},
             {"indexOfTerminalColorPalette:",
              [](const VXColorPaletteCollection& self, const PaletteRef& p) {
                return self.indexOfTerminalColorPalette(p.get());
              }},
             {"addColorPalette:",
              [](VXColorPaletteCollection& self, const objc::Value& palette) {
                // Nil raises here, before anything is appended, so a refused call leaves the count
                // as it was.
                self.addColorPalette(colorarguments::requiredObject<VXColorPalette>(
                    palette, "-[VXColorPaletteCollection addColorPalette:]", "palette"));
              }},
             {"colorPaletteNamed:",
              [](const VXColorPaletteCollection& self, const objc::Value& name) {
                // A value that holds no string, nil included, answers nil instead of raising,
                // unlike the two checked calls above.
                return name.string() ? self.colorPaletteNamed(*name.string()) : nullptr;
              }},
             {"colorNamed:",
              [](const VXColorPaletteCollection& self, const objc::Value& name) {
                return name.string() ? self.colorNamed(*name.string()) : nullptr;
              }},
             {"colorContainingColor:",
              [](const VXColorPaletteCollection& self, const objc::Ref<ns::Color>& color) {
                return self.colorContainingColor(color.get());
              }},
         },
         .classMethods = {{"systemColorPaletteCollection", &VXColorPaletteCollection::systemColorPaletteCollection}});

// The C++ counterpart of alloc followed by initWithColorPalettes:, without the argument check.
objc::Ref<VXColorPaletteCollection> VXColorPaletteCollection::make(Palettes palettes) {
  auto collection = std::make_shared<VXColorPaletteCollection>();
  collection->initWithColorPalettes(std::move(palettes));
  return collection;
}

// Palettes follow the order in which the system reports its lists. What a caller adds to one
// result does not appear in the next.
objc::Ref<VXColorPaletteCollection> VXColorPaletteCollection::systemColorPaletteCollection() {
  Palettes palettes;
  for (const auto& list : ns::ColorList::availableColorLists()) palettes.push_back(VXColorPalette::withColorList(*list));
  return make(std::move(palettes));
}

PaletteRef VXColorPaletteCollection::colorPaletteAtIndex(std::int64_t index) const { return at(palettes_, index); }

std::int64_t VXColorPaletteCollection::indexOfColorPalette(const VXColorPalette* palette) const {
  return indexIn(palettes_, palette);
}

Palettes VXColorPaletteCollection::userInterfaceColorPalettes() const {
  return filtered(palettes_, &VXColorPalette::userInterface);
}

// Builds the whole view just to count it. A loop over count and index filters the list again at
// every step; holding one userInterfaceColorPalettes() result avoids that.
std::int64_t VXColorPaletteCollection::numberOfUserInterfaceColorPalettes() const {
  return static_cast<std::int64_t>(userInterfaceColorPalettes().size());
}

PaletteRef VXColorPaletteCollection::userInterfaceColorPaletteAtIndex(std::int64_t index) const {
  return at(userInterfaceColorPalettes(), index);
}

// A palette that is in the collection but lacks the flag gives NSNotFound.
std::int64_t VXColorPaletteCollection::indexOfUserInterfaceColorPalette(const VXColorPalette* palette) const {
  return indexIn(userInterfaceColorPalettes(), palette);
}

Palettes VXColorPaletteCollection::terminalColorPalettes() const { return filtered(palettes_, &VXColorPalette::terminal); }

std::int64_t VXColorPaletteCollection::numberOfTerminalColorPalettes() const {
  return static_cast<std::int64_t>(terminalColorPalettes().size());
}

// With a user-interface palette, one with neither flag, one with both and a terminal one, index 1
// is the last of them, at position 3 in the whole list.
PaletteRef VXColorPaletteCollection::terminalColorPaletteAtIndex(std::int64_t index) const {
  return at(terminalColorPalettes(), index);
}

std::int64_t VXColorPaletteCollection::indexOfTerminalColorPalette(const VXColorPalette* palette) const {
  return indexIn(terminalColorPalettes(), palette);
}

// Matches exactly, case included. Stored names have lost their full stops, so a palette made as
// "a.b" is found as "ab" and not as "a.b".
PaletteRef VXColorPaletteCollection::colorPaletteNamed(std::string_view name) const {
  const auto it = std::find_if(palettes_.begin(), palettes_.end(), [name](const auto& p) { return p->name() == name; });
  return it == palettes_.end() ? nullptr : *it;
}

objc::Ref<VXColor> VXColorPaletteCollection::colorNamed(std::string_view fullName) const {
  const auto stop = fullName.find('.');
  // Turns away "Red" (no stop), ".Red" (stop at 0) and "Basic." (stop at 5, size 6).
  if (stop == std::string_view::npos || stop == 0 || stop + 1 == fullName.size()) return nullptr;
  const auto palette = colorPaletteNamed(fullName.substr(0, stop));
  // Only the first palette of the name is asked; a colour held by a later namesake alone is not
  // found.
  return palette ? palette->colorNamed(fullName.substr(stop + 1)) : nullptr;
}

objc::Ref<VXColor> VXColorPaletteCollection::colorContainingColor(const ns::Color* color) const {
  for (const auto& palette : palettes_)
    if (auto found = palette->colorContainingColor(color)) return found;
  return nullptr;
}

objc::Ref<VXColor> VXColorPaletteCollection::colorMatchingColor(const ns::Color& color,
                                                                std::optional<VXColorContext> context) const {
  for (const auto& palette : palettes_)
    for (const auto& candidate : palette->colors()) {
      // With a context only that one variant may match, so a light colour is not found under the
      // dark context. Without one, containsColor accepts any of the candidate's colours.
      const bool matches =
          context ? color.isEqual(objc::Value(candidate->colorForContext(static_cast<std::uint64_t>(*context))))
                  : candidate->containsColor(&color);
      if (matches) return candidate;
    }
  return nullptr;
}
