/*
 * Checks the collection with palettes small enough to count by hand, first through C++ calls and
 * finally through selectors. The palette helper sets the two flags and the colour names, and each
 * test picks an order in which positions in the whole list and in the views differ. The system
 * test relies on the platform layer offering exactly one colour list, named "System".
 */
#include "CorvixNativeUI/Colors/VXColorPaletteCollection.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Appearance.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

// Written as the number itself, so the tests also pin the value behind NSNotFound.
constexpr std::int64_t notFound = std::numeric_limits<std::int64_t>::max();

// Every colour gets the same sRGB value, so tests tell them apart by name or identity unless they
// set variants themselves.
objc::Ref<VXColorPalette> palette(std::string_view name, bool userInterface, bool terminal,
                                  std::initializer_list<const char*> colors) {
  auto made = VXColorPalette::make(name, userInterface, terminal);
  for (const char* color : colors) made->addColor(VXColor::make(color, ns::Color::makeSRGB(0.1, 0.2, 0.3, 1)));
  return made;
}

// Covers all four combinations of the flags. In the order ui, neither, both, terminal, the palette
// with both flags sits at 2 overall, at 1 in the user-interface view and at 0 in the terminal
// view.
TEST(VXColorPaletteCollectionTests, TheTwoViewsCountAndIndexWithinThemselves) {
  const auto both = palette("Both", true, true, {});
  const auto ui = palette("UI", true, false, {});
  const auto neither = palette("Neither", false, false, {});
  const auto terminal = palette("Terminal", false, true, {});
  const auto collection = VXColorPaletteCollection::make({ui, neither, both, terminal});
  EXPECT_EQ(collection->numberOfColorPalettes(), 4);
  EXPECT_EQ(collection->numberOfUserInterfaceColorPalettes(), 2);
  EXPECT_EQ(collection->numberOfTerminalColorPalettes(), 2);
  EXPECT_EQ(collection->indexOfColorPalette(both.get()), 2);
  EXPECT_EQ(collection->indexOfUserInterfaceColorPalette(both.get()), 1);
  EXPECT_EQ(collection->indexOfTerminalColorPalette(both.get()), 0);
  // The palette is in the collection, just not in this view.
  EXPECT_EQ(collection->indexOfTerminalColorPalette(ui.get()), notFound);
  EXPECT_EQ(collection->indexOfUserInterfaceColorPalette(neither.get()), notFound);
  EXPECT_EQ(collection->terminalColorPaletteAtIndex(1), terminal);
  // Index 2 is past the end of the two-palette view, although the whole list does have a palette
  // there.
  EXPECT_EQ(collection->userInterfaceColorPaletteAtIndex(2), nullptr);
  EXPECT_EQ(collection->colorPaletteAtIndex(-1), nullptr);
  EXPECT_EQ(collection->colorPaletteAtIndex(4), nullptr);
  // The views follow palettes added later.
  collection->addColorPalette(palette("More", true, false, {}));
  EXPECT_EQ(collection->numberOfUserInterfaceColorPalettes(), 3);
}

// Both palettes are called "Basic" and only the second has "Teal", which shows that the search
// does not move on to a namesake.
TEST(VXColorPaletteCollectionTests, FullNamesFindTheFirstPaletteOfTheName) {
  const auto first = palette("Basic", true, false, {"Red"});
  const auto second = palette("Basic", true, false, {"Red", "Teal"});
  const auto collection = VXColorPaletteCollection::make({first, second});
  EXPECT_EQ(collection->colorNamed("Basic.Red"), first->colorAtIndex(0));
  // The first stop splits off "Basic"; the rest, "Basic.Red", still resolves because a palette
  // accepts its own name in front of a colour.
  EXPECT_EQ(collection->colorNamed("Basic.Basic.Red"), first->colorAtIndex(0));
  for (const char* missing : {"Red", ".Red", "Basic.", "", "Basic.Teal", "Other.Red", "."})
    EXPECT_EQ(collection->colorNamed(missing), nullptr) << missing;
  EXPECT_EQ(collection->colorPaletteNamed("Basic"), first);
  EXPECT_EQ(collection->colorPaletteNamed("basic"), nullptr);
}

TEST(VXColorPaletteCollectionTests, MatchingTakesTheContextsVariantOrAnyOfTheThree) {
  const auto light = ns::Color::makeSRGB(1, 0.5, 0.5, 1);
  const auto dark = ns::Color::makeSRGB(0.5, 0, 0, 1);
  const auto basic = palette("Basic", true, false, {"Red"});
  const auto red = basic->colorAtIndex(0);
  red->setLightColor(light);
  red->setDarkColor(dark);
  // The empty palette comes first, so a match proves that the search carries on past a palette
  // without colours.
  const auto collection = VXColorPaletteCollection::make({palette("Empty", false, false, {}), basic});
  EXPECT_EQ(collection->colorMatchingColor(*light, VXColorContext::light), red);
  // The colour does contain this value, but as its light variant, so the dark context must not
  // match it.
  EXPECT_EQ(collection->colorMatchingColor(*light, VXColorContext::dark), nullptr);
  EXPECT_EQ(collection->colorMatchingColor(*dark, std::nullopt), red);
  EXPECT_EQ(collection->colorContainingColor(dark.get()), red);
  EXPECT_EQ(collection->colorContainingColor(ns::Color::white().get()), nullptr);
}

TEST(VXColorPaletteCollectionTests, TheSystemCollectionIsNewEachTimeAndFollowsTheAppearance) {
  const auto first = VXColorPaletteCollection::systemColorPaletteCollection();
  const auto second = VXColorPaletteCollection::systemColorPaletteCollection();
  EXPECT_NE(first, second);
  first->addColorPalette(palette("Mine", true, false, {}));
  // Still 1 after "Mine" went into the first collection: additions stay with the object they were
  // made on.
  EXPECT_EQ(VXColorPaletteCollection::systemColorPaletteCollection()->numberOfColorPalettes(), 1);
  const auto system = second->colorPaletteNamed("System");
  ASSERT_NE(system, nullptr);
  EXPECT_TRUE(system->userInterface());
  EXPECT_FALSE(system->terminal());
  EXPECT_EQ(system->colorAtIndex(0)->name(), ns::Color::systemColorNames().front());
  // Also shows that a system colour can be reached by its full name, with the list's key as the
  // colour part.
  const auto accent = second->colorNamed("System.controlAccentColor");
  ASSERT_NE(accent, nullptr);
  objc::Ref<ns::Color> underLight, underDark;
  // Resolving has to happen inside each block, where that appearance is current. The two results
  // differ only if the palette kept the dynamic colour and not a fixed snapshot of it.
  ns::Appearance::aqua()->performAsCurrentDrawingAppearance([&] { underLight = accent->color()->resolved(); });
  ns::Appearance::darkAqua()->performAsCurrentDrawingAppearance([&] { underDark = accent->color()->resolved(); });
  EXPECT_FALSE(underLight->isEqual(objc::Value(underDark)));
}

TEST(VXColorPaletteCollectionTests, SelectorForms) {
  const objc::Value cls(&objc::requireClass("VXColorPaletteCollection"));
  const objc::Value basic(palette("Basic", true, true, {"Red"}));
  const objc::Value collection = objc::send(objc::send(cls, "alloc"), "initWithColorPalettes:", objc::Array{basic});
  EXPECT_EQ(objc::send<std::int64_t>(collection, "numberOfTerminalColorPalettes"), 1);
  EXPECT_EQ(objc::send<std::int64_t>(collection, "indexOfColorPalette:", basic), 0);
  EXPECT_FALSE(objc::send(collection, "colorNamed:", "Basic.Red").isNil());
  EXPECT_TRUE(objc::send(collection, "colorNamed:", objc::Value()).isNil());
  // A collection made without the initialiser's argument is valid and empty.
  EXPECT_EQ(objc::send<std::int64_t>(objc::send(cls, "new"), "numberOfColorPalettes"), 0);
  EXPECT_FALSE(objc::identical(objc::send(cls, "systemColorPaletteCollection"), objc::send(cls, "systemColorPaletteCollection")));
  // Nil is refused, and so is an array in which a single element is not a palette.
  for (const objc::Value& bad : {objc::Value(), objc::Value(objc::Array{basic, "Other"})}) {
    EXPECT_THROW(objc::send(objc::send(cls, "alloc"), "initWithColorPalettes:", bad), ns::Exception);
  }
  EXPECT_THROW(objc::send(collection, "addColorPalette:", objc::Value()), ns::Exception);
  // The refused nil was not appended.
  EXPECT_EQ(objc::send<std::int64_t>(collection, "numberOfColorPalettes"), 1);
}

}  // namespace
