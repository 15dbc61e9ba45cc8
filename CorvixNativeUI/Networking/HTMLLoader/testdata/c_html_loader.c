/*
 * Drives the HTML loader from plain C, through class names and selectors alone. c_html_load_start
 * builds the loader, sets its delay and passes a block whose context is the caller's struct. When
 * the load ends, completed copies the HTML or the error into that struct, which must therefore
 * stay in place until done is set. c_html_load_clear then frees the copies.
 */
#include "c_html_loader.h"

#include <stdlib.h>
#include <string.h>

/* Gives the struct text of its own, which outlives the completion's arguments; NULL stays NULL. */
static char *copy_text(const char *text) {
  if (text == NULL) return NULL;
  char *copy = malloc(strlen(text) + 1);
  strcpy(copy, text);
  return copy;
}

static vx_value *completed(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  c_html_load *load = context;
  if (selector != NULL || nargs != 2) return vx_exception("NSInvalidArgumentException", "unexpected completion");
  load->html = copy_text(vx_string_value(args[0]));
  /* A nil error is not an object, so the error fields keep the zeros set at the start. */
  if (vx_kind_of(args[1]) == VX_OBJECT) {
    vx_value *domain = vx_send(args[1], "domain", NULL, 0, NULL);
    vx_value *code = vx_send(args[1], "code", NULL, 0, NULL);
    load->error_domain = copy_text(vx_string_value(domain));
    load->error_code = vx_int_value(code);
    vx_release(domain);
    vx_release(code);
  }
  /* Set last, since the caller polls it and then reads the other fields. */
  load->done = 1;
  return vx_nil();
}

int c_html_load_start(const char *url, const char *user_agent, double timeout, double delay, c_html_load *load) {
  memset(load, 0, sizeof *load);
  vx_value *url_class = vx_class("NSURL");
  vx_value *text = vx_string(url);
  vx_value *page = vx_send(url_class, "URLWithString:", &text, 1, NULL);
  vx_value *loader_class = vx_class("VXWebViewHTMLLoader");
  vx_value *args[] = {page, user_agent ? vx_string(user_agent) : vx_nil(), vx_double(timeout)};
  vx_value *loader = vx_send(loader_class, "initWithURL:userAgentString:timeout:", args, 3, NULL);
  int failed = vx_kind_of(loader) != VX_OBJECT || !vx_conforms(loader, "VXHTMLLoader");
  if (!failed) {
    vx_value *seconds = vx_double(delay);
    vx_release(vx_send(loader, "setDelay:", &seconds, 1, NULL));
    vx_release(seconds);
    vx_value *completion = vx_block(completed, load);
    vx_release(vx_send(loader, "loadWithCompletion:", &completion, 1, NULL));
    vx_release(completion);
  }
  /* The loader goes at once: the load carries on without it. */
  vx_release(loader);
  for (size_t i = 0; i < 3; ++i) vx_release(args[i]);
  vx_release(loader_class);
  vx_release(text);
  vx_release(url_class);
  return failed;
}

void c_html_load_clear(c_html_load *load) {
  free(load->html);
  free(load->error_domain);
  /* Nulls the freed pointers, so clearing twice does no harm. */
  memset(load, 0, sizeof *load);
}
