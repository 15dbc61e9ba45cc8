#ifndef C_PROCESS_DELEGATE_H
#define C_PROCESS_DELEGATE_H

#include <stddef.h>

#include "Platform/ObjC/vx_bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A process delegate written in C against vx_bridge.h alone, as the managed program's are: it
   keeps the bytes it is given and counts the ends, from whichever thread calls it. */
typedef struct c_process_delegate c_process_delegate;

c_process_delegate *c_process_delegate_create(void);
/* Frees the delegate; the object must have been released before. */
void c_process_delegate_destroy(c_process_delegate *delegate);
/* The foreign object (lent), or NULL after c_process_delegate_release_object. */
vx_value *c_process_delegate_object(const c_process_delegate *delegate);
void c_process_delegate_release_object(c_process_delegate *delegate);

/* Copies what was received so far (NUL-terminated, cut to the size); answers the number of
   processDidExit: calls. */
int c_process_delegate_received(c_process_delegate *delegate, char *output, size_t size);

#ifdef __cplusplus
}
#endif

#endif
