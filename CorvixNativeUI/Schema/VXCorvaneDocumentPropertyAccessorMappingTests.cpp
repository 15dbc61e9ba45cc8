/*
 * Checks how a container's data type leads to an accessor class. A table written out by hand gives
 * the expected class for each type, the schema supplies that class's factory, and the dynamic type
 * of both accessors must match. The other tests cover types without an entry, a null container, a
 * foreign container whose answer changes between calls, and many threads choosing at once.
 */
#include "CorvixNativeUI/Schema/VXCorvaneDocumentPropertyAccessorMapping.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "CorvixNativeUI/Data/VXDataPropertyAccessorErrors.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataGenerated.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataType.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentSchema.h"
#include "Platform/ObjC/Convert.h"
#include "Platform/ObjC/ForeignObject.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

namespace Accessors = VXDataPropertyAccessors::CorvaneDocument;
using objc::Ref;

// The class each document data type gets, by the type's dotted name.
const std::map<std::string, std::string>& classByDataType() {
  // Written out rather than derived from the mapping, so an error in the mapping cannot hide in
  // the expected values. "base" is left out because it has no entry of its own.
  static const std::map<std::string, std::string> all = {
      {"folder", "Folder"},
      {"document", "Folder.Document"},
      {"dynamicFolder", "Folder.DynamicFolder"},
      {"trash", "Folder.Trash"},
      {"information", "Information"},
      {"todo", "ToDo"},
      {"appSettings", "AppSettings"},
      {"crashReport", "CrashReport"},
      {"corvaneServer", "Gateway.CorvaneServer"},
      {"secureGateway", "Gateway.SecureGateway"},
      {"remoteDesktopGateway", "Gateway.RemoteDesktopGateway"},
      {"credential", "Credential"},
      {"dynamicCredential", "Credential.DynamicCredential"},
      {"commandTask", "Task.CommandTask"},
      {"keySequenceTask", "Task.KeySequenceTask"},
      {"remoteDesktopConnection", "Connection.RemoteDesktop"},
      {"vncConnection", "Connection.VNC"},
      {"terminalConnection", "Connection.Terminal"},
      {"webConnection", "Connection.Web"},
      {"fileTransferConnection", "Connection.FileTransfer"},
      {"teamViewerConnection", "Connection.TeamViewer"},
      {"vmwareConnection", "Connection.Management.VMware"},
      {"windowsEventsConnection", "Connection.Management.WindowsEvents"},
      {"windowsProcessesConnection", "Connection.Management.WindowsProcesses"},
      {"windowsServicesConnection", "Connection.Management.WindowsServices"},
      {"terminalServicesConnection", "Connection.Management.TerminalServices"},
      {"powerShellConnection", "Connection.Management.PowerShell"},
      {"hyperVConnection", "Connection.Management.HyperV"},
      {"appConnection", "Connection.App"},
      {"performanceConnection", "Connection.Performance"},
  };
  return all;
}

Ref<InMemoryDataContainer> containerOf(const std::string& dataType) {
  auto container = InMemoryDataContainer::make();
  // The type is made anew from its raw value instead of taken from the shared ones, so tests using
  // this helper also depend on lookup by raw value.
  container->setDataType(VXDataType::make(dataType));
  return container;
}

TEST(VXCorvaneDocumentPropertyAccessorMappingTests, EachDocumentDataTypeYieldsItsClass) {
  const auto& mapping = Accessors::dataTypeToPropertyAccessorTypeMapping();
  // There are 31 document data types, and all but "base" have an entry, which makes 30. As each of
  // the 30 rows above is also looked up below, the map can hold nothing else.
  EXPECT_EQ(mapping.size(), 30u);
  // The same address on a second call shows that the map is not built again.
  EXPECT_EQ(&mapping, &Accessors::dataTypeToPropertyAccessorTypeMapping());
  for (const auto& [rawValue, typeName] : classByDataType()) {
    SCOPED_TRACE(rawValue);
    const auto* type = VXCorvaneDocumentSchema::type(typeName);
    ASSERT_NE(type, nullptr);
    // The map's keys are the shared data types.
    const auto entry = mapping.find(VXDataType::make(rawValue));
    ASSERT_NE(entry, mapping.end());
    ASSERT_NE(type->dataType, nullptr);
    // The lookup used a type made apart, but the key found must be the one the schema names for
    // this class.
    EXPECT_EQ(entry->first, type->dataType());

    const auto container = containerOf(rawValue);
    const Ref<Accessors::Base> accessor = Accessors::propertyAccessor(container);
    ASSERT_NE(accessor, nullptr);
    const auto expected = type->makeAccessor(container);
    // typeid of the dereferenced accessor gives its actual class, so an accessor of a base or
    // derived class would fail here, which a dynamic_cast would not always show.
    EXPECT_EQ(typeid(*accessor), typeid(*expected));
    EXPECT_EQ(accessor->dataContainer(), container);
    EXPECT_EQ(container->calls(), std::vector<std::string>{});  // choosing reads nothing by key
  }
}

TEST(VXCorvaneDocumentPropertyAccessorMappingTests, ADataTypeMadeApartFindsItsClassByRawValue) {
  const auto accessor = containerOf("windowsEventsConnection")->corvaneDocumentPropertyAccessor();
  EXPECT_EQ(typeid(*accessor), typeid(Accessors::Connection::Management::WindowsEvents));
  EXPECT_NE(dynamic_cast<const Accessors::Connection*>(accessor.get()), nullptr);
  // WindowsEvents is only nested in Management, so this cast gives null while the one to
  // Connection succeeds.
  EXPECT_EQ(dynamic_cast<const Accessors::Connection::Management*>(accessor.get()), nullptr);
}

TEST(VXCorvaneDocumentPropertyAccessorMappingTests, EverythingElseGetsExactlyABaseAccessor) {
  // The match is exact: "Folder" differs from "folder" in case and "folder " by a trailing space,
  // so neither finds the entry.
  for (const char* rawValue : {"base", "", "nonsense", "Folder", "folder "}) {
    SCOPED_TRACE(rawValue);
    const auto container = containerOf(rawValue);
    const auto accessor = container->corvaneDocumentPropertyAccessor();
    EXPECT_EQ(typeid(*accessor), typeid(Accessors::Base));
    // Falling back costs only the specific class: the accessor is still bound to the container it
    // was asked for.
    EXPECT_EQ(accessor->dataContainer(), container);
  }
  // A native container that names no data type at all.
  const auto unnamed = InMemoryDataContainer::make();
  unnamed->setDataType(nullptr);
  EXPECT_EQ(typeid(*unnamed->corvaneDocumentPropertyAccessor()), typeid(Accessors::Base));
}

TEST(VXCorvaneDocumentPropertyAccessorMappingTests, WithoutAContainerTheBaseAccessorFailsCleanly) {
  // Even without a container the result is an accessor and not null, so callers need no null
  // check; the failure shows up as an error when a property is read or written.
  const auto accessor = Accessors::propertyAccessor(nullptr);
  ASSERT_NE(accessor, nullptr);
  EXPECT_EQ(typeid(*accessor), typeid(Accessors::Base));
  EXPECT_EQ(accessor->name().error(), VXDataPropertyAccessorErrors::dataContainerNilError());
  EXPECT_EQ(accessor->setFavorite(true).error(), VXDataPropertyAccessorErrors::dataContainerNilError());
}

// Uses a container that exists only as a message handler, and changes its data type between calls
// to show that the type is not remembered.
TEST(VXCorvaneDocumentPropertyAccessorMappingTests, AForeignContainerIsAskedItsDataTypeAtEveryCall) {
  objc::Value answer = objc::to(VXCorvaneDocumentDataType::terminalConnection());
  int asked = 0;
  // The handler captures by reference, so the test can change the answer and read the count later.
  // Both variables are declared first and thus outlive the object that uses them.
  auto foreign = objc::ForeignObject::make({"VXDataContainer"}, [&](objc::Selector selector,
                                                                    std::span<const objc::Value>) -> objc::Value {
    if (selector.name() != "dataType") return objc::Value();
    ++asked;
    return answer;
  });
  const auto container = objc::from<Ref<VXDataContainer>>(objc::Value(foreign));
  const auto terminal = container->corvaneDocumentPropertyAccessor();
  EXPECT_EQ(typeid(*terminal), typeid(Accessors::Connection::Terminal));
  // The accessor must hold the adapter that was asked, not a second one made for the same foreign
  // object.
  EXPECT_EQ(terminal->dataContainer(), container);
  EXPECT_NE(container->corvaneDocumentPropertyAccessor(), terminal);  // a new accessor each time

  answer = objc::to(VXCorvaneDocumentDataType::credential());
  EXPECT_EQ(typeid(*container->corvaneDocumentPropertyAccessor()), typeid(Accessors::Credential));
  // One that answers no data type gets a Base accessor.
  answer = objc::Value();
  EXPECT_EQ(typeid(*container->corvaneDocumentPropertyAccessor()), typeid(Accessors::Base));
  // The accessor was asked for four times: once for the terminal, once for the comparison with it,
  // once as credential and once with no type. One question each makes 4, so nothing else asks for
  // the data type.
  EXPECT_EQ(asked, 4);
}

// A container's data type leads to a Terminal accessor, and that one object then reads properties
// its base classes share with other kinds of entry.
TEST(VXCorvaneDocumentPropertyAccessorMappingTests, ATerminalAccessorReadsKeysOfEachLevelFromOneContainer) {
  const auto container = containerOf("terminalConnection");
  container->put("URI", "ssh://host");
  container->put("Name", "Build server");
  container->put("Port", 2222);
  const auto terminal = std::dynamic_pointer_cast<Accessors::Connection::Terminal>(
      container->corvaneDocumentPropertyAccessor());
  ASSERT_NE(terminal, nullptr);
  EXPECT_EQ(terminal->uri(), "ssh://host");
  EXPECT_EQ(terminal->name(), "Build server");
  EXPECT_EQ(terminal->port(), 2222);
  // The first entry is already the read of "URI", so choosing the accessor left no trace in the
  // log.
  EXPECT_EQ(container->calls(), (std::vector<std::string>{"stringForKey:error: URI", "stringForKey:error: Name",
                                                          "int32NumberForKey:error: Port"}));

  // A new type affects the next accessor only. The terminal accessor made above remains a
  // Terminal, as an object's class is fixed when it is made.
  container->setDataType(VXCorvaneDocumentDataType::todo());
  EXPECT_EQ(typeid(*container->corvaneDocumentPropertyAccessor()), typeid(Accessors::ToDo));
}

// Thirty threads, one for each data type, choose accessors from the one shared map, which they
// only read.
TEST(VXCorvaneDocumentPropertyAccessorMappingTests, ThreadsChoosingAtOnceEachGetTheirClass) {
  std::vector<std::string> rawValues;
  for (const auto& [rawValue, typeName] : classByDataType()) rawValues.push_back(rawValue);
  // Each thread counts in its own element. Separate int elements may be written at the same time
  // without a lock, which would not be true of a vector<bool>.
  std::vector<int> right(rawValues.size(), 0);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < rawValues.size(); ++i) {
    // The index is captured by value, because the loop goes on changing i while the threads run;
    // everything else is shared by reference and outlives them.
    threads.emplace_back([&, i] {
      const auto container = containerOf(rawValues[i]);
      const auto* type = VXCorvaneDocumentSchema::type(classByDataType().at(rawValues[i]));
      for (int n = 0; n < 50; ++n) {
        const auto accessor = Accessors::propertyAccessor(container);
        // Adds one for each round with the right class, so a thread that never goes wrong ends at
        // 50.
        right[i] += typeid(*accessor) == typeid(*type->makeAccessor(container)) ? 1 : 0;
      }
    });
  }
  // The counts may be read only after all threads are joined.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(right, std::vector<int>(rawValues.size(), 50));
}

}  // namespace
