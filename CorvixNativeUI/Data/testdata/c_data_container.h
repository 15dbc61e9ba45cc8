#ifndef C_DATA_CONTAINER_H
#define C_DATA_CONTAINER_H

#include "Platform/ObjC/vx_bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A data container written in C against vx_bridge.h alone, as the managed program's are: values in
   a small table, a missing key answered with its own NSError, every context granted by calling the
   action with the container itself unless a refusal error is set. */
typedef struct c_data_container c_data_container;

c_data_container *c_data_container_create(void);
/* Frees the table; the object must have been released before. */
void c_data_container_destroy(c_data_container *container);
/* The foreign object (lent), or NULL after c_data_container_release_object. */
vx_value *c_data_container_object(const c_data_container *container);
void c_data_container_release_object(c_data_container *container);

/* Stores a value (taking over the handle); answers the stored value (lent) or NULL. */
void c_data_container_put(c_data_container *container, const char *key, vx_value *value);
vx_value *c_data_container_get(const c_data_container *container, const char *key);
/* The error answered for a missing key (lent). */
vx_value *c_data_container_missing_error(const c_data_container *container);
/* From now on contexts are refused with this error (taking over the handle). */
void c_data_container_refuse(c_data_container *container, vx_value *error);
/* From now on every write is refused with this error (taking over the handle). */
void c_data_container_refuse_writes(c_data_container *container, vx_value *error);
/* From now on an "unsafeReflection" context is refused unless its data is this text (copied). */
void c_data_container_require_authentication(c_data_container *container, const char *phrase);
/* What the last context handed to withinContext:action:error: answered, read by selector: the raw
   value of its "type", its "localizedReason" or its "data" (lent; NULL before any context). */
vx_value *c_data_container_last_context(const c_data_container *container, const char *member);

#ifdef __cplusplus
}
#endif

#endif
