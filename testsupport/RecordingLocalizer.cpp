/*
 * Builds a foreign object whose one handler records the requested key, then returns its
 * translation.
 */
#include "testsupport/RecordingLocalizer.h"

#include <algorithm>

RecordingLocalizer::RecordingLocalizer(Translation translation) {
  // The handler shares ownership of the key list instead of capturing this.
  foreign_ = objc::ForeignObject::make(
      {"VXLocalizer"}, [keys = keys_, translation = std::move(translation)](objc::Selector,
                                                                            std::span<const objc::Value> args) {
        // A missing or non-string first argument is recorded as an empty key.
        const std::string key = args.empty() || !args[0].string() ? "" : *args[0].string();
        keys->push_back(key);
        return objc::Value(translation ? translation(key) : key);
      });
}

std::size_t RecordingLocalizer::count(const std::string& key) const {
  return static_cast<std::size_t>(std::count(keys_->begin(), keys_->end(), key));
}
