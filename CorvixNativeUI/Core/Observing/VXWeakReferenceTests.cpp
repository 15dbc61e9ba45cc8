/*
 * Checks that the box yields its object only while someone else owns it, and that it can be
 * emptied and pointed at another object.
 */
#include "CorvixNativeUI/Core/Observing/VXWeakReference.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VXWeakReferenceTests, ReadsTheObjectOnlyWhileItLivesAndNotAfterRelease) {
  auto object = std::make_shared<std::string>("listener");
  VXWeakReference<std::string> reference(object);
  EXPECT_EQ(reference.value(), object);
  EXPECT_EQ(object.use_count(), 1);

  reference.release();
  EXPECT_EQ(reference.value(), nullptr);
  // Releasing the reference empties only the box; the object lives on with its owner.
  EXPECT_EQ(*object, "listener");

  auto other = std::make_shared<std::string>("other");
  reference.setValue(other);
  EXPECT_EQ(reference.value(), other);
  other.reset();
  EXPECT_EQ(reference.value(), nullptr);
}

}  // namespace
