#pragma once

#include "Platform/ObjC/Object.h"

// Which steps taking a web view out of service runs: each switch set once, by the initializer.
class VXWKWebViewDecomissionOptions final : public objc::Object {
 public:
  VXWKWebViewDecomissionOptions() = default;
  static objc::Ref<VXWKWebViewDecomissionOptions> make(bool nullifyUIDelegate, bool nullifyNavigationDelegate,
                                                       bool stopLoading, bool removeUserScripts);
  // Every step, one instance for the life of the process.
  static const objc::Ref<VXWKWebViewDecomissionOptions>& all();
  OBJC_OBJECT

  void initWithNullifyUIDelegate(bool nullifyUIDelegate, bool nullifyNavigationDelegate, bool stopLoading,
                                 bool removeUserScripts);

  bool nullifyUIDelegate() const { return nullifyUIDelegate_; }
  bool nullifyNavigationDelegate() const { return nullifyNavigationDelegate_; }
  bool stopLoading() const { return stopLoading_; }
  bool removeUserScripts() const { return removeUserScripts_; }

 private:
  bool nullifyUIDelegate_ = false;
  bool nullifyNavigationDelegate_ = false;
  bool stopLoading_ = false;
  bool removeUserScripts_ = false;
};
