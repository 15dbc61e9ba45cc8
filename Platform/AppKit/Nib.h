#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// An interface file by name (NSNib), over the builders that stand in for the files: it exists
// when a builder has the name, and instantiating it runs the builder for an owner.
class Nib final : public objc::Object {
 public:
  Nib() = default;
  explicit Nib(std::string name) : name_(std::move(name)) {}
  // Nothing when no builder has the name.
  static objc::Ref<Nib> make(const std::string& name);
  OBJC_OBJECT

  // Whether a builder has the name, which the nib then stands for.
  bool initWithNibNamed(const std::string& name);
  const std::string& name() const { return name_; }
  // The file's top-level objects, built with the owner's outlets set through its setters; then
  // every top-level object and the owner that answer awakeFromNib hear it. Nothing when the
  // builder has gone or builds nothing.
  std::optional<objc::Array> instantiate(const objc::Id& owner) const;

 private:
  std::string name_;
};

}  // namespace ns
