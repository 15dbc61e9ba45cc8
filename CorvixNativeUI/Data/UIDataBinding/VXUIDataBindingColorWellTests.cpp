/*
 * Sends colour texts through the well and back, then checks that failures in either direction are
 * reported and change neither the well nor the container.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingColorWell.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/ColorAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/ColorWellBindingAdditions.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

using objc::Ref;

// Gives "(none)" for a missing or non-text value, so a failed save shows up as a readable mismatch
// and not as a null dereference.
std::string storedText(const InMemoryDataContainer& data, const std::string& key) {
  const auto value = data.stored(key);
  return value && value->string() ? *value->string() : "(none)";
}

TEST(VXUIDataBindingColorWellTests, AColourRoundTripsWithItsAlpha) {
  const auto well = ns::ColorWell::make();
  const auto binding = vx_bindToDataKey(well, "Colour");
  // Short forms double each digit, so "#FA0" becomes "#FFAA00" and "#0F08" becomes "#00FF0088". A
  // full alpha of FF is dropped on saving.
  const std::pair<const char*, const char*> cases[] = {
      {"#FA0", "#FFAA00"}, {"#FF000080", "#FF000080"}, {"#FF0000FF", "#FF0000"}, {"#0F08", "#00FF0088"}};
  for (const auto& [stored, saved] : cases) {
    SCOPED_TRACE(stored);
    const auto data = InMemoryDataContainer::make();
    data->put("Colour", std::string(stored));
    EXPECT_EQ(binding->loadData()(binding, data), nullptr);
    EXPECT_EQ(binding->saveData()(binding, data), nullptr);
    EXPECT_EQ(storedText(*data, "Colour"), saved);
  }
}

TEST(VXUIDataBindingColorWellTests, UnreadableTextOrAWideColourChangesNothing) {
  const auto well = ns::ColorWell::make();
  const auto red = ns::Color::make(1, 0, 0, 1);
  well->setColor(red);
  const auto binding = vx_bindToDataKeys(well, {"Colour"});
  const auto data = InMemoryDataContainer::make();
  for (const char* text : {"", "#XYZ", "#12345"}) {
    data->put("Colour", std::string(text));
    const auto error = binding->loadData()(binding, data);
    ASSERT_NE(error, nullptr) << text;
    // The binding must pass on the parser's own message, so the expected text is taken from the
    // parser.
    EXPECT_EQ(error->localizedDescription(), vx_colorWithHexString(text).error()->localizedDescription());
    EXPECT_EQ(well->color(), red);
  }

  const auto fresh = InMemoryDataContainer::make();
  // A red of 1.2 lies outside the 0 to 1 range that two hexadecimal digits can express.
  well->setColor(ns::Color::make(1.2, 0, 0, 1));
  const auto error = binding->saveData()(binding, fresh);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->localizedDescription(), "Unable to output hex string for wide display color");
  // The container is new, so an empty call list proves that the save stopped before writing
  // anything.
  EXPECT_TRUE(fresh->calls().empty());
}

}  // namespace
