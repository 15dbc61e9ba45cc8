/*
 * Checks the estimator against a table of reference results, then the runtime class, the data
 * loaders and the splitting of word lists. Pure estimator tests use a private instance from
 * builtInEstimator, whereas tests of VXZXCVBN go through the process's shared estimator. Those
 * load the data they need first, because an earlier test may have left other data behind. The last
 * tests cover ratings that run alongside loads and the conditions that end the program.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <thread>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBN.h"
#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBNData.h"
#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/Null.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

// Converts the graphs without the production code's shape checks: an entry of a wrong type makes
// get throw and fails the test.
ZXCVBNEstimator::AdjacencyGraphs builtInGraphs() {
  const ns::Data data = VXZXCVBNData::adjacencyGraphs();
  const auto json = nlohmann::json::parse(data.data(), data.data() + data.size());
  ZXCVBNEstimator::AdjacencyGraphs graphs;
  for (const auto& [name, keys] : json.items())
    for (const auto& [key, neighbours] : keys.items())
      for (const auto& entry : neighbours)
        graphs[name][key].push_back(entry.is_null() ? std::nullopt : std::optional(entry.get<std::string>()));
  return graphs;
}

// Built once and kept apart from the shared estimator, so the loads of other tests cannot change
// its results.
const ZXCVBNEstimator& builtInEstimator() {
  static const ZXCVBNEstimator estimator(
      {{"english", VXZXCVBNData::english()},
       {"female_names", VXZXCVBNData::femaleNames()},
       {"male_names", VXZXCVBNData::maleNames()},
       {"passwords", VXZXCVBNData::passwords()},
       {"surnames", VXZXCVBNData::surnames()}},
      builtInGraphs());
  return estimator;
}

// The path comes from a build definition. Each row holds a password, the logarithm of its guesses
// and its score.
const nlohmann::json& reference() {
  static const nlohmann::json table = nlohmann::json::parse(ns::readFileText(CORVIX_ZXCVBN_REFERENCE).value_or(""));
  return table;
}

TEST(VXZXCVBNTests, ScoresAndGuessesMatchTheReferenceImplementation) {
  // Guards against a truncated table, with which the loop below would pass after checking next to
  // nothing.
  ASSERT_GT(reference().size(), 50u);
  for (const auto& row : reference()) {
    const auto password = row["password"].get<std::string>();
    const long double guesses = builtInEstimator().guesses(password);
    // Guess counts span many orders of magnitude, so their logarithms are compared. A tolerance of
    // 1e-6 there allows a relative difference of about 2.3e-6 in the guesses.
    EXPECT_NEAR(static_cast<double>(std::log10(guesses)), row["guesses_log10"].get<double>(), 1e-6) << password;
    EXPECT_EQ(builtInEstimator().score(password), row["score"].get<int>()) << password;
  }
  EXPECT_EQ(builtInEstimator().guesses(""), 1) << "the empty password";
}

TEST(VXZXCVBNTests, OnlyTheBeginningOfAVeryLongInputIsAnalysed) {
  std::string pasted;
  while (pasted.size() < (1u << 20)) pasted += "correct horse battery staple \xF0\x9F\x90\xB4 ";
  std::string start;
  // Asking for the limit must give exactly 100 code points, although the text is over a million
  // bytes long.
  const std::u32string head = ZXCVBNEstimator::decode(pasted, ZXCVBNEstimator::maximumAnalysedLength);
  EXPECT_EQ(head.size(), ZXCVBNEstimator::maximumAnalysedLength);
  // The first 100 code points of the text, as UTF-8: 29 ASCII bytes and one 4-byte emoji per round.
  const std::size_t rounds = 100 / 31, rest = 100 % 31;
  // A round is 34 bytes but 31 code points. So 3 rounds and 7 more code points are 3 * 34 + 7 =
  // 109 bytes, and those last 7 are the ASCII word "correct", one byte each.
  start = pasted.substr(0, rounds * 34 + rest);
  EXPECT_EQ(builtInEstimator().guesses(pasted), builtInEstimator().guesses(start));
  // Each of the three broken bytes must read as one U+FFFD, so both texts decode to the same code
  // points.
  EXPECT_EQ(builtInEstimator().score("\xFF\xFE not UTF-8 \xC3"), builtInEstimator().score("\xEF\xBF\xBD\xEF\xBF\xBD not UTF-8 \xEF\xBF\xBD"));
}

TEST(VXZXCVBNTests, TheTextsOfTheFiveLevels) {
  const std::pair<VXPasswordStrength, const char*> texts[] = {
      {VXPasswordStrength::veryWeak, "Very Weak"}, {VXPasswordStrength::weak, "Weak"}, {VXPasswordStrength::soSo, "So-so"},
      {VXPasswordStrength::fair, "Fair"},          {VXPasswordStrength::great, "Great"},
  };
  // Raw values must survive the round trip, because the runtime selector hands out the number and
  // not the enum.
  for (const auto& [strength, text] : texts) {
    EXPECT_EQ(description(strength), text);
    EXPECT_EQ(makeVXPasswordStrength(rawValue(strength)), strength);
  }
  // The first number above the levels has to be refused, not clamped to the highest.
  EXPECT_EQ(makeVXPasswordStrength(5), std::nullopt);
}

TEST(VXZXCVBNTests, BothScoringSelectorsAgreeOnEveryLevel) {
  // An earlier test may have loaded other lists, and the reference scores hold just for the
  // built-in data.
  VXZXCVBN::loadBuiltInFrequencyListsAndAdjacencyGraphs();
  ASSERT_TRUE(VXZXCVBN::isLoaded());
  const objc::Value cls(&VXZXCVBN::runtimeClass());
  std::set<std::uint64_t> seen;
  for (const auto& row : reference()) {
    const auto password = row["password"].get<std::string>();
    const auto score = objc::send<std::uint64_t>(cls, "strengthScoreOfPassword:", password);
    EXPECT_EQ(score, row["score"].get<std::uint64_t>()) << password;
    EXPECT_EQ(objc::send<std::uint64_t>(cls, "strengthOfPassword:", password), score) << password;
    seen.insert(score);
  }
  // Makes sure the table reaches all five levels; otherwise agreement on a missing level would go
  // untested.
  EXPECT_EQ(seen, (std::set<std::uint64_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(objc::send<std::uint64_t>(cls, "strengthScoreOfPassword:", objc::Value()), 0u) << "nil rates as empty";
}

TEST(VXZXCVBNTests, WordListsSplitAtEveryLineBreak) {
  using Words = std::vector<std::string>;
  // The literal before "four" is split because 'f' is a hexadecimal digit and would be taken into
  // the \x85 escape. The last case checks that a two-byte letter sharing no break's bytes stays
  // whole.
  const std::pair<const char*, Words> cases[] = {
      {"", {""}},
      {"one", {"one"}},
      {"one\ntwo\n", {"one", "two", ""}},
      {"one\n\ntwo", {"one", "", "two"}},
      {"one\r\ntwo", {"one", "", "two"}},
      {"one\rtwo\xE2\x80\xA8three\xC2\x85" "four", {"one", "two", "three", "four"}},
      {"caf\xC3\xA9\n", {"caf\xC3\xA9", ""}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(VXZXCVBNData::words(text), words) << text;
  const Words english = VXZXCVBNData::english();
  ASSERT_GT(english.size(), 1000u);
  EXPECT_EQ(english.front(), "the") << "in rank order";
}

TEST(VXZXCVBNTests, JSONThatIsNotTheDataFailsAndKeepsWhatWasLoaded) {
  // With this word first in its list the score is 0, which serves as the mark that this data is
  // still loaded.
  VXZXCVBN::loadFrequencyLists({{"passwords", {"zebrazebra"}}}, {});
  ASSERT_EQ(VXZXCVBN::strengthScoreOfPassword("zebrazebra"), 0u);
  const std::string goodGraphs = R"({"qwerty": {"a": ["qQ", null]}})";
  // Each pair is broken in one half: text that does not parse, a wrong top level, a wrong value or
  // a wrong entry. Where the graphs are the bad half, the lists are good, which shows that neither
  // is installed alone.
  const std::pair<std::string, std::string> bad[] = {
      {"not json", goodGraphs},
      {R"({"passwords": ["a"]})", "not json"},
      {"", goodGraphs},
      {"[]", goodGraphs},
      {R"({"passwords": "abc"})", goodGraphs},
      {R"({"passwords": [1, 2]})", goodGraphs},
      {R"({"passwords": ["a"]})", R"({"qwerty": ["a"]})"},
      {R"({"passwords": ["a"]})", R"({"qwerty": {"a": "qQ"}})"},
      {R"({"passwords": ["a"]})", R"({"qwerty": {"a": [true]}})"},
      {R"({"passwords": ["a"])", goodGraphs},
  };
  for (const auto& [lists, graphs] : bad) {
    const auto loaded = VXZXCVBN::loadJSONFrequencyLists(lists, graphs);
    ASSERT_FALSE(loaded.has_value()) << lists << " / " << graphs;
    EXPECT_EQ(loaded.error()->domain(), vx_frameworkErrorDomain());
    EXPECT_EQ(loaded.error()->code(), 0);
    EXPECT_FALSE(loaded.error()->localizedDescription().empty());
  }
  // Checked after all the failures; if any of them had replaced the lists, the word would no
  // longer be known.
  EXPECT_EQ(VXZXCVBN::strengthScoreOfPassword("zebrazebra"), 0u) << "the earlier data stays";

  ns::ErrorRef error;
  const objc::Value cls(&VXZXCVBN::runtimeClass());
  EXPECT_FALSE(objc::sendWithError<bool>(cls, "loadJSONFrequencyLists:jsonAdjacencyGraphs:error:", error, "not json", goodGraphs));
  ASSERT_NE(error, nullptr);
  EXPECT_NE(error->localizedDescription().find("parse error"), std::string::npos) << "the parser's message";
  // Cleared so that the check after the successful call cannot see the previous error.
  error = nullptr;
  EXPECT_TRUE(objc::sendWithError<bool>(cls, "loadJSONFrequencyLists:jsonAdjacencyGraphs:error:", error,
                                        R"({"passwords": ["other"]})", goodGraphs));
  EXPECT_EQ(error, nullptr);
  // The new list lacks the word, so a higher score proves that a successful load replaces the old
  // lists instead of adding to them.
  EXPECT_GT(VXZXCVBN::strengthScoreOfPassword("zebrazebra"), 0u);
}

TEST(VXZXCVBNTests, DictionariesThroughTheRuntime) {
  const objc::Value cls(&VXZXCVBN::runtimeClass());
  const objc::Dictionary lists{{"passwords", objc::Array{"giraffegiraffe"}}};
  // Contains both spellings of a missing neighbour, the null object and nil, next to a real one.
  const objc::Dictionary graphs{
      {"qwerty", objc::Dictionary{{"a", objc::Array{"qQ", objc::Value(ns::Null::null()), objc::Value()}}}}};
  objc::send(cls, "loadFrequencyLists:adjacencyGraphs:", lists, graphs);
  EXPECT_EQ(objc::send<std::uint64_t>(cls, "strengthScoreOfPassword:", "giraffegiraffe"), 0u);
  // A number in place of a word must throw while the arguments are converted, before the load, so
  // the rating below still finds the earlier list.
  const objc::Dictionary wrong{{"passwords", objc::Array{1}}};
  EXPECT_THROW(objc::send(cls, "loadFrequencyLists:adjacencyGraphs:", wrong, graphs), ns::Exception);
  EXPECT_EQ(objc::send<std::uint64_t>(cls, "strengthScoreOfPassword:", "giraffegiraffe"), 0u);
}

TEST(VXZXCVBNTests, RatingWhileLoadingIsClean) {
  // Loaded before the threads start, since a rating without an estimator would end the process.
  VXZXCVBN::loadBuiltInFrequencyListsAndAdjacencyGraphs();
  std::atomic<bool> stop = false;
  std::vector<std::thread> raters;
  for (int t = 0; t < 3; ++t)
    raters.emplace_back([&] {
      // Ratings overlap with loads that alternate between the full data and a single-word list.
      // Which one a rating sees is open, so just the score's upper bound is checked.
      while (!stop) {
        const auto score = VXZXCVBN::strengthScoreOfPassword("Tr0ub4dour&3");
        EXPECT_LE(score, 4u);
      }
    });
  for (int round = 0; round < 3; ++round) {
    VXZXCVBN::loadBuiltInFrequencyListsAndAdjacencyGraphs();
    ASSERT_TRUE(VXZXCVBN::loadJSONFrequencyLists(R"({"passwords": ["a"]})", "{}").has_value());
  }
  // The raters loop until they see this, so it has to be set before the joins.
  stop = true;
  for (auto& rater : raters) rater.join();
}

TEST(VXZXCVBNDeathTests, RatingBeforeAnyLoadAndMissingResourcesStopTheProgram) {
  // In this style the child process starts the test binary afresh and runs just this test. It
  // therefore has no estimator loaded, whatever earlier tests did in the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(VXZXCVBN::strengthScoreOfPassword("password"), "has not been loaded yet");
  EXPECT_DEATH(VXZXCVBNData::pathForResource("zxcvbn_missing", "lst"), "Error while retrieving path for \"zxcvbn_missing\"");
}

}  // namespace
