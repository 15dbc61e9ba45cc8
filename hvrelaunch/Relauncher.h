#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The relaunch helper: waits until the application running as a process has ended, then starts
// the application bundle at a path again.
namespace hvrelaunch {

// Where the longest wait for the process is set, in seconds.
inline constexpr const char* waitLimitVariable = "HVRELAUNCH_WAIT_SECONDS";
inline constexpr std::chrono::seconds defaultWaitLimit{300};

// The second argument as a decimal number: leading white space, an optional sign, then the digits
// up to the first other character; 0 without digits. Out-of-range values stop at the int64 limits.
std::int64_t parseProcessIdentifier(std::string_view text);

// The wait limit the variable's value gives (a positive number of seconds), else the default.
std::chrono::milliseconds waitLimit(const char* value);

// The bundle's main executable: Contents/Info.plist names it under "CFBundleExecutable", a plain
// file name, and Contents/MacOS holds it as an executable file. Nothing otherwise.
std::optional<std::string> bundleExecutable(const std::string& bundlePath);

// The whole program; returns its exit status.
int relaunchMain(int argc, char** argv);

}  // namespace hvrelaunch
