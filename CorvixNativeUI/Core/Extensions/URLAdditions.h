#pragma once

#include <optional>
#include <string>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/URL.h"

// Hands the URL to the desktop's opener ("xdg-open"), without waiting for it. A URL without a scheme
// or with control characters is refused.
void vx_open(const ns::URL& url);
// The application the desktop would open the URL with: the file URL of its desktop entry, found
// through "xdg-mime" in the applications folders of the XDG data directories.
objc::Ref<ns::URL> vx_urlOfAppBundleThatCanOpenThisURL(const ns::URL& url);
bool vx_canOpen(const ns::URL& url);
// That application as a bundle; desktop entries are files, so this is nothing unless the entry is a
// bundle folder.
objc::Ref<ns::Bundle> vx_appBundleThatCanOpenThisURL(const ns::URL& url);

// "mailto:" and the address, then "subject" and "body" query items (blank ones left out), each value
// percent-encoded so that it cannot end its item; nothing for a blank or invalid address.
objc::Ref<ns::URL> vx_mailToURL(const std::string& emailAddress, const std::string& subject = "",
                                const std::string& body = "");
