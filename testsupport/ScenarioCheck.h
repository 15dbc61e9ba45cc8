#ifndef CORVIX_SCENARIO_CHECK_H
#define CORVIX_SCENARIO_CHECK_H

#include <stdio.h>

/* A check of a scenario written in C: when the condition fails, the message goes to the caller's
   `failure` buffer (of `failure_size` bytes) and the scenario answers 1. */
#define CHECK(condition, ...)                       \
  do {                                              \
    if (!(condition)) {                             \
      snprintf(failure, failure_size, __VA_ARGS__); \
      return 1;                                     \
    }                                               \
  } while (0)

#endif
