/*
 * Turns a value into a kind code plus either one integer or a run of four-byte words, and back.
 * KindOf gives the code and IsBlobKind tells which encoder carries the payload; the other encoder
 * yields 0 or an empty buffer. DecodeValue reads just the column its kind calls for.
 */
#include "platform/save/SaveValueCodec.h"

#include <limits>

namespace {

// Low byte first on any CPU: -2 becomes FE FF FF FF.
void PutWord(std::vector<uint8_t>& out, int32_t word) {
    const auto u = static_cast<uint32_t>(word);
    out.push_back(static_cast<uint8_t>(u));
    out.push_back(static_cast<uint8_t>(u >> 8));
    out.push_back(static_cast<uint8_t>(u >> 16));
    out.push_back(static_cast<uint8_t>(u >> 24));
}

int32_t GetWord(std::span<const uint8_t> in, size_t index) {
    const uint8_t* p = in.data() + index * 4;
    // Each byte is widened to unsigned before its shift, since a byte of 128 or more shifted by 24
    // would not fit an int. The caller ensures that four bytes exist at index * 4.
    const uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(u);
}

// Built in place: moving a variant into the optional upsets g++ 12's uninitialised-use analysis.
template <class T, class... A> std::optional<SaveValue> Make(A&&... args) {
    return std::optional<SaveValue>(std::in_place, std::in_place_type<T>, std::forward<A>(args)...);
}

} // namespace

SaveValueKind KindOf(const SaveValue& value) {
    // Relies on the variant's order matching the codes: int32_t at index 0 gives 1, the map at
    // index 4 gives 5. Reordering the alternatives would change the meaning of stored rows.
    return static_cast<SaveValueKind>(value.index() + 1);
}

bool IsBlobKind(SaveValueKind kind) {
    return kind == SaveValueKind::IntList || kind == SaveValueKind::IntMap;
}

// uint64 <-> int64 by static_cast keeps every bit (C++20 wraps modulo 2^64).
int64_t EncodeInteger(const SaveValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return *i;
    // Values from 2^63 up turn negative: 2^64 - 1 is stored as -1, and DecodeValue casts it back.
    if (const auto* u = std::get_if<uint64_t>(&value)) return static_cast<int64_t>(*u);
    if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    return 0;
}

void EncodeBlob(const SaveValue& value, std::vector<uint8_t>& out) {
    out.clear();
    if (const auto* list = std::get_if<SaveIntList>(&value)) {
        for (int32_t v : *list)
            PutWord(out, v);
    } else if (const auto* map = std::get_if<SaveIntMap>(&value)) {
        for (const auto& [k, v] : *map) {
            PutWord(out, k);
            PutWord(out, v);
        }
    }
}

std::optional<SaveValue> DecodeValue(int32_t kind, int64_t integer, std::span<const uint8_t> blob) {
    // The enum has a fixed underlying type, so casting an unknown code is defined; it matches no
    // case and reaches the final return.
    switch (static_cast<SaveValueKind>(kind)) {
    case SaveValueKind::Int32:
        if (integer < std::numeric_limits<int32_t>::min() || integer > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return Make<int32_t>(static_cast<int32_t>(integer));
    case SaveValueKind::UInt64:
        return Make<uint64_t>(static_cast<uint64_t>(integer));
    case SaveValueKind::Bool:
        if (integer != 0 && integer != 1) return std::nullopt;
        return Make<bool>(integer == 1);
    case SaveValueKind::IntList: {
        if (blob.size() % 4 != 0) return std::nullopt;
        // Calls the vector's count constructor: 12 bytes give three zeros, which the loop
        // overwrites.
        std::optional<SaveValue> out = Make<SaveIntList>(blob.size() / 4);
        auto& list = std::get<SaveIntList>(*out);
        for (size_t i = 0; i < list.size(); ++i)
            list[i] = GetWord(blob, i);
        return out;
    }
    case SaveValueKind::IntMap: {
        if (blob.size() % 8 != 0) return std::nullopt;
        std::optional<SaveValue> out = Make<SaveIntMap>();
        auto& map = std::get<SaveIntMap>(*out);
        // Pair i takes words 2i and 2i + 1; if a key repeats, the last pair wins.
        for (size_t i = 0; i < blob.size() / 8; ++i)
            map[GetWord(blob, 2 * i)] = GetWord(blob, 2 * i + 1);
        return out;
    }
    }
    return std::nullopt;
}
