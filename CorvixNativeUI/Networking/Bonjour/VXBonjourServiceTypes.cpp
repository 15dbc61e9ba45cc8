/*
 * Makes the list and the six single service types callable as class methods of the runtime, each
 * bound to the static function of the same name.
 */
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourServiceTypes.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXBonjourServiceTypes,
         .classMethods = {
              {"all", &VXBonjourServiceTypes::all},
              {"ftp", &VXBonjourServiceTypes::ftp},
              {"sftp", &VXBonjourServiceTypes::sftp},
              {"ssh", &VXBonjourServiceTypes::ssh},
              {"telnet", &VXBonjourServiceTypes::telnet},
              {"http", &VXBonjourServiceTypes::http},
              {"rfb", &VXBonjourServiceTypes::rfb},
          });
