#include "c_archive_classes.h"

#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

static vx_value *send0(vx_value *receiver, const char *selector) { return vx_send(receiver, selector, NULL, 0, NULL); }

static vx_value *send1(vx_value *receiver, const char *selector, vx_value *argument) {
  vx_value *result = vx_send(receiver, selector, &argument, 1, NULL);
  vx_release(argument);
  return result;
}

static int is_object_of(vx_value *value, const char *name) {
  return vx_kind_of(value) == VX_OBJECT && strcmp(vx_class_name(value), name) == 0;
}

int c_archive_classes(const char *missing_archive, char *failure, size_t failure_size) {
  CHECK(vx_protocol_exists("VXCompressor"), "no VXCompressor protocol");
  vx_value *result_class = vx_class("VXHDIUtilAttachResult");
  CHECK(vx_kind_of(result_class) == VX_CLASS, "no attach result class");
  vx_release(result_class);

  /* Every option and tool class answers init or its shared instance. */
  static const char *const made_by_init[] = {"VXHDIUtil", "VXHDIUtilOptions", "VXHDIUtilAttachOptions",
                                             "VXHDIUtilDetachOptions", "VXHDIUtilEjectOptions", "VXHDIUtilCreateOptions",
                                             "VXDMGCompressorOptions", "VXZIPCompressorOptions", "VXCodeSignatureOptions",
                                             "VXCodeSignatureErrors", "VXCodeSigningOptions"};
  for (size_t i = 0; i < sizeof made_by_init / sizeof made_by_init[0]; ++i) {
    vx_value *cls = vx_class(made_by_init[i]);
    vx_value *object = send0(cls, "init");
    CHECK(is_object_of(object, made_by_init[i]), "%s: init made no object", made_by_init[i]);
    vx_release(object);
    vx_release(cls);
  }
  static const char *const shared[][2] = {{"VXHDIUtil", "shared"},           {"VXHDIUtilDetachOptions", "default"},
                                          {"VXHDIUtilEjectOptions", "default"}, {"VXHDIUtilCreateOptions", "default"},
                                          {"VXDMGCompressorOptions", "default"}, {"VXZIPCompressorOptions", "default"},
                                          {"VXCodeSigningOptions", "default"},   {"VXCodeSignatureOptions", "defaultOptions"}};
  for (size_t i = 0; i < sizeof shared / sizeof shared[0]; ++i) {
    vx_value *cls = vx_class(shared[i][0]);
    vx_value *first = send0(cls, shared[i][1]);
    vx_value *second = send0(cls, shared[i][1]);
    CHECK(is_object_of(first, shared[i][0]) && vx_identical(first, second), "%s: no shared %s", shared[i][0], shared[i][1]);
    vx_release(first);
    vx_release(second);
    vx_release(cls);
  }

  vx_value *hdiutil_class = vx_class("VXHDIUtil");
  vx_value *format = send0(hdiutil_class, "dmgFormatUdifZlib");
  CHECK(vx_string_value(format) && strcmp(vx_string_value(format), "UDZO") == 0, "wrong zlib format name");
  vx_value *attach_class = vx_class("VXHDIUtilAttachOptions");
  vx_value *attach = send0(attach_class, "init");
  vx_release(send1(attach, "setMountPoint:", vx_string("/Volumes/X")));
  vx_value *mount_point = send0(attach, "mountPoint");
  CHECK(vx_string_value(mount_point) && strcmp(vx_string_value(mount_point), "/Volumes/X") == 0, "mount point not kept");

  /* Both compressors adopt the protocol; the ZIP one reports a missing archive through the error slot. */
  const char *compressors[][2] = {{"VXDMGCompressor", "VXDMGCompressorOptions"}, {"VXZIPCompressor", "VXZIPCompressorOptions"}};
  for (size_t i = 0; i < 2; ++i) {
    vx_value *options_class = vx_class(compressors[i][1]);
    vx_value *options = send0(options_class, "init");
    vx_value *cls = vx_class(compressors[i][0]);
    vx_value *compressor = vx_send(cls, "initWithOptions:", &options, 1, NULL);
    CHECK(is_object_of(compressor, compressors[i][0]), "%s: not made", compressors[i][0]);
    CHECK(vx_conforms(compressor, "VXCompressor"), "%s: does not adopt VXCompressor", compressors[i][0]);
    vx_value *kept = send0(compressor, "options");
    CHECK(vx_identical(kept, options), "%s: options not kept", compressors[i][0]);
    if (i == 1) {
      vx_value *args[] = {vx_string(missing_archive), vx_string("/nonexistent-destination")};
      vx_value *error = NULL;
      vx_value *done = vx_send(compressor, "decompressFileAtPath:toDirectoryAtPath:error:", args, 2, &error);
      CHECK(vx_kind_of(done) == VX_BOOL && !vx_bool_value(done), "a missing archive was unpacked");
      CHECK(error != NULL, "no error for a missing archive");
      vx_value *code = send0(error, "code");
      CHECK(vx_int_value(code) == 9, "wrong exit code %lld", (long long)vx_int_value(code));
      vx_release(code);
      vx_release(error);
      vx_release(done);
      vx_release(args[0]);
      vx_release(args[1]);
    }
    vx_release(kept);
    vx_release(compressor);
    vx_release(cls);
    vx_release(options);
    vx_release(options_class);
  }

  /* A missing item has no code signature; signing options answer their switches. */
  vx_value *url_class = vx_class("NSURL");
  vx_value *url = send1(url_class, "fileURLWithPath:", vx_string(missing_archive));
  vx_value *signature_class = vx_class("VXCodeSignature");
  vx_value *signature_options_class = vx_class("VXCodeSignatureOptions");
  vx_value *signature_options = send0(signature_options_class, "defaultOptions");
  vx_value *signature_args[] = {url, signature_options};
  vx_value *error = NULL;
  vx_value *signature = vx_send(signature_class, "codeSignatureWithURL:options:error:", signature_args, 2, &error);
  CHECK(vx_kind_of(signature) == VX_NIL && error != NULL, "a missing item was examined");
  vx_value *description = send0(error, "localizedDescription");
  CHECK(strcmp(vx_string_value(description), "Failed to retrieve the code signature.") == 0, "wrong signature error");
  vx_value *signing_class = vx_class("VXCodeSigningOptions");
  vx_value *signing = send0(signing_class, "init");
  vx_value *force = send0(signing, "force");
  CHECK(vx_bool_value(force), "force is not on by default");

  vx_value *owned[] = {hdiutil_class, format,         attach_class, attach,   mount_point,      url_class, url,
                       signature_class, signature_options_class, signature_options, signature, error, description,
                       signing_class, signing, force};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
