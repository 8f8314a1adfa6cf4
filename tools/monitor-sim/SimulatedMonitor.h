#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace diurna::sim {

// Faults of the line that monitors of both families can show. Answers are numbered from 1 in
// the order the monitor sends them: the answers to block or page reads.
struct LineFaults {
    std::set<int> extraByteAnswers; // a stray byte goes out before the K-th answer
    std::set<int> lateAnswers;      // the K-th answer goes out `lateMs` after its request
    int lateMs = 2000;
    // After this many bytes heard the monitor hears nothing more (a cable pulled).
    std::optional<int> deafAfterBytes;
    // After the K-th answer the monitor hangs up the line (an adapter pulled out).
    std::optional<int> hangUpAfterAnswer;
    // Sees the K-th answer before it goes out and may change, shorten or lengthen it: the random
    // faults of a noisy line, or the damaged answers of a fuzzer.
    std::function<void(int number, std::vector<uint8_t>& answer)> damage;
};

// One monitor family's side of the line: bytes in, bytes out.
class SimulatedMonitor {
  public:
    // An answer held back by a late-answer fault: its bytes, to go out at `dueMs`.
    struct LateBytes {
        std::vector<uint8_t> bytes;
        int64_t dueMs = 0;
    };

    explicit SimulatedMonitor(LineFaults faults) : line_(std::move(faults)) {}
    virtual ~SimulatedMonitor() = default;

    // One byte arrived at `nowMs` (a monotonic time); what the monitor sends back at once goes to
    // `out`, an answer held back to takeLate().
    void receive(uint8_t byte, int64_t nowMs, std::vector<uint8_t>& out) {
        if (line_.deafAfterBytes && heard_ >= *line_.deafAfterBytes) {
            if (!deafSinceMs_)
                deafSinceMs_ = nowMs;
            return;
        }
        ++heard_;
        serve(byte, nowMs, out);
    }
    // The computer closed the port: the monitor goes back to sleep.
    virtual void lineClosed() = 0;

    // The answer a late-answer fault held back, if any; taking it clears it.
    std::optional<LateBytes> takeLate() { return std::exchange(late_, std::nullopt); }
    // The monitor hung up the line after the answer a hang-up fault names.
    bool hungUp() const { return hungUp_; }
    // When the monitor stopped hearing, on the clock of receive(); nothing while it hears.
    std::optional<int64_t> deafSince() const { return deafSinceMs_; }

    // Called each time the computer wakes the monitor up, before it answers.
    std::function<void()> onWakeUp;

  protected:
    virtual void serve(uint8_t byte, int64_t nowMs, std::vector<uint8_t>& out) = 0;

    // Sends the `number`-th answer as the line faults have it: a stray byte before it (unless
    // the family sent it already, ahead of an echo), held back, or followed by a hang-up.
    void sendAnswer(int number, std::vector<uint8_t> answer, int64_t nowMs,
                    std::vector<uint8_t>& out, bool straySent = false) {
        if (line_.damage)
            line_.damage(number, answer);
        if (line_.extraByteAnswers.count(number) && !straySent)
            answer.insert(answer.begin(), kStrayByte);
        if (line_.lateAnswers.count(number))
            late_ = LateBytes{std::move(answer), nowMs + line_.lateMs};
        else
            out.insert(out.end(), answer.begin(), answer.end());
        if (line_.hangUpAfterAnswer == number)
            hungUp_ = true;
    }
    bool strayByteBefore(int number) const { return line_.extraByteAnswers.count(number) > 0; }

    static constexpr uint8_t kStrayByte = 0x5A;

  private:
    LineFaults line_;
    int heard_ = 0;
    std::optional<int64_t> deafSinceMs_;
    std::optional<LateBytes> late_;
    bool hungUp_ = false;
};

} // namespace diurna::sim
