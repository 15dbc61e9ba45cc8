/*
 * Checks the building blocks of logging: the levels and their numbers, the shared categories, the
 * registered protocols and the format of the console line. Levels, categories and lines are
 * checked through tables of cases, so a new level or category needs a row here too. The line
 * format is tested on the static function directly, without a logger or an output medium.
 */
#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Logging/VXLogCategory.h"
#include "CorvixNativeUI/Core/Logging/VXLogLevel.h"
#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(VXLogLevelTests, EachLevelHasItsTextAndSymbol) {
  const struct {
    std::int64_t raw;
    VXLogLevel level;
    const char* text;
    const char* symbol;
  } cases[] = {
      {0, VXLogLevel::activity, "Activity", "=i= "},   {1, VXLogLevel::information, "Information", "=i= "},
      {2, VXLogLevel::warning, "Warning", "=!= "},     {3, VXLogLevel::error, "Error", "=x= "},
      {4, VXLogLevel::debug, "Debug", "=o= "},         {5, VXLogLevel::verbose, "Verbose", "=o= "},
  };
  // Each row is checked in both directions, from number to level and back, before its text and
  // symbol.
  for (const auto& c : cases) {
    EXPECT_EQ(makeVXLogLevel(c.raw), c.level);
    EXPECT_EQ(rawValue(c.level), c.raw);
    EXPECT_EQ(string(c.level), c.text);
    EXPECT_EQ(symbol(c.level), c.symbol);
  }
}

TEST(VXLogLevelTests, NumbersOutsideTheRangeAreNoLevel) {
  // 6 and -1 are the nearest numbers outside the range of 0 to 5, so they catch a limit that is
  // off by one.
  for (const std::int64_t raw : {6, -1, 100}) {
    EXPECT_EQ(makeVXLogLevel(raw), std::nullopt) << raw;
    EXPECT_EQ(VXLogLevelOrVerbose(raw), VXLogLevel::verbose) << raw;
  }
}

TEST(VXLogCategoryTests, SharedCategoriesHaveTheirTextsAndAreMadeOnce) {
  // The pairs hold references, which stay valid because each accessor returns a reference to a
  // static object.
  const std::pair<const objc::Ref<VXLogCategory>&, const char*> cases[] = {
      {VXLogCategory::application(), "Application"},
      {VXLogCategory::process(), "Process"},
      {VXLogCategory::connect(), "Connect"},
      {VXLogCategory::disconnect(), "Disconnect"},
      {VXLogCategory::dashboard(), "Dashboard"},
      {VXLogCategory::overview(), "Overview"},
      {VXLogCategory::file(), "File"},
      {VXLogCategory::edit(), "Edit"},
      {VXLogCategory::import(), "Import"},
      {VXLogCategory::export_(), "Export"},
      {VXLogCategory::grouppolicy(), "Group Policy"},
      {VXLogCategory::connectionManager(), "Connections Manager"},
      {VXLogCategory::pluginManager(), "Plugin Manager"},
      {VXLogCategory::plugin(), "Plugin"},
      {VXLogCategory::tasksManager(), "Tasks Manager"},
      {VXLogCategory::task(), "Task"},
      {VXLogCategory::store(), "Store"},
      {VXLogCategory::language(), "Language"},
      {VXLogCategory::resource(), "Resource"},
      {VXLogCategory::scripting(), "Scripting"},
      {VXLogCategory::eventHub(), "Event Hub"},
      {VXLogCategory::memory(), "Memory"},
      {VXLogCategory::debug(), "##### DEBUG #####"},
      {VXLogCategory::corvaneServer(), "Corvane Server"},
      {VXLogCategory::secureGateway(), "Secure Gateway"},
  };
  for (const auto& [category, text] : cases) {
    EXPECT_EQ(category->description(), text);
    // Confirms that the runtime sees the category's own class and not its superclass
    // VXStringWrapper.
    EXPECT_EQ(category->objcClass().name(), "VXLogCategory");
  }
  // Two calls give the same object, whereas make below gives a separate one that is equal through
  // its text.
  EXPECT_EQ(VXLogCategory::task().get(), VXLogCategory::task().get());
  EXPECT_TRUE(VXLogCategory::make("Application")->isEqual(objc::Value(VXLogCategory::application())));
}

TEST(VXLogCategoryTests, SharedCategoriesCannotBeInitialisedAgain) {
  try {
    // The shared object is used by everyone who logs under it, so a second init that took effect
    // would rename the category for all of them.
    objc::send(objc::Value(VXLogCategory::connect()), "initWithRawValue:", "Changed");
    ADD_FAILURE() << "a second init was accepted";
  } catch (const ns::Exception& e) {
    EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
  }
  // The refused init must also have left the text untouched.
  EXPECT_EQ(VXLogCategory::connect()->rawValue(), "Connect");
}

TEST(VXLogCategoryTests, TheLoggerProtocolIsRegistered) {
  // Protocols are looked up by name at run time; null would mean that no registration under that
  // name took place.
  EXPECT_NE(objc::getProtocol("VXLogger"), nullptr);
  EXPECT_NE(objc::getProtocol("VXObjCLogger"), nullptr);
}

TEST(VXConsoleLineTests, LinesHaveLevelCategoryMessageAndOptionalDetails) {
  // The rows cover the edges of the format. Details of a single blank still count as details, so
  // that line ends in two blanks, one from the marker and one from the details; an empty message
  // leaves the closing " - " in place; and "100%" shows that a percent sign has no special
  // meaning.
  const struct {
    VXLogLevel level;
    const objc::Ref<VXLogCategory>& category;
    const char* message;
    const char* details;
    bool symbols;
    const char* line;
  } cases[] = {
      {VXLogLevel::warning, VXLogCategory::plugin(), "M", "", true, "=!= Warning - Plugin - M"},
      {VXLogLevel::warning, VXLogCategory::plugin(), "M", "", false, "Warning - Plugin - M"},
      {VXLogLevel::error, VXLogCategory::file(), "failed", "D", true, "=x= Error - File - failed - Details:\n D"},
      {VXLogLevel::debug, VXLogCategory::debug(), "x", " ", true, "=o= Debug - ##### DEBUG ##### - x - Details:\n  "},
      {VXLogLevel::information, VXLogCategory::task(), "", "", false, "Information - Task - "},
      {VXLogLevel::activity, VXLogCategory::process(), "100%", "", true, "=i= Activity - Process - 100%"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VXLogger::textFormattedForConsoleOutput(c.message, c.level, c.category, c.details, c.symbols), c.line);
}

}  // namespace
