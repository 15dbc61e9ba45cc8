/*
 * Registers SimpleDataContext as conforming to VXDataContext, with that protocol's methods.
 */
#include "testsupport/SimpleDataContext.h"

VX_CLASS(SimpleDataContext,
         .protocols = {"VXDataContext"},
         .instanceMethods = VXDataContext::methods());

