/*
 * Checks the link label from marker parsing up to the opening of a URL. The parsing tests compare
 * strings and attribute ranges directly. The click tests send real mouse-up messages, let the main
 * queue run and then read what a recording program named xdg-open was called with. Since calls are
 * read in order, a click that should open nothing is proved by the absence of an extra call. The
 * remaining tests cover odd frames, malformed text and fields read from an archive.
 */
#include "CorvixNativeUI/UI/Generic/VXHyperlinkTextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/AppKit/Archiving.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/TextLayout.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingPrograms.h"
#include "testsupport/TemporaryFolder.h"

namespace {

// Made once, so tests can compare the link's value by pointer. The query holds "&" and "$(x)",
// which a shell would act on, so an exact match in a recorded call shows that the URL arrived
// unaltered.
const objc::Ref<ns::URL>& helpURL() {
  static const auto url = ns::URL::withString("https://support.example.com/touch-id?a=1&b=$(x)");
  return url;
}

// One input and its expected outcome. The range counts UTF-16 units of the shown text, and no
// range means that the result must carry no attribute at all.
struct MarkerCase {
  const char* input;
  bool withURL;
  const char* shown;
  std::optional<ns::Range> link;
};

TEST(VXHyperlinkTextFieldTests, MarkersAreDroppedAndOnlyTheFirstPairBecomesALink) {
  // In "[[]]] no [[[" the closing marker is found at 2 and the opening one at 9, so the text stays
  // whole. In the emoji case the prefix is 2 + 1 + 1 + 1 = 5 units long, hence {5, 2}. In the last
  // case cutting out the marker would join \xC3 and \xA9 into one character.
  const MarkerCase cases[] = {
      {"[[[Learn more]]] about Touch ID.", true, "Learn more about Touch ID.", ns::Range{0, 10}},
      {"[[[Learn more]]] about Touch ID.", false, "Learn more about Touch ID.", std::nullopt},
      {"[[[Learn more about Touch ID.", true, "[[[Learn more about Touch ID.", std::nullopt},
      {"Learn more]]] about Touch ID.", true, "Learn more]]] about Touch ID.", std::nullopt},
      {"]]] stray [[[link]]]", true, "]]] stray [[[link]]]", std::nullopt},
      {"[[]]] no [[[", true, "[[]]] no [[[", std::nullopt},
      {"Nothing [[[]]] between", true, "Nothing  between", std::nullopt},
      {"[[[one]]] and [[[two]]]", true, "one and [[[two]]]", ns::Range{0, 3}},
      {"\xF0\x9F\x98\x80 \xC3\xA9 [[[go]]]!", true, "\xF0\x9F\x98\x80 \xC3\xA9 go!", ns::Range{5, 2}},
      {"", true, "", std::nullopt},
      {"[[[]]]", true, "", std::nullopt},
      {"\xF0\x98\x80 \xC3[[[\xA9 link]]]", true, "\xF0\x98\x80 \xC3[[[\xA9 link]]]", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto text = VXHyperlinkTextField::attributedLinkStringFromPlainString(c.input, c.withURL ? helpURL() : nullptr);
    EXPECT_EQ(text->string(), c.shown);
    const auto links = text->valueRuns(ns::TextStorage::linkAttribute, {0, text->length()});
    std::vector<ns::Range> linked;
    // Runs with a nil value carry no link and are left out.
    for (const auto& run : links)
      if (!run.value.isNil()) linked.push_back(run.range);
    if (!c.link) {
      EXPECT_TRUE(linked.empty());
      // A text without attributes is a single run over its whole length, and an empty text has no
      // run.
      EXPECT_EQ(text->attributeRuns().size(), text->length() ? 1u : 0u) << "no attribute at all";
      continue;
    }
    ASSERT_EQ(linked, std::vector<ns::Range>{*c.link});
    const auto at = [&](const char* key, std::size_t index) { return text->attribute(key, index); };
    EXPECT_EQ(at(ns::TextStorage::linkAttribute, c.link->location).object()->get(), helpURL().get());
    EXPECT_EQ(at(ns::TextStorage::underlineStyleAttribute, c.link->location).int64Value(), 1);
    EXPECT_EQ(at(ns::TextStorage::foregroundColorAttribute, c.link->location).object()->get(),
              ns::Color::system("linkColor").get());
    ns::Range underlined;
    text->attribute(ns::TextStorage::underlineStyleAttribute, c.link->location, &underlined);
    EXPECT_EQ(underlined, *c.link) << "the underline and colour cover the link only";
    // Index 0 lies before the link here, so it must not have the link's colour.
    if (c.link->location > 0) {
      EXPECT_TRUE(at(ns::TextStorage::foregroundColorAttribute, 0).isNil());
    }
  }
}

// The location is in window coordinates, because mouseUp converts it from the window to the field.
objc::Ref<ns::Event> mouseUpAt(ns::Point locationInWindow) {
  ns::Event::Fields fields;
  fields.type = ns::Event::Type::leftMouseUp;
  fields.locationInWindow = locationInWindow;
  return ns::Event::make(std::move(fields));
}

class HyperlinkClicks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(programs_.ready());
    // Calls to xdg-open are recorded under the label "open", which is the first line of each
    // string that nextOpen() returns.
    programs_.add("xdg-open", "open");
  }

  // A click released at a point of the field, then the main queue's work done.
  static void clickAt(const objc::Ref<VXHyperlinkTextField>& field, ns::Point point) {
    // Converting to a null view gives window coordinates, the inverse of the conversion in
    // mouseUp, so the field ends up with the same point.
    objc::send(field, "mouseUp:", mouseUpAt(field->convertPointToView(point, nullptr)));
    bool drained = false;
    // mouseUp only queues the opening. The main queue runs blocks in order, so once this later
    // block has run, the opening has been requested.
    dispatch::Queue::main().async([&] { drained = true; });
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return drained; }, std::chrono::seconds(5)));
  }

  // The long default suits a call that is expected, as the wait ends when it arrives. Tests that
  // expect no call pass a short timeout, since they wait it out in full.
  std::optional<std::string> nextOpen(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return programs_.nextCall(timeout);
  }

  static ns::Point middle(ns::Rect rect) { return {rect.midX(), rect.midY()}; }

  // Declared before programs_, which is built from its path; members are destroyed in reverse
  // order, so the folder also outlives the recorder.
  TemporaryFolder folder_;
  RecordingPrograms programs_{folder_.path()};
};

// A field just wide enough for "Please learn" on its first line, so "more" wraps to the second.
objc::Ref<VXHyperlinkTextField> wrappingField() {
  const auto font = ns::Font::systemFont(ns::Font::systemFontSize);
  const double firstLine = ns::TextLayout::size("Please learn", font, std::nullopt).width;
  // The 4 is the layout's padding of 2 points at each end of the line. The other 3 are slack, too
  // little for "more" to fit beside "learn".
  auto field = VXHyperlinkTextField::make({0, 0, firstLine + 4 + 3, 80});
  field->setFont(font);
  field->setStringValueLinkURL("Please [[[learn more]]]", helpURL());
  return field;
}

TEST_F(HyperlinkClicks, AWrappedLinkHasTwoHandRectanglesAndEachOpensTheURLOnce) {
  const auto field = wrappingField();
  const auto rects = field->linkRects();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_LT(rects[0].minY(), rects[1].minY()) << "top line first";
  ASSERT_EQ(field->cursorRects().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(field->cursorRects()[i].rect, rects[i]);
    EXPECT_EQ(field->cursorRects()[i].cursor, ns::Cursor::pointingHandCursor());
  }

  // Elsewhere in the sentence, and below the text, nothing opens.
  clickAt(field, {3, rects[0].midY()});
  // Level with the second line but to the right of "more", where the nearest character may still
  // belong to the link.
  clickAt(field, {field->frame().width() - 1, rects[1].midY()});
  clickAt(field, {rects[1].midX(), 75});
  for (const auto& rect : rects) {
    clickAt(field, middle(rect));
    EXPECT_EQ(nextOpen(), "open\n" + helpURL()->absoluteString() + "\n") << "the URL as the one argument";
  }
  // All the clicks would open the same URL, so a stray opening from one of the first three would
  // show up only as a third call.
  EXPECT_EQ(nextOpen(std::chrono::milliseconds(300)), std::nullopt) << "each click opened once, the others nothing";

  // Plain text takes every cursor rectangle away, and clicks open nothing.
  objc::send(field, "setStringValue:", "Please learn more");
  // The base setter is reached through the runtime here, and the override must still rebuild the
  // rectangles.
  EXPECT_TRUE(field->cursorRects().empty());
  EXPECT_TRUE(field->linkRects().empty());
}

TEST_F(HyperlinkClicks, TheWindowShowsTheHandOnlyOverTheLink) {
  const auto window = ns::Window::make({0, 0, 300, 100});
  // Placed away from the window's origin, so a mix-up of field and window coordinates would make
  // the checks below fail.
  const auto field = VXHyperlinkTextField::make({20, 10, 260, 40});
  window->contentView()->addSubview(field);
  objc::send(field, "setStringValue:byIncludingLinkURL:", "[[[Learn more]]] about Touch ID.",
             helpURL()->absoluteString());
  const auto rects = field->linkRects();
  ASSERT_EQ(rects.size(), 1u);
  const auto inWindow = [&](ns::Point p) { return field->convertPointToView(p, nullptr); };
  EXPECT_EQ(ns::cursorAt(*window, inWindow(middle(rects[0]))), ns::Cursor::pointingHandCursor());
  EXPECT_EQ(ns::cursorAt(*window, inWindow({rects[0].maxX() + 40, rects[0].midY()})), ns::Cursor::arrowCursor());
  // Left of the field, which starts at x = 20.
  EXPECT_EQ(ns::cursorAt(*window, {5, 5}), ns::Cursor::arrowCursor());
  field->setHidden(true);
  // The link rectangle was measured before hiding, so the point is unchanged and only the
  // visibility differs.
  EXPECT_EQ(ns::cursorAt(*window, inWindow(middle(rects[0]))), ns::Cursor::arrowCursor());
}

TEST_F(HyperlinkClicks, LinksThatAreNoURLOrAFileOrLieBesideTheTextOpenNothing) {
  const auto wide = VXHyperlinkTextField::make({0, 0, 400, 30});
  wide->setStringValueLinkURL("About [[[Learn more]]]", helpURL());
  const auto link = wide->linkRects();
  ASSERT_EQ(link.size(), 1u);
  // The nearest character there is the link's last, yet the point is not on it.
  clickAt(wide, {380, link[0].midY()});

  const auto stringLink = VXHyperlinkTextField::make({0, 0, 400, 30});
  auto text = ns::AttributedString::make("Learn more");
  // The value is a string and not a URL object, so it is no link to the field even though it reads
  // like a web address.
  text->addAttribute(ns::TextStorage::linkAttribute, objc::Value("https://example.com"), {0, 10});
  objc::send(stringLink, "setAttributedStringValue:", text);
  const auto fileLink = VXHyperlinkTextField::make({0, 0, 400, 30});
  fileLink->setStringValueLinkURL("[[[Learn more]]]", ns::URL::withString("file:///usr/bin/env"));
  for (const auto& field : {stringLink, fileLink}) {
    EXPECT_TRUE(field->linkRects().empty());
    EXPECT_TRUE(field->cursorRects().empty());
    // The height is borrowed from the wide field, whose frame has the same height, so the click
    // falls level with the text.
    clickAt(field, {20, link[0].midY()});
  }
  // A link the user can open, clicked last, is the first call the opener sees.
  clickAt(wide, middle(link[0]));
  EXPECT_EQ(nextOpen(), "open\n" + helpURL()->absoluteString() + "\n");
  // The click beside the wide field's link would have opened this same URL, so it could only be
  // noticed as a second call.
  EXPECT_EQ(nextOpen(std::chrono::milliseconds(300)), std::nullopt);
}

TEST(VXHyperlinkTextFieldTests, BadTextsFramesAndURLsGivePlainTextWithoutLinks) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  // An empty frame, one with negative sizes, one of NaN and one too small for any text.
  for (const ns::Rect frame : {ns::Rect{}, ns::Rect{0, 0, -50, -10}, ns::Rect{nan, nan, nan, nan}, ns::Rect{0, 0, 1, 1}}) {
    const auto field = objc::send<objc::Ref<VXHyperlinkTextField>>(objc::getClass("VXHyperlinkTextField"), "initWithFrame:", frame);
    ASSERT_TRUE(field);
    EXPECT_FALSE(field->isEditable());
    EXPECT_FALSE(field->isSelectable());
    // A nil text is taken as an empty string by the registered method.
    objc::send(field, "setStringValue:linkURL:", objc::Value(), objc::Value());
    EXPECT_EQ(field->stringValue(), "");
    objc::send(field, "setStringValue:byIncludingLinkURL:", "[[[x]]]", "");
    EXPECT_EQ(field->stringValue(), "x");
    EXPECT_TRUE(field->linkRects().empty()) << "no URL, no link";
    objc::send(field, "setStringValue:byIncludingLinkURL:", "\xFF\xFE [[[\xC3]]] \x80", "https://example.com");
    (void)field->linkRects();
    // Nothing is checked after these calls: the field only has to get through malformed text, each
    // of the frames and a null event.
    field->mouseUp(mouseUpAt({1, 1}));
    field->mouseUp(nullptr);
  }
}

TEST(VXHyperlinkTextFieldTests, AFieldFromAnArchiveIsAReadOnlyLabel) {
  const auto plain = ns::TextField::make({1, 2, 120, 22});
  plain->setStringValue("archived");
  const auto archiver = ns::KeyedArchiver::make();
  archiver->encodeObject(objc::Value(plain), "field");
  archiver->finishEncoding();
  const auto unarchiver = ns::KeyedUnarchiver::make(archiver->encodedData());
  ASSERT_TRUE(unarchiver);
  (*unarchiver)->setClassForClassName(&VXHyperlinkTextField::runtimeClass(), "NSTextField");
  // The class mapping set above makes the object archived as NSTextField decode as the link field,
  // by way of initWithCoder:.
  const auto field = objc::from<objc::Ref<VXHyperlinkTextField>>((*unarchiver)->decodeObject("field"));
  ASSERT_TRUE(field);
  EXPECT_EQ(field->frame(), (ns::Rect{1, 2, 120, 22}));
  EXPECT_EQ(field->stringValue(), "archived");
  // The archive was written by a plain text field, so this holds because initFromArchive sets both
  // flags after reading.
  EXPECT_FALSE(field->isEditable());
  EXPECT_FALSE(field->isSelectable());
  // Without a coder there is nothing to read, and the initializer answers nil.
  EXPECT_TRUE(objc::send(objc::getClass("VXHyperlinkTextField"), "initWithCoder:", objc::Value()).isNil());
}

}  // namespace
