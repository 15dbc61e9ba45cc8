#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// Whether the collection is absent or has no element; the two names are the same test. Any
// collection will do (lists, dictionaries, sets, texts), plain, optional, by pointer or shared.
// Their selector forms answer it on NSArray and NSDictionary values.
template <class C>
  requires requires(const C& c) { c.empty(); }
bool vx_isNilOrEmpty(const C& collection) {
  return collection.empty();
}
template <class C>
bool vx_isNilOrEmpty(const std::optional<C>& collection) {
  return !collection || vx_isNilOrEmpty(*collection);
}
template <class C>
bool vx_isNilOrEmpty(const C* collection) {
  return !collection || vx_isNilOrEmpty(*collection);
}
template <class C>
bool vx_isNilOrEmpty(const std::shared_ptr<C>& collection) {
  return !collection || vx_isNilOrEmpty(*collection);
}
template <class C>
bool vx_isEmptyOrNil(const C& collection) {
  return vx_isNilOrEmpty(collection);
}

// The element at the index, or nothing when the index is negative or not below the count.
template <class T>
std::optional<T> vx_safeIndex(const std::vector<T>& list, std::int64_t index) {
  if (index < 0 || static_cast<std::uint64_t>(index) >= list.size()) return std::nullopt;
  return list[static_cast<std::size_t>(index)];
}

// One copy of the first element of every equal pair (i < j), in the order of i and then j: an
// element found n times contributes n(n-1)/2 entries.
template <class T>
std::vector<T> vx_duplicates(const std::vector<T>& list) {
  std::vector<T> duplicates;
  for (std::size_t i = 0; i < list.size(); ++i)
    for (std::size_t j = i + 1; j < list.size(); ++j)
      if (list[i] == list[j]) duplicates.push_back(list[i]);
  return duplicates;
}
template <class T>
bool vx_containsDuplicates(const std::vector<T>& list) {
  return !vx_duplicates(list).empty();
}

// Configures an object where it is made: calls the block once with it, then answers it.
template <class T, class Block>
  requires std::invocable<Block&, T&>
std::shared_ptr<T> operator<<(std::shared_ptr<T> object, Block&& block) {
  block(*object);
  return object;
}

// The value made to fit the integer type: below the minimum gives the minimum, above the maximum
// (infinities included) the maximum, anything else is truncated toward zero; not-a-number gives 0.
template <std::integral I, std::floating_point F>
I vx_truncateToFit(F value) {
  if (std::isnan(value)) return 0;
  constexpr F minimum = static_cast<F>(std::numeric_limits<I>::min());
  constexpr F maximum = static_cast<F>(std::numeric_limits<I>::max());
  if (value < minimum) return std::numeric_limits<I>::min();
  // The floating image of the maximum may lie above it (2^31 as a float): that value already overflows.
  if (value >= maximum) return std::numeric_limits<I>::max();
  return static_cast<I>(std::trunc(value));
}

// The elements sorted stably by criteria in turn: a comes first when the first criterion that orders
// the two puts it first; elements no criterion orders keep their input order.
template <class T, class... Rest>
std::vector<T> vx_sorted(std::vector<T> elements, std::function<bool(const T&, const T&)> first,
                         std::function<bool(const T&, const T&)> second, Rest... rest) {
  const std::vector<std::function<bool(const T&, const T&)>> criteria{first, second, rest...};
  std::stable_sort(elements.begin(), elements.end(), [&](const T& a, const T& b) {
    for (const auto& before : criteria) {
      if (before(a, b)) return true;
      if (before(b, a)) return false;
    }
    return false;
  });
  return elements;
}
