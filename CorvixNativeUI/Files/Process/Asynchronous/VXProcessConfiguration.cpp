/*
 * Registers the process configuration with the runtime and works out the environment handed to the
 * child.
 */
#include "CorvixNativeUI/Files/Process/Asynchronous/VXProcessConfiguration.h"

#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXProcessConfiguration,
         .instanceMethods = {
              {"executableURL", &VXProcessConfiguration::executableURL},
              {"workingDirectoryURL", &VXProcessConfiguration::workingDirectoryURL},
              {"setWorkingDirectoryURL:", &VXProcessConfiguration::setWorkingDirectoryURL},
              {"arguments", &VXProcessConfiguration::arguments},
              {"setArguments:", &VXProcessConfiguration::setArguments},
              {"environmentVariables", &VXProcessConfiguration::environmentVariables},
              {"setEnvironmentVariables:", &VXProcessConfiguration::setEnvironmentVariables},
              {"unbufferedIO", &VXProcessConfiguration::unbufferedIO},
              {"setUnbufferedIO:", &VXProcessConfiguration::setUnbufferedIO},
              {"initWithExecutableURL:", &VXProcessConfiguration::initWithExecutableURL},
              objc::unavailableInit(),
          });

// Works on a copy, so the configured variables stay as they were set. With unbufferedIO, {A=1}
// becomes {A=1, NSUnbufferedIO=YES}, and a configured NSUnbufferedIO=NO is overwritten. A
// configured empty map is not the same as none: it gives the child an empty environment.
std::optional<VXProcessConfiguration::Environment> VXProcessConfiguration::childEnvironment() const {
  auto environment = environmentVariables_;
  if (unbufferedIO_) {
    // A map holding just the added variable would replace everything the child otherwise inherits,
    // so ours is copied first.
    if (!environment) environment = ns::ProcessInfo::processInfo().environment();
    (*environment)["NSUnbufferedIO"] = "YES";
  }
  return environment;
}
