/*
 * Registers the generator delegate protocol with the Objective-C runtime from the method list that
 * also declares the C++ interface.
 */
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordFieldGeneratorDelegate.h"

#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordField.h"

OBJC_PROTOCOL(VXFancyPasswordFieldGeneratorDelegate, VX_FANCY_PASSWORD_FIELD_GENERATOR_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
