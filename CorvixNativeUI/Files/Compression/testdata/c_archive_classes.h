#ifndef C_ARCHIVE_CLASSES_H
#define C_ARCHIVE_CLASSES_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the disk-image, compressor and code-signature classes by name through vx_bridge.h alone,
   as the managed program does, and sends each a selector. Returns 0 on success, otherwise 1 with
   what went wrong in `failure`. */
int c_archive_classes(const char *missing_archive, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
