/*
 * Tests that a toolbar's configuration survives the trip through text, and that unusable text
 * leaves the toolbar untouched. Comparing the configuration text before and after covers the whole
 * configuration in one check.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ToolbarAdditions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ObjC/Send.h"

namespace {

TEST(ToolbarAdditionsTests, TheConfigurationTextRestoresTheSameConfiguration) {
  const auto toolbar = ns::Toolbar::make("main");
  toolbar->setDisplayMode(2);
  toolbar->setSizeMode(1);
  toolbar->setVisible(false);
  // A quote inside an identifier and a letter outside ASCII have to be escaped on writing and
  // recovered on reading.
  toolbar->setItemIdentifiers({"NSToolbarFlexibleSpaceItem", "connect \"now\"", "é"});
  const std::string text = objc::send<std::string>(objc::Value(toolbar), "vx_configurationString");
  EXPECT_NE(text.find("\"TB Display Mode\" = 2;"), std::string::npos) << text;

  const auto other = ns::Toolbar::make("main");
  objc::send(objc::Value(other), "setVx_configurationString:", text);
  EXPECT_EQ(other->displayMode(), 2);
  EXPECT_EQ(other->sizeMode(), 1);
  EXPECT_FALSE(other->isVisible());
  EXPECT_EQ(other->itemIdentifiers(), toolbar->itemIdentifiers());
  EXPECT_EQ(vx_configurationString(*other), text);
}

TEST(ToolbarAdditionsTests, BlankOrInvalidTextChangesNothing) {
  const auto toolbar = ns::Toolbar::make("main");
  toolbar->setDisplayMode(1);
  toolbar->setItemIdentifiers({"a"});
  const std::string before = vx_configurationString(*toolbar);
  // Nested 50000 levels deep, this would exhaust the stack of a parser that recursed without a
  // limit.
  const std::string deep(50000, '{');
  // The two entries with "TB" keys are dictionaries in form but hold values of the wrong kind, so
  // the check for a dictionary alone does not cover them.
  for (const std::string& text : std::vector<std::string>{"", "   \t ", "\"unterminated", "( a, b )", "plain", "{ \"TB Display Mode\" = x; }",
                                  "{ \"TB Item Identifiers\" = ( a, ( b ) ); }", "\xff\xfe{", deep})
    EXPECT_NO_THROW(vx_setConfigurationString(*toolbar, text)) << text;
  EXPECT_EQ(vx_configurationString(*toolbar), before);
  objc::send(objc::Value(toolbar), "setVx_configurationString:", objc::Value());
  EXPECT_EQ(vx_configurationString(*toolbar), before);
}

}  // namespace
