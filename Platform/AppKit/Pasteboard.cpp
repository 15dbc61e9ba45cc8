#include "Platform/AppKit/Pasteboard.h"

#include <unicode/ustring.h>

#include <algorithm>

#include "Platform/ObjC/Registration.h"

namespace ns {

namespace {

bool validUTF8(const Data& data) {
  UErrorCode status = U_ZERO_ERROR;
  std::int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, reinterpret_cast<const char*>(data.data()),
                static_cast<std::int32_t>(data.size()), &status);
  return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

}  // namespace

OBJC_CLASS(Pasteboard, "NSPasteboard",
         .instanceMethods = {
              {"declareTypes:owner:", &Pasteboard::declareTypes},
              {"clearContents", &Pasteboard::clearContents},
              {"changeCount", &Pasteboard::changeCount},
              {"types", &Pasteboard::types},
              {"setData:forType:", &Pasteboard::setData},
              {"setString:forType:", &Pasteboard::setString},
              {"dataForType:", &Pasteboard::dataForType},
              {"stringForType:", &Pasteboard::stringForType},
          },
         .classMethods = {{"generalPasteboard", [] { return Pasteboard::general(); }}});

const objc::Ref<Pasteboard>& Pasteboard::general() {
  static const objc::Ref<Pasteboard> shared = make();
  return shared;
}

objc::Ref<Pasteboard> Pasteboard::make() { return std::make_shared<Pasteboard>(); }

std::int64_t Pasteboard::declareTypes(const std::vector<std::string>& types, const objc::Id&) {
  std::lock_guard lock(mutex_);
  types_.clear();
  for (const auto& type : types)
    if (std::find(types_.begin(), types_.end(), type) == types_.end()) types_.push_back(type);
  contents_.clear();
  return ++changeCount_;
}

std::int64_t Pasteboard::clearContents() { return declareTypes({}, nullptr); }

std::int64_t Pasteboard::changeCount() const {
  std::lock_guard lock(mutex_);
  return changeCount_;
}

std::vector<std::string> Pasteboard::types() const {
  std::lock_guard lock(mutex_);
  return types_;
}

bool Pasteboard::setData(const Data& data, const std::string& type) {
  std::lock_guard lock(mutex_);
  if (std::find(types_.begin(), types_.end(), type) == types_.end()) return false;
  contents_[type] = data;
  return true;
}

bool Pasteboard::setString(const std::string& text, const std::string& type) {
  return setData(Data::fromString(text), type);
}

std::optional<Data> Pasteboard::dataForType(const std::string& type) const {
  std::lock_guard lock(mutex_);
  const auto it = contents_.find(type);
  if (it == contents_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> Pasteboard::stringForType(const std::string& type) const {
  const auto data = dataForType(type);
  if (!data || !validUTF8(*data)) return std::nullopt;
  return std::string(data->data() ? reinterpret_cast<const char*>(data->data()) : "", data->size());
}

}  // namespace ns
