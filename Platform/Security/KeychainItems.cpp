/*
 * Reads, stores and deletes password items in the desktop's Secret Service with blocking libsecret
 * calls. The copy, store and delete functions start from search(), which opens the default
 * collection and returns it together with the service's items; except when listing, matching()
 * then picks the item whose account equals the query's. No search result is kept between calls;
 * the one lasting object is the constant schema. libsecret failures arrive as a GError, which
 * statusOf() turns into an OSStatus and frees.
 */
#include "Platform/Security/KeychainItems.h"

#include <libsecret/secret.h>

#include <memory>

namespace ns {

namespace {

// Bus calls give up after this long, so a Secret Service that stops answering cannot hang a caller.
constexpr int busTimeoutMilliseconds = 10000;

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
// Takes over the reference that a libsecret get or create call hands to its caller. A null result
// needs no special care, because unique_ptr does not run its deleter on null.
template <class T>
using GRef = std::unique_ptr<T, ObjectUnref>;

struct TableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Table = std::unique_ptr<GHashTable, TableUnref>;

// Secrets live in libsecret's non-pageable memory, wiped when the last reference goes.
struct ValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using Value = std::unique_ptr<SecretValue, ValueUnref>;

struct ItemListFree {
  // Drops each item's reference along with the list, so a SecretItem pointer taken from the list
  // is borrowed and must not outlive it.
  void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
};
using ItemList = std::unique_ptr<GList, ItemListFree>;

constexpr const char* serviceAttribute = "service";
constexpr const char* accountAttribute = "account";

const SecretSchema* schema() {
  static const SecretSchema instance = [] {
    // Value-initialising zeroes the unused attribute slots; the first slot with a null name ends
    // the list that libsecret reads.
    SecretSchema made{};
    made.name = keychainSchemaName;
    // With no flags set the schema name takes part in matching, so items stored under another
    // schema are not found even if their attributes agree.
    made.flags = SECRET_SCHEMA_NONE;
    made.attributes[0] = {serviceAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
    made.attributes[1] = {accountAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return made;
  }();
  return &instance;
}

// Consumes the error: it is freed here, so a caller must not touch it afterwards. A null error, or
// one not listed below, such as a bus timeout, becomes errSecNotAvailable.
OSStatus statusOf(GError* error) {
  OSStatus status = errSecNotAvailable;
  if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
    status = errSecUserCanceled;
  else if (error && g_error_matches(error, SECRET_ERROR, SECRET_ERROR_NO_SUCH_OBJECT))
    status = errSecItemNotFound;
  else if (error && g_error_matches(error, SECRET_ERROR, SECRET_ERROR_ALREADY_EXISTS))
    status = errSecDuplicateItem;
  if (error) g_error_free(error);
  return status;
}

// The timeout belongs to one proxy object, so the service, the collection and each item found are
// set separately.
void bound(gpointer proxy) { g_dbus_proxy_set_default_timeout(G_DBUS_PROXY(proxy), busTimeoutMilliseconds); }

// The default collection, unlocked.
std::expected<GRef<SecretCollection>, OSStatus> defaultCollection() {
  GError* error = nullptr;
  const GRef<SecretService> service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error));
  if (!service) return std::unexpected(statusOf(error));
  bound(service.get());
  GRef<SecretCollection> collection(
      secret_collection_for_alias_sync(service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error));
  // libsecret also returns null without an error when no collection has the default alias;
  // statusOf(nullptr) then gives errSecNotAvailable.
  if (!collection) return std::unexpected(statusOf(error));
  bound(collection.get());
  if (secret_collection_get_locked(collection.get())) return std::unexpected(errSecNotAvailable);
  return collection;
}

// Copies the string out, because the table that owns it is released on return. A missing attribute
// gives nullopt, which stays distinct from an empty string.
std::optional<std::string> attribute(SecretItem* item, const char* name) {
  const Table attributes(secret_item_get_attributes(item));
  const auto* value = static_cast<const char*>(g_hash_table_lookup(attributes.get(), name));
  return value ? std::optional<std::string>(value) : std::nullopt;
}

Table serviceAttributes(const std::string& service) {
  // The keys are string constants and get no free function; the values are released with g_free,
  // so whatever is inserted must come from g_strdup or another GLib allocation.
  Table attributes(g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, g_free));
  g_hash_table_insert(attributes.get(), const_cast<char*>(serviceAttribute), g_strdup(service.c_str()));
  return attributes;
}

// Keeps the collection beside its items because storeGenericPasswordData() creates a new item in
// that same collection.
struct Search {
  GRef<SecretCollection> collection;
  ItemList items;
};

// The service's items; the Secret Service matches attribute subsets, so the account is filtered here.
std::expected<Search, OSStatus> search(const std::string& service) {
  auto collection = defaultCollection();
  if (!collection) return std::unexpected(collection.error());
  const Table attributes = serviceAttributes(service);
  GError* error = nullptr;
  // SECRET_SEARCH_ALL is needed because libsecret otherwise returns just the first match, which
  // may belong to another account. Secrets are not requested here, so they have to be loaded per
  // item later.
  GList* found =
      secret_collection_search_sync(collection->get(), schema(), attributes.get(), SECRET_SEARCH_ALL, nullptr, &error);
  // An empty result is a null list with no error, so the error and not the list tells a failure
  // from finding nothing.
  if (error) return std::unexpected(statusOf(error));
  for (GList* entry = found; entry; entry = entry->next) bound(entry->data);
  return Search{std::move(*collection), ItemList(found)};
}

// Returns the first item with an equal account, borrowed from the search, or null. Two absent
// accounts compare equal: a query for "ann" skips both "bob" and an item without an account, while
// a query without an account takes only the latter.
SecretItem* matching(const Search& search, const GenericPasswordQuery& query) {
  for (GList* entry = search.items.get(); entry; entry = entry->next) {
    auto* item = static_cast<SecretItem*>(entry->data);
    if (attribute(item, accountAttribute) == query.account) return item;
  }
  return nullptr;
}

Value secretValue(const Data& secret) {
  // An empty buffer may have no address; libsecret wants one.
  const auto* bytes = secret.empty() ? "" : reinterpret_cast<const gchar*>(secret.data());
  // The length is passed explicitly, so a secret containing NUL bytes is stored whole.
  return Value(secret_value_new(bytes, static_cast<gssize>(secret.size()), "text/plain"));
}

}  // namespace

std::expected<std::vector<GenericPasswordAttributes>, OSStatus> copyGenericPasswords(const std::string& service) {
  auto found = search(service);
  if (!found) return std::unexpected(found.error());
  std::vector<GenericPasswordAttributes> items;
  for (GList* entry = found->items.get(); entry; entry = entry->next) {
    auto* item = static_cast<SecretItem*>(entry->data);
    items.push_back({attribute(item, serviceAttribute).value_or(service), attribute(item, accountAttribute)});
  }
  // Finding nothing is reported as a status, so a successful result holds at least one item.
  if (items.empty()) return std::unexpected(errSecItemNotFound);
  return items;
}

std::expected<Data, OSStatus> copyGenericPasswordData(const GenericPasswordQuery& query) {
  auto found = search(query.service);
  if (!found) return std::unexpected(found.error());
  SecretItem* item = matching(*found, query);
  if (!item) return std::unexpected(errSecItemNotFound);
  GError* error = nullptr;
  // The search brought no secrets along, so without this call secret_item_get_secret() would have
  // nothing to return.
  if (!secret_item_load_secret_sync(item, nullptr, &error)) return std::unexpected(statusOf(error));
  const Value value(secret_item_get_secret(item));
  if (!value) return std::unexpected(errSecNotAvailable);
  gsize length = 0;
  const gchar* bytes = secret_value_get(value.get(), &length);
  return Data(bytes, length);
}

OSStatus storeGenericPasswordData(const GenericPasswordQuery& query, const Data& secret) {
  auto found = search(query.service);
  if (!found) return found.error();
  const Value value = secretValue(secret);
  GError* error = nullptr;
  if (SecretItem* item = matching(*found, query)) {
    // Only the secret changes; the item keeps its attributes and label.
    if (!secret_item_set_secret_sync(item, value.get(), nullptr, &error)) return statusOf(error);
    return errSecSuccess;
  }
  // Without an account the attribute is left out rather than stored empty, so that matching()
  // finds the item again for a query without an account.
  const Table attributes = serviceAttributes(query.service);
  if (query.account)
    g_hash_table_insert(attributes.get(), const_cast<char*>(accountAttribute), g_strdup(query.account->c_str()));
  const GRef<SecretItem> created(secret_item_create_sync(found->collection.get(), schema(), attributes.get(),
                                                         query.service.c_str(), value.get(), SECRET_ITEM_CREATE_NONE,
                                                         nullptr, &error));
  return created ? errSecSuccess : statusOf(error);
}

// Removes at most one item, the first that matching() returns; other accounts of the service stay.
OSStatus deleteGenericPassword(const GenericPasswordQuery& query) {
  auto found = search(query.service);
  if (!found) return found.error();
  SecretItem* item = matching(*found, query);
  if (!item) return errSecItemNotFound;
  GError* error = nullptr;
  return secret_item_delete_sync(item, nullptr, &error) ? errSecSuccess : statusOf(error);
}

std::optional<std::string> keychainErrorMessage(OSStatus status) {
  switch (status) {
    case errSecItemNotFound:
      return "The specified item could not be found in the keychain.";
    case errSecDuplicateItem:
      return "The specified item already exists in the keychain.";
    case errSecUserCanceled:
      return "The user cancelled the operation.";
    case errSecNotAvailable:
      return "No keychain is available: no Secret Service answered, or its default collection is locked.";
    default:
      return std::nullopt;
  }
}

}  // namespace ns
