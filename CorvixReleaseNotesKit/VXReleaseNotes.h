#pragma once

#include <memory>
#include <vector>

// Release notes of a product or plug-in: its versions in the order of the source text, the first
// being the latest. Plain native types: the object runtime never sees them.
class VXReleaseNotes {
 public:
  class Version;
  struct Format;

  explicit VXReleaseNotes(std::vector<std::shared_ptr<Version>> versions) : versions_(std::move(versions)) {}
  static std::shared_ptr<VXReleaseNotes> make(std::vector<std::shared_ptr<Version>> versions = {}) {
    return std::make_shared<VXReleaseNotes>(std::move(versions));
  }

  const std::vector<std::shared_ptr<Version>>& versions() const { return versions_; }

 private:
  const std::vector<std::shared_ptr<Version>> versions_;
};
