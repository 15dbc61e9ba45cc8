/*
 * Checks that a wrapper behaves as its text does in comparison, hashing, description and JSON, and
 * that the runtime makes it as the class that was asked for. TaggedWrapper serves as a subclass
 * wherever a test needs two classes with the same text or a class to decode into.
 */
#include "CorvixNativeUI/Core/Values/VXStringWrapper.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unordered_map>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

// A subclass, as the identifier types are.
class TaggedWrapper final : public VXStringWrapper {
 public:
  using VXStringWrapper::VXStringWrapper;
  // Hides the base's make, which would return a plain VXStringWrapper.
  static objc::Ref<TaggedWrapper> make(std::string text) { return std::make_shared<TaggedWrapper>(std::move(text)); }
};

// The same word spelled in two ways: each accented letter as one code point here, and as e
// followed by the combining accent U+0301 below. The bytes differ, so a plain string comparison
// would call them unequal.
const std::string precomposed = "r\u00e9sum\u00e9";
const std::string decomposed = "re\u0301sume\u0301";

TEST(VXStringWrapperTests, EmptinessAndDescriptionFollowTheText) {
  EXPECT_TRUE(VXStringWrapper::make("")->isEmpty());
  EXPECT_EQ(VXStringWrapper::make("")->description(), "");
  EXPECT_FALSE(VXStringWrapper::make(" ")->isEmpty());
  EXPECT_EQ(VXStringWrapper::make("Task")->description(), "Task");
}

TEST(VXStringWrapperTests, EqualityAcrossTheFamilyAndWithStrings) {
  const auto wrapper = VXStringWrapper::make("File");
  // The cases show that case and trailing spaces count, that the class of a wrapper does not, and
  // that a plain string can equal a wrapper while a number cannot.
  const struct {
    const char* what;
    objc::Value other;
    bool equal;
  } cases[] = {
      {"nothing", objc::Value(), false},
      {"itself", objc::Value(wrapper), true},
      {"a subclass with the same text", objc::Value(TaggedWrapper::make("File")), true},
      {"a wrapper of another text", objc::Value(VXStringWrapper::make("file")), false},
      {"the plain string", objc::Value("File"), true},
      {"a padded string", objc::Value("File "), false},
      {"a number", objc::Value(1), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wrapper->isEqual(c.other), c.equal) << c.what;
    // Asks again by selector, so that the runtime's route is held to the same answers as the
    // direct call.
    EXPECT_EQ(objc::send<bool>(objc::Value(wrapper), "isEqual:", c.other), c.equal) << c.what << " by selector";
  }
}

TEST(VXStringWrapperTests, CanonicallyEquivalentTextsAreEqualAndFindTheSameEntry) {
  const auto a = VXStringWrapper::make(precomposed);
  const auto b = TaggedWrapper::make(decomposed);
  EXPECT_TRUE(a->isEqual(objc::Value(b)));
  // Equal keys need equal hashes, or the lookup of b in the table below could search the wrong
  // bucket.
  EXPECT_EQ(a->hash(), b->hash());
  EXPECT_EQ(objc::send<std::uint64_t>(objc::Value(a), "hash"), objc::send<std::uint64_t>(objc::Value(b), "hash"));

  std::unordered_map<objc::Ref<VXStringWrapper>, int, objc::ObjectHash, objc::ObjectEqual> table;
  table[VXStringWrapper::make("Store")] = 1;
  table[a] = 2;
  EXPECT_EQ(table.at(VXStringWrapper::make("Store")), 1);
  // b was never inserted. It finds the entry stored under a although it is another object, of
  // another class, with other bytes.
  EXPECT_EQ(table.at(b), 2);
}

TEST(VXStringWrapperTests, TheRuntimeMakesInstancesOfTheClassAskedFor) {
  // Sent to a subclass, the initializer must give an instance of that subclass, which still counts
  // as a kind of VXStringWrapper.
  const objc::Value category = objc::send(objc::getClass("VXLogCategory"), "initWithRawValue:", "Memory");
  EXPECT_EQ(objc::classOf(category)->name(), "VXLogCategory");
  EXPECT_EQ(objc::send<std::string>(category, "rawValue"), "Memory");
  EXPECT_EQ(objc::send<std::string>(category, "description"), "Memory");
  EXPECT_FALSE(objc::send<bool>(category, "isEmpty"));
  EXPECT_TRUE(objc::isKindOfClass(category, *objc::getClass("VXStringWrapper")));
}

TEST(VXStringWrapperTests, AWrapperOthersHoldCannotBeInitialisedAgain) {
  // This reference keeps the object in use, so a second initializer must throw and leave the text
  // as it was.
  const auto held = VXStringWrapper::make("Connect");
  try {
    objc::send(objc::Value(held), "initWithRawValue:", "Changed");
    ADD_FAILURE() << "a second init was accepted";
  } catch (const ns::Exception& e) {
    EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
  }
  EXPECT_EQ(held->rawValue(), "Connect");
}

TEST(VXStringWrapperTests, SerialisesAsABareStringAndDecodesAsTheRequestedClass) {
  // The conversion goes through to_json for the wrapper, so the result is a JSON string and not an
  // object with a field.
  const nlohmann::json encoded = *VXStringWrapper::make("Connect");
  EXPECT_EQ(encoded, nlohmann::json("Connect"));
  // The JSON text names no class, so the caller chooses it with the template argument.
  const objc::Ref<TaggedWrapper> decoded = decodeStringWrapper<TaggedWrapper>(encoded);
  EXPECT_EQ(decoded->rawValue(), "Connect");
  // The text is read before the wrapper is constructed, so a number throws before any object
  // exists.
  EXPECT_THROW(decodeStringWrapper<TaggedWrapper>(nlohmann::json(5)), nlohmann::json::type_error);
}

TEST(VXStringWrapperDeathTests, ThePlainInitializerIsNotAvailable) {
  EXPECT_DEATH(objc::send(objc::getClass("VXStringWrapper"), "init"), "VXStringWrapper: init\\(\\) has not been implemented");
  // "new" ends in the same failure as "init", and the message names the subclass that was asked.
  EXPECT_DEATH(objc::send(objc::getClass("VXLogCategory"), "new"), "VXLogCategory: init\\(\\) has not been implemented");
}

}  // namespace
