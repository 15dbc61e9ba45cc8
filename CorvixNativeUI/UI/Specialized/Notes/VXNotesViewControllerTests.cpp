/*
 * Drives the notes viewer through the messages the managed program sends and checks the result
 * inside its web view. A fixture builds a controller whose localizer is a foreign object, loads a
 * note and then reads the page back with evaluated scripts. Page loads, searches and link openings
 * finish later than the call that starts them, so the tests run the main run loop until a
 * condition holds or `patience` is used up. Links that leave the page are observed as recorded
 * calls of a fake xdg-open.
 */
#include "CorvixNativeUI/UI/Specialized/Notes/VXNotesViewController.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Desktop/Extensions/WebKit/WebViewAdditions.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WebKitTestSupport.h"
#include "testsupport/FakeTools.h"
#include "testsupport/UserDriver.h"
#include "testsupport/WebEngineTesting.h"

namespace {

using namespace webkittest;
using objc::Ref;

// A localizer of the managed program: it answers "[de] " and the key.
Ref<VXLocalizer> foreignLocalizer() {
  // Held in a static so that the foreign object outlives this call. A further call replaces it,
  // which drops this reference to the former one.
  static Ref<objc::ForeignObject> keep;
  keep = objc::ForeignObject::make({"VXLocalizer"}, [](objc::Selector, std::span<const objc::Value> args) {
    // Every selector gets the same answer, and the first argument is dereferenced as a string, so
    // this suits only methods that take a string first. "Edit" comes back as "[de] Edit".
    return objc::Value("[de] " + *args[0].string());
  });
  return keep->adapter<VXLocalizer>();
}

// fromString() gives an optional that is dereferenced unchecked, so both literals must stay
// well-formed UUIDs. They must also differ, because the tests tell the latest note from an earlier
// one by them.
const ns::UUID first = *ns::UUID::fromString("6F9619FF-8B86-D011-B42D-00C04FC964FF");
const ns::UUID second = *ns::UUID::fromString("0E984725-C51C-4BF4-9960-E1C80E27ABA0");

class VXNotesViewControllerTests : public ::testing::Test {
 protected:
  // The fake xdg-open is registered before a test body makes its controller, so a link opened by a
  // test ends up in tools.calls() for inspection.
  void SetUp() override {
    CORVIX_REQUIRE_WEB_ENGINE();
    tools.add("xdg-open");
  }

  // Creates the controller by message, not by a C++ constructor, so the registered initialiser is
  // covered too. The check is EXPECT because gtest's ASSERT macros need a function returning void;
  // a null result therefore still reaches the caller.
  Ref<VXNotesViewController> make() {
    const auto controller = objc::send<Ref<VXNotesViewController>>(
        objc::Value(objc::getClass("VXNotesViewController")), "initWithLocalizer:", foreignLocalizer());
    EXPECT_NE(controller, nullptr);
    return controller;
  }

  // Shows the note and waits until the page holds it.
  void show(VXNotesViewController& controller, const std::string& note, const ns::UUID& id = first,
            const objc::Ref<ns::Image>& icon = nullptr) {
    controller.showNote(id, "Server", note, icon);
    const auto web = controller.webViewNote();
    // Waiting for isLoading() alone could accept the page of the previous note. The script
    // therefore marks the body it finds: a fresh page has no mark, gets one and yields true, while
    // a page marked by an earlier show() yields false and the wait goes on. A page without a body
    // yes yields a falsy value and is asked again. On timeout ASSERT leaves only show(), not the
    // calling test.
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] {
      if (web->isLoading()) return false;
      const auto marked = evaluate(*web, "document.body && document.body.dataset.shown === undefined && "
                                          "(document.body.dataset.shown = 'yes') === 'yes'");
      return marked && marked->value.boolValue();
    }, patience));
  }

  // Returns the script's result if it is a string and "" for anything else, so a number or null
  // can't be told from empty text. Scripts run only for their effect end in '' to give a plain
  // result. A script error fails the test but does not stop it.
  std::string script(VXNotesViewController& controller, const std::string& source) {
    const auto outcome = evaluate(*controller.webViewNote(), source);
    EXPECT_TRUE(outcome && !outcome->error) << source;
    const auto* text = outcome ? outcome->value.string() : nullptr;
    return text ? *text : "";
  }

  FakeTools tools;
  UserDriver driver{10};
};

TEST_F(VXNotesViewControllerTests, LoadingSetsTheViewUpOnce) {
  const auto controller = make();
  // Asking for the view is enough to set up the outlets checked below; no note has been shown yet.
  controller->view();
  ASSERT_TRUE(controller->webViewNote());
  EXPECT_EQ(controller->buttonEdit()->title(), "[de] Edit");
  EXPECT_EQ(controller->imageViewIcon()->image(), nullptr);
  EXPECT_EQ(controller->webViewNote()->menuIdentifiersToHide(), VXNotesViewController::hiddenMenuIdentifiers());
  // Vectors compare element by element, so the order and the number of identifiers are fixed here
  // as well as the names.
  const std::vector<std::string> expected = {
      "WKMenuItemIdentifierDownloadImage",        "WKMenuItemIdentifierDownloadLinkedFile",
      "WKMenuItemIdentifierDownloadMedia",        "WKMenuItemIdentifierInspectElement",
      "WKMenuItemIdentifierOpenLinkInNewWindow",  "WKMenuItemIdentifierOpenFrameInNewWindow",
      "WKMenuItemIdentifierOpenImageInNewWindow", "WKMenuItemIdentifierOpenMediaInNewWindow",
      "WKMenuItemIdentifierReload",               "WKMenuItemIdentifierSearchWeb",
      "WKMenuItemIdentifierToggleFullScreen",     "WKMenuItemIdentifierToggleEnhancedFullScreen"};
  EXPECT_EQ(VXNotesViewController::hiddenMenuIdentifiers(), expected);
  EXPECT_EQ(controller->webViewNote()->navigationDelegate(), controller);
  // This switch covers scripts that belong to the page. Scripts evaluated by the application still
  // run, which the script() helper depends on.
  EXPECT_FALSE(controller->webViewNote()->configuration()->defaultWebpagePreferences()->allowsContentJavaScript());
}

TEST_F(VXNotesViewControllerTests, ThePageIsPrefixNoteAndSuffixAndShowsTheMarkup) {
  const auto& prefix = VXNotesViewController::pagePrefix();
  // The exact size, together with the start and the end below, catches a change in the middle of
  // the prefix that those two would not show.
  EXPECT_EQ(prefix.size(), 287u);
  EXPECT_TRUE(prefix.starts_with("<html>\n<head>\n<style>\n\tbody, html {\n\t\tpadding: 0;\n"));
  EXPECT_TRUE(prefix.ends_with("\t}\n\n\th1, h2, h3, h4, h5, h6 {\n\t\tfont-weight: normal;\n\t}\n</style>\n</head>\n<body>\n"));
  EXPECT_EQ(VXNotesViewController::pageSuffix(), "\n</body>\n</html>");
  // The note goes in unescaped and unaltered: one that closes the body itself stays as it is, and
  // an empty one gives just the prefix followed by the suffix.
  for (const std::string note : {"<h1>Title</h1><p>text</p>", "before</body>after", ""})
    EXPECT_EQ(VXNotesViewController::pageFor(note), prefix + note + "\n</body>\n</html>");

  const auto controller = make();
  show(*controller, "<h1 id=h>Title</h1><p>a <b>bold</b> word</p>");
  EXPECT_EQ(script(*controller, "document.getElementById('h').tagName"), "H1");
  EXPECT_EQ(script(*controller, "document.querySelector('b').textContent"), "bold");
  EXPECT_EQ(script(*controller, "getComputedStyle(document.body).marginTop"), "8px");
  // An HTML parser puts content that follows a closing body tag back into the body, so both
  // paragraphs must be found there. The whitespace is stripped because the prefix and the suffix
  // add line breaks around the note.
  show(*controller, "<p>one</p></body><p>two</p>");
  EXPECT_EQ(script(*controller, "document.body.textContent.replace(/\\s/g, '')"), "onetwo");
}

TEST_F(VXNotesViewControllerTests, TheHeaderShowsTheNameAndTheIconAndScriptsInANoteNeverRun) {
  const auto controller = make();
  const auto icon = ns::Image::make({16, 16});
  // Two ways for a note to run code: an inline script, and the error handler of an image whose
  // source can't load. Either would set the title to 'ran'.
  show(*controller, "<script>document.title = 'ran'</script><img src='x:' onerror=\"document.title = 'ran'\"><p>x</p>",
       first, icon);
  EXPECT_EQ(controller->textFieldDisplayName()->stringValue(), "Server");
  EXPECT_EQ(controller->textFieldDisplayName()->toolTip(), "Server");
  EXPECT_EQ(controller->imageViewIcon()->image(), icon);
  EXPECT_NE(script(*controller, "document.title"), "ran");
  // Without an icon the former one must be cleared, not left standing. The next call uses the same
  // id with an icon, which shows that the image follows each call and not a change of id.
  show(*controller, "<p>y</p>", second, nullptr);
  EXPECT_EQ(controller->imageViewIcon()->image(), nullptr);
  show(*controller, "<p>z</p>", second, icon);
  EXPECT_EQ(controller->imageViewIcon()->image(), icon);
  EXPECT_NE(script(*controller, "document.title"), "ran");
}

TEST_F(VXNotesViewControllerTests, SearchingSelectsEachOccurrenceInTurnAndWrapsToTheFirst) {
  const auto controller = make();
  // Holds both kinds of quote, a backslash and a non-ASCII letter, the characters most easily
  // damaged when text is passed on inside a script string. In the C++ literal "back\\slash" stands
  // for a single backslash.
  const std::string needle = "it's \"q\" back\\slash é";
  show(*controller, "<p id=a>it's \"q\" back\\slash é</p><p id=b>it's \"q\" back\\slash é</p><p id=c>it's \"q\" back\\slash é</p>");
  // Gives the id of the paragraph where the selection starts: the start container is a text node,
  // so its parent is the paragraph. Without a selection, or with an empty one, it gives ''.
  const auto selectedIn = [&] {
    return script(*controller, "(() => { const s = window.getSelection(); "
                               "return s.rangeCount && s.toString() ? s.getRangeAt(0).startContainer.parentNode.id : ''; })()");
  };
  controller->searchFieldMain()->setStringValue(needle);
  // Three matches and four searches: a, b and c in page order, then a again after the wrap.
  for (const char* expected : {"a", "b", "c", "a"}) {
    std::string before = selectedIn();
    // Sent once per round and before the wait. Sending it inside the wait would move the selection
    // on with each poll and could pass over the expected paragraph.
    objc::send(objc::Value(controller), "searchFieldMain_action:", objc::Value());
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return selectedIn() == expected; }, patience))
        << "expected " << expected << " after " << before << ", got " << selectedIn();
  }
  // Text that is not UTF-8 is searched for nowhere, and a quote cannot end the search's string.
  controller->searchWithinNote(std::string("\xff\xfe"));
  controller->searchWithinNote("'); document.title = 'ran'; ('");
  // The loop ended on "a", so "b" is the next match. Reaching it shows that the two fruitless
  // searches before did not send the search back to the start.
  controller->searchWithinNote(needle);
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return selectedIn() == "b"; }, patience));
  EXPECT_NE(script(*controller, "document.title"), "ran");
}

TEST_F(VXNotesViewControllerTests, EditAsksTheDelegateForTheLatestObjectOnly) {
  const auto controller = make();
  std::vector<std::string> heard;
  const auto foreign = objc::ForeignObject::make({"VXNotesViewControllerDelegate"},
                                                 [&](objc::Selector selector, std::span<const objc::Value> args) {
                                                   // Argument 0 is the controller and argument 1 the
                                                   // note's id, in the order the delegate protocol
                                                   // declares them.
                                                   heard.push_back(selector.name() + " " + args[1].uuid()->uuidString());
                                                   return objc::Value();
                                                 });
  // Pressed first with neither delegate nor note, then with a delegate but still no note; both
  // must stay silent.
  objc::send(objc::Value(controller), "buttonEdit_action:", objc::Value());
  objc::send(objc::Value(controller), "setDelegate:", objc::Value(foreign));
  objc::send(objc::Value(controller), "buttonEdit_action:", objc::Value());
  EXPECT_TRUE(heard.empty());
  show(*controller, "<p>a</p>", first);
  // Replaces the first note, so the click below must report the second id and report it once.
  show(*controller, "<p>b</p>", second);
  controller->buttonEdit()->performClick();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard.front(), "notesViewController:editNoteForObjectWithID: " + second.uuidString());
  // `foreign` is still alive here, so the silence that follows comes from clearing the delegate
  // and not from the object having gone away.
  objc::send(objc::Value(controller), "setDelegate:", objc::Value());
  objc::send(objc::Value(controller), "buttonEdit_action:", objc::Value());
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(VXNotesViewControllerTests, OnlyLinksTheUserActivatesLeaveAndTheNoteStays) {
  const auto controller = make();
  show(*controller,
       "<a id=https href='https://example.com/page?q=1'>w</a><a id=mail href='mailto:someone@example.com'>m</a>"
       "<a id=ssh href='ssh://admin@host.example'>s</a><a id=file href='file:///etc/passwd'>f</a>"
       "<a id=data href='data:text/html,hi'>d</a><a id=js href='javascript:document.title=1'>j</a>"
       "<a id=new href='https://example.com/new' target=_blank>n</a><p id=kept>kept</p>");
  const auto click = [&](const std::string& id) { script(*controller, "document.getElementById('" + id + "').click(); ''"); };
  // These three must not reach xdg-open. There is nothing to wait for, so a stray call shows up
  // later, as a wrong last URL or a wrong total.
  for (const char* id : {"file", "data", "js"}) click(id);
  // A refresh after 0 seconds and, below, a new frame both navigate without a link being
  // activated, so neither may leave the page or open anything.
  script(*controller, "const m = document.createElement('meta'); m.httpEquiv = 'refresh'; "
                      "m.content = '0;url=https://example.com/refresh'; document.head.appendChild(m); ''");
  script(*controller, "const f = document.createElement('iframe'); f.src = 'https://example.com/frame'; "
                      "document.body.appendChild(f); ''");
  std::size_t count = 0;
  // Each click must add one call: with `count` at 0 the wait ends when one call is recorded, then
  // `count` becomes 1 for the next link, up to 4 at the end. Comparing the newest call each time
  // ties it to the link just clicked, including the one that asks for a new window.
  for (const auto& [id, url] : std::vector<std::pair<std::string, std::string>>{
           {"https", "https://example.com/page?q=1"}, {"mail", "mailto:someone@example.com"},
           {"ssh", "ssh://admin@host.example"}, {"new", "https://example.com/new"}}) {
    click(id);
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return tools.calls("xdg-open").size() > count; }, patience)) << id;
    ++count;
    // Guards the front() below, which must not be called on an empty list.
    ASSERT_FALSE(tools.calls("xdg-open").back().arguments.empty());
    EXPECT_EQ(tools.calls("xdg-open").back().arguments.front(), url);
  }
  EXPECT_EQ(tools.calls("xdg-open").size(), count);
  // Reading the paragraph back shows that the web view still holds the note after all these
  // attempts.
  EXPECT_EQ(script(*controller, "document.getElementById('kept').textContent"), "kept");
}

TEST_F(VXNotesViewControllerTests, ARightClickOnTheNoteShowsNoneOfTheHiddenItems) {
  const auto controller = make();
  // The note's own body tag lands inside the page's body, where an HTML parser only adds its
  // missing attributes to the existing body. That removes the margin, so the 200 pixel high link
  // starts at the page's very edge.
  show(*controller, "<body style='margin:0'><a href='https://example.com/' style='display:block;height:200px'>link</a>"
                    "<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=='></body>");
  bool opened = false;
  std::vector<std::string> shown;
  // Must be installed before the click that opens the menu. The handler also dismisses the menu,
  // after noting the items that have an identifier and are visible.
  driver.whenMenuOpens([&](const objc::Ref<ns::Menu>& menu) {
    opened = true;
    for (const auto& item : menu->items())
      if (item->identifier() && !item->isHidden()) shown.push_back(*item->identifier());
    UserDriver::dismissMenu(menu);
  });
  driver.click(std::static_pointer_cast<ns::View>(controller->webViewNote()), 1, {20, 20});
  // Without this check a menu that never opened would leave `shown` empty and let the loop below
  // pass.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return opened; }, patience));
  for (const auto& identifier : VXNotesViewController::hiddenMenuIdentifiers())
    EXPECT_EQ(std::ranges::find(shown, identifier), shown.end()) << identifier;
}

TEST_F(VXNotesViewControllerTests, ReleaseTakesTheWebViewOutOfService) {
  auto controller = make();
  show(*controller, "<p>note</p>");
  // A reference of the test's own, so the web view can still be examined after its controller is
  // gone.
  const auto web = controller->webViewNote();
  // Drops the test's only reference to the controller, so its teardown is expected to have run by
  // the next line.
  controller.reset();
  EXPECT_EQ(web->navigationDelegate(), nullptr);
  EXPECT_EQ(web->uiDelegate(), nullptr);
  EXPECT_FALSE(web->isLoading());
}

TEST_F(VXNotesViewControllerTests, MissingOutletsOnlySkipTheirSteps) {
  const auto controller = make();
  // The view is loaded first, so the nulls below replace outlets that were already set up.
  controller->view();
  controller->setWebViewNote(nullptr);
  controller->setTextFieldDisplayName(nullptr);
  controller->setImageViewIcon(nullptr);
  controller->setSearchFieldMain(nullptr);
  controller->showNote(first, "Name", "<p>x</p>", nullptr);
  controller->searchFieldMainAction();
  controller->searchWithinNote("x");
  // The id is recorded even though no outlet was there to show the note.
  EXPECT_EQ(controller->objectID(), first);
}

// Needs no fixture, because each call ends the program before a page is involved. EXPECT_DEATH
// runs the statement in a child process and matches its error output against a regular expression,
// hence the escaped parentheses.
TEST(VXNotesViewControllerDeathTests, ArchivesAndInterfaceFileInitialisersStopTheProgram) {
  const auto allocated = [] { return objc::send(objc::Value(objc::getClass("VXNotesViewController")), "alloc"); };
  EXPECT_DEATH(objc::send(allocated(), "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(allocated(), "initWithNibName:bundle:", objc::Value(), objc::Value()),
               "init\\(nibName:bundle:\\) is not available");
}

}  // namespace
