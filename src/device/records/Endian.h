#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace diurna {

// Field-by-field packing of device records. The monitor's records are little-endian; the block
// protocol's pointers and clock words go high byte first. Offsets are fixed by the record
// layouts, and every caller passes a buffer of the record's full size.

inline void putLe16(std::span<uint8_t> to, size_t at, uint16_t value) {
    to[at] = static_cast<uint8_t>(value);
    to[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void putLe32(std::span<uint8_t> to, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        to[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void putBe16(std::span<uint8_t> to, size_t at, uint16_t value) {
    to[at] = static_cast<uint8_t>(value >> 8);
    to[at + 1] = static_cast<uint8_t>(value);
}

inline uint16_t getLe16(std::span<const uint8_t> from, size_t at) {
    return static_cast<uint16_t>(from[at] | (from[at + 1] << 8));
}

inline uint32_t getLe32(std::span<const uint8_t> from, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(from[at + i]) << (8 * i);
    return value;
}

inline uint16_t getBe16(std::span<const uint8_t> from, size_t at) {
    return static_cast<uint16_t>((from[at] << 8) | from[at + 1]);
}

} // namespace diurna
