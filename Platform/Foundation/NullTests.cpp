/*
 * Checks, through the runtime, that a null object made with "new" is a different object from the
 * shared one and yet its equal.
 */
#include "Platform/Foundation/Null.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(NullTests, NullObjectsAreOneValueReachableByName) {
  const objc::Value shared = objc::send(objc::getClass("NSNull"), "null");
  EXPECT_TRUE(objc::identical(shared, objc::Value(Null::null())));
  const objc::Value fresh = objc::send(objc::getClass("NSNull"), "new");
  EXPECT_FALSE(objc::identical(fresh, shared));
  EXPECT_TRUE(objc::send<bool>(fresh, "isEqual:", shared));
  EXPECT_TRUE(Null::isNull(fresh));
  // Neither nil nor a string that reads like the null object's description is one.
  EXPECT_FALSE(Null::isNull(objc::Value()));
  EXPECT_FALSE(Null::isNull(objc::Value("<null>")));
  EXPECT_EQ(objc::description(fresh), "<null>");
}

}  // namespace
}  // namespace ns
