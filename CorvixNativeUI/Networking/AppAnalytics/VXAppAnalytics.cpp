#include "CorvixNativeUI/Networking/AppAnalytics/VXAppAnalytics.h"

OBJC_PROTOCOL(VXAppAnalytics, VX_APP_ANALYTICS_PROTOCOL, objc::ForeignAnswers);
