#pragma once

#include <array>
#include <cstdint>

namespace diurna {

// The block family moves memory in blocks of 16 bytes.
using BlockData = std::array<uint8_t, 16>;
using BlockCommand = std::array<uint8_t, 4>;

// Memory "F" holds the program and the measurements, memory "R" the clock and device data.
enum class BlockMemory : char { F = 'F', R = 'R' };

// Command letters: "A" reads a block, "V" writes one.
inline constexpr char kReadCommand = 'A';
inline constexpr char kWriteCommand = 'V';

// Letter, memory, block number high byte first.
BlockCommand blockCommand(char command, BlockMemory memory, uint16_t block);
// Sum modulo 256 of the four command bytes and the sixteen data bytes.
uint8_t blockChecksum(const BlockCommand& command, const BlockData& data);

} // namespace diurna
