// SaveValueCodec: how a SaveValue sits in a store row: a kind code, plus an SQLite integer (scalars) or a
// blob of little-endian int32 words (lists; maps as key, value pairs in key order).
//
// Cost: encoding appends to a caller-owned buffer (no allocation once it has grown); decoding allocates
// only for lists and maps.
#pragma once

#include "platform/save/SaveValue.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Stored in the file: never renumber.
enum class SaveValueKind : int32_t { Int32 = 1, UInt64 = 2, Bool = 3, IntList = 4, IntMap = 5 };

SaveValueKind KindOf(const SaveValue& value);
bool IsBlobKind(SaveValueKind kind);

// Scalars as one SQLite integer (a uint64 keeps its bits in the signed column).
int64_t EncodeInteger(const SaveValue& value);
// Lists and maps: clears `out` and writes the words.
void EncodeBlob(const SaveValue& value, std::vector<uint8_t>& out);

// Nothing for an unknown kind, an out-of-range integer or a blob of the wrong length.
std::optional<SaveValue> DecodeValue(int32_t kind, int64_t integer, std::span<const uint8_t> blob);
