/*
 * Drives the HTML editor control and the page in its web view together and checks each side
 * against the other. A typical test makes an editor, runs the main run loop until the page's first
 * load is done, then compares what the control reports with what scripts find in the page. Links
 * handed to the desktop are counted through a fake xdg-open. Further tests cover the background in
 * dark and light appearances, use through the runtime's class name and selectors, and the stop
 * when there is no bundle.
 */
#include "CorvixNativeUI/UI/Specialized/HTMLEditor/VXHTMLEditor.h"

#include <gtest/gtest.h>

#include <mutex>

#include "CorvixNativeUI/Desktop/Extensions/WebKit/WebViewAdditions.h"
#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WebKitTestSupport.h"
#include "testsupport/FakeTools.h"
#include "testsupport/WebEngineTesting.h"

namespace {

using namespace webkittest;

// Fixture holding the fake desktop opener and the helpers that wait for the page. Waiting means
// running the main run loop, so a condition can become true while the test stands still.
class VXHTMLEditorTests : public ::testing::Test {
 protected:
  void SetUp() override {
    CORVIX_REQUIRE_WEB_ENGINE();
    // Has to be in place before a link is clicked, because openedURLs and waitForOpened read the
    // calls made to this name.
    tools.add("xdg-open");
  }

  // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. After a
  // time-out the editor is still returned and the test goes on, already marked as failed.
  objc::Ref<VXHTMLEditor> loadedEditor() {
    auto editor = VXHTMLEditor::make({0, 0, 400, 300});
    EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return editor->editorInitialized(); }, patience));
    return editor;
  }

  // Runs a script in the editor's page, failing the test when it cannot.
  objc::Value page(VXHTMLEditor& editor, const std::string& script) {
    // A script that fails yields a nil value after the failure is recorded. Scripts run only for
    // their effect end in "true", so their result is a plain boolean and not a function or a DOM
    // node.
    auto value = vx_evaluateJavaScriptSynchronous(*editor.webView(), script, 10);
    EXPECT_TRUE(value) << script << ": " << value.error()->localizedDescription();
    return value ? *value : objc::Value();
  }

  // A call without arguments gives an empty entry, so the list stays as long as the number of
  // calls.
  std::vector<std::string> openedURLs() const {
    std::vector<std::string> urls;
    for (const auto& call : tools.calls("xdg-open")) urls.push_back(call.arguments.empty() ? "" : call.arguments.front());
    return urls;
  }

  // Waits for at least count calls, so a surplus call passes here and needs an exact comparison
  // afterwards.
  bool waitForOpened(std::size_t count) {
    return ns::RunLoop::main().runUntil([&] { return tools.calls("xdg-open").size() >= count; }, patience);
  }

  FakeTools tools;
};

// Two writes and a disable come before the load. Only the second text and the disabled state may
// show up in the page once it has loaded.
TEST_F(VXHTMLEditorTests, WritesAndTheEnabledStateBeforeTheLoadReachThePageWhenItHasLoaded) {
  auto editor = VXHTMLEditor::make({0, 0, 400, 300});
  ASSERT_TRUE(editor->webView());
  EXPECT_EQ(editor->webView()->superview(), editor);
  EXPECT_EQ(editor->webView()->autoresizingMask(), 63u);
  EXPECT_EQ(editor->webView()->frame(), editor->bounds());
  EXPECT_EQ(editor->stringValue(), "");
  editor->setStringValue("<p>first</p>");
  editor->setStringValue("<p>second</p>");
  editor->setEnabled(false);
  EXPECT_FALSE(editor->isEnabled());
  // The selector has to reach the editor's own flag, which is false here, while the qualified base
  // call on the next line still reads true.
  EXPECT_FALSE(objc::send<bool>(objc::Value(editor), "isEnabled"));
  EXPECT_TRUE(editor->ns::Control::isEnabled());
  EXPECT_EQ(editor->stringValue(), "<p>second</p>");

  // Up to here the control answered from the text it was given; from here on the page can be
  // asked, and both must agree.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return editor->editorInitialized(); }, patience));
  EXPECT_EQ(*page(*editor, "document.getElementById('content').innerHTML").string(), "<p>second</p>");
  EXPECT_FALSE(page(*editor, "document.getElementById('content').isContentEditable").boolValue());
  EXPECT_EQ(editor->stringValue(), "<p>second</p>");

  editor->setEnabled(true);
  EXPECT_TRUE(page(*editor, "document.getElementById('content').isContentEditable").boolValue());
  EXPECT_FALSE(page(*editor, "document.getElementById('toolbar').classList.contains('minimized')").boolValue());
  objc::send(objc::Value(editor), "minimizeToolbar");
  EXPECT_TRUE(page(*editor, "document.getElementById('toolbar').classList.contains('minimized')").boolValue());
}

// The cases mix quotes, backslashes, percent signs, line breaks and non-ASCII text, which would be
// altered if the text were pasted into a script, with markup that would set window.ran if it were
// executed.
TEST_F(VXHTMLEditorTests, ContentRoundTripsExactlyAndNothingInItRuns) {
  auto editor = loadedEditor();
  // Each in the engine's own serialised form, so it reads back as written.
  const std::string cases[] = {
      "<p>it's an apostrophe</p>",
      "<p>\"double\" quotes</p>",
      "<p>back\\slash \\' \\\\</p>",
      "<p>line<br>break</p>\n<p>next</p>",
      "<p>100% %41 %%</p>",
      "<p>non-ASCII: é 漢字 😀</p>",
      "<p>separator\u2028here</p>",
      "<p>'); window.ran = true; ('</p>",
      "<script>window.ran = true;</script><p>after</p>",
      "<img src=\"x:\" onerror=\"window.ran = true\">",
      "",
  };
  for (const auto& html : cases) {
    objc::send(objc::Value(editor), "setStringValue:", html);
    EXPECT_EQ(editor->stringValue(), html);
    EXPECT_EQ(objc::send<std::string>(objc::Value(editor), "stringValue"), html);
  }
  // One check serves all the cases, since window.ran would stay set after whichever of them had
  // run.
  EXPECT_TRUE(page(*editor, "window.ran === undefined").boolValue());

  // Text that is not UTF-8 goes nowhere; the page keeps what it had.
  editor->setStringValue("<p>kept</p>");
  // The bytes FF and FE never occur in UTF-8. The page is then read directly, because stringValue
  // can fall back on remembered text and would not prove what the page holds.
  editor->setStringValue(std::string("<p>\xff\xfe</p>"));
  EXPECT_EQ(*page(*editor, "document.getElementById('content').innerHTML").string(), "<p>kept</p>");
}

// Replaces the page's getContent twice. An answer of 42 is not a string and reads as empty; a
// thrown error gives the text last written, which shows that the empty answer was not remembered
// in its place.
TEST_F(VXHTMLEditorTests, AReadThePageCannotAnswerGivesTheLastTextKnownAndIsLogged) {
  auto editor = loadedEditor();
  std::mutex mutex;
  std::vector<std::string> logged;
  ns::setSystemLogSink([&](std::string_view line) {
    const std::lock_guard lock(mutex);
    logged.emplace_back(line);
  });
  editor->setStringValue("<p>note</p>");
  page(*editor, "window.getContent = () => 42; true");
  EXPECT_EQ(editor->stringValue(), "");
  page(*editor, "window.getContent = () => { throw new Error('broken'); }; true");
  EXPECT_EQ(editor->stringValue(), "<p>note</p>");
  // The sink refers to this test's local variables, so it must be removed before they go. Only
  // EXPECT checks stand above, as an ASSERT would return with the sink still set.
  ns::setSystemLogSink(nullptr);
  const std::lock_guard lock(mutex);
  ASSERT_FALSE(logged.empty());
  EXPECT_NE(logged.back().find("could not be read"), std::string::npos) << logged.back();
}

TEST_F(VXHTMLEditorTests, TheBackgroundFollowsTheAppearanceAfterOneMainQueueTurn) {
  auto editor = loadedEditor();
  // A reference of its own, so the web view can still be examined after the editor is released.
  const auto web = editor->webView();
  editor->setAppearance(ns::Appearance::darkAqua());
  // No run loop has turned since the appearance changed, so the old background must still be
  // there; the wait below then sees the change.
  EXPECT_TRUE(vx_drawsBackground(*web));
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !vx_drawsBackground(*web); }, patience));
  editor->setAppearance(ns::Appearance::aqua());
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return vx_drawsBackground(*web); }, patience));

  // Moving into a dark window applies the rule at once.
  auto window = ns::Window::make({0, 0, 400, 300}, ns::Window::titled);
  window->setAppearance(ns::Appearance::darkAqua());
  // Without an appearance of its own the editor takes the window's dark one. The check after
  // addSubview runs no loop in between, so the move itself must have applied the rule.
  editor->setAppearance(nullptr);
  window->contentView()->addSubview(editor);
  EXPECT_FALSE(vx_drawsBackground(*web));
  editor->removeFromSuperview();

  // A released editor does nothing more and leaves its web view without delegates.
  editor->setAppearance(ns::Appearance::darkAqua());
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !vx_drawsBackground(*web); }, patience));
  // Leaves an update to the light background waiting when the editor is released below. If it
  // still ran, the web view would draw its background again.
  editor->setAppearance(ns::Appearance::aqua());
  const objc::Weak<VXHTMLEditor> weak = editor;
  editor.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(web->navigationDelegate(), nullptr);
  EXPECT_EQ(web->uiDelegate(), nullptr);
  bool turned = false;
  // The main queue runs its blocks in order, so once this one has run, an update queued before it
  // has had its turn too.
  dispatch::Queue::main().async([&] { turned = true; });
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return turned; }, patience));
  EXPECT_FALSE(vx_drawsBackground(*web));
}

TEST_F(VXHTMLEditorTests, OnlyLinksTheUserActivatesLeaveAndNothingReplacesThePage) {
  auto editor = loadedEditor();
  // Links in editable content are not followed; a read-only editor's are.
  editor->setEnabled(false);
  editor->setStringValue(
      "<a id=\"https\" href=\"https://example.com/page?q=1\">w</a><a id=\"mail\" href=\"mailto:someone@example.com\">m</a>"
      "<a id=\"ssh\" href=\"ssh://admin@host.example\">s</a><a id=\"file\" href=\"file:///etc/passwd\">f</a>"
      "<a id=\"data\" href=\"data:text/html,hi\">d</a><a id=\"js\" href=\"javascript:window.ran=1\">j</a>"
      "<a id=\"blank\" href=\"about:blank\">b</a><a id=\"new\" href=\"https://example.com/new\" target=\"_blank\">n</a>");
  // Clicks through the page's own DOM, so each link takes the same path through the navigation
  // delegate as a followed link.
  const auto click = [&](const std::string& id) { page(*editor, "document.getElementById('" + id + "').click(); true"); };

  // None of these opens anything or leaves the page: the next click that opens is the first call.
  struct Refused {
    const char* what;
    std::function<void()> act;
  };
  const Refused refused[] = {
      {"file link", [&] { click("file"); }},
      {"data link", [&] { click("data"); }},
      {"javascript link", [&] { click("js"); }},
      {"about link", [&] { click("blank"); }},
      {"reload", [&] { editor->webView()->reload(); }},
      {"meta refresh", [&] {
         page(*editor, "const m = document.createElement('meta'); m.httpEquiv = 'refresh'; "
                       "m.content = '0;url=https://example.com/refresh'; document.head.appendChild(m); true");
       }},
      {"frame", [&] {
         page(*editor, "const f = document.createElement('iframe'); f.src = 'https://example.com/frame'; "
                       "document.body.appendChild(f); true");
       }},
  };
  // The attempts are made without waiting in between; an opening caused by one of them would show
  // up in the counts and addresses checked below.
  for (const auto& attempt : refused) attempt.act();

  const std::pair<const char*, const char*> opened[] = {
      {"https", "https://example.com/page?q=1"},
      {"mail", "mailto:someone@example.com"},
      {"ssh", "ssh://admin@host.example"},
      {"new", "https://example.com/new"},
  };
  std::size_t count = 0;
  for (const auto& [id, url] : opened) {
    click(id);
    // The count goes from 1 to 4, one step for each link, and the newest call must carry that
    // link's address.
    ASSERT_TRUE(waitForOpened(++count)) << id;
    EXPECT_EQ(openedURLs().back(), url);
  }
  // Exactly four calls: waitForOpened accepts more than it asks for, so this is what catches an
  // opening by a refused attempt.
  EXPECT_EQ(openedURLs().size(), count);
  EXPECT_TRUE(editor->webView()->url()->absoluteString().ends_with("/HTMLEditor/editor.html"));
  EXPECT_TRUE(page(*editor, "window.ran === undefined").boolValue());
  EXPECT_TRUE(editor->stringValue().starts_with("<a id=\"https\""));
}

// Builds the editor purely by class name and selectors. The text is read back without waiting for
// the load, so it comes from what was written. A nil coder must give nil.
TEST_F(VXHTMLEditorTests, ReachableByClassNameAndSelector) {
  const auto* cls = objc::getClass("VXHTMLEditor");
  ASSERT_NE(cls, nullptr);
  auto editor = objc::send(objc::send(objc::Value(cls), "alloc"), "initWithFrame:", ns::Rect{0, 0, 200, 100});
  ASSERT_TRUE(editor.object());
  objc::send(editor, "setStringValue:", std::string("<p>bridge</p>"));
  objc::send(editor, "setEnabled:", false);
  EXPECT_FALSE(objc::send<bool>(editor, "isEnabled"));
  EXPECT_EQ(objc::send<std::string>(editor, "stringValue"), "<p>bridge</p>");
  EXPECT_TRUE(objc::send(objc::send(objc::Value(cls), "alloc"), "initWithCoder:", objc::Value()).isNil());
}

// A plain TEST without the fixture, since no page is needed. The death check runs the call in a
// child process and matches the message it leaves on standard error.
TEST(VXHTMLEditorDeathTests, ABundleWithoutResourcesStopsTheProgram) {
  EXPECT_DEATH(VXHTMLEditor::editorFolder(nullptr),
               "An error occurred while loading the HTML editor: Failed to retrieve base path");
}

}  // namespace
