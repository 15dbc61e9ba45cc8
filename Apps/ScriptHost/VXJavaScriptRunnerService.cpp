/*
 * Registers the listener delegate under its selector, so that it can be called through the
 * runtime, and prepares each connection with an interface and a new web-view runner.
 */
#include "Apps/ScriptHost/VXJavaScriptRunnerService.h"

#include "CorvixNativeUI/Networking/JavaScriptRunner/VXWebViewJavaScriptRunner.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXJavaScriptRunnerService,
         .protocols = {"NSXPCListenerDelegate"},
         .instanceMethods = {{"listener:shouldAcceptNewConnection:", &VXJavaScriptRunnerService::shouldAcceptNewConnection}});

bool VXJavaScriptRunnerService::shouldAcceptNewConnection(const objc::Ref<ns::XPCListener>&,
                                                          const objc::Ref<ns::XPCConnection>& connection) {
  connection->setExportedInterface(ns::XPCInterface::interfaceWithProtocol("VXJavaScriptRunner"));
  auto runner = VXWebViewJavaScriptRunner::make();
  runner->setNeedsAppActivationToPresentUI(true);
  connection->setExportedObject(objc::Value(objc::Id(runner)));
  // Resuming comes last, so the connection starts with its interface and object already in place.
  connection->resume();
  return true;
}
