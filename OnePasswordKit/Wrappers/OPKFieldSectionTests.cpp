#include "OnePasswordKit/Wrappers/OPKFieldSection.h"

#include "OnePasswordKit/Wrappers/testdata/WrapperTesting.h"

namespace {

using OPKFieldSectionTests = FakeFrameworksTest;

objc::Dictionary field(const char* title) { return {{"k", "string"}, {"n", "F1"}, {"t", title}, {"v", "value"}}; }

TEST_F(OPKFieldSectionTests, ItForwardsToItsSection) {
  expectForwarding("OPFieldSection", "OPKFieldSection", "initWithFieldSection:",
                   {{"nameOrUUID", "name", "S1", "S1"}, {"title", "title", "More", "More"}, {"isEmpty", "isEmpty", true, true}});
}

TEST_F(OPKFieldSectionTests, FieldsAreTheDictionariesOfItsFieldsList) {
  const auto section = FakeOnePasswordObject::make("OPFieldSection");
  section->answer("dictionaryRepresentation",
                  objc::Dictionary{{"fields", objc::Array{field("One"), "not a field", std::int64_t{1}, field("Two")}}});
  const auto fields = objc::send<std::vector<objc::Ref<OPKField>>>(
      objc::send(runtimeClass("OPKFieldSection"), "initWithFieldSection:", section), "fields");
  ASSERT_EQ(fields.size(), 2u);
  struct Case {
    const char* selector;
    const char* value;
  };
  for (const auto& c : {Case{"fieldType", "string"}, Case{"nameOrUUID", "F1"}, Case{"title", "One"}, Case{"value", "value"}})
    EXPECT_EQ(objc::send<std::string>(fields[0], c.selector), c.value) << c.selector;
  EXPECT_EQ(objc::send<std::string>(fields[1], "title"), "Two");
}

TEST_F(OPKFieldSectionTests, WithoutAFieldsListThereAreNoFields) {
  for (const objc::Value& representation :
       {objc::Value(objc::Dictionary{}), objc::Value(objc::Dictionary{{"fields", "one, two"}}), objc::Value("fields"),
        objc::Value()}) {
    const auto section = FakeOnePasswordObject::make("OPFieldSection");
    section->answer("dictionaryRepresentation", representation);
    EXPECT_TRUE(OPKFieldSection::make(section)->fields().empty()) << objc::description(representation);
  }
  expectNothingAroundNothing("OPKFieldSection", "initWithFieldSection:",
                             {"fieldSection", "nameOrUUID", "title", "isEmpty", "fields"});
}

TEST_F(OPKFieldSectionTests, AFieldOfNoDictionaryAnswersNothing) {
  expectNothingAroundNothing("OPKField", "initWithDictionary:", {"fieldType", "nameOrUUID", "title", "value"});
  const auto partial = objc::send(runtimeClass("OPKField"), "initWithDictionary:", objc::Dictionary{{"t", "Title"}});
  EXPECT_EQ(objc::send<std::string>(partial, "title"), "Title");
  EXPECT_TRUE(objc::send(partial, "value").isNil());
}

}  // namespace
