/*
 * Feeds property lists held as strings to three import classes and reads single values back
 * through their accessors. `from_data` wraps the text as data and calls a class method that takes
 * the source's path or URL together with the bytes. Besides the good input, a page that is no
 * property list and a nil in place of the data must both give nil. The references are gathered at
 * the end and released together.
 */
#include "import_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* Joins with the literals that follow it, so that each list below is one complete XML string. */
#define PLIST_HEAD "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">"

/* The one profile leaves out the cursor type, so that its default can be checked, and gives its
   font as a single text that has to be split into name and size. */
static const char preferences_xml[] = PLIST_HEAD
    "<dict><key>New Bookmarks</key><array><dict>"
    "<key>Name</key><string>Work</string><key>Normal Font</key><string>Monaco 12</string>"
    "<key>Screen</key><integer>1</integer></dict></array></dict></plist>";
/* The scheme is in capitals: `url` must keep it as written, and urlWithoutVNCScheme: must still
   recognise it. */
static const char location_xml[] = PLIST_HEAD
    "<dict><key>URL</key><string>VNC://Mac.example:5901</string>"
    "<key>restorationAttributes</key><dict><key>quality</key><integer>3</integer></dict></dict></plist>";
static const char web_xml[] = PLIST_HEAD "<dict><key>URL</key><string>https://example.com/</string></dict></plist>";

/* Returns a reference that the caller releases. `first` stays the caller's, which lets one file
   URL serve several calls; only the class and the data made here are released. */
static vx_value *from_data(const char *class_name, const char *selector, vx_value *first, const char *bytes) {
  vx_value *cls = vx_class(class_name);
  /* strlen leaves out the terminating zero, so the data holds exactly the text. */
  vx_value *args[] = {first, vx_data(bytes, strlen(bytes))};
  vx_value *result = vx_send(cls, selector, args, 2, NULL);
  vx_release(args[1]);
  vx_release(cls);
  return result;
}

int import_scenario(const char *framework_library, char *failure, size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *url_class = vx_class("NSURL");
  vx_value *path = vx_string("/tmp/com.googlecode.iterm2.plist");
  vx_value *file_url = vx_send(url_class, "fileURLWithPath:", &path, 1, NULL);
  CHECK(vx_kind_of(file_url) == VX_OBJECT, "no file URL");

  vx_value *preferences = from_data("VXiTerm2Preferences", "preferencesWithFileURL:data:", file_url, preferences_xml);
  CHECK(vx_kind_of(preferences) == VX_OBJECT, "no preferences");
  vx_value *bookmarks = vx_send(preferences, "bookmarks", NULL, 0, NULL);
  CHECK(vx_count(bookmarks) == 1, "%zu bookmarks", vx_count(bookmarks));
  vx_value *bookmark = vx_item(bookmarks, 0);
  CHECK(answers_text(bookmark, "name", "Work"), "wrong profile name");
  vx_value *screen = vx_send(bookmark, "screen", NULL, 0, NULL);
  CHECK(vx_int_value(screen) == 1, "wrong screen");
  /* The list has no entry for the cursor type, so the 2 is the default and not something read. */
  vx_value *cursor = vx_send(bookmark, "cursorType", NULL, 0, NULL);
  CHECK(vx_int_value(cursor) == 2, "wrong default cursor type");
  /* "Monaco 12" must come apart into the name "Monaco" and the size 12.0. */
  vx_value *font = vx_send(bookmark, "normalFontProperties", NULL, 0, NULL);
  CHECK(answers_text(font, "name", "Monaco"), "wrong font name");
  vx_value *size = vx_send(font, "size", NULL, 0, NULL);
  CHECK(vx_double_value(size) == 12.0, "wrong font size");

  vx_value *not_plist = from_data("VXiTerm2Preferences", "preferencesWithFileURL:data:", file_url, "<html></html>");
  CHECK(vx_kind_of(not_plist) == VX_NIL, "an HTML page gave preferences");

  vx_value *location_path = vx_string("/tmp/Mac.vncloc");
  vx_value *location = from_data("VXScreenSharingLocationFile", "locationFileWithFilePath:data:", location_path, location_xml);
  CHECK(answers_text(location, "url", "VNC://Mac.example:5901"), "wrong location URL");
  vx_value *attributes = vx_send(location, "restorationAttributes", NULL, 0, NULL);
  vx_value *quality = vx_send(attributes, "quality", NULL, 0, NULL);
  CHECK(vx_int_value(quality) == 3, "wrong quality");
  vx_value *location_class = vx_class("VXScreenSharingLocationFile");
  vx_value *stored = vx_send(location, "url", NULL, 0, NULL);
  vx_value *plain = vx_send(location_class, "urlWithoutVNCScheme:", &stored, 1, NULL);
  CHECK(strcmp(vx_string_value(plain), "Mac.example:5901") == 0, "the scheme stayed");

  vx_value *web = from_data("VXWebLocationFile", "webLocationWithFileURL:data:", file_url, web_xml);
  vx_value *web_url = vx_send(web, "url", NULL, 0, NULL);
  CHECK(answers_text(web_url, "absoluteString", "https://example.com/"), "wrong web address");
  vx_value *nil_data[] = {file_url, vx_nil()};
  vx_value *web_class = vx_class("VXWebLocationFile");
  vx_value *none = vx_send(web_class, "webLocationWithFileURL:data:", nil_data, 2, NULL);
  CHECK(vx_kind_of(none) == VX_NIL, "nil data gave a location");

  /* Each reference is listed once. `nil_data[0]` is the same reference as `file_url`, so only
     `nil_data[1]` appears, as a second release would upset the count. */
  vx_value *all[] = {url_class, path, file_url, preferences, bookmarks, bookmark, screen, cursor, font, size,
                       not_plist, location_path, location, attributes, quality, location_class, stored, plain,
                       web, web_url, nil_data[1], web_class, none};
  for (size_t i = 0; i < sizeof all / sizeof all[0]; ++i) vx_release(all[i]);
  return 0;
}
