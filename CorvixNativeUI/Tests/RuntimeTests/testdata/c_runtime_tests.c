/*
 * Plays the parts of a logger and a data store through foreign objects whose answer functions
 * receive a selector and its arguments. Each create function passes its own struct as the context,
 * so the struct must outlive the calls made on the object; the answer function turns the context
 * back into that struct and works on it. Logged text is copied into the logger and stays until the
 * logger is destroyed, while the store keeps bare pointers to containers it neither retains nor
 * releases. Arrays of fixed size hold both, and what arrives once they are full is dropped.
 */
#include "c_runtime_tests.h"

#include <stdlib.h>
#include <string.h>

#define C_LOGGER_CAPACITY 64
#define C_STORE_CAPACITY 8

struct line {
  char *message;
  char *category;
  int64_t level;
};

struct c_logger {
  vx_value *object;
  struct line lines[C_LOGGER_CAPACITY];
  size_t count;
};

/* A null text becomes an allocated empty string, so the result, unless malloc fails, can be read
   and freed like any other. */
static char *copy(const char *text) {
  const size_t n = strlen(text != NULL ? text : "") + 1;
  char *made = malloc(n);
  if (made != NULL) memcpy(made, text != NULL ? text : "", n);
  return made;
}

static vx_value *answer_log(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  c_logger *logger = context;
  if (strcmp(selector, "logWithMessage:level:category:details:") != 0 || nargs != 4) return NULL;
  if (logger->count == C_LOGGER_CAPACITY) return NULL;
  struct line *line = &logger->lines[logger->count++];
  line->message = copy(vx_string_value(args[0]));
  line->level = vx_int_value(args[1]);
  /* The category arrives as an object, so its text is asked for with rawValue and copied before
     the release, after which the string may no longer be valid. */
  vx_value *raw = vx_send(args[2], "rawValue", NULL, 0, NULL);
  line->category = copy(vx_string_value(raw));
  vx_release(raw);
  return NULL;
}

c_logger *c_logger_create(void) {
  c_logger *logger = calloc(1, sizeof *logger);
  if (logger == NULL) return NULL;
  const char *protocols[] = {"VXLogger"};
  logger->object = vx_foreign_object(protocols, 1, answer_log, logger);
  return logger;
}

void c_logger_destroy(c_logger *logger) {
  for (size_t i = 0; i < logger->count; ++i) {
    free(logger->lines[i].message);
    free(logger->lines[i].category);
  }
  vx_release(logger->object);
  free(logger);
}

vx_value *c_logger_object(const c_logger *logger) { return logger->object; }
size_t c_logger_count(const c_logger *logger) { return logger->count; }
const char *c_logger_message(const c_logger *logger, size_t index) { return logger->lines[index].message; }
int64_t c_logger_level(const c_logger *logger, size_t index) { return logger->lines[index].level; }
const char *c_logger_category(const c_logger *logger, size_t index) { return logger->lines[index].category; }

struct c_store {
  vx_value *object;
  vx_value *roots[C_STORE_CAPACITY];
  size_t count;
};

static vx_value *answer_store(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  c_store *store = context;
  if (strcmp(selector, "rootDataContainersWithError:") == 0) return vx_array(store->roots, store->count);
  if (strcmp(selector, "dataContainerWithID:error:") == 0 && nargs == 1) {
    for (size_t i = 0; i < store->count; ++i) {
      vx_value *id = vx_send(store->roots[i], "id", NULL, 0, NULL);
      const int same = vx_identical(id, args[0]);
      vx_release(id);
      /* The first root with a matching id wins, and the caller receives its own reference to it. */
      if (same) return vx_retain(store->roots[i]);
    }
  }
  return NULL;
}

c_store *c_store_create(void) {
  c_store *store = calloc(1, sizeof *store);
  if (store == NULL) return NULL;
  const char *protocols[] = {"VXDataStore"};
  store->object = vx_foreign_object(protocols, 1, answer_store, store);
  return store;
}

void c_store_destroy(c_store *store) {
  vx_release(store->object);
  free(store);
}

vx_value *c_store_object(const c_store *store) { return store->object; }

void c_store_add_root(c_store *store, vx_value *container) {
  if (store->count < C_STORE_CAPACITY) store->roots[store->count++] = container;
}
