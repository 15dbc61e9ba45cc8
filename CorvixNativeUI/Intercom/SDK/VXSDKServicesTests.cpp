/*
 * Plays the managed program's part: it makes seven foreign objects, builds a holder from them
 * through the runtime and checks both the runtime's and the native view of it. Calls on the
 * services arrive in one callback, which records them in a global list and returns canned answers.
 * The shared slot can be filled once per process, so a single ordinary test installs a holder
 * there, and the cases that stop the program run in child processes.
 */
#include "CorvixNativeUI/Intercom/SDK/VXSDKServices.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"
#include "CorvixNativeUI/Intercom/SDK/VXEffectiveCredential.h"
#include "CorvixNativeUI/Intercom/SDK/VXEffectiveCredentialPrivateKeyMode.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/FakeDotNETObject.h"

namespace {

using objc::Ref;

// The order is that of the initializer's labels, because handles built from this list are passed
// on as its arguments without rearranging.
constexpr std::array<const char*, 7> serviceProtocols{
    "VXSDKConnectionService", "VXSDKDashboardService", "VXSDKPropertiesService", "VXSDKSettingsService",
    "VXSDKEncryptionService", "VXSDKANSIFileService",  "VXSDKCredentialService"};

constexpr const char* initSelector =
    "initWithConnectionService:dashboardService:propertiesService:settingsService:encryptionService:"
    "ansiFileService:credentialService:";

// What the managed program's service objects received: each selector with its text arguments.
std::vector<std::string> received;

// Tries text first, then a UUID, then the kind. Values of other kinds, such as a number, come out
// as "object", so the expected lists can't tell those apart.
std::string describe(const vx_value* v) {
  if (const char* text = vx_string_value(v)) return text;
  if (const char* uuid = vx_uuid_string(v)) return uuid;
  if (vx_kind_of(v) == VX_BOOL) return vx_bool_value(v) ? "YES" : "NO";
  return vx_kind_of(v) == VX_NIL ? "nil" : "object";
}

// Answers for the credential that the picker returns. The texts all differ, so a getter wired to
// the wrong selector shows up in the test. Unlike service, it records nothing.
vx_value* credential(void*, const char* selector, vx_value* const*, size_t) {
  if (std::strcmp(selector, "requestPermissions") == 0) return vx_bool(1);
  if (std::strcmp(selector, "credentialID") == 0) return vx_uuid("5B1A9E2C-0D4F-4E3A-9C1B-2A7D8E6F1034");
  if (std::strcmp(selector, "effectiveUsername") == 0) return vx_string("admin");
  if (std::strcmp(selector, "effectivePassword") == 0) return vx_string("pw");
  if (std::strcmp(selector, "effectivePrivateKeyMode") == 0) return vx_int(1);
  if (std::strcmp(selector, "effectivePrivateKeyPath") == 0) return vx_string("/keys/id");
  // Data carries its length explicitly: three bytes, without the terminating zero of the literal.
  if (std::strcmp(selector, "effectivePrivateKeyContent") == 0) return vx_data("KEY", 3);
  if (std::strcmp(selector, "effectivePassphrase") == 0) return vx_string("phrase");
  return nullptr;
}

// One callback serves all seven objects and tells calls apart by selector alone. Each call is
// recorded before it is answered; selectors without an answer below, such as showAppSettings, give
// a null result.
vx_value* service(void*, const char* selector, vx_value* const* args, size_t nargs) {
  std::string call = selector;
  for (size_t i = 0; i < nargs; ++i) call += " " + describe(args[i]);
  received.push_back(call);
  if (std::strcmp(selector, "encryptString:") == 0) return vx_string(("enc:" + describe(args[0])).c_str());
  // Undoes the answer above by dropping the four characters of "enc:", so "enc:secret" becomes
  // "secret". The argument must have at least four characters, or substr throws.
  if (std::strcmp(selector, "decryptString:") == 0) return vx_string(describe(args[0]).substr(4).c_str());
  if (std::strcmp(selector, "isFuzzySearchEnabled") == 0) return vx_bool(1);
  if (std::strcmp(selector, "convertANSITextFileToPlainTextStringWithANSIFilePath:") == 0) return vx_string("plain");
  // Compares just the 21 characters of "createAdHocConnection", which spares the long selector; no
  // other selector used here begins that way.
  if (std::strncmp(selector, "createAdHocConnection", 21) == 0) return vx_uuid("0C8B3F51-77A2-4D0E-8E55-3B9C2D1A6F70");
  if (std::strcmp(selector, "showCredentialPickerModalWithTitle:subtitle:customHeaderImage:showRequestPermissions:"
                                "searchString:preFilledUsername:preFilledPassword:") == 0) {
    const char* const protocols[] = {"VXEffectiveCredential"};
    // The answer is a foreign object in its own right, with a different callback, so the adapter
    // for a returned protocol is exercised too.
    return vx_foreign_object(protocols, 1, credential, nullptr);
  }
  return nullptr;
}

// The seven service objects as the managed program makes them, one per protocol in order.
struct ManagedServices {
  // Each object gets a list of one protocol name, given as the address of its array element and a
  // count of 1.
  ManagedServices() {
    for (std::size_t i = 0; i < serviceProtocols.size(); ++i)
      handles[i] = vx_foreign_object(&serviceProtocols[i], 1, service, nullptr);
  }
  // The handles belong to this struct and are released once here, so it must not be copied.
  ~ManagedServices() {
    for (vx_value* h : handles) vx_release(h);
  }
  // Creates the holder the way the managed program does, by sending the init selector to the
  // class. The caller owns the returned handle and releases it.
  vx_value* makeHolder() const {
    vx_value* cls = vx_class("VXSDKServices");
    vx_value* holder = vx_send(cls, initSelector, handles.data(), handles.size(), nullptr);
    vx_release(cls);
    return holder;
  }
  std::array<vx_value*, 7> handles{};
};

// Again in the initializer's order, so getters[i] has to return handles[i].
constexpr std::array<const char*, 7> getters{"connectionService", "dashboardService", "propertiesService", "settingsService",
                                             "encryptionService", "ansiFileService",  "credentialService"};

TEST(VXSDKServicesTests, TheHolderIsSetOnceAndReadBackWithItsSevenServicesInOrder) {
  const ManagedServices managed;
  vx_value* holder = managed.makeHolder();
  vx_value* cls = vx_class("VXSDKServices");
  // A message's result is owned by the caller, so it is released even for a setter. The address of
  // holder serves as an argument list of length one.
  vx_release(vx_send(cls, "setShared:", &holder, 1, nullptr));
  // Reading twice shows that a read neither consumes nor replaces the holder.
  for (int read = 0; read < 2; ++read) {
    vx_value* shared = vx_send(cls, "shared", nullptr, 0, nullptr);
    EXPECT_TRUE(vx_identical(shared, holder));
    for (std::size_t i = 0; i < getters.size(); ++i) {
      vx_value* got = vx_send(shared, getters[i], nullptr, 0, nullptr);
      EXPECT_TRUE(vx_identical(got, managed.handles[i])) << getters[i];
      vx_release(got);
    }
    vx_release(shared);
  }
  // Ties the two views together: the native object behind the runtime handle is the very one that
  // shared returns in C++.
  EXPECT_EQ(VXSDKServices::shared(), std::dynamic_pointer_cast<VXSDKServices>(*FakeDotNETObject::received(holder).object()));
  vx_release(cls);
  vx_release(holder);
}

TEST(VXSDKServicesTests, NativeCodeCallsTheManagedServicesThroughTheirInterfaces) {
  const ManagedServices managed;
  vx_value* holder = managed.makeHolder();
  const auto services = std::dynamic_pointer_cast<VXSDKServices>(*FakeDotNETObject::received(holder).object());
  // The shared pointer taken above keeps the holder alive, so its handle can be released already.
  vx_release(holder);
  ASSERT_TRUE(services);
  // The list is global and may hold calls of an earlier test in the same process.
  received.clear();

  const auto parent = *ns::UUID::fromString("11111111-2222-3333-4444-555555555555");
  const auto templateID = *ns::UUID::fromString("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
  // The order of these calls is the order of the expected list below; a call added here needs an
  // entry there.
  services->connectionService()->connect(parent);
  services->connectionService()->connectAdHoc("ssh://host", "Host", templateID);
  EXPECT_EQ(services->connectionService()->createAdHocConnection(parent, templateID, "Copy", true, false).uuidString(),
            "0C8B3F51-77A2-4D0E-8E55-3B9C2D1A6F70");
  services->propertiesService()->showAppSettings();
  EXPECT_TRUE(services->settingsService()->isFuzzySearchEnabled());
  const auto encrypted = services->encryptionService()->encryptString("secret");
  EXPECT_EQ(services->encryptionService()->decryptString(encrypted), "secret");
  EXPECT_EQ(services->ansiFileService()->convertANSITextFileToPlainTextString("/tmp/out.ansi"), "plain");
  // The callback has no answer for this selector, and its null result must arrive as an empty
  // reference.
  EXPECT_FALSE(services->dashboardService()->dashboardType("Connection"));

  // Each entry is the selector followed by its arguments, with one space before each. The flags
  // true and false of createAdHocConnection therefore end that entry with "YES NO".
  EXPECT_EQ(received, (std::vector<std::string>{
                          "connectWithConnectionID: 11111111-2222-3333-4444-555555555555",
                          "connectAdHocWithConnectionString:name:referenceObjectID: ssh://host Host "
                          "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE",
                          "createAdHocConnectionWithParentConnectionID:templateConnectionIDForResultingConnection:"
                          "overwriteName:temporaryMode:parentConnectionIsTemporarySoDeleteIt: "
                          "11111111-2222-3333-4444-555555555555 AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE Copy YES NO",
                          "showAppSettings",
                          "isFuzzySearchEnabled",
                          "encryptString: secret",
                          "decryptString: enc:secret",
                          "convertANSITextFileToPlainTextStringWithANSIFilePath: /tmp/out.ansi",
                          "dashboardTypeForObjectTypeName: Connection",
                      }));

  // The picker's header image is null and its search text and password are empty, which checks how
  // absent and empty arguments travel. The getters called on the result are answered by the
  // credential callback.
  const auto picked =
      services->credentialService()->showCredentialPickerModal("Title", "Sub", nullptr, true, "", "root", "");
  ASSERT_TRUE(picked);
  EXPECT_TRUE(picked->requestPermissions());
  EXPECT_EQ(picked->credentialID().uuidString(), "5B1A9E2C-0D4F-4E3A-9C1B-2A7D8E6F1034");
  EXPECT_EQ(picked->effectiveUsername(), "admin");
  EXPECT_EQ(picked->effectivePassword(), "pw");
  EXPECT_EQ(makeVXEffectiveCredentialPrivateKeyMode(picked->effectivePrivateKeyMode()),
            VXEffectiveCredentialPrivateKeyMode::mode1);
  EXPECT_EQ(picked->effectivePrivateKeyPath(), "/keys/id");
  EXPECT_EQ(picked->effectivePrivateKeyContent(), ns::Data("KEY", 3));
  EXPECT_EQ(picked->effectivePassphrase(), "phrase");
  // The credential callback records nothing, so the picker call is still the last entry. The empty
  // search text leaves two spaces after YES, and the empty password leaves one space at the end.
  EXPECT_EQ(received.back(),
            "showCredentialPickerModalWithTitle:subtitle:customHeaderImage:showRequestPermissions:searchString:"
            "preFilledUsername:preFilledPassword: Title Sub nil YES  root ");
}

// Looks the protocols up by name alone, so a misspelt or unregistered one is reported by that
// name.
TEST(VXSDKServicesTests, EveryServiceProtocolIsRegistered) {
  for (const char* name : serviceProtocols) EXPECT_TRUE(vx_protocol_exists(name)) << name;
  EXPECT_TRUE(vx_protocol_exists("VXEffectiveCredential"));
}

TEST(VXSDKServicesTests, APrivateKeyModeIsZeroOrOne) {
  EXPECT_EQ(makeVXEffectiveCredentialPrivateKeyMode(0), VXEffectiveCredentialPrivateKeyMode::mode0);
  EXPECT_EQ(makeVXEffectiveCredentialPrivateKeyMode(1), VXEffectiveCredentialPrivateKeyMode::mode1);
  // The values 2 and -1 lie directly outside the range on either side. They must give nullopt, not
  // fall back to one of the modes.
  for (std::int64_t raw : {2, -1, 100}) EXPECT_EQ(makeVXEffectiveCredentialPrivateKeyMode(raw), std::nullopt) << raw;
  EXPECT_EQ(rawValue(VXEffectiveCredentialPrivateKeyMode::mode1), 1);
}

// Each case starts from an empty slot: the child process runs only that case.
class VXSDKServicesDeathTests : public ::testing::Test {
 protected:
  // The "threadsafe" style starts the test program afresh for each death check. A child forked
  // under the "fast" style would inherit a slot already filled by another test in this process.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(VXSDKServicesDeathTests, ReadingBeforeConfiguringStops) {
  // Tries both ways in, the direct C++ call and the message to the class, which must end in the
  // same check.
  EXPECT_DEATH(VXSDKServices::shared(), "VXSDKServices.shared was accessed before it was configured");
  vx_value* cls = vx_class("VXSDKServices");
  EXPECT_DEATH(vx_release(vx_send(cls, "shared", nullptr, 0, nullptr)),
               "VXSDKServices.shared was accessed before it was configured");
  vx_release(cls);
}

TEST_F(VXSDKServicesDeathTests, ConfiguringASecondTimeStops) {
  const ManagedServices managed;
  // Sending the same holder again already counts as a second time, so the child stops there.
  EXPECT_DEATH(
      {
        vx_value* cls = vx_class("VXSDKServices");
        vx_value* first = managed.makeHolder();
        vx_value* second = managed.makeHolder();
        vx_release(vx_send(cls, "setShared:", &first, 1, nullptr));
        vx_release(vx_send(cls, "setShared:", &first, 1, nullptr));
        vx_release(vx_send(cls, "setShared:", &second, 1, nullptr));
      },
      "VXSDKServices.shared may only be initialized once");
  // Here a read comes between the two installations. The second one is sent only if the read gave
  // back the first holder; otherwise the block ends normally and the death check fails.
  EXPECT_DEATH(
      {
        vx_value* cls = vx_class("VXSDKServices");
        vx_value* first = managed.makeHolder();
        vx_value* second = managed.makeHolder();
        vx_release(vx_send(cls, "setShared:", &first, 1, nullptr));
        vx_value* shared = vx_send(cls, "shared", nullptr, 0, nullptr);
        if (vx_identical(shared, first)) vx_release(vx_send(cls, "setShared:", &second, 1, nullptr));
      },
      "VXSDKServices.shared may only be initialized once");
}

TEST_F(VXSDKServicesDeathTests, TheHolderNeedsAllSevenServices) {
  vx_value* cls = vx_class("VXSDKServices");
  // The expected text is a regular expression, so its parentheses are escaped; unescaped they
  // would form a group and not match the literal ones.
  EXPECT_DEATH(vx_release(vx_send(cls, "init", nullptr, 0, nullptr)), "VXSDKServices: init\\(\\) has not been implemented");
  const ManagedServices managed;
  // Copies the pointers but not their ownership: managed still releases the seven handles, also
  // the one whose entry is cleared next.
  std::array<vx_value*, 7> args = managed.handles;
  // Index 4, counted from 0, is the encryption service in the initializer's order, hence the name
  // in the expected message.
  args[4] = nullptr;
  EXPECT_DEATH(vx_release(vx_send(cls, initSelector, args.data(), args.size(), nullptr)),
               "VXSDKServices: the encryptionService is missing");
  vx_release(cls);
}

}  // namespace
