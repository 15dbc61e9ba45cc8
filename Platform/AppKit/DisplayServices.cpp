/*
 * Stores the display list and the connector dictionaries for the whole process under one mutex.
 * Setters replace a list as a whole and getters return copies, so callers can use a result after
 * the lock is released.
 */
#include "Platform/AppKit/DisplayServices.h"

#include <mutex>

namespace ns {
namespace {

std::mutex mutex;
std::vector<DisplayServices::Display> knownDisplays;
std::vector<objc::Dictionary> connectors;

}  // namespace

std::vector<DisplayServices::Display> DisplayServices::displays() {
  std::lock_guard lock(mutex);
  return knownDisplays;
}

void DisplayServices::setDisplays(std::vector<Display> displays) {
  std::lock_guard lock(mutex);
  knownDisplays = std::move(displays);
}

DisplayServices::Display DisplayServices::display(std::uint32_t displayID) {
  std::lock_guard lock(mutex);
  // If an ID occurs twice, the first entry in the list is used.
  for (const auto& known : knownDisplays)
    if (known.displayID == displayID) return known;
  // The answer still carries the ID asked for, so a caller sees an unknown display by its zero
  // numbers.
  return {displayID, 0, 0, 0};
}

std::vector<objc::Dictionary> DisplayServices::connectorInformation() {
  std::lock_guard lock(mutex);
  return connectors;
}

void DisplayServices::setConnectorInformation(std::vector<objc::Dictionary> information) {
  std::lock_guard lock(mutex);
  connectors = std::move(information);
}

}  // namespace ns
