#ifndef C_RUNTIME_TESTS_H
#define C_RUNTIME_TESTS_H

#include "Platform/ObjC/vx_bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A logger and a data store written in C against vx_bridge.h alone, as the managed program's are. */
typedef struct c_logger c_logger;
c_logger *c_logger_create(void);
void c_logger_destroy(c_logger *logger);
vx_value *c_logger_object(const c_logger *logger); /* lent */
size_t c_logger_count(const c_logger *logger);
/* The message, level and category of a line, valid while the logger lives. */
const char *c_logger_message(const c_logger *logger, size_t index);
int64_t c_logger_level(const c_logger *logger, size_t index);
const char *c_logger_category(const c_logger *logger, size_t index);

/* A store of up to eight root containers (lent: the caller keeps them alive), found again by "id". */
typedef struct c_store c_store;
c_store *c_store_create(void);
void c_store_destroy(c_store *store);
vx_value *c_store_object(const c_store *store); /* lent */
void c_store_add_root(c_store *store, vx_value *container);

#ifdef __cplusplus
}
#endif

#endif
