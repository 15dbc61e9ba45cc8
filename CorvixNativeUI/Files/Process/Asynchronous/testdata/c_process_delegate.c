/*
 * A delegate in plain C: a foreign object whose callback collects a process's output and counts
 * its ends. The callback runs on the watcher thread while the test reads the result, so both go
 * through the mutex in the struct, which is also the callback's context.
 */
#include "c_process_delegate.h"

#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#define C_PROCESS_DELEGATE_CAPACITY 4096

struct c_process_delegate {
  vx_value *object;
  pthread_mutex_t mutex;
  char output[C_PROCESS_DELEGATE_CAPACITY];
  size_t length;
  int exits;
};

static vx_value *answer(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  c_process_delegate *delegate = context;
  pthread_mutex_lock(&delegate->mutex);
  if (strcmp(selector, "process:didReceiveData:") == 0 && nargs == 2) {
    size_t length = 0;
    const char *bytes = vx_data_bytes(args[1], &length);
    /* Cuts a piece to the room left, keeping one byte spare: with 4000 bytes stored, 95 of the
       next 200 are kept. */
    if (length > C_PROCESS_DELEGATE_CAPACITY - 1 - delegate->length) length = C_PROCESS_DELEGATE_CAPACITY - 1 - delegate->length;
    memcpy(delegate->output + delegate->length, bytes, length);
    delegate->length += length;
  } else if (strcmp(selector, "processDidExit:") == 0) {
    ++delegate->exits;
  }
  pthread_mutex_unlock(&delegate->mutex);
  return NULL;
}

c_process_delegate *c_process_delegate_create(void) {
  c_process_delegate *delegate = calloc(1, sizeof *delegate);
  /* The mutex must be ready before the object exists, because the callback locks it. calloc has
     already set the length and the count to zero. */
  pthread_mutex_init(&delegate->mutex, NULL);
  const char *protocols[] = {"VXProcessDelegate"};
  delegate->object = vx_foreign_object(protocols, 1, answer, delegate);
  return delegate;
}

void c_process_delegate_destroy(c_process_delegate *delegate) {
  /* The object goes before the struct that its callback uses as context. */
  c_process_delegate_release_object(delegate);
  pthread_mutex_destroy(&delegate->mutex);
  free(delegate);
}

vx_value *c_process_delegate_object(const c_process_delegate *delegate) { return delegate->object; }

void c_process_delegate_release_object(c_process_delegate *delegate) {
  vx_release(delegate->object);
  delegate->object = NULL;
}

/* Copies at most size - 1 bytes and ends them with a zero byte, so size must be at least 1. The
   text and the returned count of ends are taken under one lock and belong together. */
int c_process_delegate_received(c_process_delegate *delegate, char *output, size_t size) {
  pthread_mutex_lock(&delegate->mutex);
  const size_t length = delegate->length < size - 1 ? delegate->length : size - 1;
  memcpy(output, delegate->output, length);
  output[length] = '\0';
  const int exits = delegate->exits;
  pthread_mutex_unlock(&delegate->mutex);
  return exits;
}
