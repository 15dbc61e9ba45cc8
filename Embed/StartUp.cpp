/*
 * Finds the bundle's resources from the running executable, prepares the Mono runtime through
 * environment variables and registered configurations, and finally enters it. Order matters: the
 * environment, configurations and bundled assemblies must be in place before mono_main starts,
 * because the runtime consults them while it loads the application. The resources path found first
 * is the input for the environment and for the package path.
 */
#include "Embed/StartUp.h"

#include <mono/metadata/assembly.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Embed/MonobjcBridge/MonobjcBridge.h"

// The runtime's main entry; Debian's development headers do not declare it.
extern "C" int mono_main(int argc, char *argv[]);

namespace {

constexpr const char *kManagedApplication = "Corvix.exe";
constexpr const char *kKeePassAssembly = "CorvaneKeePass.Mac.dll";
constexpr const char *kPackageFileName = "/MonobjcPackage.dat";
constexpr const char *kRegistryFolder = ".mono/registry";
// The program path the runtime is given when the caller passed none at all.
constexpr const char *kFallbackProgramPath = "Corvix";

char *copyString(const std::string &text) {
  char *copy = static_cast<char *>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// HOME when set, else the user database's entry for this user; empty when neither is known.
std::string homeFolder() {
  if (const char *home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd *found = nullptr;
  // pw_dir points into buffer, so it is copied into the returned string before buffer goes away.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr)
    return found->pw_dir;
  return {};
}

}  // namespace

extern "C" {

char *CopyResourcesDirPath(void) {
  std::vector<char> executable(4096);
  const ssize_t length = readlink("/proc/self/exe", executable.data(), executable.size() - 1);
  // readlink adds no terminator and cuts long paths without an error, so a result that fills the
  // 4095 available bytes is treated as possibly cut and refused.
  if (length <= 0 || static_cast<size_t>(length) >= executable.size() - 1) return nullptr;
  std::string path(executable.data(), static_cast<size_t>(length));
  // <bundle>/Contents/MacOS/Corvix -> <bundle>/Contents/Resources
  for (int level = 0; level < 2; ++level) {
    // The first pass drops the executable's name and the second drops its folder. "/Corvix"
    // becomes empty after one pass, finds no second slash and gives NULL.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return nullptr;
    path.erase(slash);
  }
  path += "/Resources";
  struct stat info{};
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
  return copyString(path);
}

void ConfigureMono(const char *resourcesPath) {
  setenv("MONO_DISABLE_SHARED_AREA", "1", 1);
  setenv("MONO_THREADS_SUSPEND", "preemptive", 1);
  setenv("MONO_CRASH_NOFILE", "1", 1);
  setenv("MONO_CFG_DIR", resourcesPath, 1);
  const std::string home = homeFolder();
  if (home.empty()) {
    // No home folder anywhere: a caller's value would point the registry somewhere unintended.
    unsetenv("MONO_REGISTRY_PATH");
    return;
  }
  char *registry = nullptr;
  if (asprintf(&registry, "%s/%s", home.c_str(), kRegistryFolder) < 0) return;
  // setenv copies the value, so the buffer can be freed right after.
  setenv("MONO_REGISTRY_PATH", registry, 1);
  std::free(registry);
}

void RegisterMonoConfig(void) {
  mono_register_machine_config(machine_config);
  mono_register_config_for_assembly(kKeePassAssembly, CorvaneKeePass_Mac_dll_config);
  mono_register_config_for_assembly(kManagedApplication, Corvix_exe_config);
}

char *CopyPackageFilePath(const char *resourcesPath) {
  return copyString(std::string(resourcesPath) + kPackageFileName);
}

char **CopyShiftedArgs(int argc, char **argv) {
  const int count = argc < 1 ? 1 : argc;
  // Two extra slots hold the inserted application name and the ending NULL, which calloc has
  // already zeroed. With argc 3 that makes 5 slots: program, application, two arguments, NULL.
  auto **shifted = static_cast<char **>(std::calloc(static_cast<size_t>(count) + 2, sizeof(char *)));
  shifted[0] = argc >= 1 && argv[0] != nullptr ? argv[0] : const_cast<char *>(kFallbackProgramPath);
  shifted[1] = const_cast<char *>(kManagedApplication);
  // Only the array is new; the strings still belong to argv or are constants, so a caller frees
  // the array alone.
  for (int index = 1; index < count; ++index) shifted[index + 1] = argv[index];
  return shifted;
}

int RegisterPackagedAssembliesWithMono(const char *resourcesPath) {
  char *packagePath = CopyPackageFilePath(resourcesPath);
  int count = 0;
  const MonoBundledAssembly **assemblies = monobjc_get_packaged_assemblies(packagePath, &count);
  if (assemblies == nullptr) {
    // free may change errno, so the bridge's reason is kept across it.
    const int error = errno;
    std::free(packagePath);  // nothing was handed to the runtime
    errno = error;
    return 0;
  }
  mono_register_bundled_assemblies(assemblies);
  return 1;
}

int InvokeMonoMain(int argc, char **argv) {
  const int count = argc < 1 ? 1 : argc;
  // The count must follow the same rule for an empty argv as CopyShiftedArgs: argc 0 gives 2, for
  // the fallback path and the application name.
  return mono_main(count + 1, CopyShiftedArgs(argc, argv));
}

}  // extern "C"
