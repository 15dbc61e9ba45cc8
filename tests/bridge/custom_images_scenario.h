#ifndef CUSTOM_IMAGES_SCENARIO_H
#define CUSTOM_IMAGES_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Through vx_bridge.h alone, with the framework at `framework_library` loaded: makes custom-icon
   entries from C (one holding `png_base64`, a 32-pixel PNG, one that is no image), decodes them
   with a logger written in C, which must hear one warning, and encodes the image back into the
   entries of 16 and 32 pixels. Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int custom_images_scenario(const char *framework_library, const char *png_base64, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
