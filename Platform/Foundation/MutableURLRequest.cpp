/*
 * Registers the mutable request class with the Objective-C runtime. The setters it binds are the
 * base class's own, so the class adds method names and no state, and both class methods build
 * their object through makeMutable.
 */
#include "Platform/Foundation/MutableURLRequest.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// Returns a reference to the base class, though the object made is the mutable one. The raw policy
// number is converted here, as in "setCachePolicy:"; the short class method passes 0 and the
// default time-out.
objc::Ref<URLRequest> makeMutable(const objc::Ref<URL>& url, std::uint64_t policy, double timeout) {
  return std::make_shared<MutableURLRequest>(url, URLRequest::cachePolicyFromRawValue(policy), timeout);
}

}  // namespace

OBJC_CLASS(MutableURLRequest, "NSMutableURLRequest",
           .alloc = objc::allocate<MutableURLRequest>,
           .superclass = "NSURLRequest",
           .instanceMethods =
               {
                   {"setURL:", &URLRequest::setURL},
                   {"setCachePolicy:",
                    [](URLRequest& r, std::uint64_t policy) { r.setCachePolicy(URLRequest::cachePolicyFromRawValue(policy)); }},
                   {"setTimeoutInterval:", &URLRequest::setTimeoutInterval},
                   {"setHTTPMethod:", &URLRequest::setHTTPMethod},
                   {"setHTTPBody:", &URLRequest::setHTTPBody},
                   {"setValue:forHTTPHeaderField:", &URLRequest::setValueForHTTPHeaderField},
               },
           .classMethods = {
               {"requestWithURL:",
                [](const objc::Ref<URL>& url) { return makeMutable(url, 0, URLRequest::defaultTimeoutInterval); }},
               {"requestWithURL:cachePolicy:timeoutInterval:", &makeMutable},
           });

}  // namespace ns
