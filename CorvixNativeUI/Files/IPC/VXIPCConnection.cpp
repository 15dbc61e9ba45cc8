/*
 * Publishes the wrapper's accessors, validity check and name registration under Objective-C
 * selectors, so that a message sent to the object reaches the member function that forwards it to
 * the VXObjCIPCConnection it holds.
 */
#include "CorvixNativeUI/Files/IPC/VXIPCConnection.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXIPCConnection,
         .instanceMethods = {
              {"rootObject", &VXIPCConnection::rootObject},
              {"setRootObject:", &VXIPCConnection::setRootObject},
              {"requestTimeout", &VXIPCConnection::requestTimeout},
              {"setRequestTimeout:", &VXIPCConnection::setRequestTimeout},
              {"replyTimeout", &VXIPCConnection::replyTimeout},
              {"setReplyTimeout:", &VXIPCConnection::setReplyTimeout},
              {"isValid", &VXIPCConnection::isValid},
              {"registerName:", &VXIPCConnection::registerName},
          });
