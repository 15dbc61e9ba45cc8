/*
 * Walks a managed store object by reflection and checks what it finds: its type, a read-only user
 * name, two integers, a boolean and a list of documents. The helpers look up a property by name
 * and turn its managed value into a platform value, which the test then checks for kind and
 * content. Errors from the managed side travel back to the caller as failures, while a missing
 * property or a wrong value stops the program through ns::fatal. The checks run in a fixed order
 * and the first failure ends them, so the log shows how far the store got.
 */
#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETPropertyProtocol.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETValueConversion.h"
#include "CorvixNativeUI/Tests/RuntimeTests/VXRuntimeTests.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/Null.h"

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The login name of the user running the process; empty when the system knows none.
std::string loginName() {
  // sysconf gives -1 when the system states no limit, and 16384 bytes are the starting size then.
  // The size is only a first guess: the lookup below doubles it while the entry does not fit, for
  // example from 16384 to 32768.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  while (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) buffer.resize(buffer.size() * 2);
  // pw_name points into buffer, so the text has to be copied before buffer is destroyed on return.
  return found ? std::string(found->pw_name) : std::string();
}

[[noreturn]] void notFound(const char* owner, const std::string& name) {
  ns::fatal(fmt::format("Failed to find property on {} named {}", owner, quoted(name)));
}

// The property of the object's type, looked up afresh; nullptr when the object has no type or the
// type has no such property.
objc::Ref<VXDotNETPropertyProtocol> propertyOf(VXDotNETObjectProtocol& object, const std::string& name) {
  const auto type = object.type();
  return type ? type->property(name) : nullptr;
}

// The platform value of the property on the object: nil for a managed null or no value; the managed
// program's error unchanged.
ns::Result<objc::Value> read(VXDotNETPropertyProtocol& property, const objc::Ref<VXDotNETObjectProtocol>& object) {
  auto value = property.get(object);
  if (!value) return ns::failure(std::move(value.error()));
  if (!*value) return objc::Value();
  ns::ErrorRef error;
  objc::Value platform = (*value)->objcValueWithError(error);
  // The error counts only when the conversion gave nil; a nil without an error is passed on as a
  // plain nil value.
  if (platform.isNil() && error) return ns::failure(std::move(error));
  if (ns::Null::isNull(platform)) return objc::Value();
  return platform;
}

// A store property that must hold the 32-bit integer 2.
ns::Result<std::int32_t> storeNumber(const objc::Ref<VXDotNETObjectProtocol>& store, const std::string& name) {
  const auto property = propertyOf(*store, name);
  if (!property) notFound("CorvaneStore", name);
  auto value = read(*property, store);
  if (!value) return ns::failure(std::move(value.error()));
  // A boolean is turned away before the conversion, so a managed true ends in the "Failed to get"
  // message and not in the comparison with 2.
  const auto number = value->isNumber() && !value->isBoolean() ? VXDotNETValueAs<std::int32_t>(*value) : std::nullopt;
  if (!number) ns::fatal("Failed to get " + name);
  if (*number != 2) ns::fatal(fmt::format("Unexpected {}: {} (Expected: 2)", name, *number));
  return *number;
}

}  // namespace

// The store is dereferenced at once, so the caller must pass one that is not null; the driver
// checks this before the call.
ns::Result<void> VXRuntimeTests::testDotNETTypes(const objc::Ref<VXDotNETObjectProtocol>& store) {
  const auto type = store->type();
  if (!type) return ns::failure(vx_errorWithDescription("The CorvaneStore object has no managed type"));
  log("Type Name: " + type->name() + "; Type Full Name: " + type->fullName() + ";");
  for (const auto& name : type->propertyNames()) log("Property Name: " + name);

  const std::string userName = "CurrentUserName";
  const auto property = type->property(userName);
  if (!property) notFound("CorvaneStore", userName);
  if (!property->canRead()) ns::fatal("Can't read " + quoted(userName));
  if (property->canWrite()) ns::fatal("Shouldn't be able to write " + quoted(userName));
  auto value = property->get(store);
  if (!value) return ns::failure(std::move(value.error()));
  if (!*value) ns::fatal(quoted(userName) + " is nil");
  const auto valueType = (*value)->type();
  if (!valueType) ns::fatal(quoted(userName) + ".type is nil");
  if (valueType->fullName() != "System.String")
    ns::fatal(quoted(userName) + ".type.fullName should be " + quoted("System.String"));
  ns::ErrorRef refusal;
  // The store itself serves as the value to write, because only the refusal matters here; the
  // error text is not looked at.
  if (property->set(store, store, refusal)) ns::fatal("Shouldn't be able to set a value to " + quoted(userName));
  log("Failed to set value to " + quoted(userName) + " as expected");

  auto current = read(*property, store);
  if (!current) return ns::failure(std::move(current.error()));
  const std::string expected = loginName();
  const std::string* text = current->string();
  // text is null when the value is nil or not a string, and that fails even if the expected name
  // is empty.
  if (!text || *text != expected)
    ns::fatal("currentUserName (" + quoted(text ? *text : std::string()) + ") doesn't match expectedUserName (" +
              quoted(expected) + ")");

  auto version = storeNumber(store, "StoreVersion");
  if (!version) return ns::failure(std::move(version.error()));
  log(fmt::format("Store Version: {}", *version));
  auto platform = storeNumber(store, "Platform");
  if (!platform) return ns::failure(std::move(platform.error()));
  log(fmt::format("Platform: {}", *platform));

  const auto connected = propertyOf(*store, "IsConnected");
  if (!connected) notFound("CorvaneStore", "IsConnected");
  auto isConnected = read(*connected, store);
  if (!isConnected) return ns::failure(std::move(isConnected.error()));
  // Either truth value passes, but a number such as 1 does not.
  if (!isConnected->isBoolean()) ns::fatal("Failed to get IsConnected");

  const auto documentsProperty = propertyOf(*store, "CorvaneDocuments");
  if (!documentsProperty) notFound("CorvaneStore", "CorvaneDocuments");
  auto documentsValue = read(*documentsProperty, store);
  if (!documentsValue) return ns::failure(std::move(documentsValue.error()));
  const auto documents = VXDotNETValueAs<std::vector<objc::Ref<VXDotNETObjectProtocol>>>(*documentsValue);
  if (!documents) ns::fatal("Failed to get CorvaneDocuments");
  // An empty list passes without logging a line. Each name is looked up through its own document's
  // type, and the first managed error ends the loop.
  for (const auto& document : *documents) {
    const auto nameProperty = propertyOf(*document, "Name");
    if (!nameProperty) notFound("CorvaneDocument", "Name");
    auto name = read(*nameProperty, document);
    if (!name) return ns::failure(std::move(name.error()));
    if (!name->string()) ns::fatal("Failed to get CorvaneDocument.Name");
    log("Document Name: " + quoted(*name->string()));
  }
  return {};
}
