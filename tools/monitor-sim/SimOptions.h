#pragma once

#include "frame/Expected.h"

#include <QString>
#include <QStringList>
#include <set>

namespace diurna::sim {

// The simulator's command line.
struct SimOptions {
    QString link;  // where the symlink to the pseudo-terminal goes; empty: no line
    QString state; // the memory file; empty: memory lives only for this run
    QString family = QStringLiteral("block");
    int blocks = 300; // size of memory "F" of a new memory
    QString deviceNumber = QStringLiteral("A1234");
    bool wear = false; // fill the programmed plan with measurements first
    unsigned seed = 1;
    std::set<int> badChecksumAnswers; // 1-based numbers of block answers sent with a bad sum
    std::set<int> dropByteAnswers;    // ... sent one byte short
    bool noise = false;               // garbage before the handshake answer
    bool badMemory = false;           // the memory test fails
    int baudThrottle = 0;             // 0: as fast as the pseudo-terminal goes
    bool help = false;
};

Expected<SimOptions> parseSimOptions(const QStringList& arguments);
QString simUsage();

} // namespace diurna::sim
