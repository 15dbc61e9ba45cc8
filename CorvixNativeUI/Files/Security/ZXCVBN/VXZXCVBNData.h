#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Base/Data.h"

// The estimator's built-in word lists and keyboard graphs, resources of the framework bundle.
// A missing or unreadable resource is a packaging error and stops the program.
class VXZXCVBNData {
 public:
  static std::vector<std::string> english();
  static std::vector<std::string> femaleNames();
  static std::vector<std::string> maleNames();
  static std::vector<std::string> passwords();
  static std::vector<std::string> surnames();
  // The graphs file's bytes (JSON).
  static ns::Data adjacencyGraphs();

  static std::filesystem::path pathForResource(std::string_view name, std::string_view type);
  static std::string stringContentsOfResource(std::string_view name, std::string_view type);
  static ns::Data dataContentsOfResource(std::string_view name, std::string_view type);
  static std::vector<std::string> wordsOfResource(std::string_view name, std::string_view type);

  // The text split at every line break; empty lines, and the piece after a final line break, are
  // empty words.
  static std::vector<std::string> words(std::string_view text);
};
