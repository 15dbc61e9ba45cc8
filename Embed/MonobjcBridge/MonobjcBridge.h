// Our stand-in for the managed program's bridge library. On this platform its one native entry
// reads the assemblies packed into the application's package file (format: MonobjcPackage.h).
#pragma once

#include <mono/metadata/assembly.h>

#ifdef __cplusplus
extern "C" {
#endif

// The assemblies of the package file at path as a NULL-terminated list for
// mono_register_bundled_assemblies; *count receives their number. The list lives as long as the
// process. NULL when the file cannot be read (errno from the system), is not a regular file
// (EISDIR, ENOEXEC), is larger than the package limit (EFBIG), is no package (ENOEXEC), or memory
// runs out (ENOMEM).
__attribute__((visibility("default"))) const MonoBundledAssembly **monobjc_get_packaged_assemblies(const char *path,
                                                                                                   int *count);

#ifdef __cplusplus
}
#endif
