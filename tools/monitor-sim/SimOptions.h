#pragma once

#include "SimulatedMonitor.h"
#include "device/records/MinuteStamp.h"
#include "frame/Expected.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <set>

namespace diurna::sim {

// The simulator's command line.
struct SimOptions {
    QString link;  // where the symlink to the pseudo-terminal goes; empty: no line
    QString state; // the memory file; empty: memory lives only for this run
    // "block" or "hex"; for a new memory (block when not given), a loaded one keeps its own.
    std::optional<QString> family;
    int blocks = 300; // size of memory "F" of a new block-family memory
    QString deviceNumber = QStringLiteral("A1234");
    bool wear = false; // fill the programmed plan with measurements first
    // Wear only up to this time; with wearLive, up to the monitor's clock at every wake-up.
    std::optional<MinuteStamp> wearUntil;
    bool wearLive = false;
    unsigned seed = 1;
    // Block family: every worn failure with an error code carries this code.
    std::optional<uint8_t> errorCode;
    std::set<int> badChecksumAnswers; // 1-based numbers of answers sent with a bad sum
    std::set<int> dropByteAnswers;    // ... sent one byte short
    bool noise = false;               // garbage before the handshake answer
    bool badMemory = false;           // block family: the memory test fails
    bool refuseCommandMode = false;   // hex family: "CM" is refused
    bool lowerCase = false;           // hex family: answers in lower-case hex digits
    std::optional<int> failingPage;   // hex family: a page of memory N that never crosses
    std::set<int> badEchoAnswers;     // block family: the K-th read's echo comes back changed
    std::set<int> extraByteAnswers;   // a stray byte before the K-th answer
    std::set<int> lateAnswers;        // the K-th answer goes out lateMs late
    int lateMs = 2000;
    std::optional<int> deafAfterBytes;    // hears nothing after this many bytes
    std::optional<int> hangUpAfterAnswer; // hangs up the line after the K-th answer
    int baudThrottle = 0;                 // 0: as fast as the pseudo-terminal goes
    int faultPercent = 0;                 // random line faults, at most one to an answer
    unsigned faultSeed = 1;
    bool help = false;
};

Expected<SimOptions> parseSimOptions(const QStringList& arguments);
// The faults of the line the options ask for.
LineFaults lineFaultsOf(const SimOptions& options);
QString simUsage();

} // namespace diurna::sim
