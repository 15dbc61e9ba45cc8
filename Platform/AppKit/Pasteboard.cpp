/*
 * Keeps pasteboards in memory and registers them under NSPasteboard. Declaring types empties a
 * board and opens it to those types; setData then fills the first item, while writeObjects appends
 * whole items and adds their types itself. Reads walk the items in order. Each board guards its
 * types, items and change count with one mutex, and a separate one guards the table of named
 * boards.
 */
#include "Platform/AppKit/Pasteboard.h"

#include <algorithm>

#include "Platform/ObjC/Registration.h"

namespace ns {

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
              {"writeObjects:", &Pasteboard::writeObjects},
              {"pasteboardItems", &Pasteboard::pasteboardItems},
          },
         .classMethods = {{"generalPasteboard", [] { return Pasteboard::general(); }},
                          {"pasteboardWithName:", [](const std::string& name) { return Pasteboard::withName(name); }}});

const objc::Ref<Pasteboard>& Pasteboard::general() {
  static const objc::Ref<Pasteboard> shared = make();
  return shared;
}

objc::Ref<Pasteboard> Pasteboard::withName(const std::string& name) {
  // Sent to general() so that both ways of asking give the same object; the table never holds this
  // name.
  if (name == PasteboardNameGeneral) return general();
  static std::mutex mutex;
  static std::map<std::string, objc::Ref<Pasteboard>> named;
  std::lock_guard lock(mutex);
  // A new name first gets an empty entry, filled below under the same lock, so two threads cannot
  // create two boards for it.
  auto& board = named[name];
  if (!board) board = make();
  return board;
}

objc::Ref<Pasteboard> Pasteboard::make() { return std::make_shared<Pasteboard>(); }

// The owner is ignored. A repeated type keeps its first place: {A, B, A} declares A, B.
std::int64_t Pasteboard::declareTypes(const std::vector<std::string>& types, const objc::Id&) {
  std::lock_guard lock(mutex_);
  types_.clear();
  for (const auto& type : types)
    if (std::find(types_.begin(), types_.end(), type) == types_.end()) types_.push_back(type);
  items_.clear();
  return ++changeCount_;
}

// Takes no lock here: declareTypes locks, and the mutex is not recursive. The change count rises
// here too.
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
  // Declaring leaves no items, so the first write creates the one that later writes share.
  if (items_.empty()) items_.push_back(PasteboardItem::make());
  return items_.front()->setData(data, type);
}

bool Pasteboard::setString(const std::string& text, const std::string& type) {
  return setData(Data::fromString(text), type);
}

std::optional<Data> Pasteboard::dataForType(const std::string& type) const {
  std::lock_guard lock(mutex_);
  for (const auto& item : items_)
    if (auto data = item->dataForType(type)) return data;
  return std::nullopt;
}

std::optional<std::string> Pasteboard::stringForType(const std::string& type) const {
  std::lock_guard lock(mutex_);
  // The first item holding the type decides, even if its bytes are not valid UTF-8; later items
  // are not tried.
  for (const auto& item : items_)
    if (item->availableTypeFromArray({type})) return item->stringForType(type);
  return std::nullopt;
}

bool Pasteboard::writeObjects(const std::vector<objc::Value>& writers) {
  // Items are built before locking: fromWriter calls into the writers, and one that used this
  // pasteboard would otherwise deadlock. It also means a refused writer leaves the board
  // untouched.
  std::vector<objc::Ref<PasteboardItem>> items;
  for (const auto& writer : writers) {
    auto item = PasteboardItem::fromWriter(writer);
    if (!item || item->types().empty()) return false;
    items.push_back(std::move(item));
  }
  std::lock_guard lock(mutex_);
  for (auto& item : items) {
    for (const auto& type : item->types())
      if (std::find(types_.begin(), types_.end(), type) == types_.end()) types_.push_back(type);
    items_.push_back(std::move(item));
  }
  // One step per call, however many items were added.
  ++changeCount_;
  return true;
}

std::vector<objc::Ref<PasteboardItem>> Pasteboard::pasteboardItems() const {
  std::lock_guard lock(mutex_);
  return items_;
}

}  // namespace ns
