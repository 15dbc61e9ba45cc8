#ifndef C_URL_CONNECTION_H
#define C_URL_CONNECTION_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Downloads the URL through vx_bridge.h alone, with a foreign delegate, as the managed program does,
   and checks the body. Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int c_url_connection(const char *url, const char *expected_body, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
