#include "FakeLink.h"

namespace diurna::test {

bool FakeLink::write(std::span<const uint8_t> bytes) {
    written_.insert(written_.end(), bytes.begin(), bytes.end());
    // About a millisecond a byte, as at 9600 baud.
    clock_.advance(static_cast<int64_t>(bytes.size()));
    if (onWrite)
        onWrite(bytes, *this);
    return true;
}

size_t FakeLink::read(std::span<uint8_t> buffer) {
    size_t got = 0;
    while (got < buffer.size() && !input_.empty()) {
        buffer[got++] = input_.front();
        input_.pop_front();
    }
    if (got < buffer.size())
        clock_.advance(got == 0 ? timeouts_.readTotalMs(static_cast<int>(buffer.size()))
                                : timeouts_.interByteMs);
    return got;
}

Outcome FakeLink::control(const char* call) {
    controlCalls_.emplace_back(call);
    if (!controlLineError.isEmpty())
        return Failure{controlLineError};
    return succeeded();
}

} // namespace diurna::test
