#include "device/hex/HexFrame.h"

namespace diurna {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

std::optional<int> digitValue(uint8_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

std::string commandOf(char letter, HexMemory memory, int page) {
    std::string command{letter, static_cast<char>(memory)};
    appendHexByte(command, static_cast<uint8_t>(page));
    return command;
}

} // namespace

void appendHexByte(std::string& to, uint8_t value) {
    to += kDigits[value >> 4];
    to += kDigits[value & 0x0F];
}

std::optional<uint8_t> parseHexByte(uint8_t high, uint8_t low) {
    const auto h = digitValue(high);
    const auto l = digitValue(low);
    if (!h || !l)
        return std::nullopt;
    return static_cast<uint8_t>(*h << 4 | *l);
}

uint8_t hexPageSum(int page, const HexPage& data) {
    unsigned sum = static_cast<unsigned>(page);
    for (uint8_t byte : data)
        sum += byte;
    return static_cast<uint8_t>(sum);
}

std::string hexReadCommand(HexMemory memory, int page) {
    return commandOf('R', memory, page);
}

std::string hexWriteFrame(HexMemory memory, int page, const HexPage& data) {
    std::string frame = commandOf('W', memory, page);
    for (uint8_t byte : data)
        appendHexByte(frame, byte);
    appendHexByte(frame, static_cast<uint8_t>(256 - hexPageSum(page, data)));
    return frame;
}

std::optional<HexAnswer> parseHexAnswer(std::span<const uint8_t, kHexFrameLength> frame) {
    const auto page = parseHexByte(frame[2], frame[3]);
    if (!page)
        return std::nullopt;
    HexAnswer answer;
    answer.page = *page;
    bool digitsValid = true;
    for (size_t i = 0; i < answer.data.size(); ++i) {
        const auto byte = parseHexByte(frame[4 + 2 * i], frame[5 + 2 * i]);
        digitsValid = digitsValid && byte;
        answer.data[i] = byte.value_or(0);
    }
    const auto checksum = parseHexByte(frame[36], frame[37]);
    answer.checksumMatches =
        digitsValid && checksum && *checksum == hexPageSum(answer.page, answer.data);
    return answer;
}

} // namespace diurna
