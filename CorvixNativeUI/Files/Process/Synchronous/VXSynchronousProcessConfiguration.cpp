/*
 * Makes the configuration of a run reachable through the runtime by class name and selector. Each
 * selector is bound to a C++ member, so a message and a direct C++ call read and write the same
 * fields. A caller initializes an instance with the executable's URL, sets what should differ from
 * the defaults and then hands it to a run.
 */
#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcessConfiguration.h"

#include "Platform/ObjC/Registration.h"

// The executable URL has a getter but no setter here, so it is given through
// initWithExecutableURL:.
VX_CLASS(VXSynchronousProcessConfiguration,
         .instanceMethods = {
              objc::unavailableInit(),
              {"initWithExecutableURL:", &VXSynchronousProcessConfiguration::initWithExecutableURL},
              {"executableURL", &VXSynchronousProcessConfiguration::executableURL},
              {"captureStandardOut", &VXSynchronousProcessConfiguration::captureStandardOut},
              {"setCaptureStandardOut:", &VXSynchronousProcessConfiguration::setCaptureStandardOut},
              {"captureStandardError", &VXSynchronousProcessConfiguration::captureStandardError},
              {"setCaptureStandardError:", &VXSynchronousProcessConfiguration::setCaptureStandardError},
              {"timeout", &VXSynchronousProcessConfiguration::timeout},
              {"setTimeout:", &VXSynchronousProcessConfiguration::setTimeout},
              {"workingDirectoryURL", &VXSynchronousProcessConfiguration::workingDirectoryURL},
              {"setWorkingDirectoryURL:", &VXSynchronousProcessConfiguration::setWorkingDirectoryURL},
              {"arguments", &VXSynchronousProcessConfiguration::arguments},
              {"setArguments:", &VXSynchronousProcessConfiguration::setArguments},
              {"environmentVariables", &VXSynchronousProcessConfiguration::environmentVariables},
              {"setEnvironmentVariables:", &VXSynchronousProcessConfiguration::setEnvironmentVariables},
          });
