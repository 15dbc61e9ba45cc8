#pragma once

#include <string>

// What a bundle says about itself, as texts that are never absent.
class VXBundleInfoProtocol {
 public:
  virtual ~VXBundleInfoProtocol() = default;
  virtual std::string name() const = 0;
  virtual std::string identifier() const = 0;
  virtual std::string versionString() const = 0;
  virtual std::string shortVersionString() const = 0;
  virtual std::string copyright() const = 0;
};
