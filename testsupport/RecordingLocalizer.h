#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "Platform/ObjC/ForeignObject.h"

// A localizer of the managed program (a foreign object) that translates by a function, the key
// itself by default, and keeps every key it was asked, in order.
class RecordingLocalizer {
 public:
  using Translation = std::function<std::string(const std::string&)>;

  explicit RecordingLocalizer(Translation translation = {});

  // The foreign object, as the managed program hands it in.
  objc::Value object() const { return objc::Value(foreign_); }
  objc::Ref<VXLocalizer> localizer() const { return foreign_->adapter<VXLocalizer>(); }
  std::vector<std::string> keys() const { return *keys_; }
  // How often the key was asked.
  std::size_t count(const std::string& key) const;

 private:
  std::shared_ptr<std::vector<std::string>> keys_ = std::make_shared<std::vector<std::string>>();
  objc::Ref<objc::ForeignObject> foreign_;
};
