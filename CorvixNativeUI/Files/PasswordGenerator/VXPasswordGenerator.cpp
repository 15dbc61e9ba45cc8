/*
 * Registers the generator protocol, with initWithSettings: listed as its initializer.
 */
#include "CorvixNativeUI/Files/PasswordGenerator/VXPasswordGenerator.h"

OBJC_PROTOCOL(VXPasswordGenerator, VX_PASSWORD_GENERATOR_PROTOCOL, objc::ForeignAnswers,
              .initializers = {"initWithSettings:"});
