/*
 * Checks that a plug-in info backed by a managed object gives typed native values, and what a
 * reader gets when a value is not there. A FakeDotNETObject plays the managed side: a test fills
 * it with properties, wraps its proxy with VXDotNETPluginInfo::make and reads through C++ members
 * or runtime selectors. An optional property that cannot be delivered reads as nullopt or nil; a
 * required one ends the process, hence the death tests. The last test goes the other way and reads
 * an object written in C through the VXPluginInfo protocol.
 */
#include "CorvixNativeUI/Plugin/PluginInfo/VXDotNETPluginInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CorvixNativeUI/Intercom/Managed/VXDotNETPropertyProtocol.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"
#include "Platform/ObjC/Convert.h"
#include "Platform/ObjC/ForeignObject.h"
#include "testsupport/FakeDotNETObject.h"

namespace {

using objc::Ref;

// Written in capitals because the tests compare it with the text uuidString() gives back.
constexpr const char* pluginID = "6B29FC40-CA47-1067-B31D-00DD010662DA";

// Builds the version through the runtime and hands the new handle to the caller, after releasing
// the class and both arguments. The major number is sent unsigned, so it must not be negative: the
// cast would wrap -1 to a huge value.
vx_value* version(int64_t major, int64_t minor) {
  vx_value* cls = vx_class("VXSemanticVersion");
  vx_value* args[] = {vx_uint(static_cast<uint64_t>(major)), vx_int(minor)};
  vx_value* made = vx_send(cls, "initWithMajor:minor:", args, 2, nullptr);
  for (vx_value* v : args) vx_release(v);
  vx_release(cls);
  return made;
}

vx_value* strings(std::initializer_list<const char*> items) {
  std::vector<vx_value*> values;
  for (const char* item : items) values.push_back(vx_string(item));
  // The array is built before the strings are released, so it has to keep its own hold on them. An
  // empty list passes a size of 0 and gives an empty array, not null.
  vx_value* array = vx_array(values.data(), values.size());
  for (vx_value* v : values) vx_release(v);
  return array;
}

// The seven required properties; the optional ones are added by each test.
void addRequired(FakeDotNETObject& fake) {
  fake.addProperty("ID", vx_uuid(pluginID));
  fake.addProperty("Name", vx_string("SSH Tools"));
  fake.addProperty("Version", version(2, 1));
  fake.addProperty("VersionForDisplay", vx_string("2.1 (beta)"));
  fake.addProperty("MinAppVersion", version(6, 0));
  fake.addProperty("MaxAppVersion", version(7, 0));
  fake.addProperty("MarkedAsIncompatibleInRepository", vx_bool(0));
}

TEST(VXDotNETPluginInfoTests, EveryPropertyIsReadFromItsManagedProperty) {
  FakeDotNETObject fake("PluginInfo", "Corvane.PluginInfo");
  addRequired(fake);
  fake.addProperty("Description", vx_string("Tools for SSH sessions"));
  fake.addProperty("ShortDescription", vx_string("SSH tools"));
  fake.addProperty("SupportedProtocols", strings({"SSH", "Telnet"}));
  fake.addProperty("PublisherEMail", vx_string("plugins@example.org"));
  fake.addProperty("Icon48Data", vx_string("iVBORw0KGgo="));
  // Present but empty, in contrast to "Frameworks", which is not added at all: the first must read
  // as an empty list, the second as nullopt.
  fake.addProperty("PluginFrameworks", strings({}));
  const auto info = VXDotNETPluginInfo::make(fake.proxy());

  EXPECT_EQ(info->id().uuidString(), pluginID);
  EXPECT_EQ(info->name(), "SSH Tools");
  EXPECT_EQ(info->pluginDescription(), "Tools for SSH sessions");
  EXPECT_EQ(info->shortDescription(), "SSH tools");
  EXPECT_EQ(info->supportedProtocols(), (std::vector<std::string>{"SSH", "Telnet"}));
  EXPECT_EQ(info->version()->string(), "2.1");
  EXPECT_EQ(info->versionForDisplay(), "2.1 (beta)");
  EXPECT_EQ(info->minAppVersion()->string(), "6.0");
  EXPECT_EQ(info->maxAppVersion()->string(), "7.0");
  EXPECT_FALSE(info->markedAsIncompatibleInRepository());
  EXPECT_EQ(info->publisherEMail(), "plugins@example.org");
  EXPECT_EQ(info->icon48Data(), "iVBORw0KGgo=");
  EXPECT_EQ(info->pluginFrameworks(), std::vector<std::string>{});
  // Missing from the managed type: absent.
  for (const auto& absent : {info->objectTypeName(), info->pluginURL(), info->bundleURL(), info->updateURL(),
                             info->publisherName(), info->publisherURL(), info->supportURL(), info->supportEMail(),
                             info->licenseType(), info->licenseURL(), info->icon256Data(), info->releaseNotesURL()})
    EXPECT_EQ(absent, std::nullopt);
  EXPECT_EQ(info->frameworks(), std::nullopt);
  // The printed form is the object's, not the plug-in's description.
  EXPECT_NE(info->description(), "Tools for SSH sessions");
}

// Covers four ways to have no value: never added (Description), null (PublisherName), the wrong
// type (SupportedProtocols, Frameworks) and a getter that fails (LicenseType). They all read as
// nullopt, so a caller cannot tell them apart.
TEST(VXDotNETPluginInfoTests, AnOptionalPropertyIsAbsentWhenNullMissingOrOfAnotherType) {
  FakeDotNETObject fake;
  addRequired(fake);
  fake.addNullProperty("PublisherName");
  // One element of the wrong type spoils the whole list: "SSH" with the number 22 reads as absent,
  // not as a list holding just "SSH".
  vx_value* mixed[] = {vx_string("SSH"), vx_int(22)};
  fake.addProperty("SupportedProtocols", vx_array(mixed, 2));
  for (vx_value* v : mixed) vx_release(v);
  fake.addProperty("Frameworks", vx_string("Core"));
  fake.addFailingProperty("LicenseType", FakeDotNETObject::makeError("Managed", 5, "not readable"));
  const auto info = VXDotNETPluginInfo::make(fake.proxy());
  EXPECT_EQ(info->pluginDescription(), std::nullopt);
  EXPECT_EQ(info->publisherName(), std::nullopt);
  EXPECT_EQ(info->supportedProtocols(), std::nullopt);
  EXPECT_EQ(info->frameworks(), std::nullopt);
  EXPECT_EQ(info->licenseType(), std::nullopt);
}

// Guards against caching: the info is made and read once before the managed name changes, and the
// second read must still give the new name.
TEST(VXDotNETPluginInfoTests, EachReadSeesTheManagedObjectAsItIsNow) {
  FakeDotNETObject fake;
  addRequired(fake);
  const auto info = VXDotNETPluginInfo::make(fake.proxy());
  EXPECT_EQ(info->name(), "SSH Tools");
  ns::ErrorRef error;
  // The new name is set through the managed type's property, so the value must first be wrapped as
  // a managed object's proxy, like the object it is set on.
  const auto renamed = FakeDotNETObject::proxyOf(fake.makeValue(vx_string("SSH Tools Pro")));
  ASSERT_TRUE(fake.proxy()->type()->property("Name")->set(renamed, fake.proxy(), error));
  EXPECT_EQ(info->name(), "SSH Tools Pro");
}

TEST(VXDotNETPluginInfoTests, TheRuntimeFormsAreThePlatformValues) {
  FakeDotNETObject fake;
  addRequired(fake);
  fake.addProperty("SupportedProtocols", strings({"RDP"}));
  const auto info = VXDotNETPluginInfo::make(fake.proxy());
  // From here the info is used as a runtime object, so the answers pass through the registered
  // selectors and their conversions rather than straight through the C++ members.
  const objc::Value object(info);
  EXPECT_TRUE(info->objcClass().conformsTo("VXPluginInfo"));
  EXPECT_EQ(info->objcClass().name(), "VXDotNETPluginInfo");

  const auto send = [&](const char* selector) { return objc::send(object, selector); };
  // Asserted, not merely expected, because the next line dereferences the pointer.
  ASSERT_NE(send("id").uuid(), nullptr);
  EXPECT_EQ(send("id").uuid()->uuidString(), pluginID);
  EXPECT_TRUE(send("description").isNil());  // the plug-in has none
  EXPECT_TRUE(send("shortDescription").isNil());
  EXPECT_EQ(objc::from<std::vector<std::string>>(send("supportedProtocols")), std::vector<std::string>{"RDP"});
  EXPECT_TRUE(send("frameworks").isNil());
  EXPECT_TRUE(identical(send("markedAsIncompatibleInRepository"), false));
  const auto version = objc::from<Ref<VXSemanticVersion>>(send("version"));
  EXPECT_EQ(version->string(), "2.1");
}

// Shows that a required property is checked when it is read and not when the info is made, and
// that the message names the managed property, "ID", rather than the selector "id".
TEST(VXDotNETPluginInfoDeathTests, ARequiredPropertyNotDeliveredStopsTheProgram) {
  FakeDotNETObject fake;
  addRequired(fake);
  FakeDotNETObject caseOnly;
  caseOnly.addProperty("Id", vx_uuid(pluginID));  // names match exactly: "Id" is not "ID"
  caseOnly.addProperty("Name", vx_string("Other"));
  FakeDotNETObject textID;
  textID.addProperty("ID", vx_string(pluginID));  // a UUID must arrive as a UUID object
  const auto info = VXDotNETPluginInfo::make(fake.proxy());
  // The info is made inside the death statement, so the whole chain runs in the child process and
  // the test itself goes on.
  EXPECT_DEATH((void)VXDotNETPluginInfo::make(caseOnly.proxy())->id(), "\"ID\" has no value");
  EXPECT_DEATH((void)VXDotNETPluginInfo::make(textID.proxy())->id(), "\"ID\" has no value");
  EXPECT_DEATH((void)VXDotNETPluginInfo::make(caseOnly.proxy())->versionForDisplay(), "\"VersionForDisplay\"");
  // The same object that fails for its ID still gives its name: a missing property stops the read
  // of that property alone.
  EXPECT_EQ(VXDotNETPluginInfo::make(caseOnly.proxy())->name(), "Other");
}

TEST(VXDotNETPluginInfoDeathTests, TheManagedProgramCannotMakeOneByName) {
  vx_value* cls = vx_class("VXDotNETPluginInfo");
  // Confirms first that the name gives a class, so that the death below comes from sending "init"
  // and not from a failed lookup.
  ASSERT_EQ(vx_kind_of(cls), VX_CLASS);
  // The release matters only if the call returns, in which case the death test fails anyway.
  EXPECT_DEATH(vx_release(vx_send(cls, "init", nullptr, 0, nullptr)), "VXDotNETPluginInfo");
  vx_release(cls);
}

// A plug-in info written in C, as the managed program hands its own over.
vx_value* answerInfo(void*, const char* selector, vx_value* const*, size_t) {
  // Each answer is a newly made handle that this function does not release, so it passes to
  // whoever sent the selector.
  if (std::strcmp(selector, "id") == 0) return vx_uuid(pluginID);
  if (std::strcmp(selector, "name") == 0) return vx_string("From C");
  if (std::strcmp(selector, "version") == 0 || std::strcmp(selector, "minAppVersion") == 0 ||
      std::strcmp(selector, "maxAppVersion") == 0)
    return version(1, 4);
  if (std::strcmp(selector, "versionForDisplay") == 0) return vx_string("1.4");
  if (std::strcmp(selector, "description") == 0) return vx_string("Written in C");
  if (std::strcmp(selector, "markedAsIncompatibleInRepository") == 0) return vx_bool(1);
  if (std::strcmp(selector, "frameworks") == 0) return strings({"A", "B"});
  // Null is the answer to the remaining selectors, such as "shortDescription" and
  // "pluginFrameworks", which the test below expects to read as nullopt.
  return nullptr;
}

TEST(VXDotNETPluginInfoTests, AnInfoWrittenInCIsReadThroughTheProtocol) {
  ASSERT_TRUE(vx_protocol_exists("VXPluginInfo"));
  const char* protocols[] = {"VXPluginInfo"};
  vx_value* object = vx_foreign_object(protocols, 1, answerInfo, nullptr);
  // Converting to the protocol type gives native code the same interface as a native info, so the
  // members below end up as selectors sent to answerInfo.
  const auto info = objc::from<Ref<VXPluginInfo>>(FakeDotNETObject::received(object));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->id().uuidString(), pluginID);
  EXPECT_EQ(info->name(), "From C");
  EXPECT_EQ(info->version()->string(), "1.4");
  // The selector "description" arrives under the member name pluginDescription, so the plug-in's
  // text is not mistaken for a printed form of the object.
  EXPECT_EQ(info->pluginDescription(), "Written in C");
  EXPECT_EQ(info->shortDescription(), std::nullopt);
  EXPECT_TRUE(info->markedAsIncompatibleInRepository());
  EXPECT_EQ(info->frameworks(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(info->pluginFrameworks(), std::nullopt);
  // Released only after the last read, so the object is there for as long as info is used.
  vx_release(object);
}

}  // namespace
