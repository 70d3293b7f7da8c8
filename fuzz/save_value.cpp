// The save value codec: a row's kind, integer and blob as the file may hold them. Whatever decodes
// must encode and decode back to the same value.
#include "platform/save/SaveValueCodec.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int32_t kind = 0;
    int64_t integer = 0;
    if (size < sizeof kind + sizeof integer) return 0;
    std::memcpy(&kind, data, sizeof kind);
    std::memcpy(&integer, data + sizeof kind, sizeof integer);
    const std::span<const uint8_t> blob(data + 12, size - 12);
    const std::optional<SaveValue> value = DecodeValue(kind, integer, blob);
    if (!value) return 0;
    if (static_cast<int32_t>(KindOf(*value)) != kind) __builtin_trap();
    std::vector<uint8_t> bytes;
    if (IsBlobKind(KindOf(*value))) EncodeBlob(*value, bytes);
    const int64_t encoded = IsBlobKind(KindOf(*value)) ? 0 : EncodeInteger(*value);
    const std::optional<SaveValue> again = DecodeValue(kind, encoded, bytes);
    if (!again || *again != *value) __builtin_trap();
    return 0;
}
