#ifndef C_SECURITY_H
#define C_SECURITY_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads a PEM certificate, evaluates a trust for it, asks local authentication and rates passwords
   through vx_bridge.h alone, as the managed program does. Returns 0 on success, otherwise 1 with
   what went wrong in `failure`. */
int c_security(const char *pem, const char *common_name, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
