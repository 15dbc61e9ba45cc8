#ifndef C_HTML_LOADER_H
#define C_HTML_LOADER_H

#include "Platform/ObjC/vx_bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What a load started from C has delivered so far. */
typedef struct c_html_load {
  int done;
  char *html;         /* NULL when the completion gave no HTML */
  char *error_domain; /* NULL when it gave no error */
  int64_t error_code;
} c_html_load;

/* Makes a VXWebViewHTMLLoader by class name and selector and starts a load of the URL; the
   completion fills `load`. Returns 0, or 1 when the runtime did not answer as expected. */
int c_html_load_start(const char *url, const char *user_agent, double timeout, double delay, c_html_load *load);
void c_html_load_clear(c_html_load *load);

#ifdef __cplusplus
}
#endif

#endif
