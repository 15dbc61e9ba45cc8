/*
 * Checks the loader, vault and database wrappers and the running of blocks on a database's queue,
 * in three independent scenarios. Unlike a scenario built on a list of kept values, each one here
 * owns its values by hand and releases them through an array at its end. Errors arrive in two
 * ways: a method's NSError comes through the last argument of vx_send, while a raised exception
 * comes back as a value that can be examined.
 */
#include "onepassword_scenario.h"

#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

/* Exported by the launcher beside vx_bridge.h. */
vx_value *performOnDatabaseQueue(vx_value *database, vx_value *block);

static vx_value *send0(vx_value *receiver, const char *selector) { return vx_send(receiver, selector, NULL, 0, NULL); }

/* Takes over the argument and releases it after the call, so a freshly made value can be passed
   inline. An argument that is needed afterwards must go through vx_send directly, as the vault's
   profile does. */
static vx_value *send1(vx_value *receiver, const char *selector, vx_value *argument) {
  vx_value *result = vx_send(receiver, selector, &argument, 1, NULL);
  vx_release(argument);
  return result;
}

int onepassword_scenario(const char *missing_bundle_path, char *failure, size_t failure_size) {
  vx_value *loader_class = vx_class("OPKLoader");
  CHECK(vx_kind_of(loader_class) == VX_CLASS, "no class OPKLoader");
  vx_value *shared = send0(loader_class, "sharedLoader");
  vx_value *again = send0(loader_class, "sharedLoader");
  /* Two requests must give the same object, not just two of the same class. */
  CHECK(vx_kind_of(shared) == VX_OBJECT && vx_identical(shared, again), "sharedLoader is not one object");
  CHECK(strcmp(vx_class_name(shared), "OPKLoader") == 0, "sharedLoader is of class %s", vx_class_name(shared));

  vx_value *empty = send1(loader_class, "doesContainDigitsOnly:", vx_string(""));
  vx_value *mixed = send1(loader_class, "doesContainDigitsOnly:", vx_string("12a"));
  /* The empty string counts as digits only, while a single letter, as in "12a", is enough for a
     no. Testing the kind as well makes sure the answer arrives as a boolean and not as a number. */
  CHECK(vx_kind_of(empty) == VX_BOOL && vx_bool_value(empty) == 1, "\"\" is not digits only");
  CHECK(vx_bool_value(mixed) == 0, "\"12a\" is digits only");

  /* A failed load answers NO with its error through the error slot. */
  vx_value *url_class = vx_class("NSURL");
  vx_value *url = send1(url_class, "fileURLWithPath:", vx_string(missing_bundle_path));
  vx_value *error = NULL;
  /* The selector has two parts but one argument is passed: the withError: part is served by the
     error slot, which starts as NULL so that a missing error can be noticed. */
  vx_value *loaded = vx_send(shared, "loadOnePasswordFrameworksAtAppBundleURL:withError:", &url, 1, &error);
  CHECK(vx_kind_of(loaded) == VX_BOOL && vx_bool_value(loaded) == 0, "a missing bundle loaded");
  CHECK(error != NULL && strcmp(vx_class_name(error), "NSError") == 0, "no NSError came back");
  vx_value *domain = send0(error, "domain");
  CHECK(strcmp(vx_string_value(domain), "NSPOSIXErrorDomain") == 0, "error domain %s", vx_string_value(domain));

  /* A wrapper made by class name around a fake 1Password object. */
  vx_value *profile = send0(vx_class("OPProfile"), "new");
  CHECK(vx_kind_of(profile) == VX_OBJECT, "no fake profile");
  vx_value *vault = vx_send(vx_class("OPKVault"), "initWithProfile:", &profile, 1, NULL);
  CHECK(strcmp(vx_class_name(vault), "OPKVault") == 0, "initWithProfile: made a %s", vx_class_name(vault));
  /* The wrapper must hand back the very object it was given, not a copy. */
  vx_value *wrapped = send0(vault, "profile");
  CHECK(vx_identical(wrapped, profile), "the vault does not hold its profile");
  vx_value *name = send0(vault, "name");
  CHECK(vx_kind_of(name) == VX_NIL, "an unscripted profile has a name");
  /* With nothing to list, the answer is an empty array, whereas the missing name above is nil. */
  vx_value *categories = send0(vault, "allDisplayedCategories");
  CHECK(vx_kind_of(categories) == VX_ARRAY && vx_count(categories) == 0, "categories out of nothing");

  /* Each value obtained above appears here once, including the error, which the caller owns. A
     value added to the scenario needs an entry too. */
  vx_value *owned[] = {loader_class, shared, again, empty, mixed, url_class, url, error, loaded, domain,
                       profile, vault, wrapped, name, categories};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}

/* Lets the block report which thread it ran on. The caller's thread is stored beforehand, because
   inside the block pthread_self gives the thread that is running it. */
struct queue_run {
  pthread_t caller;
  int ran;
  int on_caller;
};

static vx_value *record_run(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)selector, (void)args, (void)nargs;
  struct queue_run *run = context;
  run->ran += 1;
  run->on_caller = pthread_equal(run->caller, pthread_self());
  return vx_nil();
}

static vx_value *raise_range(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context, (void)selector, (void)args, (void)nargs;
  /* A foreign block raises by returning an exception value; no C-level jump is involved. */
  return vx_exception("NSRangeException", "index 3 beyond bounds");
}

int onepassword_queue_scenario(const char *database_path, char *failure, size_t failure_size) {
  vx_value *url = send1(vx_class("NSURL"), "fileURLWithPath:", vx_string(database_path));
  vx_value *database = vx_send(vx_class("OP4Database"), "initWithURL:", &url, 1, NULL);
  CHECK(vx_kind_of(database) == VX_OBJECT, "no fake database");

  /* on_caller starts at 1, so the thread check passes just when the block has run and found itself
     on another thread. */
  struct queue_run run = {pthread_self(), 0, 1};
  vx_value *block = vx_block(record_run, &run);
  /* The results are checked right after the call, and run lives on this stack, so the block has to
     finish before performOnDatabaseQueue returns. NULL means that nothing was raised. */
  vx_value *outcome = performOnDatabaseQueue(database, block);
  CHECK(outcome == NULL, "the block raised");
  CHECK(run.ran == 1, "the block ran %d times", run.ran);
  CHECK(!run.on_caller, "the block ran on the caller's thread, not the database's queue");

  vx_value *raising = vx_block(raise_range, NULL);
  /* The exception is raised on the queue and has to cross back to this thread as the return value,
     with its name intact. */
  vx_value *raised = performOnDatabaseQueue(database, raising);
  CHECK(raised != NULL && vx_kind_of(raised) == VX_EXCEPTION, "the exception did not come back");
  CHECK(strcmp(vx_exception_name(raised), "NSRangeException") == 0, "exception %s", vx_exception_name(raised));

  vx_value *owned[] = {url, database, block, raising, raised};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}

int onepassword_database_scenario(const char *database_path, char *failure, size_t failure_size) {
  vx_value *database_class = vx_class("OPKDatabase");
  CHECK(vx_kind_of(database_class) == VX_CLASS, "no class OPKDatabase");
  vx_value *shared = send0(database_class, "sharedDatabase");
  CHECK(strcmp(vx_class_name(shared), "OPKDatabase") == 0, "sharedDatabase is of class %s", vx_class_name(shared));

  vx_value *entries = send0(shared, "allDatabases");
  CHECK(vx_kind_of(entries) == VX_ARRAY && vx_count(entries) == 4, "not four databases");
  static const char *const names[] = {"Default (Local)", "Default (Team)", "App Store (Local)", "App Store (Team)"};
  for (size_t i = 0; i < 4; ++i) {
    vx_value *entry = vx_item(entries, i);
    vx_value *type = send0(entry, "databaseType");
    vx_value *entry_url = send0(entry, "databaseURL");
    vx_value *team = send0(entry, "isTeam");
    vx_value *name = send0(entry, "displayName");
    /* Types are single bits in list order: 1, 2, 4 and 8. Team entries are the odd ones, so entry
       2 has type 4, is no team database and is named "App Store (Local)". */
    CHECK(vx_uint_value(type) == (uint64_t)1 << i, "entry %zu has type %llu", i, (unsigned long long)vx_uint_value(type));
    CHECK(strcmp(vx_class_name(entry_url), "NSURL") == 0, "entry %zu has no URL", i);
    CHECK(vx_bool_value(team) == (int)(i % 2), "entry %zu is of the wrong kind", i);
    CHECK(strcmp(vx_string_value(name), names[i]) == 0, "entry %zu is named %s", i, vx_string_value(name));
    /* Each round owns five values, the entry from vx_item among them, and releases them before the
       next round reuses the names. */
    vx_value *parts[] = {entry, type, entry_url, team, name};
    for (size_t j = 0; j < 5; ++j) vx_release(parts[j]);
  }

  vx_value *url = send1(vx_class("NSURL"), "fileURLWithPath:", vx_string(database_path));
  vx_value *init_args[] = {url, vx_bool(0)};
  vx_value *database = vx_send(database_class, "initWithURL:isTeam:", init_args, 2, NULL);
  CHECK(strcmp(vx_class_name(database), "OPKDatabase") == 0, "initWithURL:isTeam: made a %s", vx_class_name(database));
  vx_value *error = NULL;
  /* The error slot fills the selector's one argument, so the count passed is 0. The expected
     message requires that the frameworks have not been loaded in this process by an earlier step. */
  vx_value *opened = vx_send(database, "openDatabaseAndMakeActiveWithError:", NULL, 0, &error);
  CHECK(vx_kind_of(opened) == VX_BOOL && vx_bool_value(opened) == 0, "a database opened without 1Password");
  CHECK(error != NULL, "no error says why");
  vx_value *description = send0(error, "localizedDescription");
  CHECK(strcmp(vx_string_value(description), "The 1Password frameworks are not loaded.") == 0, "error: %s",
        vx_string_value(description));

  vx_value *owned[] = {database_class, shared, entries, url, database, error, opened, description};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
