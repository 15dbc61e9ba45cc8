/*
 * Registers the loader's protocol, adding the initializer its method table lacks.
 */
#include "CorvixNativeUI/Networking/HTMLLoader/VXHTMLLoader.h"

OBJC_PROTOCOL(VXHTMLLoader, VX_HTML_LOADER_PROTOCOL, objc::ForeignAnswers,
              .initializers = {"initWithURL:userAgentString:timeout:"});
