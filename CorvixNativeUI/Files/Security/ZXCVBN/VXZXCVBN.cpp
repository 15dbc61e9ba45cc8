/*
 * Turns word lists and adjacency graphs, given as runtime dictionaries, JSON text or the
 * framework's resources, into one immutable estimator and rates passwords with it. Each load path
 * converts its whole input before loadFrequencyLists builds the estimator and hands it to
 * SharedEstimator, so refused input leaves the current one in place. A rating takes its own
 * reference from SharedEstimator, asks for a score and, for the enum form, maps it to a level. A
 * load must come before the first rating. Bad caller input is reported by exception or error,
 * while bad built-in data ends the program.
 */
#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBN.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <shared_mutex>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBNData.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/Null.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Lists = ZXCVBNEstimator::FrequencyLists;
using Graphs = ZXCVBNEstimator::AdjacencyGraphs;

// The process's one estimator: a load swaps in a whole new one under the lock, a rating holds its
// own reference to the one it started with.
class SharedEstimator {
 public:
  // Built on first use; the language guarantees one construction even when several threads arrive
  // together.
  static SharedEstimator& instance() {
    static SharedEstimator shared;
    return shared;
  }
  void replace(std::shared_ptr<const ZXCVBNEstimator> estimator) {
    std::unique_lock lock(mutex_);
    // The new estimator is already complete when it gets here, so the exclusive lock covers little
    // more than the pointer swap. The old one is destroyed at this point unless a rating still
    // holds it.
    estimator_ = std::move(estimator);
  }
  std::shared_ptr<const ZXCVBNEstimator> current() const {
    std::shared_lock lock(mutex_);
    // The copy is made under the lock and keeps the estimator alive after the lock is gone, even
    // if a load replaces it in the middle of a rating.
    return estimator_;
  }

 private:
  mutable std::shared_mutex mutex_;
  std::shared_ptr<const ZXCVBNEstimator> estimator_;
};

// Being noreturn, this lets the converters dereference a pointer straight after their null check.
[[noreturn]] void wrongShape(const std::string& what) {
  throw ns::Exception("NSInvalidArgumentException", fmt::format("The {} do not have the estimator's shape", what));
}

// A nil dictionary gives no lists, while a value of the wrong type throws before anything is
// loaded. Word order is kept because the lists are in rank order.
Lists listsFromValue(const std::optional<objc::Dictionary>& dictionary) {
  Lists lists;
  for (const auto& [name, value] : dictionary.value_or(objc::Dictionary{})) {
    const objc::Array* words = value.array();
    if (!words) wrongShape("frequency lists");
    auto& list = lists[name];
    for (const auto& word : *words) {
      const std::string* text = word.string();
      if (!text) wrongShape("frequency lists");
      list.push_back(*text);
    }
  }
  return lists;
}

// An entry's place in its array is its direction on the keyboard, so a missing neighbour must stay
// as an empty optional. Both nil and the null object count as missing; dropping them would shift
// the later directions.
Graphs graphsFromValue(const std::optional<objc::Dictionary>& dictionary) {
  Graphs graphs;
  for (const auto& [name, value] : dictionary.value_or(objc::Dictionary{})) {
    const objc::Dictionary* keys = value.dictionary();
    if (!keys) wrongShape("adjacency graphs");
    auto& graph = graphs[name];
    for (const auto& [key, neighbours] : *keys) {
      const objc::Array* entries = neighbours.array();
      if (!entries) wrongShape("adjacency graphs");
      auto& list = graph[key];
      for (const auto& entry : *entries) {
        if (const std::string* text = entry.string())
          list.emplace_back(*text);
        else if (entry.isNil() || ns::Null::isNull(entry))
          list.emplace_back(std::nullopt);
        else
          wrongShape("adjacency graphs");
      }
    }
  }
  return graphs;
}

// The JSON twin of listsFromValue, reporting a wrong shape as nullopt so that the caller picks the
// error. Types are tested before get, which would otherwise throw.
std::optional<Lists> listsFromJSON(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  Lists lists;
  for (const auto& [name, words] : json.items()) {
    if (!words.is_array()) return std::nullopt;
    auto& list = lists[name];
    for (const auto& word : words) {
      if (!word.is_string()) return std::nullopt;
      list.push_back(word.get<std::string>());
    }
  }
  return lists;
}

// Follows graphsFromValue's rule: a JSON null holds the place of a direction without a neighbour,
// and any entry that is neither text nor null refuses the whole input.
std::optional<Graphs> graphsFromJSON(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  Graphs graphs;
  for (const auto& [name, keys] : json.items()) {
    if (!keys.is_object()) return std::nullopt;
    auto& graph = graphs[name];
    for (const auto& [key, neighbours] : keys.items()) {
      if (!neighbours.is_array()) return std::nullopt;
      auto& list = graph[key];
      for (const auto& entry : neighbours) {
        if (entry.is_string())
          list.emplace_back(entry.get<std::string>());
        else if (entry.is_null())
          list.emplace_back(std::nullopt);
        else
          return std::nullopt;
      }
    }
  }
  return graphs;
}

// Hands out a counted reference, not a bare one, so the estimator outlives a load that happens
// during the rating.
std::shared_ptr<const ZXCVBNEstimator> loadedEstimator() {
  auto estimator = SharedEstimator::instance().current();
  if (!estimator) ns::fatal("The password-strength estimator's data has not been loaded yet");
  return estimator;
}

}  // namespace

// The lambdas adapt nil arguments: nil dictionaries become empty structures, and nil strings
// become empty text. Nil JSON is therefore refused by the parser with an error, and a nil password
// is rated as the empty one.
VX_CLASS(VXZXCVBN,
         .classMethods = {
             {"loadBuiltInFrequencyListsAndAdjacencyGraphs", &VXZXCVBN::loadBuiltInFrequencyListsAndAdjacencyGraphs},
             {"loadFrequencyLists:adjacencyGraphs:",
              [](const std::optional<objc::Dictionary>& lists, const std::optional<objc::Dictionary>& graphs) {
                VXZXCVBN::loadFrequencyLists(listsFromValue(lists), graphsFromValue(graphs));
              }},
             {"loadJSONFrequencyLists:jsonAdjacencyGraphs:error:",
              [](const std::optional<std::string>& lists, const std::optional<std::string>& graphs) {
                return VXZXCVBN::loadJSONFrequencyLists(lists.value_or(""), graphs.value_or(""));
              }},
             {"strengthScoreOfPassword:",
              [](const std::optional<std::string>& password) {
                return VXZXCVBN::strengthScoreOfPassword(password.value_or(""));
              }},
             {"strengthOfPassword:",
              [](const std::optional<std::string>& password) {
                return rawValue(VXZXCVBN::strengthOfPassword(password.value_or("")));
              }},
         });

void VXZXCVBN::loadBuiltInFrequencyListsAndAdjacencyGraphs() {
  const Lists lists{
      {"english", VXZXCVBNData::english()},     {"female_names", VXZXCVBNData::femaleNames()},
      {"male_names", VXZXCVBNData::maleNames()}, {"passwords", VXZXCVBNData::passwords()},
      {"surnames", VXZXCVBNData::surnames()},
  };
  // Raw bytes are handed to the parser as a pointer range, so no terminating zero is needed.
  const ns::Data data = VXZXCVBNData::adjacencyGraphs();
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(data.data(), data.data() + data.size());
  } catch (const nlohmann::json::exception& e) {
    ns::fatal(std::string("Error while decoding adjacency graphs from JSON: ") + e.what());
  }
  // The resource passes the same shape check as a caller's JSON, but a mismatch here is fatal
  // because no caller could correct it.
  const auto graphs = graphsFromJSON(json);
  if (!graphs) ns::fatal("Failed to convert data");
  loadFrequencyLists(lists, *graphs);
}

void VXZXCVBN::loadFrequencyLists(const Lists& lists, const Graphs& graphs) {
  // The costly construction runs as an argument, before replace takes the lock, so ratings go on
  // undisturbed meanwhile.
  SharedEstimator::instance().replace(std::make_shared<const ZXCVBNEstimator>(lists, graphs));
}

ns::Result<void> VXZXCVBN::loadJSONFrequencyLists(const std::string& lists, const std::string& graphs) {
  nlohmann::json listsJSON;
  nlohmann::json graphsJSON;
  // Both texts are parsed and both shapes checked before the load below. Good lists with bad
  // graphs must not install half of the new data.
  try {
    listsJSON = nlohmann::json::parse(lists);
    graphsJSON = nlohmann::json::parse(graphs);
  } catch (const nlohmann::json::exception& e) {
    return ns::failure(vx_errorWithDescription(e.what()));
  }
  const auto parsedLists = listsFromJSON(listsJSON);
  if (!parsedLists) return ns::failure(vx_errorWithDescription("The frequency lists are not an object of word arrays"));
  const auto parsedGraphs = graphsFromJSON(graphsJSON);
  if (!parsedGraphs)
    return ns::failure(vx_errorWithDescription("The adjacency graphs are not an object of key-to-neighbours objects"));
  loadFrequencyLists(*parsedLists, *parsedGraphs);
  return {};
}

// Once true this stays true, since replace is called just with a newly made estimator.
bool VXZXCVBN::isLoaded() { return SharedEstimator::instance().current() != nullptr; }

std::uint64_t VXZXCVBN::strengthScoreOfPassword(std::string_view password) {
  // The temporary reference lives until the end of this expression, which covers the whole rating.
  return static_cast<std::uint64_t>(loadedEstimator()->score(password));
}

VXPasswordStrength VXZXCVBN::strengthOfPassword(std::string_view password) {
  // The conversion yields nothing for a number outside the known levels, such as 5. The score runs
  // from 0 to 4, so that would mean the two scales disagree.
  const auto strength = makeVXPasswordStrength(strengthScoreOfPassword(password));
  if (!strength) ns::fatal("An unknown password score was returned");
  return *strength;
}
