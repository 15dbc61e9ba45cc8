/*
 * Runs the security classes through the C bridge in one scenario: a certificate from PEM, a policy
 * and trust built on it, biometric authentication, and password strength. Values are fetched by
 * selector and tested with CHECK as they arrive, and later steps use objects from earlier ones.
 * Results and shared arguments are held until the loop at the end releases them, and the function
 * then returns 0.
 */
#include "c_security.h"

#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

static vx_value *send0(vx_value *receiver, const char *selector) { return vx_send(receiver, selector, NULL, 0, NULL); }

/* Releases the argument after the call, so a fresh value can be passed inline. The caller must not
   use or release that argument again; the receiver is left alone. */
static vx_value *send1(vx_value *receiver, const char *selector, vx_value *argument) {
  vx_value *result = vx_send(receiver, selector, &argument, 1, NULL);
  vx_release(argument);
  return result;
}

int c_security(const char *pem, const char *common_name, char *failure, size_t failure_size) {
  vx_value *certificate_class = vx_class("VXCertificate");
  vx_value *policy_class = vx_class("VXSecurityPolicy");
  vx_value *trust_class = vx_class("VXSecurityTrust");
  vx_value *authentication_class = vx_class("VXLocalAuthentication");
  vx_value *errors_class = vx_class("VXLocalAuthenticationErrors");
  vx_value *zxcvbn_class = vx_class("VXZXCVBN");
  CHECK(vx_kind_of(certificate_class) == VX_CLASS && vx_kind_of(policy_class) == VX_CLASS &&
            vx_kind_of(trust_class) == VX_CLASS && vx_kind_of(authentication_class) == VX_CLASS &&
            vx_kind_of(errors_class) == VX_CLASS && vx_kind_of(zxcvbn_class) == VX_CLASS,
        "a class is missing");

  /* Nil input has to come back as a nil value, not as an empty certificate object. */
  vx_value *nothing = send1(certificate_class, "certificateWithPEMData:", vx_nil());
  CHECK(vx_kind_of(nothing) == VX_NIL, "nil data gave a certificate");
  vx_value *certificate = send1(certificate_class, "certificateWithPEMData:", vx_data(pem, strlen(pem)));
  CHECK(vx_kind_of(certificate) == VX_OBJECT, "no certificate from PEM");
  vx_value *name = send0(certificate, "commonName");
  CHECK(vx_string_value(name) && strcmp(vx_string_value(name), common_name) == 0, "wrong common name");
  vx_value *fingerprint = send0(certificate, "sha1Fingerprint");
  /* A SHA-1 digest has 20 bytes, which makes 40 hexadecimal digits. */
  CHECK(vx_string_value(fingerprint) && strlen(vx_string_value(fingerprint)) == 40, "wrong fingerprint");

  vx_value *policy = send1(policy_class, "sslPolicyForHostname:", vx_string(common_name));
  vx_value *policies = vx_array(&policy, 1);
  /* Sent with vx_send directly, since both arguments are still owned here and are released at the
     end. */
  vx_value *trust_args[] = {certificate, policies};
  vx_value *trust = vx_send(trust_class, "securityTrustForCertificate:policies:", trust_args, 2, NULL);
  CHECK(vx_kind_of(trust) == VX_OBJECT, "no trust");
  vx_value *trusted = send0(trust, "isTrusted");
  /* The kind is tested along with the value, so a result that is not a boolean cannot pass as a
     plain no. */
  CHECK(vx_kind_of(trusted) == VX_BOOL && vx_bool_value(trusted) == 0, "an unknown self-signed certificate is trusted");
  vx_value *chain = send0(trust, "certificates");
  CHECK(vx_kind_of(chain) == VX_ARRAY && vx_count(chain) == 1, "the chain is not the one certificate");

  vx_value *authentication = send0(authentication_class, "shared");
  vx_value *biometrics = send1(authentication, "canEvaluatePolicy:", vx_int(1));
  /* This expects a machine without usable biometrics; where they are available the check fails. */
  CHECK(vx_kind_of(biometrics) == VX_BOOL && vx_bool_value(biometrics) == 0, "biometrics are available");
  /* Starts as NULL so that the check after the call proves the failure filled it in. */
  vx_value *error = NULL;
  vx_value *auth_args[] = {vx_string("Touch"), vx_int(1)};
  vx_value *done = vx_send(authentication, "authenticateWithReason:policy:error:", auth_args, 2, &error);
  CHECK(vx_kind_of(done) == VX_BOOL && vx_bool_value(done) == 0 && error != NULL, "biometrics did not fail");
  vx_value *domain = send0(error, "domain");
  CHECK(strcmp(vx_string_value(domain), "com.apple.LocalAuthentication") == 0, "wrong error domain");
  vx_value *unknown = send0(errors_class, "authenticationFailedUnknownError");
  vx_value *text = send0(unknown, "localizedDescription");
  CHECK(strcmp(vx_string_value(text), "Authentication failed to verify your identity due to an unknown error.") == 0,
        "wrong text");

  vx_value *json_error = NULL;
  /* The second text is valid JSON, so the first one is what has to make the load fail. */
  vx_value *json_args[] = {vx_string("not json"), vx_string("{}")};
  vx_value *loaded = vx_send(zxcvbn_class, "loadJSONFrequencyLists:jsonAdjacencyGraphs:error:", json_args, 2, &json_error);
  CHECK(vx_bool_value(loaded) == 0 && json_error != NULL, "bad JSON loaded");
  /* Loaded after the rejected JSON and before any scoring, so the scores below also show that a
     failed load does not block a later one. */
  vx_release(send0(zxcvbn_class, "loadBuiltInFrequencyListsAndAdjacencyGraphs"));
  vx_value *weak = send1(zxcvbn_class, "strengthOfPassword:", vx_string("password"));
  /* The two passwords aim at both ends of the 0 to 4 scale, through two different selectors. */
  vx_value *strong = send1(zxcvbn_class, "strengthScoreOfPassword:", vx_string("8fH2#kLq9vB!wZ4"));
  CHECK(vx_uint_value(weak) == 0 && vx_uint_value(strong) == 4, "wrong scores");

  /* Each value held by this function stands here once. Arguments given to send1 are already
     released and must not be added; a new value kept in a variable must be. */
  vx_value *owned[] = {certificate_class, policy_class, trust_class, authentication_class, errors_class, zxcvbn_class,
                       nothing, certificate, name, fingerprint, policy, policies, trust, trusted, chain,
                       authentication, biometrics, auth_args[0], auth_args[1], done, error, domain, unknown, text,
                       json_args[0], json_args[1], loaded, json_error, weak, strong};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
