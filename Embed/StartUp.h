// The launcher's start-up steps and the configuration texts it registers with the Mono runtime.
// All are exported from the executable under these names. Returned strings and vectors are
// allocated with the C heap and belong to the caller.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

extern const char machine_config[];
extern const int32_t machine_config_size;
extern const char CorvaneKeePass_Mac_dll_config[];
extern const int32_t CorvaneKeePass_Mac_dll_config_size;
extern const char Corvix_exe_config[];
extern const int32_t Corvix_exe_config_size;

// The absolute path of the bundle's resources folder (Contents/Resources beside Contents/MacOS/),
// or NULL when the executable sits in no bundle with such a folder.
char *CopyResourcesDirPath(void);
// Sets the runtime's environment variables, each replacing any value already present.
void ConfigureMono(const char *resourcesPath);
// Registers the machine configuration, then the configurations of the two assemblies that need one.
void RegisterMonoConfig(void);
// The resources path followed by "/MonobjcPackage.dat".
char *CopyPackageFilePath(const char *resourcesPath);
// Program path, "Corvix.exe", then the user's arguments in order, ending in NULL.
char **CopyShiftedArgs(int argc, char **argv);
// Registers the assemblies of the package file with the runtime. Returns 0, with errno set by the
// bridge, when the package cannot be read.
int RegisterPackagedAssembliesWithMono(const char *resourcesPath);
// Runs "Corvix.exe" with the user's arguments and returns the runtime's result.
int InvokeMonoMain(int argc, char **argv);

#ifdef __cplusplus
}
#endif
