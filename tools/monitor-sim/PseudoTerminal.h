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

// A symbolic link that lives as long as this object. An existing symbolic link at the path is
// replaced; any other file there is left alone and the link fails.
class SymbolicLink {
  public:
    static Expected<std::unique_ptr<SymbolicLink>> create(const QString& path,
                                                          const QString& target);
    ~SymbolicLink();
    SymbolicLink(const SymbolicLink&) = delete;
    SymbolicLink& operator=(const SymbolicLink&) = delete;

  private:
    SymbolicLink(QString path, QString target)
        : path_(std::move(path)), target_(std::move(target)) {}
    QString path_;
    QString target_;
};

} // namespace diurna::sim
