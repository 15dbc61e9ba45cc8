/*
 * Drives the framework's custom-icon class in both directions, entries to image and image to
 * entries, with a C callback posing as the logger. The callback and the scenario share one `struct
 * warnings` on the scenario's stack, which is read after decoding. Values are gathered through
 * keep() and let go together by release_kept(), so pointers read out of them are used before that
 * call.
 */
#include "custom_images_scenario.h"

#include <dlfcn.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* `level` starts at -1, so a logger that was never called cannot pass for one that heard level 2. */
struct warnings {
  int count;
  int level;
};

/* Counts only the four-part log message, as args[1] is its level only under that selector. Every
   other message is answered with nil and leaves the count alone. */
static vx_value *count_warning(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct warnings *heard = context;
  if (selector != NULL && strcmp(selector, "logWithMessage:level:category:details:") == 0 && nargs == 4) {
    ++heard->count;
    heard->level = (int)vx_int_value(args[1]);
  }
  return vx_nil();
}

static vx_value *entry(const char *data, int64_t size) {
  vx_value *args[] = {keep(vx_string(data)), keep(vx_int(size))};
  return sendv(keep(vx_class("VXCorvaneCustomImage")), "initWithData:size:", args, 2);
}

int custom_images_scenario(const char *framework_library, const char *png_base64, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  /* The entry that is no image comes first, so a decoder that gave up on it would never reach the
     good PNG. */
  vx_value *entries[] = {entry("bm90IGFuIGltYWdl", 16), entry(png_base64, 32)};
  vx_value *list = keep(vx_array(entries, 2));
  struct warnings heard = {0, -1};
  const char *protocols[] = {"VXLogger"};
  vx_value *logger = keep(vx_foreign_object(protocols, 1, count_warning, &heard));
  vx_value *decode_args[] = {list, logger};
  vx_value *image = sendv(keep(vx_class("VXCorvaneCustomImage")), "nsImageFromCustomImages:logger:", decode_args, 2);
  CHECK(vx_kind_of(image) == VX_OBJECT && strcmp(vx_class_name(image), "NSImage") == 0, "no image came back");
  /* The bad entry accounts for the one warning, so the good entry must decode without a word. */
  CHECK(heard.count == 1 && heard.level == 2, "the logger heard %d lines at level %d", heard.count, heard.level);
  CHECK(vx_bool_value(send(keep(vx_class("VXCorvaneCustomImage")), "isConformingImage:", image)),
        "the decoded image does not conform");

  vx_value *encoded = send(keep(vx_class("VXCorvaneCustomImage")), "customImagesWithImage:", image);
  CHECK(vx_count(encoded) == 2, "%zu entries came back", vx_count(encoded));
  vx_value *first = keep(vx_item(encoded, 0));
  vx_value *second = keep(vx_item(encoded, 1));
  /* The 16-pixel input could not be decoded, so the 16-pixel entry here has to come from the
     32-pixel image. */
  CHECK(vx_int_value(sendv(first, "size", NULL, 0)) == 16 && vx_int_value(sendv(second, "size", NULL, 0)) == 32,
        "the entries have other sizes");
  const char *text = vx_string_value(sendv(second, "data", NULL, 0));
  CHECK(text != NULL && strlen(text) > 0, "the 32-pixel entry holds no text");
  release_kept();
  return 0;
}
