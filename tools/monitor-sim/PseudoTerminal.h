#pragma once

#include "frame/Expected.h"

#include <QString>
#include <memory>

namespace diurna::sim {

// The monitor's end of a pseudo-terminal; the computer's end is the device file slavePath().
class PseudoTerminal {
  public:
    static Expected<std::unique_ptr<PseudoTerminal>> open();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int fd() const { return master_; }
    const QString& slavePath() const { return slavePath_; }

  private:
    PseudoTerminal(int master, QString slavePath)
        : master_(master), slavePath_(std::move(slavePath)) {}
    int master_;
    QString slavePath_;
};

} // namespace diurna::sim
