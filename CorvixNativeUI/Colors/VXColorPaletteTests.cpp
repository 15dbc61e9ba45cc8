/*
 * Tests palettes from reading a JSON description to drawing the preview and storing descriptions
 * in the settings. One sample, described, feeds the reading, damage, selector and settings tests,
 * so a change to it reaches all of them. Two kinds of failure are kept apart: bytes that do not
 * parse give the JSON reader's own error, while valid JSON of the wrong shape gives one of the
 * shared VXColorPaletteErrors. Calls that end the program are run as death tests, and the settings
 * test uses child processes.
 */
#include "CorvixNativeUI/Colors/VXColorPalette.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Colors/VXColorPaletteErrors.h"
#include "CorvixNativeUI/Data/UserDefaults/VXCorvixUserDefaults.h"
#include "Platform/AppKit/CairoCanvas.h"
#include "Platform/Foundation/JSONSerialization.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ChildProcessRun.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

// Hands back the result unopened, so a test can look at the palette or at the error.
ns::Result<objc::Ref<VXColorPalette>> read(std::string_view json) {
  return VXColorPalette::withJSONData(ns::Data::fromString(json));
}

// Most parts of this sample test a rule: the stop in the name is removed, the number 1 counts as
// true but the text "true" does not, an unknown key is ignored, and the second colour is left out
// because it has no name.
constexpr std::string_view described =
    R"({"paletteName": "My.Colors", "userInterface": 1, "terminal": "true", "other": [1],
        "colors": [{"name": "Red", "color": "#FF0000", "lightColor": "", "darkColor": "nope"},
                   {"color": "#00FF00"}]})";

TEST(VXColorPaletteTests, ADescriptionReadsInThePartsOrder) {
  const auto palette = read(described);
  ASSERT_TRUE(palette) << palette.error()->localizedDescription();
  EXPECT_EQ((*palette)->name(), "MyColors");
  EXPECT_TRUE((*palette)->userInterface());
  EXPECT_FALSE((*palette)->terminal());
  ASSERT_EQ((*palette)->numberOfColors(), 1);
  const auto red = (*palette)->colorAtIndex(0);
  EXPECT_EQ(red->fullName(), "MyColors.Red");
  EXPECT_EQ(red->lightColor(), nullptr);
  // "nope" is no readable colour, yet it costs only the dark variant; the colour itself stays.
  EXPECT_EQ(red->darkColor(), nullptr);

  // In the first case the name "." is accepted and ends up empty, and a missing userInterface
  // reads as false, although make defaults it to true. In the second, 0.5 and -1 both count as
  // true, and leaving out the only colour still gives a palette, with none. In the third, null and
  // 0 are false, and the entry without a colour value is dropped while its namesake stays.
  const struct {
    std::string_view json;
    std::string name;
    bool userInterface, terminal;
    std::int64_t colors;
  } cases[] = {
      {R"({"paletteName": ".", "terminal": true, "colors": [{"name": "A", "color": "000"}]})", "", false, true, 1},
      {R"({"paletteName": "P", "userInterface": 0.5, "terminal": -1, "colors": [{"nameless": "A"}]})", "P", true, true, 0},
      {R"({"paletteName": "P", "userInterface": null, "terminal": 0, "colors": [{"name": "A"}, {"name": "A", "color": "000"}]})",
       "P", false, false, 1},
  };
  for (const auto& c : cases) {
    const auto p = read(c.json);
    ASSERT_TRUE(p) << c.json;
    EXPECT_EQ((*p)->name(), c.name);
    EXPECT_EQ((*p)->userInterface(), c.userInterface) << c.json;
    EXPECT_EQ((*p)->terminal(), c.terminal) << c.json;
    EXPECT_EQ((*p)->numberOfColors(), c.colors) << c.json;
  }
  // The stop stays in the full name even when the palette's name is empty.
  EXPECT_EQ((*read(cases[0].json))->colorAtIndex(0)->fullName(), ".A");
}

// Wrong types fail the whole description, while missing keys inside a colour entry only drop that
// entry: {"name": 1} is an error here, but {"nameless": "A"} was skipped in the test above.
TEST(VXColorPaletteTests, BadDescriptionsFailWithTheirSharedErrors) {
  const struct {
    std::string_view json;
    const ns::ErrorRef& error;
  } cases[] = {
      {R"([{"paletteName": "P"}])", VXColorPaletteErrors::invalidJSONFormatError()},
      {R"({"colors": [{"name": "A", "color": "000"}]})", VXColorPaletteErrors::invalidJSONPaletteNameError()},
      {R"({"paletteName": "", "colors": [{"name": "A", "color": "000"}]})", VXColorPaletteErrors::invalidJSONPaletteNameError()},
      {R"({"paletteName": 7, "colors": [{"name": "A", "color": "000"}]})", VXColorPaletteErrors::invalidJSONPaletteNameError()},
      {R"({"paletteName": "P"})", VXColorPaletteErrors::invalidJSONColorsError()},
      {R"({"paletteName": "P", "colors": []})", VXColorPaletteErrors::invalidJSONColorsError()},
      {R"({"paletteName": "P", "colors": {"name": "A"}})", VXColorPaletteErrors::invalidJSONColorsError()},
      {R"({"paletteName": "P", "colors": [{"name": "A", "color": "000"}, "B"]})", VXColorPaletteErrors::invalidJSONColorsError()},
      {R"({"paletteName": "P", "colors": [{"name": "A", "color": "000"}, {"name": 1}]})",
       VXColorPaletteErrors::invalidJSONColorsError()},
  };
  for (const auto& c : cases) {
    const auto p = read(c.json);
    ASSERT_FALSE(p) << c.json;
    // Compares with the shared object itself, not just with its text.
    EXPECT_EQ(p.error(), c.error) << c.json;
  }
  EXPECT_EQ(VXColorPaletteErrors::invalidJSONPaletteNameError()->localizedDescription(),
            "Failed to parse JSON as the required key \"paletteName\" was either not found on not in the expected format.");
  EXPECT_EQ(VXColorPaletteErrors::invalidJSONFormatError()->localizedDescription(),
            "Failed to parse JSON as it is not in the expected format.");
  EXPECT_EQ(VXColorPaletteErrors::invalidJSONColorsError()->localizedDescription(),
            "Failed to parse JSON as the required key \"colors\" was either not found, empty or not in the expected format.");
}

// Every case must end in a parse error, never in a crash or a partly read palette.
TEST(VXColorPaletteTests, DamagedStoredDescriptionsGiveTheReadersErrorAndStayAsTheyWere) {
  std::string flipped(described);
  // No JSON value can begin with a closing brace.
  flipped[0] = '}';
  const std::string name(10'000'000, 'n');
  // In order: cut off halfway, a wrong first character, a byte sequence that is not UTF-8 (C3 must
  // be followed by a continuation byte, and 28 is none), 100,000 brackets never closed, a
  // ten-million-character string never closed, and plain text. The brackets check that deep
  // nesting gives an error instead of exhausting the stack.
  const std::string cases[] = {
      std::string(described.substr(0, described.size() / 2)),
      flipped,
      "{\"paletteName\": \"\xC3\x28\", \"colors\": []}",
      "{\"paletteName\": \"P\", \"x\": " + std::string(100'000, '[') + "}",
      "{\"paletteName\": \"" + name,
      "not JSON",
  };
  for (const auto& bytes : cases) {
    const ns::Data stored = ns::Data::fromString(bytes);
    const auto p = VXColorPalette::withJSONData(stored);
    // Only the start is printed, because one case is ten million characters long.
    ASSERT_FALSE(p) << bytes.substr(0, 40);
    EXPECT_EQ(p.error()->domain(), "NSCocoaErrorDomain");
    EXPECT_EQ(p.error()->code(), 3840);
    // Reading must leave the stored bytes as they were.
    EXPECT_EQ(stored, ns::Data::fromString(bytes));
  }
  // Length alone is no error: the same long name reads once the string and the object are closed.
  const auto huge = read("{\"paletteName\": \"" + name + "\", \"colors\": [{\"name\": \"" + name + "\", \"color\": \"0\"}]}");
  ASSERT_TRUE(huge);
  EXPECT_EQ((*huge)->name().size(), name.size());
}

TEST(VXColorPaletteTests, LookUpsByNameIndexAndColour) {
  const auto palette = VXColorPalette::make("Basic");
  const auto red = VXColor::make("Red", ns::Color::makeSRGB(1, 0, 0, 1));
  // Same name and same colour as red, so only order and identity can tell the two apart in the
  // checks below.
  const auto twin = VXColor::make("Red", ns::Color::makeSRGB(1, 0, 0, 1));
  const auto dotted = VXColor::make("a.b", ns::Color::black());
  palette->addColor(red);
  palette->addColor(twin);
  palette->addColor(dotted);
  // Changed after it was added. The palette holds the object itself, so the search for white
  // further down finds twin through its dark variant.
  twin->setDarkColor(ns::Color::white());
  EXPECT_EQ(palette->colorNamed("Red"), red);
  EXPECT_EQ(palette->colorNamed("Basic.Red"), red);
  EXPECT_EQ(palette->colorNamed("Other.Red"), nullptr);
  EXPECT_EQ(palette->colorNamed(".Red"), nullptr);
  // Colour names may keep their stops, unlike palette names, so a stop in the request does not by
  // itself mean that a palette name comes first.
  EXPECT_EQ(palette->colorNamed("a.b"), dotted);
  EXPECT_EQ(palette->colorNamed("Basic.a.b"), dotted);
  EXPECT_EQ(palette->colorNamed("basic.Red"), nullptr);
  EXPECT_EQ(palette->colorAtIndex(-1), nullptr);
  EXPECT_EQ(palette->colorAtIndex(3), nullptr);
  EXPECT_EQ(palette->indexOfColor(twin.get()), 1);
  // An equal colour that was never added is not found, since the search is by identity.
  EXPECT_EQ(palette->indexOfColor(VXColor::make("Red", ns::Color::makeSRGB(1, 0, 0, 1)).get()),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(palette->colorContainingColor(ns::Color::white().get()), twin);
  // Both red and twin contain this value; the earlier one is returned.
  EXPECT_EQ(palette->colorContainingColor(ns::Color::makeSRGB(1, 0, 0, 1).get()), red);
  EXPECT_EQ(VXColorPalette::make("a.b.c", false, true)->name(), "abc");
}

TEST(VXColorPaletteTests, AColourListBecomesAPaletteOfItsKeys) {
  const auto list = ns::ColorList::make("My.List");
  list->setColor(ns::Color::red(), "Red");
  list->setColor(ns::Color::black(), "Black");
  const auto palette = VXColorPalette::withColorList(*list);
  EXPECT_EQ(palette->name(), "MyList");
  EXPECT_TRUE(palette->userInterface());
  EXPECT_FALSE(palette->terminal());
  ASSERT_EQ(palette->numberOfColors(), 2);
  EXPECT_EQ(palette->colorAtIndex(1)->fullName(), "MyList.Black");
  EXPECT_EQ(palette->colorAtIndex(0)->color(), ns::Color::red());
  // A list without a name gives a palette with an empty name, not a failure.
  EXPECT_EQ(VXColorPalette::withColorList(*ns::ColorList::make(std::nullopt))->name(), "");
}

// Red rises and green falls along the index while blue repeats every four, so all sixteen differ
// and a swapped row or column would show. Index 9, for example, is 0.6, 0.4 and one third.
std::vector<objc::Ref<ns::Color>> sixteenColours() {
  std::vector<objc::Ref<ns::Color>> colors;
  for (int i = 0; i < 16; ++i) colors.push_back(ns::Color::makeSRGB(i / 15.0, 1 - i / 15.0, (i % 4) / 3.0, 1));
  return colors;
}

TEST(VXColorPaletteTests, ThePreviewIsAFourByFourGridFromTheTopLeftAtAnyScale) {
  const auto colors = sixteenColours();
  const auto image = VXColorPalette::terminalPaletteImageWithANSIColors(colors);
  EXPECT_EQ(image->size(), (ns::Size{16, 16}));
  // The same formula as sixteenColours, rounded to bytes: index 9 gives 153, 102, 85.
  const auto expected = [&](std::size_t index) {
    return ns::RGBAPixel{static_cast<std::uint8_t>(std::lround(index / 15.0 * 255)),
                         static_cast<std::uint8_t>(std::lround((1 - index / 15.0) * 255)),
                         static_cast<std::uint8_t>(std::lround((index % 4) / 3.0 * 255)), 255};
  };
  // The second round draws the same 16 points onto 32 pixels, to check that the image is drawn for
  // the canvas's scale.
  for (const int scale : {1, 2}) {
    const auto canvas = ns::CairoCanvas::make(16 * scale, 16 * scale, {16, 16});
    ASSERT_TRUE(image->draw(*canvas, {0, 0, 16, 16}, ns::CompositingOperation::sourceOver, 1));
    const auto bitmap = canvas->bitmap();
    // Takes points and converts them to pixels. A cell is 4 points wide, so (5.5, 9.5) lies in
    // column 1 of row 2, which is index 2 * 4 + 1 = 9.
    const auto at = [&](double x, double y) {
      return bitmap->pixelAt(static_cast<std::int64_t>(x * scale), static_cast<std::int64_t>(y * scale));
    };
    EXPECT_EQ(at(13.5, 1.5), expected(3)) << scale;    // top right: the 4th colour
    EXPECT_EQ(at(1.5, 13.5), expected(12)) << scale;   // bottom left: the 13th
    EXPECT_EQ(at(5.5, 9.5), expected(9)) << scale;
    // The corners are rounded off, the edges between them are not.
    EXPECT_LT(at(0, 0).alpha, 128) << scale;
    // 15.9 is cut down to the last pixel at either scale: 15 at 1 and 31 at 2.
    EXPECT_LT(at(15.9, 15.9).alpha, 128) << scale;
    EXPECT_LT(at(15.9, 0).alpha, 128) << scale;
    EXPECT_EQ(at(0, 8).alpha, 255) << scale;
    EXPECT_EQ(at(8, 15.9).alpha, 255) << scale;
  }
  // Passes fifteen colours, one too few, which ends the process, so the call has to run as a death
  // test.
  EXPECT_DEATH(VXColorPalette::terminalPaletteImageWithANSIColors(std::vector(colors.begin(), colors.end() - 1)),
               "Incorrect number of colors passed into paletteImage\\(ansiColors:\\)");
}

TEST(VXColorPaletteTests, SelectorFormsReadJSONAndRefuseMissingObjects) {
  const objc::Value cls(&objc::requireClass("VXColorPalette"));
  ns::ErrorRef error;
  const objc::Value palette =
      objc::sendWithError(objc::send(cls, "alloc"), "initWithJSONData:error:", error, ns::Data::fromString(described));
  ASSERT_FALSE(palette.isNil());
  // Success must leave the caller's error unset.
  EXPECT_EQ(error, nullptr);
  EXPECT_EQ(objc::send<std::string>(palette, "name"), "MyColors");
  EXPECT_EQ(objc::send(palette, "colors").array()->size(), 1u);
  EXPECT_TRUE(objc::send(palette, "colorNamed:", objc::Value()).isNil());
  const objc::Value failed =
      objc::sendWithError(objc::send(cls, "alloc"), "initWithJSONData:error:", error, ns::Data::fromString("{}"));
  EXPECT_TRUE(failed.isNil());
  // "{}" lacks the name and the colours alike; getting the name error shows that the name is
  // checked first.
  EXPECT_EQ(error, VXColorPaletteErrors::invalidJSONPaletteNameError());

  objc::Array colors;
  for (const auto& c : sixteenColours()) colors.emplace_back(c);
  const objc::Value image = objc::send(cls, "terminalPaletteImageWithANSIColors:", colors);
  EXPECT_NE(std::dynamic_pointer_cast<ns::Image>(*image.object()), nullptr);
  // True only for an ns::Exception of exactly this name. A call that returns normally gives false,
  // and other exception types pass through to the test.
  const auto raises = [](const std::function<void()>& send) {
    try {
      send();
    } catch (const ns::Exception& e) {
      return e.name() == "NSInvalidArgumentException";
    }
    return false;
  };
  objc::Array withText = colors;
  // The count is still sixteen, so it is the element's type that raises and not the number of
  // colours.
  withText[3] = "red";
  EXPECT_TRUE(raises([&] { objc::send(cls, "terminalPaletteImageWithANSIColors:", withText); }));
  EXPECT_TRUE(raises([&] { objc::send(cls, "terminalPaletteImageWithANSIColors:", objc::Value()); }));
  EXPECT_TRUE(raises([&] { objc::sendWithError(objc::send(cls, "alloc"), "initWithJSONData:error:", error, objc::Value()); }));
  EXPECT_TRUE(raises([&] { objc::send(objc::send(cls, "alloc"), "initWithName:", objc::Value()); }));
  EXPECT_TRUE(raises([&] { objc::send(palette, "addColor:", objc::Value()); }));
  // The refused nil was not added.
  EXPECT_EQ(objc::send<std::int64_t>(palette, "numberOfColors"), 1);
  // Unlike a bad argument, creating a palette without a name cannot be caught: it ends the
  // process.
  EXPECT_DEATH(objc::send(cls, "new"), "VXColorPalette: init\\(\\) has not been implemented");
}

// The managed program keeps descriptions in the settings; a damaged one never costs the others.
TEST(VXColorPaletteTests, StoredDescriptionsReadBackByteForByteThroughTheSettings) {
  TemporaryFolder folder;
  // Sends the settings to the temporary folder instead of the user's own. It has to be set before
  // the first child starts.
  ScopedEnvironmentVariable configuration("XDG_CONFIG_HOME", folder.path().c_str());
  const std::string good(described);
  // Nine characters off the end cut into the last colour value, leaving it at "#0 with its quote,
  // braces and bracket unclosed.
  const std::string damaged = good.substr(0, good.size() - 9);
  // One child writes and a second one reads, so the values must have come through storage and not
  // from memory left by the writer.
  const int written = runInChild([&] {
    VXCorvixUserDefaults::shared()->setCustomTerminalColorPalettes(
        {{"Good", ns::Data::fromString(good)}, {"Damaged", ns::Data::fromString(damaged)}});
    return 0;
  });
  ASSERT_EQ(written, 0);
  // The child reports through its exit value, and each number from 1 to 4 names the check that
  // failed.
  const int checked = runInChild([&] {
    const auto stored = VXCorvixUserDefaults::make()->customTerminalColorPalettes();
    const auto* goodBytes = stored.at("Good").data();
    const auto* damagedBytes = stored.at("Damaged").data();
    // Null means that the entry did not come back as bytes.
    if (!goodBytes || !damagedBytes) return 1;
    const auto loaded = VXColorPalette::withJSONData(*goodBytes);
    const auto refused = VXColorPalette::withJSONData(*damagedBytes);
    if (!loaded || (*loaded)->name() != "MyColors") return 2;
    if (refused || refused.error()->code() != 3840) return 3;
    // Both entries must be unchanged, the damaged one too, even after it was refused.
    if (*goodBytes != ns::Data::fromString(good) || *damagedBytes != ns::Data::fromString(damaged)) return 4;
    return 0;
  });
  EXPECT_EQ(checked, 0);
}

}  // namespace
