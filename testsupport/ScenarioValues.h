#ifndef CORVIX_SCENARIO_VALUES_H
#define CORVIX_SCENARIO_VALUES_H

#include <stddef.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"

/* The values a scenario written in C makes, kept so that release_kept() lets them all go at its
   end. Past the first 256, values are not kept (and leak, which a scenario may afford). */
static vx_value *owned[256];
static size_t owned_count;

static inline vx_value *keep(vx_value *value) {
  if (value != NULL && owned_count < sizeof owned / sizeof owned[0]) owned[owned_count++] = value;
  return value;
}

/* A send whose result is kept; exceptions come back as values. */
static inline vx_value *sendv(vx_value *receiver, const char *selector, vx_value *const *args, size_t nargs) {
  return keep(vx_send(receiver, selector, args, nargs, NULL));
}

/* The same with one argument, or none when it is NULL. */
static inline vx_value *send(vx_value *receiver, const char *selector, vx_value *argument) {
  vx_value *args[] = {argument};
  return sendv(receiver, selector, args, argument != NULL);
}

/* A new instance of the class from the initializer; not kept. */
static inline vx_value *made_by(const char *class_name, const char *selector, vx_value *const *args, size_t nargs,
                                vx_value **error) {
  vx_value *cls = vx_class(class_name);
  vx_value *instance = vx_send(cls, "alloc", NULL, 0, NULL);
  vx_value *made = vx_send(instance, selector, args, nargs, error);
  vx_release(instance);
  vx_release(cls);
  return made;
}

/* Whether the receiver answers the selector with exactly the text. */
static inline int answers_text(vx_value *receiver, const char *selector, const char *expected) {
  vx_value *answer = vx_send(receiver, selector, NULL, 0, NULL);
  const char *text = vx_string_value(answer);
  int same = text != NULL && strcmp(text, expected) == 0;
  vx_release(answer);
  return same;
}

static inline void release_kept(void) {
  for (size_t i = 0; i < owned_count; ++i) vx_release(owned[i]);
  owned_count = 0;
}

#endif
