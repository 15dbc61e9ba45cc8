/*
 * Drives the tooltip controller as a runtime client would and checks the text layout that comes
 * out. Properties go in by selector, loadView builds the view, and the tests read back the joined
 * string, its attributes and the resulting frames. Expected heights are not literals: they are
 * summed from sizeForText, the controller's own measuring function, so they follow the metrics of
 * the fonts at hand. The last test then checks that function by itself. Character positions in the
 * tests are offsets into the joined string, where a blank line separates the parts.
 */
#include "CorvixNativeApi/Tooltips/HVTooltipViewController.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Color.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using ns::Size;

objc::Ref<ns::Font> fontAt(const objc::Ref<ns::TextView>& view, std::size_t index) {
  return objc::from<objc::Ref<ns::Font>>(view->textStorage()->attribute(ns::TextStorage::fontAttribute, index));
}

// The width of 240 has to match the width at which the controller wraps its text, or the expected
// heights stop agreeing for text that wraps.
double measured(const std::string& text, const objc::Ref<ns::Font>& font) {
  return HVTooltipViewController::sizeForText(text, 240, font).height;
}

class HVTooltipViewControllerTests : public testing::Test {
 protected:
  objc::Ref<HVTooltipViewController> laidOut(const std::string& title, const std::string& content,
                                             const std::optional<std::string>& footer, bool important = false) {
    const auto controller = objc::from<objc::Ref<HVTooltipViewController>>(
        objc::send(objc::Value(&objc::requireClass("HVTooltipViewController")), "init"));
    // All properties are in place before loadView runs, so the view is built from the complete
    // text in one go.
    objc::send(objc::Value(controller), "setTitle:", title);
    objc::send(objc::Value(controller), "setContent:", content);
    objc::send(objc::Value(controller), "setFooter:", objc::to(footer));
    controller->setImportantFooter(important);
    objc::send(objc::Value(controller), "loadView");
    return controller;
  }
  UserDriver driver;
};

TEST_F(HVTooltipViewControllerTests, WithoutAFooterTheTextHasTwoPartsAndTheViewFitsThem) {
  // An absent footer and an empty one must lay out alike: no third part and no trailing blank
  // line.
  for (const std::optional<std::string>& footer : {std::optional<std::string>(), std::optional<std::string>("")}) {
    const auto controller = laidOut("Server", "Connects over SSH.", footer);
    const auto textView = controller->textView();
    EXPECT_EQ(textView->string(), "Server\n\nConnects over SSH.");
    EXPECT_EQ(fontAt(textView, 0)->fontName(), ns::Font::boldSystemFont(11)->fontName());
    // Index 8 is the first character of the content: six letters of "Server" plus two line breaks.
    EXPECT_EQ(fontAt(textView, 8)->fontName(), ns::Font::systemFont(11)->fontName());
    EXPECT_EQ(fontAt(textView, 8)->pointSize(), 11);
    // Two parts have one gap of 16 between them. The margin of 20 on each side then makes the view
    // 250 + 40 = 290 wide and height + 40 tall.
    const double height = measured("Server", ns::Font::boldSystemFont(11)) + 16 + measured("Connects over SSH.", ns::Font::systemFont(11));
    EXPECT_EQ(controller->tooltipView()->scrollView()->frame(), (ns::Rect{20, 20, 250, height}));
    EXPECT_EQ(controller->view()->frame().size, (Size{290, height + 40}));
  }
}

TEST_F(HVTooltipViewControllerTests, TheFootersFontAndColourFollowItsImportance) {
  struct Case {
    bool important;
    objc::Ref<ns::Font> font;
    objc::Value colour;
  };
  for (const auto& c : {Case{false, ns::Font::systemFont(10), objc::Value(ns::Color::darkGray())},
                        Case{true, ns::Font::boldSystemFont(10), objc::Value()}}) {
    const auto controller = laidOut("T", "Body", "Shift-click to edit", c.important);
    const auto textView = controller->textView();
    EXPECT_EQ(textView->string(), "T\n\nBody\n\nShift-click to edit");
    // The title takes 1 character, "Body" takes 4, and the two separators of two line breaks take
    // 4 more, so the footer starts at index 9.
    const std::size_t footerStart = 1 + 4 + 4;
    EXPECT_TRUE(fontAt(textView, footerStart)->isEqual(objc::Value(c.font))) << c.important;
    // Compares object identity, not equal colours. The important footer expects nil, meaning that
    // no colour attribute is set on it at all.
    EXPECT_TRUE(objc::identical(textView->textStorage()->attribute(ns::TextStorage::foregroundColorAttribute, footerStart), c.colour))
        << c.important;
    EXPECT_TRUE(textView->textStorage()->attribute(ns::TextStorage::foregroundColorAttribute, 0).isNil()) << "the title keeps the text colour";
    // Three parts have two gaps, hence 16 twice. The footer is measured in the font of the case,
    // since bold text may wrap differently.
    const double height = measured("T", ns::Font::boldSystemFont(11)) + 16 + measured("Body", ns::Font::systemFont(11)) +
                          measured("Shift-click to edit", c.font) + 16;
    EXPECT_DOUBLE_EQ(controller->view()->frame().size.height, height + 40);
  }
}

TEST_F(HVTooltipViewControllerTests, MoreTextOrANarrowerWidthMeasuresTaller) {
  const std::string content = "Opens the remote desktop session with the credential stored in the folder above.";
  const double shortHeight = laidOut("T", "short", std::nullopt)->view()->frame().size.height;
  EXPECT_GT(laidOut("T", content + " " + content, std::nullopt)->view()->frame().size.height, shortHeight);

  const auto font = ns::Font::systemFont(11);
  // Sent by selector here and called directly below, so both ways into the measuring function are
  // covered.
  const auto wide = objc::send<Size>(objc::Value(&objc::requireClass("HVTooltipViewController")), "sizeForText:withWidth:andFont:",
                                     content, 400.0, font);
  const auto narrow = HVTooltipViewController::sizeForText(content, 100, font);
  EXPECT_EQ(wide.width, 400) << "the given width";
  EXPECT_EQ(narrow.width, 100);
  EXPECT_GT(narrow.height, wide.height);
  // Empty text has no height but still reports the width it was given.
  EXPECT_EQ(HVTooltipViewController::sizeForText("", 100, font), (Size{100, 0}));
  EXPECT_GT(HVTooltipViewController::sizeForText("x", 100, nullptr).height, 0) << "no font is the default font";
}

}  // namespace
