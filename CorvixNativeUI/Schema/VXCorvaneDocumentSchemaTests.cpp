/*
 * Checks the schema table against a hand-written list of types and counts, then runs its rows
 * against containers that work, fail, answer nonsense or are gone. Most tests follow one pattern:
 * for each type they make an accessor over a container, walk the rows of the type and its accessor
 * bases, and compare results, errors and the calls the container recorded. The sample values per
 * kind are shared by these tests, so a new value kind needs an entry there before its rows can be
 * tested. The death tests at the end cover the misuse that stops the program.
 */
#include "CorvixNativeUI/Schema/VXCorvaneDocumentSchema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Data/VXDataPropertyAccessorErrors.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataType.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentUnsafeReflectionDataContext.h"
#include "Platform/ObjC/Convert.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

using Schema = VXCorvaneDocumentSchema;
using Kind = Schema::ValueKind;

// Per value kind: the container's selectors, two values of the kind and one of another kind.
struct Sample {
  // The selector as the container records it; a test joins it with a space and the key to get the
  // expected call.
  const char* getter;
  const char* setter;
  objc::Value one;
  objc::Value two;
  // Must be refused by the kind's conversion, not merely differ from the other two values.
  objc::Value wrong;
};

// Built once on the first call and then shared, so the random UUID stays the same for the whole
// run. There is no entry for keyOnly, and at() throws for it; callers must leave such rows out.
const std::map<Kind, Sample>& samples() {
  // The values probe the edges of each kind: the largest int32, an int64 of 2 to the power 40 that
  // would not fit 32 bits, and empty data and arrays, which must count as values and not as nil.
  // The fractions 12.5 and -0.25 are exact in binary, so they can be compared with ==. Several
  // wrong values look right as text, such as "7" for a number, to show that nothing is parsed. The
  // wrong array holds numbers, so the elements have to be looked at too.
  static const std::map<Kind, Sample> all = {
      {Kind::string, {"stringForKey:error:", "setString:forKey:error:", "Server 1", "", 5}},
      {Kind::boolean, {"boolNumberForKey:error:", "setBool:forKey:error:", true, false, "yes"}},
      {Kind::int32, {"int32NumberForKey:error:", "setInt32:forKey:error:", std::int32_t{-7}, std::int32_t{2147483647}, "7"}},
      {Kind::int64, {"int64NumberForKey:error:", "setInt64:forKey:error:", std::int64_t{1} << 40, std::int64_t{-1}, "1"}},
      {Kind::double_, {"doubleNumberForKey:error:", "setDouble:forKey:error:", 12.5, -0.25, ns::Data::fromString("x")}},
      {Kind::date, {"dateForKey:error:", "setDate:forKey:error:", ns::Date(1000.5), ns::Date(-3), "2001-01-01"}},
      {Kind::uuid,
       {"uuidForKey:error:", "setUUID:forKey:error:", *ns::UUID::fromString("0B7C3E52-56C4-4C0B-9E0C-2F1D1D0A6B11"),
        ns::UUID::random(), "0B7C3E52-56C4-4C0B-9E0C-2F1D1D0A6B11"}},
      {Kind::data, {"dataForKey:error:", "setData:forKey:error:", ns::Data::fromString("key bytes"), ns::Data(), "bytes"}},
      {Kind::stringArray,
       {"stringArrayForKey:error:", "setStringArray:forKey:error:", objc::Array{"a", "b"}, objc::Array{},
        objc::Array{1, 2}}},
  };
  return all;
}

// Equal as values of the kind (a stored number may be of another width).
bool same(Kind kind, const objc::Value& a, const objc::Value& b) {
  switch (kind) {
    // Compares truth values, so numbers of different type but equal truth are the same here. The
    // isNumber tests come first to keep a text or nil from passing as false.
    case Kind::boolean: return a.isNumber() && b.isNumber() && a.boolValue() == b.boolValue();
    case Kind::int32:
    case Kind::int64: return a.isNumber() && b.isNumber() && a.int64Value() == b.int64Value();
    case Kind::double_: return a.isNumber() && b.isNumber() && a.doubleValue() == b.doubleValue();
    case Kind::stringArray:
      // Both sides must be arrays before their converted contents are compared; otherwise two
      // failed conversions could look equal.
      return a.array() && b.array() &&
             objc::from<std::vector<std::string>>(a) == objc::from<std::vector<std::string>>(b);
    default: return identical(a, b);
  }
}

// The rows an accessor of the type offers: its own and those of its accessor bases.
std::vector<const Schema::Row*> accessorRows(const Schema::Type& type) {
  // Follows accessorBase and not keyBase, because the two can differ: Object has no key base, yet
  // its accessor also offers the rows of Base. For Folder.Document the walk gathers 19 rows of its
  // own, 2 of Folder, 41 of Object and 63 of Base, 125 in all.
  std::vector<const Schema::Row*> rows;
  for (const Schema::Type* t = &type; t; t = t->accessorBase)
    for (const auto& row : t->rows)
      if (row.kind != Kind::keyOnly) rows.push_back(&row);
  return rows;
}

// What one type should look like in the table. A base or data type that is null in the table is
// written as an empty string here.
struct Expected {
  const char* keyBase;
  const char* accessorBase;
  const char* dataType;
  // Counts only the rows the type declares itself. A kind without rows must be left out, not
  // listed with 0, because the maps are compared as a whole.
  std::map<Kind, int> kinds;
};

TEST(VXCorvaneDocumentSchemaTests, TheTableHoldsEveryTypeWithItsBasesAndItsKeysByKind) {
  // The bases can't be derived from the dotted names: Connection.Management.VMware has Connection
  // as its base, not Connection.Management. When a key is added to the table, its type's count
  // here and the totals further down both have to change.
  const std::map<std::string, Expected> expected = {
      {"Base", {"", "", "base", {{Kind::string, 32}, {Kind::boolean, 25}, {Kind::date, 2}, {Kind::stringArray, 2},
        {Kind::int32, 1}, {Kind::uuid, 1}}}},
      {"Object", {"", "Base", "", {{Kind::boolean, 14}, {Kind::string, 12}, {Kind::int32, 7}, {Kind::uuid, 7},
        {Kind::data, 1}}}},
      {"ConfigElement", {"", "Base", "", {}}},
      {"Link", {"", "Base", "", {{Kind::int32, 1}, {Kind::uuid, 1}}}},
      {"Folder", {"Object", "Object", "folder", {{Kind::boolean, 2}}}},
      {"Folder.Document", {"Folder", "Folder", "document", {{Kind::string, 9}, {Kind::boolean, 6}, {Kind::int32, 3},
        {Kind::stringArray, 1}}}},
      {"Folder.DynamicFolder", {"Folder", "Folder", "dynamicFolder", {{Kind::string, 4}, {Kind::boolean, 3}}}},
      {"Folder.Trash", {"Folder", "Folder", "trash", {}}},
      {"Information", {"Base", "Base", "information", {{Kind::string, 1}}}},
      {"ToDo", {"Base", "Base", "todo", {{Kind::int32, 1}}}},
      {"AppSettings", {"Base", "Base", "appSettings", {{Kind::boolean, 162}, {Kind::string, 75}, {Kind::int32, 61},
        {Kind::stringArray, 13}, {Kind::double_, 2}, {Kind::date, 1}, {Kind::int64, 1}, {Kind::keyOnly, 1}}}},
      {"CrashReport", {"Base", "Base", "crashReport", {{Kind::string, 9}, {Kind::date, 1}}}},
      {"Gateway", {"Base", "Base", "", {{Kind::string, 5}, {Kind::int32, 2}, {Kind::uuid, 2}, {Kind::boolean, 1}}}},
      {"Gateway.CorvaneServer", {"Gateway", "Gateway", "corvaneServer", {{Kind::string, 5}, {Kind::int32, 4},
        {Kind::uuid, 1}}}},
      {"Gateway.SecureGateway", {"Gateway", "Gateway", "secureGateway", {{Kind::boolean, 1}}}},
      {"Gateway.RemoteDesktopGateway", {"Gateway", "Gateway", "remoteDesktopGateway", {{Kind::string, 4},
        {Kind::int32, 2}, {Kind::boolean, 1}, {Kind::uuid, 1}}}},
      {"Credential", {"Base", "Base", "credential", {{Kind::string, 6}, {Kind::int32, 4}, {Kind::stringArray, 1},
        {Kind::boolean, 1}, {Kind::data, 1}}}},
      {"Credential.DynamicCredential", {"Credential", "Credential", "dynamicCredential", {}}},
      {"Task", {"Base", "Base", "", {{Kind::string, 3}, {Kind::boolean, 2}, {Kind::int32, 1}, {Kind::uuid, 1}}}},
      {"Task.CommandTask", {"Task", "Task", "commandTask", {{Kind::string, 6}, {Kind::boolean, 3}}}},
      {"Task.KeySequenceTask", {"Task", "Task", "keySequenceTask", {{Kind::string, 1}, {Kind::int32, 1}}}},
      {"Connection", {"Object", "Object", "", {{Kind::int32, 12}, {Kind::boolean, 8}, {Kind::string, 3}}}},
      {"Connection.App", {"Connection", "Connection", "appConnection", {{Kind::boolean, 10}, {Kind::string, 6},
        {Kind::int32, 5}}}},
      {"Connection.VNC", {"Connection", "Connection", "vncConnection", {{Kind::int32, 15}, {Kind::boolean, 14},
        {Kind::string, 4}}}},
      {"Connection.Performance", {"Connection", "Connection", "performanceConnection", {{Kind::boolean, 10},
        {Kind::int32, 8}, {Kind::string, 6}, {Kind::stringArray, 1}}}},
      {"Connection.RemoteDesktop", {"Connection", "Connection", "remoteDesktopConnection", {{Kind::boolean, 58},
        {Kind::int32, 21}, {Kind::string, 18}, {Kind::uuid, 2}}}},
      {"Connection.Web", {"Connection", "Connection", "webConnection", {{Kind::boolean, 27}, {Kind::int32, 11},
        {Kind::string, 11}, {Kind::stringArray, 3}, {Kind::uuid, 1}}}},
      {"Connection.Terminal", {"Connection", "Connection", "terminalConnection", {{Kind::boolean, 113},
        {Kind::int32, 85}, {Kind::string, 78}, {Kind::stringArray, 9}, {Kind::double_, 3}, {Kind::uuid, 1}}}},
      {"Connection.FileTransfer", {"Connection", "Connection", "fileTransferConnection", {{Kind::string, 14},
        {Kind::boolean, 13}, {Kind::int32, 9}, {Kind::stringArray, 4}, {Kind::uuid, 1}}}},
      {"Connection.TeamViewer", {"Connection", "Connection", "teamViewerConnection", {{Kind::boolean, 2},
        {Kind::string, 1}, {Kind::int32, 1}}}},
      {"Connection.Management", {"Connection", "Connection", "", {{Kind::boolean, 7}, {Kind::string, 3},
        {Kind::int32, 2}}}},
      {"Connection.Management.VMware", {"Connection", "Connection", "vmwareConnection", {{Kind::boolean, 2},
        {Kind::int32, 2}}}},
      {"Connection.Management.WindowsEvents", {"Connection", "Connection", "windowsEventsConnection", {{Kind::int32, 8},
        {Kind::boolean, 3}, {Kind::date, 2}, {Kind::string, 1}}}},
      {"Connection.Management.WindowsProcesses", {"Connection", "Connection", "windowsProcessesConnection", {
        {Kind::boolean, 2}}}},
      {"Connection.Management.WindowsServices", {"Connection", "Connection", "windowsServicesConnection", {
        {Kind::boolean, 1}}}},
      {"Connection.Management.TerminalServices", {"Connection", "Connection", "terminalServicesConnection", {}}},
      {"Connection.Management.PowerShell", {"Connection", "Connection", "powerShellConnection", {{Kind::string, 20},
        {Kind::int32, 8}, {Kind::boolean, 3}}}},
      {"Connection.Management.HyperV", {"Connection", "Connection", "hyperVConnection", {{Kind::boolean, 3}}}},
  };
  // Turns a null base into the empty string used in the expected entries, so both cases go through
  // one comparison.
  const auto name = [](const Schema::Type* t) { return t ? std::string(t->name) : std::string(); };

  // Equal sizes, together with the lookup of each table name below, make sure that neither side
  // has a type the other lacks.
  ASSERT_EQ(Schema::types().size(), 38u);
  ASSERT_EQ(expected.size(), 38u);
  std::map<Kind, int> totals;
  std::vector<std::string> exceptions;
  for (const auto& type : Schema::types()) {
    SCOPED_TRACE(type.name);
    const auto it = expected.find(std::string(type.name));
    // Has to be an ASSERT, as the iterator is dereferenced in the next checks.
    ASSERT_NE(it, expected.end());
    // The lookup returns the first entry with the name, so a second entry of the same name would
    // fail here. It also shows that types() gives the same storage on each call.
    EXPECT_EQ(Schema::type(type.name), &type);
    EXPECT_EQ(name(type.keyBase), it->second.keyBase);
    EXPECT_EQ(name(type.accessorBase), it->second.accessorBase);
    // dataType is a function pointer that may be null, so it is tested before the call.
    EXPECT_EQ(type.dataType ? type.dataType()->rawValue() : "", it->second.dataType);
    std::map<Kind, int> kinds;
    // Starts anew for each type: a key may occur only once among a type's own rows, while a repeat
    // in another type is not looked at.
    std::map<std::string_view, int> seen;
    for (const auto& row : type.rows) {
      ++kinds[row.kind];
      ++totals[row.kind];
      // Gathered in table order, which the expected list below must follow; moving a type or row
      // can fail the test without any change of names.
      if (row.namingException) exceptions.push_back(std::string(row.typeName) + " " + std::string(row.property));
      EXPECT_EQ(++seen[row.key], 1) << row.key;
    }
    EXPECT_EQ(kinds, it->second.kinds);
    std::map<Kind, int> reflection;
    for (const auto& row : type.reflectionRows) ++reflection[row.kind];
    // Base alone declares reflection values, 11 + 4 + 1 + 1 = 17 of them; for other types the map
    // must be empty.
    const std::map<Kind, int> reflectionOfBase = {{Kind::string, 11}, {Kind::boolean, 4}, {Kind::int32, 1},
                                                  {Kind::data, 1}};
    EXPECT_EQ(reflection, type.name == "Base" ? reflectionOfBase : decltype(reflection)());
  }
  // Each row counts once, at the type that declares it, and not again for derived types. The 5
  // doubles, for example, are 2 of AppSettings and 3 of Connection.Terminal.
  const std::map<Kind, int> expectedTotals = {
      {Kind::boolean, 497}, {Kind::string, 337}, {Kind::int32, 275}, {Kind::stringArray, 34}, {Kind::uuid, 19},
      {Kind::date, 6},      {Kind::double_, 5},  {Kind::data, 2},     {Kind::int64, 1},        {Kind::keyOnly, 1}};
  EXPECT_EQ(totals, expectedTotals);  // 1177 key constants, 1176 with accessors
  EXPECT_EQ(exceptions, (std::vector<std::string>{
                            "Connection.RemoteDesktop tcpACKTimeout", "Connection.Terminal sshGSSAPILibraryOrder",
                            "Connection.Terminal sshXDisplayLocation", "Connection.Terminal sshX11AuthenticationProtocol",
                            "Connection.Terminal sshX11AuthorityFileForLocalDisplay"}));
  EXPECT_EQ(Schema::type("Folder.Missing"), nullptr);
  EXPECT_EQ(Schema::type("Base")->dataType(), VXCorvaneDocumentDataType::base());
}

TEST(VXCorvaneDocumentSchemaTests, EveryGetterAndSetterUsesItsKindUnderItsKey) {
  for (const auto& type : Schema::types()) {
    // A new container for each type, so no value or recorded call is left over from the type
    // before.
    const auto container = InMemoryDataContainer::make();
    const auto accessor = type.makeAccessor(container);
    ASSERT_EQ(accessor->dataContainer(), container);
    for (const Schema::Row* row : accessorRows(type)) {
      SCOPED_TRACE(std::string(type.name) + " " + std::string(row->key));
      const Sample& sample = samples().at(row->kind);
      const std::string key(row->key);
      container->put(key, sample.one);
      // Taken after the put, so that the difference shows just what the getter sends: exactly one
      // call.
      const auto before = container->calls().size();
      const auto read = row->get(*accessor);
      ASSERT_TRUE(read) << read.error()->localizedDescription();
      EXPECT_TRUE(same(row->kind, *read, sample.one));
      ASSERT_EQ(container->calls().size(), before + 1);
      // The parentheses make a std::string of the space and the key first; without them two char
      // pointers would be added, which does not compile.
      EXPECT_EQ(container->calls().back(), sample.getter + (" " + key));

      ASSERT_TRUE(row->set(*accessor, sample.two));
      ASSERT_EQ(container->calls().size(), before + 2);
      EXPECT_EQ(container->calls().back(), sample.setter + (" " + key));
      // The second sample differs from the first one put in, so a setter that reports success but
      // stores nothing is caught.
      EXPECT_TRUE(same(row->kind, *container->stored(key), sample.two));

      // A boolean read must answer with a real true, not with the stored number. The value 2 tells
      // the two apart, which 1 might not.
      if (row->kind == Kind::boolean) {
        container->put(key, 2);
        EXPECT_TRUE(identical(*row->get(*accessor), true));
      }
    }
  }
}

TEST(VXCorvaneDocumentSchemaTests, TheContainersErrorsPassThroughUnchanged) {
  const ns::ErrorRef refused = vx_errorWithDescription("Access denied by the document");
  for (const auto& type : Schema::types()) {
    const auto container = InMemoryDataContainer::make();
    const auto accessor = type.makeAccessor(container);
    for (const Schema::Row* row : accessorRows(type)) {
      SCOPED_TRACE(std::string(type.name) + " " + std::string(row->key));
      const Sample& sample = samples().at(row->kind);
      const std::string key(row->key);

      // Has to come before the key's first put, while the new container holds nothing under it.
      EXPECT_EQ(row->get(*accessor).error(), VXDataContainerErrors::valueNilError());  // missing: no default
      container->put(key, sample.wrong);
      EXPECT_EQ(row->get(*accessor).error(), VXDataContainerErrors::valueConversionError());

      // From here on the container refuses the key. Both directions must hand back this very error
      // in place of one of their own.
      container->failKey(key, refused);
      EXPECT_EQ(row->get(*accessor).error(), refused);
      EXPECT_EQ(row->set(*accessor, sample.one).error(), refused);

      // A failure for which the container supplies no error. The accessor must still provide one,
      // so a caller can rely on a failed result having an error that is not null.
      container->failKey(key, nullptr);
      const auto generic = row->get(*accessor);
      ASSERT_FALSE(generic);
      ASSERT_NE(generic.error(), nullptr);
      // Compared by description, so this does not ask for the same error object.
      EXPECT_EQ(generic.error()->localizedDescription(), VXDataContainerErrors::missingError()->localizedDescription());
      EXPECT_NE(row->set(*accessor, sample.one).error(), nullptr);
    }
  }
}

// A managed container that answers every value selector with a value of the wrong kind, a setter
// with something other than YES, and getters of some keys with nil and no error.
TEST(VXCorvaneDocumentSchemaTests, AForeignContainerAnsweringNonsenseFailsEveryCall) {
  int calls = 0;
  auto foreign = objc::ForeignObject::make({"VXDataContainer"}, [&](objc::Selector selector,
                                                                    std::span<const objc::Value> args) -> objc::Value {
    ++calls;
    const std::string_view name = selector.name();
    // Setters must be sorted out first: their first argument is the value, while the next line
    // reads it as the key. The answer is text and no boolean, so it must not pass for success.
    if (name.starts_with("set")) return "YES";
    if (objc::from<std::string>(args[0]).ends_with("FromParent")) return objc::Value();
    // The general answer at the end is a text, which would be a valid string, so this selector
    // needs a value of another kind.
    if (name == "stringForKey:error:") return objc::Array{"not", "text"};
    // An array whose first element is fine and whose second is a number: one bad element must fail
    // the whole read.
    if (name == "stringArrayForKey:error:") return objc::Array{"fine", 3};
    return "nonsense";
  });
  const auto container = objc::from<objc::Ref<VXDataContainer>>(objc::Value(foreign));
  for (const auto& type : Schema::types()) {
    const auto accessor = type.makeAccessor(container);
    for (const Schema::Row* row : accessorRows(type)) {
      SCOPED_TRACE(std::string(type.name) + " " + std::string(row->key));
      const auto read = row->get(*accessor);
      ASSERT_FALSE(read);
      ASSERT_NE(read.error(), nullptr);
      // For these keys the container gave nil and no error, so the test asks only for some error;
      // the other reads got a value of the wrong kind and must say so.
      if (!row->key.ends_with("FromParent")) {
        EXPECT_EQ(read.error(), VXDataContainerErrors::valueConversionError());
      }
      const auto written = row->set(*accessor, samples().at(row->kind).one);
      ASSERT_FALSE(written);
      EXPECT_NE(written.error(), nullptr);
    }
  }
  // Guards against passing without the container ever being asked.
  EXPECT_GT(calls, 0);
}

TEST(VXCorvaneDocumentSchemaTests, WithoutItsContainerEveryCallFailsWithTheSharedErrorAndSendsNothing) {
  int calls = 0;
  auto foreign = objc::ForeignObject::make({"VXDataContainer"}, [&](objc::Selector, std::span<const objc::Value>) {
    ++calls;
    return objc::Value();
  });
  // Two accessors per type, in table order: one whose container goes away later and one that never
  // had any. The loop below relies on this order.
  std::vector<objc::Ref<VXDataPropertyAccessors::Base>> accessors;
  for (const auto& type : Schema::types()) {
    accessors.push_back(type.makeAccessor(objc::from<objc::Ref<VXDataContainer>>(objc::Value(foreign))));
    accessors.push_back(type.makeAccessor(nullptr));
  }
  // Drops the test's own reference. The accessors must not keep the container alive, or the nil
  // checks below would fail.
  foreign.reset();

  const ns::ErrorRef& gone = VXDataPropertyAccessorErrors::dataContainerNilError();
  const auto context = VXCorvaneDocumentUnsafeReflectionDataContext::make("", objc::Value());
  std::size_t checked = 0;
  for (std::size_t i = 0; i < accessors.size(); ++i) {
    // Maps the pairs back to their type: accessors 0 and 1 belong to type 0, accessors 2 and 3 to
    // type 1, and so on.
    const auto& type = Schema::types()[i / 2];
    EXPECT_EQ(accessors[i]->dataContainer(), nullptr);
    for (const Schema::Row* row : accessorRows(type)) {
      SCOPED_TRACE(std::string(type.name) + " " + std::string(row->key));
      EXPECT_EQ(row->get(*accessors[i]).error(), gone);
      EXPECT_EQ(row->set(*accessors[i], samples().at(row->kind).one).error(), gone);
      ++checked;
    }
    // Reflection values must give the same error as ordinary ones, with no attempt to enter the
    // context first.
    for (const Schema::Type* t = &type; t; t = t->accessorBase)
      for (const auto& row : t->reflectionRows) EXPECT_EQ(row.get(*accessors[i], context).error(), gone);
  }
  // A low bound that only shows the loops did run. The 63 rows of Base alone, met by two accessors
  // for each of 38 types, make 4788.
  EXPECT_GT(checked, 1000u);
  EXPECT_EQ(calls, 0);
}

TEST(VXCorvaneDocumentSchemaTests, EveryReflectionValueIsReadUnderTheGivenContextWithItsKindAndKey) {
  const auto context = VXCorvaneDocumentUnsafeReflectionDataContext::make("Export", "token");
  const ns::ErrorRef refused = vx_errorWithDescription("Not authorised");
  std::size_t checked = 0;
  for (const auto& type : Schema::types()) {
    const auto container = InMemoryDataContainer::make();
    // Shared by all rows of the type, which is why the calls below are counted from a mark and not
    // from zero.
    const auto accessor = type.makeAccessor(container);
    // A type's accessor offers the reflection values of its bases.
    for (const Schema::Type* t = &type; t; t = t->accessorBase) {
      for (const auto& row : t->reflectionRows) {
        SCOPED_TRACE(std::string(type.name) + " " + std::string(row.key));
        const Sample& sample = samples().at(row.kind);
        const std::string key(row.key);
        container->put(key, sample.one);
        const auto before = container->calls().size();
        const auto read = row.get(*accessor, context);
        ASSERT_TRUE(read) << read.error()->localizedDescription();
        EXPECT_TRUE(same(row.kind, *read, sample.one));
        EXPECT_EQ(container->lastContext(), context);
        // A copy of the record, so that both new entries can be looked at by index.
        const auto calls = container->calls();
        ASSERT_EQ(calls.size(), before + 2);
        // The order matters: the context is entered first and the value read inside it, which
        // makes two calls where an ordinary getter makes one.
        EXPECT_EQ(calls[before], "withinContext:action:error: unsafeReflection");
        EXPECT_EQ(calls[before + 1], sample.getter + (" " + key));

        // A wrong kind must give the same conversion error as it does outside a context.
        container->put(key, sample.wrong);
        EXPECT_EQ(row.get(*accessor, context).error(), VXDataContainerErrors::valueConversionError());
        ++checked;
      }
    }
    // Stays in force for this container, so it can only come after all successful reads. The
    // values are still stored, yet each read must now fail with the refusal.
    container->refuseContexts(refused);
    for (const Schema::Type* t = &type; t; t = t->accessorBase)
      for (const auto& row : t->reflectionRows) EXPECT_EQ(row.get(*accessor, context).error(), refused);
  }
  // Base declares all 17 values and is in the accessor chain of each of the 38 types once, which
  // gives 646 checks.
  EXPECT_EQ(checked, 17u * 38u);
}

TEST(VXCorvaneDocumentSchemaTests, TheDescriptionsSettersTakeOnlyValuesOfTheirKind) {
  // One container serves all types, since no call should reach it; the check at the end then
  // covers every row at once.
  const auto container = InMemoryDataContainer::make();
  for (const auto& type : Schema::types()) {
    const auto accessor = type.makeAccessor(container);
    // Only the type's own rows: the outer loop comes to the bases as types of their own.
    for (const auto& row : type.rows) {
      if (row.kind == Kind::keyOnly) continue;
      SCOPED_TRACE(row.key);
      // nil is refused like any wrong kind, so a setter can't be used to remove a value.
      EXPECT_EQ(row.set(*accessor, objc::Value()).error(), VXDataContainerErrors::valueConversionError());
      EXPECT_EQ(row.set(*accessor, samples().at(row.kind).wrong).error(), VXDataContainerErrors::valueConversionError());
    }
  }
  // The conversion has to fail before anything is sent, so a refused value leaves no trace in the
  // container.
  EXPECT_TRUE(container->calls().empty());
}

TEST(VXCorvaneDocumentSchemaDeathTests, ARowsGetterOnAnAccessorOfAnotherTypeStops) {
  const auto credential = Schema::type("Credential")->makeAccessor(InMemoryDataContainer::make());
  // Credential derives from Base and not from Folder, so the cast to the row's type gives null.
  const auto& folderRow = Schema::type("Folder")->rows[0];
  EXPECT_DEATH((void)folderRow.get(*credential), "the accessor is not a Folder accessor");
  const auto* appSettings = Schema::type("AppSettings");
  const auto keyOnly = std::ranges::find(appSettings->rows, Kind::keyOnly, &Schema::Row::kind);
  // Makes sure the row exists before it is dereferenced inside the death statement.
  ASSERT_NE(keyOnly, appSettings->rows.end());
  // The accessor has the right type, so only the missing getter can be the cause of the stop. A
  // null container will do, as the program ends before it is used.
  EXPECT_DEATH((void)keyOnly->get(*appSettings->makeAccessor(nullptr)),
               "the key SortDefaultCriteria of AppSettings has no accessor");
  const auto& reflectionRow = Schema::type("Base")->reflectionRows[0];
  // The root accessor class is not the schema type named Base but lies above it, so it offers none
  // of that type's rows. The null context is never looked at, because the type check comes first.
  const VXDataPropertyAccessors::Base root(nullptr);
  EXPECT_DEATH((void)reflectionRow.get(root, nullptr), "the accessor is not a Base accessor");
}

}  // namespace
