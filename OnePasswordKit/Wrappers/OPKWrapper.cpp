/*
 * Collects the objects of a list answer in order: an array is read directly, any other value is
 * first asked for allObjects, and if that gives no array the result is empty.
 */
#include "OnePasswordKit/Wrappers/OPKWrapper.h"

std::vector<objc::Value> OPKWrapper::objectsOf(const objc::Value& list) {
  static const objc::Selector allObjects("allObjects");
  const objc::Value items = list.array() ? list : forwardTo(list, allObjects);
  std::vector<objc::Value> objects;
  if (const auto* array = items.array())
    for (const auto& item : *array)
      if (item.object()) objects.push_back(item);
  return objects;
}
