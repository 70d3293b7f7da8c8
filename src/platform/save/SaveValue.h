// SaveValue: the value types a store keeps, and the concept that admits exactly those types.
//
//   int32_t, uint64_t, bool, std::vector<int32_t>, std::map<int32_t, int32_t>
//
// Cost: a variant; lists and maps own heap storage.
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <variant>
#include <vector>

using SaveIntList = std::vector<int32_t>;
using SaveIntMap = std::map<int32_t, int32_t>;
using SaveValue = std::variant<int32_t, uint64_t, bool, SaveIntList, SaveIntMap>;

// Exact types only: a `long` or `unsigned` must be converted by the caller, so a key never changes type
// by accident.
template <class T>
concept SaveValueType = std::same_as<T, int32_t> || std::same_as<T, uint64_t> || std::same_as<T, bool> ||
    std::same_as<T, SaveIntList> || std::same_as<T, SaveIntMap>;
