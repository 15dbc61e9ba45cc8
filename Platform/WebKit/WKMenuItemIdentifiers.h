/*
 * Holds one table that ties the engine's context-menu actions to string identifiers, and declares
 * the two lookups built on it. The table is an X-macro: a source file passes in its own macro,
 * which is expanded once per row with the name first and the actions after it. Row order matters
 * because all() hands the identifiers out in that order. Action names stay plain text until the
 * table is expanded, so this header does not need the WebKit headers, but a file that uses the
 * actions in its expansion must include them itself.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The identifiers the engine gives its context-menu items, in their published order, each with the
// engine's actions (WebKitContextMenuAction) that stand for it. An identifier without actions has
// no counterpart in the engine. Expanded with X(name, actions...); the identifier is
// "WKMenuItemIdentifier" followed by the name.
#define WK_MENU_ITEM_IDENTIFIERS(X)                                                                                \
  X(Copy, WEBKIT_CONTEXT_MENU_ACTION_COPY)                                                                         \
  X(CopyImage, WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD)                                                 \
  X(CopyLink, WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD)                                                   \
  X(CopyMediaLink, WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD,                                        \
    WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD)                                                       \
  X(DownloadImage, WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK)                                              \
  X(DownloadLinkedFile, WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK)                                          \
  X(DownloadMedia, WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK, WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK) \
  X(GoBack, WEBKIT_CONTEXT_MENU_ACTION_GO_BACK)                                                                    \
  X(GoForward, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD)                                                              \
  X(InspectElement, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT)                                                    \
  X(LookUp)                                                                                                        \
  X(OpenFrameInNewWindow, WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW)                                     \
  X(OpenImageInNewWindow, WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW)                                     \
  X(OpenLink, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK)                                                                \
  X(OpenLinkInNewWindow, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW)                                       \
  X(OpenMediaInNewWindow, WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW,                                     \
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW)                                                            \
  X(Paste, WEBKIT_CONTEXT_MENU_ACTION_PASTE)                                                                       \
  X(Reload, WEBKIT_CONTEXT_MENU_ACTION_RELOAD)                                                                     \
  X(SearchWeb)                                                                                                     \
  X(ShowHideMediaControls, WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_CONTROLS)                                       \
  X(ToggleEnhancedFullScreen)                                                                                      \
  X(ToggleFullScreen, WEBKIT_CONTEXT_MENU_ACTION_ENTER_VIDEO_FULLSCREEN)                                           \
  X(ShareMenu)                                                                                                     \
  X(SpeechMenu)

namespace ns {

// Both methods are static and need no object. The list covers every row, including the five
// without actions (LookUp, SearchWeb, ToggleEnhancedFullScreen, ShareMenu and SpeechMenu), while
// forEngineAction can return only the other nineteen. Two actions may share a row: the video and
// the audio download actions both give WKMenuItemIdentifierDownloadMedia, so an identifier cannot
// always be turned back into one action. An action should stand in one row only, since the search
// stops at the first match.
class WKMenuItemIdentifiers {
 public:
  // All identifiers in the table's order, made once.
  static const std::vector<std::string>& all();
  // The identifier of an engine context-menu action, none for an action without one.
  static std::optional<std::string_view> forEngineAction(int action);
};

}  // namespace ns
