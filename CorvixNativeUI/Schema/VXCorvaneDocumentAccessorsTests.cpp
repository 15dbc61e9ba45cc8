/*
 * Checks the generated accessors for document data in two stages. While compiling, static
 * assertions pin key spellings, getter and setter names, value kinds and the shape of both class
 * trees. At run time, a getter or setter turns into one selector with one key sent to the
 * container, and the in-memory container logs it, so tests compare the log, in order, with the
 * expected strings. No container is shared between tests, since its log only grows with each call.
 * The last test runs an accessor over a container written in C, where who holds the object matters
 * as much as its values.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Data/VXDataPropertyAccessorErrors.h"
#include "CorvixNativeUI/Data/testdata/c_data_container.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataGenerated.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataType.h"
#include "Platform/ObjC/Registration.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

namespace Keys = VXDataKeys::CorvaneDocument;
namespace Accessors = VXDataPropertyAccessors::CorvaneDocument;
using objc::Ref;

// The two trees: Object's key class is a root of its own, while its accessor derives from Base's.
template <class K>
concept HasNameKey = requires { K::name; };
template <class K>
concept HasUriKey = requires { K::uri; };
template <class K>
concept HasCredentialModeKey = requires { K::credentialMode; };
// The probe calls the getter on a const reference, so the concept holds only for a getter that is
// itself const. The key concepts above name a static constant and need no object.
template <class A>
concept HasName = requires(const A& a) { a.name(); };
template <class A>
concept HasCredentialMode = requires(const A& a) { a.credentialMode(); };

// The constant must equal the stored key to the letter. The ending follows the key and not one
// house style: credentialId stands for "CredentialId", while rdsGatewayID stands for
// "RDSGatewayID".
static_assert(Keys::Object::credentialId == "CredentialId");
static_assert(Keys::Object::rdsGatewayID == "RDSGatewayID");
static_assert(Keys::Object::credentialUsername == "CredentialUsername");
// Having an accessor's getter does not mean having its key constant: name() works on an Object
// accessor, but Keys::Object::name does not compile. The same holds for App and Trash below, while
// Keys::Credential does offer name.
static_assert(!HasNameKey<Keys::Object> && HasName<Accessors::Object>);
static_assert(HasUriKey<Keys::Connection::App> && HasCredentialModeKey<Keys::Connection::App>);
static_assert(!HasNameKey<Keys::Connection::App> && !HasNameKey<Keys::Folder::Trash>);
static_assert(HasNameKey<Keys::Credential> && !HasCredentialModeKey<Keys::Credential>);
// Credential hangs directly off the Base side: what Object adds, such as credentialMode, must not
// show up in it or in DynamicCredential.
static_assert(std::is_base_of_v<Accessors::Base, Accessors::Credential>);
static_assert(!std::is_base_of_v<Accessors::Object, Accessors::Credential>);
static_assert(!HasCredentialMode<Accessors::Credential::DynamicCredential>);
static_assert(HasCredentialMode<Accessors::Folder::Trash> && HasName<Accessors::Folder::Trash>);
// The document accessors' Base itself sits on the general accessor Base, so code written for any
// schema's accessors can take these too.
static_assert(std::is_base_of_v<VXDataPropertyAccessors::Base, Accessors::Base>);
// Key classes are used through their names alone, as in Keys::Base::id, and cannot be default
// constructed.
static_assert(!std::is_default_constructible_v<Keys::Base> && !std::is_default_constructible_v<Keys::Folder::Document>);

// Setters keep the key letter for letter.
template <class A, class V>
concept HasSetURL = requires(const A& a, V v) { a.setURL(v); };
// The second half matters as much as the first: Connection's property is uri, so its setter is
// setURI, and a setURL there would point to a wrongly formed name.
static_assert(HasSetURL<Accessors::Credential, std::string> && !HasSetURL<Accessors::Connection, std::string>);
static_assert(requires(const Accessors::Connection& c) {
  c.uri();
  c.setURI(std::string());
});
// These calls stand in a requires-expression, so they must compile but are never run. They pair a
// lowered getter with a setter in the key's capitals, as osName() with setOSName() for "OSName".
static_assert(requires(const Accessors::CrashReport& r) {
  r.osName();
  r.setOSName(std::string());
  r.setReferenceID(std::string());
  r.description();
  r.id();
  r.setID(ns::UUID());
});
static_assert(Keys::Credential::url == "URL" && Keys::CrashReport::osName == "OSName" && Keys::Base::id == "ID");

// The five keys whose property lowers only the first of two abbreviations; their setters still carry
// the key. Other runs of capitals follow the rule, and a lower-case key keeps its name.
static_assert(Keys::Connection::RemoteDesktop::tcpACKTimeout == "TCPACKTimeout");
static_assert(Keys::Connection::Terminal::sshGSSAPILibraryOrder == "SSHGSSAPILibraryOrder");
static_assert(Keys::Connection::Terminal::sshXDisplayLocation == "SSHXDisplayLocation");
static_assert(Keys::Connection::Terminal::sshX11AuthenticationProtocol == "SSHX11AuthenticationProtocol");
static_assert(Keys::Connection::Terminal::sshX11AuthorityFileForLocalDisplay == "SSHX11AuthorityFileForLocalDisplay");
// From here on the whole leading run is lowered, up to the capital that starts the next word:
// DECOriginMode gives decOriginMode, and PMListenerPort gives pmListenerPort. Capitals further in
// stay, so VT100LineDrawingUTF8 ends in UTF8 still.
static_assert(Keys::Connection::Terminal::decOriginMode == "DECOriginMode");
static_assert(Keys::Connection::Terminal::vt100LineDrawingUTF8 == "VT100LineDrawingUTF8");
static_assert(Keys::AppSettings::uiThemeMac == "UIThemeMac" && Keys::AppSettings::pmListenerPort == "PMListenerPort");
static_assert(requires(const Accessors::Connection::RemoteDesktop& r, const Accessors::Connection::Terminal& t) {
  r.tcpACKTimeout();
  r.setTCPACKTimeout(std::int32_t{});
  t.setSSHGSSAPILibraryOrder(std::string());
  t.setSSHX11AuthenticationProtocol(std::int32_t{});
  t.setSSHX11AuthorityFileForLocalDisplay(std::string());
  t.setDECOriginMode(bool{});
  // Since the setter is "set" plus the unchanged key, a key that begins in lower case gives
  // setiTermTriggers, not setITermTriggers.
  t.setiTermTriggers(std::vector<std::string>());
  t.setiTermKeyMappings(std::string());
  // This is a getter, although it reads like a setter: the key itself is "SetLocaleVariables". Its
  // setter therefore carries the word twice, as on the next line.
  t.setLocaleVariables();
  t.setSetLocaleVariables(bool{});
});

// One key string, two kinds; two spellings, two keys.
template <class T>
using Read = typename decltype(std::declval<const T&>().fontSize())::value_type;
// Read takes the value type out of the getter's result without calling it. AppSettings gives
// fontSize as a double, Terminal and PowerShell as a 32-bit integer, so the kind belongs to the
// accessor class and cannot be looked up by property name alone.
static_assert(std::is_same_v<Read<Accessors::AppSettings>, double>);
static_assert(std::is_same_v<Read<Accessors::Connection::Terminal>, std::int32_t>);
static_assert(std::is_same_v<Read<Accessors::Connection::Management::PowerShell>, std::int32_t>);
// The whole result type is compared here, because two properties with like names differ in shape:
// iTermTriggers is a list of strings, iTermKeyMappings one string.
static_assert(std::is_same_v<decltype(std::declval<const Accessors::Connection::Terminal&>().iTermTriggers()),
                             ns::Result<std::vector<std::string>>>);
static_assert(std::is_same_v<decltype(std::declval<const Accessors::Connection::Terminal&>().iTermKeyMappings()),
                             ns::Result<std::string>>);
// The name reads like a flag, but the value is a 32-bit integer, so it must not be narrowed to
// bool.
static_assert(std::is_same_v<decltype(std::declval<const Accessors::Connection::Terminal&>().sshBugChokesOnSSH1IgnoreMessages()),
                             ns::Result<std::int32_t>>);
// Two management kinds spell the same notion differently. Making the spellings uniform would make
// one of them read a key under which nothing was stored.
static_assert(Keys::Connection::Management::VMware::useHttps == "UseHttps");
static_assert(Keys::Connection::Management::PowerShell::useHTTPS == "UseHTTPS");

// A key constant without accessor.
template <class A>
concept HasSortDefaultCriteria = requires(const A& a) { a.sortDefaultCriteria(); };
static_assert(Keys::AppSettings::sortDefaultCriteria == "SortDefaultCriteria");
static_assert(!HasSortDefaultCriteria<Accessors::AppSettings>);

// The management kinds are nested in Management but derive from Connection, in both trees.
template <class A>
concept HasAutoRefresh = requires(const A& a) { a.autoRefresh(); };
template <class A>
concept HasUseHTTPS = requires(const A& a) { a.useHTTPS(); };
template <class K>
concept HasAutoRefreshKey = requires { K::autoRefresh; };
// PowerShell has its own useHTTPS but not Management's autoRefresh: being nested in a class gives
// a C++ type none of that class's members.
static_assert(HasUseHTTPS<Accessors::Connection::Management::PowerShell>);
static_assert(!HasAutoRefresh<Accessors::Connection::Management::PowerShell>);
static_assert(HasAutoRefresh<Accessors::Connection::Management>);
static_assert(std::is_base_of_v<Accessors::Connection, Accessors::Connection::Management::WindowsEvents>);
// Because of this, a pointer to a WindowsEvents accessor converts to Connection but not to
// Management, and code that handles all management kinds cannot do it through a Management
// reference.
static_assert(!std::is_base_of_v<Accessors::Connection::Management, Accessors::Connection::Management::WindowsEvents>);
static_assert(!std::is_base_of_v<Keys::Connection::Management, Keys::Connection::Management::HyperV>);
static_assert(std::is_base_of_v<Keys::Connection, Keys::Connection::Management::TerminalServices>);
static_assert(!HasAutoRefreshKey<Keys::Connection::Management::VMware> && HasUriKey<Keys::Connection::Management::VMware>);

// Gateways derive from Base, not Object; Link is a key root whose accessor derives from Base's.
static_assert(std::is_base_of_v<Accessors::Gateway, Accessors::Gateway::RemoteDesktopGateway>);
static_assert(!std::is_base_of_v<Accessors::Object, Accessors::Gateway::CorvaneServer>);
static_assert(HasNameKey<Keys::Gateway::SecureGateway> && !HasCredentialModeKey<Keys::Gateway>);
static_assert(std::is_base_of_v<Accessors::Base, Accessors::Link> && HasName<Accessors::Link>);
static_assert(!HasNameKey<Keys::Link> && Keys::Link::linkedObjectID == "LinkedObjectID");
// Tasks are arranged like gateways: CommandTask derives from the Task that encloses it, and Task
// stays outside Object.
static_assert(std::is_base_of_v<Accessors::Task, Accessors::Task::CommandTask> &&
              !std::is_base_of_v<Accessors::Object, Accessors::Task>);

// Reads three properties through one Trash accessor and checks that they reach the same container,
// each with the selector of its own kind: bool, 32-bit integer and string.
TEST(VXCorvaneDocumentAccessorsTests, AnAccessorReadsItsBasesKeysThroughTheSameContainer) {
  const auto container = InMemoryDataContainer::make();
  container->setDataType(VXCorvaneDocumentDataType::trash());
  container->put("IsExpanded", true);
  container->put("CredentialMode", 3);
  container->put("Name", "Recycled");
  const Accessors::Folder::Trash trash(container);
  EXPECT_EQ(trash.isExpanded(), true);
  EXPECT_EQ(trash.credentialMode(), 3);
  EXPECT_EQ(trash.name(), "Recycled");
  // The log must match exactly, so it also shows that put and setDataType leave no entry and that
  // each getter asks once, in the order of the calls.
  EXPECT_EQ(container->calls(), (std::vector<std::string>{"boolNumberForKey:error: IsExpanded",
                                                          "int32NumberForKey:error: CredentialMode",
                                                          "stringForKey:error: Name"}));

  // The container still says trash, and a DynamicCredential reads it all the same. Only the last
  // entry is compared, as the three earlier reads are still in the log.
  const auto dynamic = Accessors::Credential::DynamicCredential::make(container);
  container->put("UserName", "admin");
  EXPECT_EQ(dynamic->userName(), "admin");
  EXPECT_EQ(container->calls().back(), "stringForKey:error: UserName");
}

// A container's data type does not limit which accessor can use it: this one says credential, and
// a Folder accessor writes and reads it without an error.
TEST(VXCorvaneDocumentAccessorsTests, AnyAccessorWorksOverAnyContainer) {
  const auto container = InMemoryDataContainer::make();
  container->setDataType(VXCorvaneDocumentDataType::credential());
  const Accessors::Folder folder(container);
  ASSERT_TRUE(folder.setIsDynamic(true));
  EXPECT_EQ(folder.isDynamic(), true);
  // The write came before the read, so it is the first entry.
  EXPECT_EQ(container->calls().front(), "setBool:forKey:error: IsDynamic");
  // ASSERT_TRUE ends the test if the write fails, before the next line dereferences what was
  // stored.
  ASSERT_TRUE(folder.setPositionNr(7));
  EXPECT_TRUE(identical(*container->stored("PositionNr"), 7));
}

// Empty bytes, an empty string and an empty list must each come back as a value, not as an error
// or as a missing key.
TEST(VXCorvaneDocumentAccessorsTests, EmptyValuesAreValues) {
  const auto container = InMemoryDataContainer::make();
  const Accessors::Credential credential(container);
  // The accessor was made before this value was put, so the getter has to ask the container when
  // called.
  container->put("PrivateKeyContent", ns::Data());
  EXPECT_EQ(credential.privateKeyContent(), ns::Data());
  container->put("Password", "");
  EXPECT_EQ(credential.password(), "");

  // An empty list is stored as an array without elements, which keeps it apart from a key with
  // nothing stored. Presence and kind are checked first, since the line after them dereferences
  // both.
  ASSERT_TRUE(credential.setAutoFillMapping({}));
  const auto stored = container->stored("AutoFillMapping");
  ASSERT_TRUE(stored && stored->array());
  EXPECT_TRUE(stored->array()->empty());
  // A second write replaces the whole list, and reading gives the three strings back in the order
  // written.
  ASSERT_TRUE(credential.setAutoFillMapping({"user", "#login", "pass"}));
  EXPECT_EQ(credential.autoFillMapping(), (std::vector<std::string>{"user", "#login", "pass"}));
}

TEST(VXCorvaneDocumentAccessorsTests, AFailedWriteIsTheContainersErrorAndNothingIsRetried) {
  const auto container = InMemoryDataContainer::make();
  const Accessors::Base base(container);
  const auto denied = vx_errorWithDescription("The document is read-only");
  // The key now fails for reading and writing alike, and both must hand on the container's own
  // error rather than one made by the accessor.
  container->failKey("Favorite", denied);
  EXPECT_EQ(base.setFavorite(true).error(), denied);
  EXPECT_EQ(base.favorite().error(), denied);
  // One write and one read give exactly two entries; a retry after the failure would add a third.
  EXPECT_EQ(container->calls(),
            (std::vector<std::string>{"setBool:forKey:error: Favorite", "boolNumberForKey:error: Favorite"}));
}

TEST(VXCorvaneDocumentAccessorsTests, AnAccessorOverNoContainerIsOneWhoseContainerIsGone) {
  // An accessor may be built over null. Reads and writes then return the nil-container error, the
  // same one that the C container test below gets once its object is gone.
  const Accessors::Connection::App app(nullptr);
  EXPECT_EQ(app.dataContainer(), nullptr);
  EXPECT_EQ(app.port().error(), VXDataPropertyAccessorErrors::dataContainerNilError());
  EXPECT_EQ(app.setURI("rdp://host").error(), VXDataPropertyAccessorErrors::dataContainerNilError());
}

// The accessor class decides how a stored value is read. The stored 2 is 2 for VNC and true for
// RemoteDesktop; the stored 11.5 stays 11.5 for AppSettings and becomes 11 for Terminal, losing
// its fraction. The log shows the accessor's part in this: the same key sent with a different
// selector.
TEST(VXCorvaneDocumentAccessorsTests, OneKeyOfTwoKindsIsReadAndWrittenByEachTypesKind) {
  const auto container = InMemoryDataContainer::make();
  container->put("Compression", 2);
  container->put("FontSize", 11.5);
  EXPECT_EQ(Accessors::Connection::VNC(container).compression(), 2);
  EXPECT_EQ(Accessors::Connection::RemoteDesktop(container).compression(), true);
  EXPECT_EQ(Accessors::AppSettings(container).fontSize(), 11.5);
  EXPECT_EQ(Accessors::Connection::Terminal(container).fontSize(), 11);
  EXPECT_EQ(container->calls(), (std::vector<std::string>{
                                    "int32NumberForKey:error: Compression", "boolNumberForKey:error: Compression",
                                    "doubleNumberForKey:error: FontSize", "int32NumberForKey:error: FontSize"}));
}

TEST(VXCorvaneDocumentAccessorsTests, KeysThatLookAlikeAreKeptApart) {
  const auto container = InMemoryDataContainer::make();
  // The two keys differ in case only and hold opposite values, so mixing them up anywhere would
  // fail one of the reads below.
  container->put("UseHttps", true);
  container->put("UseHTTPS", false);
  EXPECT_EQ(Accessors::Connection::Management::VMware(container).useHttps(), true);
  EXPECT_EQ(Accessors::Connection::Management::PowerShell(container).useHTTPS(), false);

  const Accessors::Connection::Terminal terminal(container);
  ASSERT_TRUE(terminal.setSetLocaleVariables(true));
  container->put("SSHX11AuthenticationProtocol", 1);
  EXPECT_EQ(terminal.sshX11AuthenticationProtocol(), 1);
  ASSERT_TRUE(Accessors::Connection::RemoteDesktop(container).setTCPACKTimeout(300));
  EXPECT_EQ(container->calls(),
            (std::vector<std::string>{"boolNumberForKey:error: UseHttps", "boolNumberForKey:error: UseHTTPS",
                                      "setBool:forKey:error: SetLocaleVariables",
                                      "int32NumberForKey:error: SSHX11AuthenticationProtocol",
                                      "setInt32:forKey:error: TCPACKTimeout"}));
  // The doubled "set" of the method name must not reach the key: the value lies under
  // "SetLocaleVariables".
  EXPECT_TRUE(identical(*container->stored("SetLocaleVariables"), true));
}

// Receives the container made in C as every native class does: as an argument of a selector.
Ref<VXDataContainer>& received() {
  // A static inside the function exists from its first use on, whatever the order in which globals
  // are built. It is the one place where the class method can leave the container for the test to
  // pick up.
  static Ref<VXDataContainer> container;
  return container;
}
// Being a global, this registers the class before the tests run, so that the C interface can find
// it by name.
const objc::ClassRegistration receiver{{
    .name = "VXCorvaneDocumentAccessorsTestReceiver",
    .classMethods = {{"takeContainer:", [](Ref<VXDataContainer> c) { received() = std::move(c); }}},
}};

// Follows one object across the language border: C makes it, a selector hands it to native code,
// an accessor reads and writes it, and C then gives it up.
TEST(VXCorvaneDocumentAccessorsTests, AnAccessorOverAContainerWrittenInCWorksWhileTheCallerHoldsIt) {
  c_data_container* c = c_data_container_create();
  c_data_container_put(c, "OSName", vx_string("Debian"));
  c_data_container_put(c, "DateSubmitted", vx_date(12.5));
  vx_value* cls = vx_class("VXCorvaneDocumentAccessorsTestReceiver");
  vx_value* object = c_data_container_object(c);
  // The send returns a handle of its own to release, even though the method returns nothing. The
  // object's handle is not released here: it stays with the C container until release_object
  // below.
  vx_release(vx_send(cls, "takeContainer:", &object, 1, nullptr));
  vx_release(cls);

  // Only the C side holds the object now: the accessor's weak reference reaches its one adapter.
  const Accessors::CrashReport report(std::exchange(received(), nullptr));
  // The reference taken out of received() was a temporary that ended with the declaration above,
  // and the slot is null again, so nothing on the native side keeps the container alive during
  // these reads.
  EXPECT_EQ(report.osName(), "Debian");
  EXPECT_EQ(report.dateSubmitted(), ns::Date(12.5));
  ASSERT_TRUE(report.setUserEmail("someone@example.org"));
  // The written value is looked up on the C side directly, which shows that it arrived there and
  // was not just kept by the accessor.
  EXPECT_STREQ(vx_string_value(c_data_container_get(c, "UserEmail")), "someone@example.org");
  // Nothing was put under this key. The text of the error shows that the C container's own failure
  // travels back through the accessor.
  const ns::ErrorRef missing = report.crashLog().error();
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->localizedDescription(), "no such key in the C container");

  // This drops the last hold on the object while the C struct lives on. The accessor's weak
  // reference then finds nothing and reports a nil container; the struct is freed separately
  // afterwards.
  c_data_container_release_object(c);
  EXPECT_EQ(report.osName().error(), VXDataPropertyAccessorErrors::dataContainerNilError());
  c_data_container_destroy(c);
}

}  // namespace
