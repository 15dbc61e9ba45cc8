/*
 * Dumps a data container and everything below it to the run's log, checking the container's access
 * rules on the way. For each container it reads the common properties, then the reflection values
 * under an authorised context, then proves that an unauthorised one is refused and that two routes
 * to the modification date agree. The accessor's dynamic type decides which further properties are
 * logged, and the children follow by recursion. A failed read ends the walk and is returned, while
 * a broken access or lookup rule stops the program through ns::fatal.
 */
#include <fmt/format.h>

#include <mutex>
#include <optional>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Data/VXDataPropertyAccessorErrors.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataGenerated.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentTemporaryDataContext.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentUnsafeReflectionDataContext.h"
#include "CorvixNativeUI/Tests/RuntimeTests/VXRuntimeTests.h"
#include "CorvixNativeUI/Tests/RuntimeTests/VXRuntimeTestsText.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {

namespace Accessors = VXDataPropertyAccessors::CorvaneDocument;
using Text = VXRuntimeTestsText;

// Only the length is checked: a default phrase edited to 35 characters stops the build.
static_assert(std::char_traits<char>::length(VXRuntimeTests::defaultReflectionAuthentication) == 36);

}  // namespace

// Reads the setting anew on each call, so a changed phrase takes effect with the next container
// dumped. The text pointer is used only while the local setting is alive, and the result is a
// copy.
std::string VXRuntimeTests::reflectionAuthentication() {
  const objc::Value setting = ns::UserDefaults::standardUserDefaults()->objectForKey(reflectionAuthenticationKey);
  if (const std::string* text = setting.string()) return *text;
  return defaultReflectionAuthentication;
}

// Visits a container before its children, so a parent's lines come first in the log. Whatever was
// logged before a failure stays there.
ns::Result<void> VXRuntimeTests::recursivelyPrintDataContainerInfo(const objc::Ref<VXDataContainer>& dataContainer) {
  if (!dataContainer) return ns::failure(VXDataPropertyAccessorErrors::dataContainerNilError());
  const auto accessor = dataContainer->corvaneDocumentPropertyAccessor();
  // Kept for the task check further down, which looks the container up again by this ID.
  const ns::UUID id = dataContainer->id();
  // The reads here share one pattern: test the result, return its error, and only then move the
  // value out, because a failed result has no value to take.
  auto nameRead = accessor->name();
  if (!nameRead) return ns::failure(std::move(nameRead.error()));
  const std::string name = std::move(*nameRead);
  auto favoriteRead = accessor->favorite();
  if (!favoriteRead) return ns::failure(std::move(favoriteRead.error()));
  const bool favorite = std::move(*favoriteRead);
  auto createdRead = accessor->created();
  if (!createdRead) return ns::failure(std::move(createdRead.error()));
  const ns::Date created = std::move(*createdRead);

  // The two contexts differ only in their authentication: the phrase in one, nil in the other. A
  // different outcome for the same key is therefore due to the authentication.
  const auto authorised =
      VXCorvaneDocumentUnsafeReflectionDataContext::make("", objc::Value(reflectionAuthentication()));
  const auto unauthorised = VXCorvaneDocumentUnsafeReflectionDataContext::make("", objc::Value());
  auto listInfoPathRead = accessor->listInfoPath(authorised);
  if (!listInfoPathRead) return ns::failure(std::move(listInfoPathRead.error()));
  const std::string listInfoPath = std::move(*listInfoPathRead);
  auto objectTypeRead = accessor->objectType(authorised);
  if (!objectTypeRead) return ns::failure(std::move(objectTypeRead.error()));
  const std::string objectType = std::move(*objectTypeRead);
  auto isDefaultSettingRead = accessor->isDefaultSetting(authorised);
  if (!isDefaultSettingRead) return ns::failure(std::move(isDefaultSettingRead.error()));
  const bool isDefaultSetting = std::move(*isDefaultSettingRead);
  log(fmt::format("Name: {}; Favorite: {}; ID: {}; Created: {}; Object Type: {}; ListInfoPath: {}; IsDefaultSetting: {}",
                  name, Text::boolean(favorite), id.uuidString(), Text::date(created), objectType, listInfoPath,
                  Text::boolean(isDefaultSetting)));

  // Asks for the value that was just read successfully under the authorised context, so a missing
  // value does not explain a failure here. It goes straight to the container by key, without the
  // accessor.
  const auto leaked = dataContainer->stringWithinContext("ListInfoPath", unauthorised);
  // Success is the broken case here, and too serious to return as an ordinary error.
  if (leaked) ns::fatal("Should not get access to reflection property!");
  log("Access to reflection property was rejected as expected: " + leaked.error()->localizedDescription());

  const auto& temporary = VXCorvaneDocumentTemporaryDataContext::shared();
  // The action may outlive this call in a container that keeps it, so it owns its slot.
  struct Slot {
    // Guards the date, since a container that keeps the action might run it on another thread
    // while this call compares.
    std::mutex mutex;
    std::optional<ns::Date> modified;
  };
  const auto slot = std::make_shared<Slot>();
  // A weak reference, so a container that keeps the action does not keep this object alive too. It
  // is empty unless a shared reference owns this object; the action would then return at once and
  // the comparison below would fail.
  const std::weak_ptr<const objc::Object> weakSelf = weak_from_this();
  const VXDataContainer::Action action = [slot, weakSelf](const objc::Ref<VXDataContainer>& container) {
    const auto self = std::static_pointer_cast<const VXRuntimeTests>(weakSelf.lock());
    if (!self) return;
    // A null container is turned into the usual nil error, so both kinds of failure take the one
    // logging path below.
    auto modified = container ? container->corvaneDocumentPropertyAccessor()->modified()
                              : ns::Result<ns::Date>(ns::failure(VXDataPropertyAccessorErrors::dataContainerNilError()));
    // The action returns nothing, so it can only log the error. The slot then stays empty, which
    // the comparison below treats as a mismatch.
    if (!modified) {
      self->log("Error while running runtime tests (withinContext): " + modified.error()->description(),
                VXLogLevel::error);
      return;
    }
    self->log("Modified: " + Text::date(*modified));
    const std::lock_guard lock(slot->mutex);
    slot->modified = *modified;
  };
  // A success here says that the context was granted, not that the action ran; the slot shows
  // that.
  if (auto granted = dataContainer->withinContext(temporary, action); !granted)
    return ns::failure(VXDataContainerErrors::orMissing(std::move(granted.error())));
  // The second route to the same date: one call that names the key and the context, with no action
  // of the caller's own.
  auto modifiedRead = dataContainer->dateWithinContext("Modified", temporary);
  if (!modifiedRead) return ns::failure(std::move(modifiedRead.error()));
  const ns::Date modified = std::move(*modifiedRead);
  {
    const std::lock_guard lock(slot->mutex);
    // An empty optional is unequal to any date. If the action never ran or its read failed, the
    // program stops here just as it does for two different dates, so the action must have finished
    // by now.
    if (slot->modified != modified) ns::fatal("modifiedFromWithinContextClosure != modifiedFromTemporaryContext");
  }

  // The blocks from here on each test the accessor's type on their own, so an accessor is logged
  // by every block whose type it has, and by none if it has none of them.
  if (const auto credential = std::dynamic_pointer_cast<Accessors::Credential>(accessor)) {
    auto userNameRead = credential->userName();
    if (!userNameRead) return ns::failure(std::move(userNameRead.error()));
    const std::string userName = std::move(*userNameRead);
    auto autoFillMappingRead = credential->autoFillMapping();
    if (!autoFillMappingRead) return ns::failure(std::move(autoFillMappingRead.error()));
    const auto autoFillMapping = std::move(*autoFillMappingRead);
    auto privateKeyContentRead = credential->privateKeyContent();
    if (!privateKeyContentRead) return ns::failure(std::move(privateKeyContentRead.error()));
    const ns::Data privateKeyContent = std::move(*privateKeyContentRead);
    log("Credential UserName: " + userName + "; AutoFillMappings: " + Text::stringArray(autoFillMapping) +
        "; PrivateKeyContent: " + Text::byteCount(privateKeyContent));
  }
  if (const auto connection = std::dynamic_pointer_cast<Accessors::Connection>(accessor)) {
    auto uriRead = connection->uri();
    if (!uriRead) return ns::failure(std::move(uriRead.error()));
    const std::string uri = std::move(*uriRead);
    // Stays 0 for a connection that is neither a terminal nor a remote desktop, so "Port: 0" in
    // the log can mean that no port was read.
    std::int32_t port = 0;
    // The two types keep their port under different properties, port and rdpPort, so each needs
    // its own cast.
    if (const auto terminal = std::dynamic_pointer_cast<Accessors::Connection::Terminal>(accessor)) {
      auto read = terminal->port();
      if (!read) return ns::failure(std::move(read.error()));
      port = *read;
    } else if (const auto remoteDesktop = std::dynamic_pointer_cast<Accessors::Connection::RemoteDesktop>(accessor)) {
      auto read = remoteDesktop->rdpPort();
      if (!read) return ns::failure(std::move(read.error()));
      port = *read;
    }
    log(fmt::format("Connection URI: {}; Port: {}", uri, port));
  }
  if (const auto todo = std::dynamic_pointer_cast<Accessors::ToDo>(accessor)) {
    auto titleRead = todo->name();
    if (!titleRead) return ns::failure(std::move(titleRead.error()));
    const std::string title = std::move(*titleRead);
    auto descriptionRead = todo->description();
    if (!descriptionRead) return ns::failure(std::move(descriptionRead.error()));
    const std::string description = std::move(*descriptionRead);
    auto statusRead = todo->status();
    if (!statusRead) return ns::failure(std::move(statusRead.error()));
    const std::int32_t status = std::move(*statusRead);
    log(fmt::format("To-Do Title: {}; Description: {}; Status: {}", title, description, status));
  }
  if (const auto task = std::dynamic_pointer_cast<Accessors::Task::CommandTask>(accessor)) {
    auto commandLineRead = task->commandLineOSX();
    if (!commandLineRead) return ns::failure(std::move(commandLineRead.error()));
    const std::string commandLine = std::move(*commandLineRead);
    auto argumentsRead = task->argumentsOSX();
    if (!argumentsRead) return ns::failure(std::move(argumentsRead.error()));
    const std::string arguments = std::move(*argumentsRead);
    // Unlike the other lines of the dump, which use the default verbose level, this one is logged
    // as information under the application category.
    log("Task Command Line: " + commandLine + "; Arguments: " + arguments, VXLogLevel::information,
        VXLogCategory::application());
    // A command task named Ping also serves as the probe for lookup by ID: the store must return a
    // container for the same ID that is again a command task with the same name.
    if (name == "Ping") {
      const auto store = dataContainer->dataStore();
      if (!store) ns::fatal("Error: Couldn't find the same ping object again by looking it up by its ID");
      auto foundRead = store->dataContainer(id);
      if (!foundRead) return ns::failure(std::move(foundRead.error()));
      const auto found = std::move(*foundRead);
      // The lookup can succeed and still yield nil, which is returned as an error of its own
      // before the container is used.
      if (!found) return ns::failure(vx_errorWithDescription("The data store found a nil container for the ID"));
      const auto again = std::dynamic_pointer_cast<Accessors::Task::CommandTask>(found->corvaneDocumentPropertyAccessor());
      if (!again) ns::fatal("Error: Couldn't get a property accessor for the ping object");
      auto againName = again->name();
      if (!againName) return ns::failure(std::move(againName.error()));
      // Names are compared rather than object identity, so a store may return a different object
      // for the same entry.
      if (*againName != name) ns::fatal("Error: Ping object resolved via ID doesn't have the same name");
    }
  }

  // Containers that cannot have children end the recursion here and are never asked for a list.
  if (!dataContainer->canHaveChildren()) return {};
  auto childrenRead = dataContainer->children();
  if (!childrenRead) return ns::failure(std::move(childrenRead.error()));
  const auto children = std::move(*childrenRead);
  for (const auto& child : children) {
    // Caught before the recursion, which would report only a nil container and not that a parent
    // had listed it.
    if (!child) return ns::failure(vx_errorWithDescription("The data container listed a child that is nil"));
    // The first failure ends the whole walk: if the second of three children fails, the third is
    // not visited, and each caller up to the root returns the same error.
    if (auto dumped = recursivelyPrintDataContainerInfo(child); !dumped) return dumped;
  }
  return {};
}
