// Corvix: prepares the embedded Mono runtime and hands the command line to "Corvix.exe".
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Embed/StartUp.h"

// Runs the start-up steps in the order they depend on each other and ends with status 1 when the
// resources folder or the package is missing; otherwise the runtime's result becomes the exit
// status.
int main(int argc, char **argv) {
  char *resources = CopyResourcesDirPath();
  if (resources == nullptr) {
    std::fprintf(stderr, "Corvix: no resources folder: the executable must sit in Corvix.app/Contents/MacOS\n");
    return 1;
  }
  ConfigureMono(resources);
  RegisterMonoConfig();
  if (RegisterPackagedAssembliesWithMono(resources) == 0) {
    // Saved before building the message, which may change errno.
    const int error = errno;
    std::fprintf(stderr, "Corvix: cannot read the packaged assemblies in %s: %s\n", CopyPackageFilePath(resources),
                 std::strerror(error));
    return 1;
  }
  return InvokeMonoMain(argc, argv);
}
