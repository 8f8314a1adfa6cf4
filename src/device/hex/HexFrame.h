#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace diurna {

// The hex family moves memory in pages of 16 bytes, written as upper-case hex text.
using HexPage = std::array<uint8_t, 16>;

// Memory "S" holds the clock (page 0), memory "N" the settings, the header and the items.
enum class HexMemory : char { S = 'S', N = 'N' };

// "R", the memory letter and the page in two digits.
inline constexpr size_t kHexCommandLength = 4;
// A page on the line: the four command characters, 32 digits of data, 2 of checksum.
inline constexpr size_t kHexFrameLength = 38;

// "RN21": the read command of one page.
std::string hexReadCommand(HexMemory memory, int page);
// "WN21", the data and the checksum that brings the sum of page and data to zero.
std::string hexWriteFrame(HexMemory memory, int page, const HexPage& data);

// The sum modulo 256 of the page number and the sixteen data bytes.
uint8_t hexPageSum(int page, const HexPage& data);

// Two upper-case digits appended.
void appendHexByte(std::string& to, uint8_t value);
// Two digits of either case; nothing when one of them is not a hex digit.
std::optional<uint8_t> parseHexByte(uint8_t high, uint8_t low);

// What a read answer says: the page of its characters 3 and 4, its data, and whether the
// checksum matches that page and data. Nothing when the page digits are not hex; data digits
// that are not hex leave the data unusable and the checksum unmatched.
struct HexAnswer {
    int page = 0;
    HexPage data{};
    bool checksumMatches = false;
};
std::optional<HexAnswer> parseHexAnswer(std::span<const uint8_t, kHexFrameLength> frame);

} // namespace diurna
