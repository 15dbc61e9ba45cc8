/* The C interface of the object runtime: what the managed program's bridge calls, and what
   whole-process tests call from C. Values are opaque, reference-counted handles; every returned
   handle is owned by the caller and released with vx_release.
   Bad input answers nil, never a crash: a NULL list with a non-zero count, a NULL key, items nested
   deeper than 512 arrays and dictionaries (said on standard error). A handle that is not live (released,
   or never made here) stops the process with "<function>: handle 0x… is not live" in debug and
   sanitizer builds; release builds say so on standard error and treat it as nil where its canary
   tells. Lengths and counts are 64-bit throughout. */
#ifndef VX_BRIDGE_H
#define VX_BRIDGE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct vx_value vx_value;

enum vx_kind { VX_NIL, VX_BOOL, VX_INT, VX_UINT, VX_DOUBLE, VX_STRING, VX_DATA, VX_DATE,
               VX_UUID, VX_ARRAY, VX_DICTIONARY, VX_OBJECT, VX_BLOCK, VX_CLASS, VX_EXCEPTION };

vx_value *vx_nil(void);
vx_value *vx_bool(int value);
vx_value *vx_int(int64_t value);
vx_value *vx_uint(uint64_t value);
vx_value *vx_double(double value);
vx_value *vx_string(const char *utf8); /* ill-formed UTF-8 sequences become U+FFFD, so every stored text is valid */
vx_value *vx_data(const void *bytes, size_t length);
vx_value *vx_date(double since2001);
vx_value *vx_uuid(const char *text); /* VX_NIL when not a UUID */
vx_value *vx_array(vx_value *const *items, size_t n);
vx_value *vx_dictionary(const char *const *keys, vx_value *const *vals, size_t n); /* keys as vx_string's texts */

int vx_identical(const vx_value *a, const vx_value *b); /* the same object (or equal scalars) */
int vx_kind_of(const vx_value *value);
int vx_bool_value(const vx_value *value);
int64_t vx_int_value(const vx_value *value);
uint64_t vx_uint_value(const vx_value *value);
double vx_double_value(const vx_value *value);       /* numbers convert between each other */
const char *vx_string_value(const vx_value *value);  /* UTF-8, valid while the handle lives; NULL if not a string */
size_t vx_count(const vx_value *value);              /* items of an array or dictionary */
vx_value *vx_item(const vx_value *array, size_t index);
vx_value *vx_lookup(const vx_value *dict, const char *key);

/* Bytes of a data value (NULL otherwise), valid while the handle lives; the length goes to *length. */
const void *vx_data_bytes(const vx_value *value, size_t *length);
/* Seconds since 2001-01-01 of a date value; 0 otherwise. */
double vx_date_value(const vx_value *value);
/* Upper-case text of a UUID value, valid while the handle lives; NULL otherwise. Safe from any thread. */
const char *vx_uuid_string(const vx_value *value);
/* The key at a position of a dictionary (in key order), valid while the handle lives; NULL beyond the end. */
const char *vx_key(const vx_value *dict, size_t index);

vx_value *vx_class(const char *name);                 /* VX_NIL when no class has that name */
int vx_protocol_exists(const char *name);             /* a runtime protocol of that name is registered */
const char *vx_class_name(const vx_value *value);     /* class of an object, or the class itself */
int vx_responds(const vx_value *receiver, const char *selector);
int vx_conforms(const vx_value *receiver, const char *protocol);

/* Sends a selector. To a class, an init... selector (or "new") allocates and initialises in one step;
   "alloc" answers an instance still to be initialised.
   A trailing "error:" out-argument is not passed in args: it comes back through *error (NULL if none).
   A platform exception raised during the send (an unrecognised selector included) is caught and comes
   back as the result, of kind VX_EXCEPTION, with *error left NULL; so does a C++ failure, as an
   NSMallocException when memory ran out and an NSInternalInconsistencyException otherwise. */
vx_value *vx_send(vx_value *receiver, const char *selector, vx_value *const *args, size_t nargs, vx_value **error);

/* Arguments are lent for the call; the returned handle (NULL means nil) passes to the runtime.
   For a selector ending in "error:" a foreign object reports failure by returning an NSError: the
   sender then gets nil (NO) and that error through its error out-argument. */
typedef vx_value *(*vx_callback)(void *context, const char *selector, vx_value *const *args, size_t nargs);
vx_value *vx_block(vx_callback fn, void *context); /* selector is NULL for blocks */
/* Calls a block (one handed over by native code, or made with vx_block) with the arguments and
   answers its result, nil for a block that returns nothing. Anything but a block is a programming
   error, as are arguments the block cannot take; an exception comes back as from vx_send. */
vx_value *vx_call(vx_value *block, vx_value *const *args, size_t nargs);
vx_value *vx_foreign_object(const char *const *protocols, size_t n, vx_callback fn, void *context);
/* Returned by a callback: raises the platform exception natively. A VX_EXCEPTION value that a
   callback got from vx_send or vx_call and returns is raised again, unchanged. */
vx_value *vx_exception(const char *name, const char *reason);
/* Name and reason of a VX_EXCEPTION value or an NSException object, valid while the handle lives;
   NULL for any other value. */
const char *vx_exception_name(const vx_value *value);
const char *vx_exception_reason(const vx_value *value);
/* Its user information: a dictionary, or VX_NIL when it has none (or the value is no exception). */
vx_value *vx_exception_user_info(const vx_value *value);

/* An out-parameter (other than "error:"), passed among the arguments where a selector takes one:
   the method stores its answer in it, or leaves the initial value when it has none to give. Pass
   nil instead when the answer is not wanted. vx_reference_value reads what it holds now (VX_NIL
   for anything that is not a reference). */
vx_value *vx_reference(vx_value *initial);
vx_value *vx_reference_value(const vx_value *reference);

/* Nil, Booleans and integers of up to 62 bits are held in the handle itself: making them allocates
   nothing and releasing them does nothing, so they are cheap to pass by the million. */
vx_value *vx_retain(vx_value *value);
void vx_release(vx_value *value);

#ifdef __cplusplus
}
#endif

#endif
