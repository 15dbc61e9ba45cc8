/*
 * Builds a small tree of C-backed tokens and picks from it twice, once through a menu and once
 * through a popover. Both pickers come from the shared UI manager, which two threads request at
 * the same time beforehand. They report to one delegate, whose count and last text carry over from
 * the first pick to the second. The popover pick is made with a synthetic mouse event and arrives
 * only after a delay, so the caller's clock is moved forward by hand. The token structs are
 * contexts of foreign objects and must outlive the pickers.
 */
#include "token_pickers_scenario.h"

#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* A token of the managed program: its name, text, image, whether it separates, its children. */
struct token {
  /* NULL in name, text, image or children makes the token answer NULL for that selector. */
  const char *name;
  const char *text;
  vx_value *image;
  int separator;
  /* An array of further token objects, kept by the scenario and retained for each answer. */
  vx_value *children;
};

/* One callback serves the whole tree, and the context tells which token is being asked. Strings
   and Booleans are made anew for each answer, while the image and the children are existing values
   and are retained. */
static vx_value *token_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct token *t = context;
  (void)args;
  (void)nargs;
  if (strcmp(selector, "displayName") == 0) return t->name ? vx_string(t->name) : NULL;
  if (strcmp(selector, "token") == 0) return t->text ? vx_string(t->text) : NULL;
  if (strcmp(selector, "isSeparator") == 0) return vx_bool(t->separator);
  if (strcmp(selector, "image") == 0) return t->image ? vx_retain(t->image) : NULL;
  if (strcmp(selector, "children") == 0) return t->children ? vx_retain(t->children) : NULL;
  return NULL;
}

/* Wraps a native image: the context is the NSImage value, and only nsImage returns it. */
static vx_value *image_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)args;
  (void)nargs;
  return strcmp(selector, "nsImage") == 0 ? vx_retain(context) : NULL;
}

/* The picker delegate: the text of the last token it heard of, and how often. */
struct picks {
  /* Never reset, so the two picks bring it to 1 and then 2. */
  int count;
  char text[64];
};

static vx_value *delegate_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct picks *p = context;
  if (strcmp(selector, "replacementTokenPicker:didSelectToken:") == 0 && nargs == 2) {
    /* The token arrives as an object and has to be asked for its text. The result is released
       here, as it is not passed to keep. */
    vx_value *text = vx_send(args[1], "token", NULL, 0, NULL);
    /* A token without text is stored as an empty string, and text longer than 63 characters is cut
       to fit. */
    snprintf(p->text, sizeof p->text, "%s", vx_string_value(text) ? vx_string_value(text) : "");
    vx_release(text);
    ++p->count;
  }
  return NULL;
}

/* Thread body that stores the shared manager where its argument points. It releases the class
   itself and leaves the result to the scenario, because the list behind keep is shared state that
   two threads should not change together. */
static void *ask_shared(void *result) {
  vx_value *cls = vx_class("VXReplacementTokenUIManagerImplementation");
  *(vx_value **)result = vx_send(cls, "shared", NULL, 0, NULL);
  vx_release(cls);
  return NULL;
}

int token_pickers_scenario(const char *framework_library, void (*advance_clock)(double seconds), char *failure,
                           size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *first = NULL, *second = NULL;
  pthread_t a, b;
  /* Both threads start before either is joined, so their requests can overlap and the manager's
     first creation is tested under competition. */
  CHECK(pthread_create(&a, NULL, ask_shared, &first) == 0 && pthread_create(&b, NULL, ask_shared, &second) == 0,
        "no threads");
  pthread_join(a, NULL);
  pthread_join(b, NULL);
  /* After the joins both results are written and only this thread is left to use the list of kept
     values. */
  keep(first);
  keep(second);
  CHECK(vx_kind_of(first) == VX_OBJECT && vx_identical(first, second), "two threads got two managers");

  vx_value *size[] = {keep(vx_double(16)), keep(vx_double(16))};
  vx_value *picture = send(keep(vx_class("NSImage")), "initWithSize:", keep(vx_array(size, 2)));
  const char *image_protocols[] = {"VXReplacementTokenImage"};
  vx_value *image = keep(vx_foreign_object(image_protocols, 1, image_call, picture));
  const char *token_protocols[] = {"VXReplacementToken"};
  /* The tree has three top-level entries: User with an image, a separator, and Keys, which has no
     text of its own and holds Tab as its child. */
  struct token user = {"User", "{USER}", image, 0, NULL};
  struct token line = {NULL, NULL, NULL, 1, NULL};
  struct token tab = {"Tab", "{TAB}", NULL, 0, NULL};
  /* Made before Keys, whose array of children needs it. */
  vx_value *tab_token = keep(vx_foreign_object(token_protocols, 1, token_call, &tab));
  struct token keys = {"Keys", NULL, NULL, 0, keep(vx_array(&tab_token, 1))};
  vx_value *tree[] = {keep(vx_foreign_object(token_protocols, 1, token_call, &user)),
                      keep(vx_foreign_object(token_protocols, 1, token_call, &line)),
                      keep(vx_foreign_object(token_protocols, 1, token_call, &keys))};
  vx_value *tokens = keep(vx_array(tree, 3));
  struct picks p = {0, ""};
  const char *delegate_protocols[] = {"VXReplacementTokenPickerDelegate"};
  vx_value *delegate = keep(vx_foreign_object(delegate_protocols, 1, delegate_call, &p));
  vx_value *create_args[] = {tokens, delegate};

  vx_value *menu_picker = sendv(first, "createMenuTokenPickerWithTokens:delegate:", create_args, 2);
  CHECK(vx_kind_of(menu_picker) == VX_OBJECT, "no menu picker");
  vx_value *menu = send(menu_picker, "menu", NULL);
  /* Only top-level entries count here, as Tab sits in the submenu of Keys. */
  CHECK(vx_int_value(send(menu, "numberOfItems", NULL)) == 3, "the menu holds another number of items");
  vx_value *item = send(menu, "itemAtIndex:", keep(vx_int(0)));
  /* The picker must unwrap the foreign image through nsImage and use that same NSImage, not a
     copy. */
  CHECK(vx_identical(send(item, "image", NULL), picture), "the user item shows another image");
  CHECK(vx_bool_value(send(keep(send(menu, "itemAtIndex:", keep(vx_int(1)))), "isSeparatorItem", NULL)), "no separator");
  vx_value *submenu = send(send(menu, "itemAtIndex:", keep(vx_int(2))), "submenu", NULL);
  /* Index 2 is Keys and item 0 of its submenu is Tab, so the delegate must receive "{TAB}". */
  send(menu_picker, "menuItemAction:", send(submenu, "itemAtIndex:", keep(vx_int(0))));
  CHECK(p.count == 1 && strcmp(p.text, "{TAB}") == 0, "the menu pick reached the delegate %d times (%s)", p.count, p.text);

  vx_value *popover_picker = sendv(first, "createPopoverTokenPickerWithTokens:delegate:", create_args, 2);
  CHECK(vx_kind_of(popover_picker) == VX_OBJECT, "no popover picker");
  vx_value *rect[] = {keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(400)), keep(vx_double(300))};
  vx_value *window_args[] = {keep(vx_array(rect, 4)), keep(vx_uint(15)), keep(vx_uint(2)), keep(vx_bool(0))};
  vx_value *window = sendv(keep(vx_class("NSWindow")), "initWithContentRect:styleMask:backing:defer:", window_args, 4);
  send(window, "makeKeyAndOrderFront:", keep(vx_nil()));
  vx_value *anchor = send(window, "contentView", NULL);
  /* The anchor is the content view of a window already on screen, as a popover needs a view in a
     window. The outline is fetched after this call. */
  send(popover_picker, "showRelativeToView:", anchor);
  vx_value *outline = send(send(send(popover_picker, "popover", NULL), "contentViewController", NULL), "outlineView", NULL);
  /* Three rows match the top level, so Keys starts collapsed and Tab has no row yet. */
  CHECK(vx_int_value(send(outline, "numberOfRows", NULL)) == 3, "the popover shows another number of rows");
  vx_value *row = send(outline, "rectOfRow:", keep(vx_int(0)));
  /* The row is x, y, width, height, and only the size is halved: a row at 0, 20 that is 200 wide
     and 30 high has its centre at 100, 35. */
  vx_value *centre[] = {keep(vx_double(vx_double_value(keep(vx_item(row, 0))) + vx_double_value(keep(vx_item(row, 2))) / 2)),
                        keep(vx_double(vx_double_value(keep(vx_item(row, 1))) + vx_double_value(keep(vx_item(row, 3))) / 2))};
  /* A nil view means window coordinates, which is what the location of a mouse event uses. */
  vx_value *convert_args[] = {keep(vx_array(centre, 2)), keep(vx_nil())};
  vx_value *point = sendv(outline, "convertPoint:toView:", convert_args, 2);
  /* Nine arguments in the order of the selector, with the converted point as the location and a
     click count of 1. */
  vx_value *event_args[] = {keep(vx_uint(1)), point,          keep(vx_uint(0)), keep(vx_double(0)), keep(vx_int(0)),
                            keep(vx_nil()),   keep(vx_int(0)), keep(vx_int(1)),  keep(vx_double(1))};
  vx_value *click = sendv(keep(vx_class("NSEvent")),
                          "mouseEventWithType:location:modifierFlags:timestamp:windowNumber:context:eventNumber:clickCount:"
                          "pressure:",
                          event_args, 9);
  send(outline, "mouseDown:", click);
  /* The pick must still be pending after 0.1 seconds and delivered after 0.2, so the flash has to
     end between these two moments. */
  advance_clock(0.1);
  CHECK(p.count == 1, "the delegate heard of the pick before the flash ended");
  advance_clock(0.1);
  CHECK(p.count == 2 && strcmp(p.text, "{USER}") == 0, "the popover pick reached the delegate as %s", p.text);

  /* A valid token followed by a plain string. One wrong element must make the whole call answer an
     exception, so no picker is made from the valid part. */
  vx_value *bad_tree[] = {tree[0], keep(vx_string("{PASSWORD}"))};
  vx_value *bad_args[] = {keep(vx_array(bad_tree, 2)), delegate};
  CHECK(vx_kind_of(sendv(first, "createPopoverTokenPickerWithTokens:delegate:", bad_args, 2)) == VX_EXCEPTION,
        "a string among the tokens was taken");

  release_kept();
  return 0;
}
