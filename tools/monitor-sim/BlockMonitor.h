#pragma once

#include "MonitorState.h"
#include "SimulatedMonitor.h"
#include "WakeUpListener.h"

#include <array>
#include <set>

namespace diurna::sim {

struct BlockFaults {
    std::set<int> badChecksumAnswers;
    std::set<int> dropByteAnswers;
    bool noise = false;
    bool badMemory = false; // block 3 of memory "F" keeps a bit stuck, failing the memory test
};

// A monitor of the block family: wakes on the wake-up string and answers "HEVS", then echoes
// every byte and serves four-byte commands: "AF"/"AR" read a block (16 bytes and a checksum),
// "VF"/"VR" write one (17 bytes, acknowledged with "VA" when the checksum matches).
class BlockMonitor : public SimulatedMonitor {
  public:
    BlockMonitor(MonitorState& state, BlockFaults faults);

    void receive(uint8_t byte, int64_t nowMs, std::vector<uint8_t>& out) override;
    void lineClosed() override;

  private:
    enum class Phase { Asleep, Command, Data };
    void answerHandshake(std::vector<uint8_t>& out);
    void command(std::vector<uint8_t>& out);
    void readBlock(char memory, int block, std::vector<uint8_t>& out);
    void writeBlock(std::vector<uint8_t>& out);
    std::array<uint8_t, 16> memoryR(int block) const;

    MonitorState& state_;
    BlockFaults faults_;
    Phase phase_ = Phase::Asleep;
    WakeUpListener wakeUp_;
    std::vector<uint8_t> frame_;
    int64_t lastByteMs_ = 0;
    int answers_ = 0;
};

} // namespace diurna::sim
