/*
 * Implements a data container in plain C as a foreign object whose messages arrive at one
 * callback, which picks the reply by selector text. Values live in a fixed table that the
 * protocol's setters and c_data_container_put both fill. The container owns what it stores, so the
 * callback retains stored values before answering, while the plain accessor functions lend theirs.
 * Refusals set beforehand turn later requests into errors, and the latest context is recorded for
 * inspection. Create comes first and destroy last.
 */
#include "c_data_container.h"

#include <stdlib.h>
#include <string.h>

#define C_DATA_CONTAINER_CAPACITY 16

struct entry {
  /* Room for 63 characters and the terminating zero. */
  char key[64];
  vx_value *value;
};

struct c_data_container {
  vx_value *object;
  /* Answered for an unknown key and for a wrong phrase. */
  vx_value *missing;
  /* Null while access is granted; otherwise the error answered instead of running the action. */
  vx_value *refusal;
  vx_value *write_refusal;
  vx_value *context_type;
  vx_value *context_reason;
  vx_value *context_data;
  char phrase[64];
  int requires_phrase;
  struct entry entries[C_DATA_CONTAINER_CAPACITY];
  size_t count;
};

/* The length check must come first: with a text shorter than the suffix, text + n - m would point
   before its start. */
static int ends_with(const char *text, const char *suffix) {
  const size_t n = strlen(text), m = strlen(suffix);
  return n >= m && strcmp(text + n - m, suffix) == 0;
}

/* Searches just the first count entries. The cast drops const so that put can change an entry
   through the same lookup. */
static struct entry *find(const c_data_container *container, const char *key) {
  if (key == NULL) return NULL;
  for (size_t i = 0; i < container->count; ++i)
    if (strcmp(container->entries[i].key, key) == 0) return (struct entry *)&container->entries[i];
  return NULL;
}

/* The class reference is needed just for the send; the result belongs to the caller. */
static vx_value *none_of(const char *class_name) {
  vx_value *cls = vx_class(class_name);
  vx_value *none = vx_send(cls, "none", NULL, 0, NULL);
  vx_release(cls);
  return none;
}

/* Null, or a value that yields no string, counts as no match. */
static int is_text(const vx_value *value, const char *text) {
  const char *string = value != NULL ? vx_string_value(value) : NULL;
  return string != NULL && strcmp(string, text) == 0;
}

/* Takes over the caller's reference and gives up the one the slot held, which is null at first. */
static void keep(vx_value **slot, vx_value *value) {
  vx_release(*slot);
  *slot = value;
}

/* Replaces the members recorded before, so pointers lent by c_data_container_last_context last
   until the next request at most. */
static void read_context(c_data_container *container, vx_value *context) {
  vx_value *type = vx_send(context, "type", NULL, 0, NULL);
  keep(&container->context_type, vx_send(type, "rawValue", NULL, 0, NULL));
  vx_release(type);
  keep(&container->context_reason, vx_send(context, "localizedReason", NULL, 0, NULL));
  keep(&container->context_data, vx_send(context, "data", NULL, 0, NULL));
}

static vx_value *answer(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  c_data_container *container = context;
  if (strcmp(selector, "withinContext:action:error:") == 0) {
    read_context(container, args[0]);
    /* The phrase is asked for under this one context type; other types go straight to the refusal
       check. Missing data fails like a wrong phrase. */
    if (container->requires_phrase && is_text(container->context_type, "unsafeReflection") &&
        !is_text(container->context_data, container->phrase))
      return vx_retain(container->missing);
    if (container->refusal != NULL) return vx_retain(container->refusal);
    /* The action gets the container object and finishes before YES is answered; its own result is
       dropped. */
    vx_value *self = container->object;
    vx_release(vx_call(args[1], &self, 1));
    return vx_bool(1);
  }
  /* The error argument is not counted: setString:forKey:error: arrives with two arguments, the
     value and then the key. */
  if (strncmp(selector, "set", 3) == 0 && ends_with(selector, ":forKey:error:") && nargs == 2) {
    if (container->write_refusal != NULL) return vx_retain(container->write_refusal);
    /* put consumes a reference, so the argument is retained first. */
    c_data_container_put(container, vx_string_value(args[1]), vx_retain(args[0]));
    return vx_bool(1);
  }
  /* The capital F keeps setters out: stringForKey:error: ends this way, setString:forKey:error:
     does not. */
  if (ends_with(selector, "ForKey:error:") && nargs == 1) {
    const struct entry *found = find(container, vx_string_value(args[0]));
    return vx_retain(found != NULL ? found->value : container->missing);
  }
  if (strcmp(selector, "id") == 0) return vx_uuid("0B7C3E52-56C4-4C0B-9E0C-2F1D1D0A6B11");
  if (strcmp(selector, "dataKind") == 0) return none_of("VXDataKind");
  if (strcmp(selector, "dataType") == 0) return none_of("VXDataType");
  if (strcmp(selector, "canHaveChildren") == 0) return vx_bool(0);
  return NULL;
}

c_data_container *c_data_container_create(void) {
  /* Zeroed memory leaves every slot null, the table empty and the phrase terminated. */
  c_data_container *container = calloc(1, sizeof *container);
  if (container == NULL) return NULL;
  const char *protocols[] = {"VXDataContainer"};
  container->object = vx_foreign_object(protocols, 1, answer, container);
  vx_value *error_class = vx_class("NSError");
  vx_value *message = vx_string("no such key in the C container");
  container->missing = vx_send(error_class, "vx_errorWithDescription:", &message, 1, NULL);
  vx_release(message);
  vx_release(error_class);
  return container;
}

/* Nothing may message the object afterwards, because its callback works on the memory freed here. */
void c_data_container_destroy(c_data_container *container) {
  for (size_t i = 0; i < container->count; ++i) vx_release(container->entries[i].value);
  vx_release(container->missing);
  vx_release(container->refusal);
  vx_release(container->write_refusal);
  vx_release(container->context_type);
  vx_release(container->context_reason);
  vx_release(container->context_data);
  vx_release(container->object);
  free(container);
}

/* Lends the reference; a caller that wants to keep the object must retain it. */
vx_value *c_data_container_object(const c_data_container *container) { return container->object; }

void c_data_container_release_object(c_data_container *container) {
  vx_release(container->object);
  /* Cleared so that destroy does not release the same reference again. */
  container->object = NULL;
}

/* Takes over the reference to value in every case. A known key has its old value released and
   replaced, even when the table is full. */
void c_data_container_put(c_data_container *container, const char *key, vx_value *value) {
  struct entry *found = find(container, key);
  if (found == NULL) {
    /* A new key needs a free entry and at most 63 characters, which also keeps the strcpy below
       within bounds. Otherwise the value is released and nothing is stored. */
    if (key == NULL || container->count == C_DATA_CONTAINER_CAPACITY || strlen(key) >= sizeof found->key) {
      vx_release(value);
      return;
    }
    found = &container->entries[container->count++];
    strcpy(found->key, key);
  } else {
    vx_release(found->value);
  }
  found->value = value;
}

vx_value *c_data_container_get(const c_data_container *container, const char *key) {
  const struct entry *found = find(container, key);
  return found != NULL ? found->value : NULL;
}

vx_value *c_data_container_missing_error(const c_data_container *container) { return container->missing; }

/* Takes over the reference to error. Passing null lifts the refusal. */
void c_data_container_refuse(c_data_container *container, vx_value *error) {
  vx_release(container->refusal);
  container->refusal = error;
}

vx_value *c_data_container_last_context(const c_data_container *container, const char *member) {
  if (strcmp(member, "type") == 0) return container->context_type;
  if (strcmp(member, "localizedReason") == 0) return container->context_reason;
  if (strcmp(member, "data") == 0) return container->context_data;
  return NULL;
}

void c_data_container_require_authentication(c_data_container *container, const char *phrase) {
  /* Copies at most 63 characters; the last byte stays zero from calloc, so the phrase is always
     terminated. */
  strncpy(container->phrase, phrase, sizeof container->phrase - 1);
  container->requires_phrase = 1;
}

/* Affects the protocol's setters alone: c_data_container_put can still fill the table. Null allows
   writes again. */
void c_data_container_refuse_writes(c_data_container *container, vx_value *error) {
  vx_release(container->write_refusal);
  container->write_refusal = error;
}
