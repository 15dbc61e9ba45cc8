/*
 * Checks the identifier table from both sides: the list with its size, order and identity, and the
 * mapping from engine actions to identifiers. The first two tests work on enum constants and plain
 * integers, while the last builds a real menu item and asks it for its action. A new table row or
 * action needs the expectations here changed as well.
 */
#include "Platform/WebKit/WKMenuItemIdentifiers.h"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include "testsupport/WebEngineTesting.h"

namespace {

TEST(WKMenuItemIdentifiersTests, TheListHoldsTheTwentyFourIdentifiersOnce) {
  const auto& all = ns::WKMenuItemIdentifiers::all();
  // Asserted, not just expected, because front(), back() and index 9 below would be undefined on
  // an empty or shorter list.
  ASSERT_EQ(all.size(), 24u);
  EXPECT_EQ(all.front(), "WKMenuItemIdentifierCopy");
  EXPECT_EQ(all[9], "WKMenuItemIdentifierInspectElement");
  EXPECT_EQ(all.back(), "WKMenuItemIdentifierSpeechMenu");
  // The same address shows that the list is made once and not rebuilt per call.
  EXPECT_EQ(&all, &ns::WKMenuItemIdentifiers::all());
}

TEST(WKMenuItemIdentifiersTests, EngineActionsMapOntoTheIdentifiersOfTheSameKindOfItem) {
  // Covers all 22 actions in the table; CopyMediaLink, DownloadMedia and OpenMediaInNewWindow
  // appear twice, once for video and once for audio.
  const std::vector<std::pair<WebKitContextMenuAction, const char*>> mapped = {
      {WEBKIT_CONTEXT_MENU_ACTION_COPY, "Copy"},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD, "CopyImage"},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, "CopyLink"},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD, "CopyMediaLink"},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD, "CopyMediaLink"},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, "DownloadImage"},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, "DownloadLinkedFile"},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK, "DownloadMedia"},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK, "DownloadMedia"},
      {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, "GoBack"},
      {WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, "GoForward"},
      {WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, "InspectElement"},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW, "OpenFrameInNewWindow"},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW, "OpenImageInNewWindow"},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, "OpenLink"},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, "OpenLinkInNewWindow"},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW, "OpenMediaInNewWindow"},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW, "OpenMediaInNewWindow"},
      {WEBKIT_CONTEXT_MENU_ACTION_PASTE, "Paste"},
      {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, "Reload"},
      {WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_CONTROLS, "ShowHideMediaControls"},
      {WEBKIT_CONTEXT_MENU_ACTION_ENTER_VIDEO_FULLSCREEN, "ToggleFullScreen"},
  };
  // An empty result compares unequal to any string, so a lost mapping fails here with its name
  // printed.
  for (const auto& [action, name] : mapped)
    EXPECT_EQ(ns::WKMenuItemIdentifiers::forEngineAction(action), std::string("WKMenuItemIdentifier") + name) << name;
  for (const int action : {int(WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION), int(WEBKIT_CONTEXT_MENU_ACTION_CUT),
                           int(WEBKIT_CONTEXT_MENU_ACTION_STOP), int(WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD),
                           int(WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI), int(WEBKIT_CONTEXT_MENU_ACTION_CUSTOM), -1, 1 << 30})
    EXPECT_FALSE(ns::WKMenuItemIdentifiers::forEngineAction(action)) << action;
}

TEST(WKMenuItemIdentifiersTests, TheEnginesOwnCopyItemCarriesTheCopyIdentifier) {
  CORVIX_REQUIRE_WEB_ENGINE();
  WebKitContextMenuItem* copy = webkit_context_menu_item_new_from_stock_action(WEBKIT_CONTEXT_MENU_ACTION_COPY);
  // A new item starts with a floating reference; sinking it makes this test the owner, so the
  // unref below releases it.
  g_object_ref_sink(copy);
  EXPECT_EQ(ns::WKMenuItemIdentifiers::forEngineAction(webkit_context_menu_item_get_stock_action(copy)),
            "WKMenuItemIdentifierCopy");
  g_object_unref(copy);
}

}  // namespace
