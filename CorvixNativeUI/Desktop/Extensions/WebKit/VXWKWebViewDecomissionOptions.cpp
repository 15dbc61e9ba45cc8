/*
 * Registers a class of four switches with the Objective-C runtime and builds its instances. Code
 * that calls make and code that sends the four-part selector end in the same initializer, so both
 * give the same result. The switches are then only read, through the getters registered here.
 */
#include "CorvixNativeUI/Desktop/Extensions/WebKit/VXWKWebViewDecomissionOptions.h"

#include "Platform/ObjC/Registration.h"

using O = VXWKWebViewDecomissionOptions;

// A plain init is registered as unavailable and stops the program, so callers through the runtime
// have to state all four switches.
VX_CLASS(VXWKWebViewDecomissionOptions,
         .instanceMethods = {
             {"nullifyUIDelegate", &O::nullifyUIDelegate},
             {"nullifyNavigationDelegate", &O::nullifyNavigationDelegate},
             {"stopLoading", &O::stopLoading},
             {"removeUserScripts", &O::removeUserScripts},
             {"initWithNullifyUIDelegate:nullifyNavigationDelegate:stopLoading:removeUserScripts:",
              &O::initWithNullifyUIDelegate},
             objc::unavailableInit(),
         },
         .classMethods = {{"all", &O::all}});

objc::Ref<O> O::make(bool nullifyUIDelegate, bool nullifyNavigationDelegate, bool stopLoading, bool removeUserScripts) {
  auto made = std::make_shared<O>();
  made->initWithNullifyUIDelegate(nullifyUIDelegate, nullifyNavigationDelegate, stopLoading, removeUserScripts);
  return made;
}

const objc::Ref<O>& O::all() {
  // A function-local static is built once even when several threads get here together: the late
  // ones wait for the first.
  static const objc::Ref<O> shared = make(true, true, true, true);
  return shared;
}

void O::initWithNullifyUIDelegate(bool nullifyUIDelegate, bool nullifyNavigationDelegate, bool stopLoading,
                                  bool removeUserScripts) {
  nullifyUIDelegate_ = nullifyUIDelegate;
  nullifyNavigationDelegate_ = nullifyNavigationDelegate;
  stopLoading_ = stopLoading;
  removeUserScripts_ = removeUserScripts;
}
