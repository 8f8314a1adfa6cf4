#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace diurna::test {

// diurna-monitor-sim as a child process, stopped when this object goes.
class SimulatorProcess {
  public:
    // Starts it with `--link link` and `arguments`, and waits for its "ready" line.
    SimulatorProcess(const QString& link, const QStringList& arguments = {});
    ~SimulatorProcess();

    bool ready() const { return ready_; }
    // The first line it printed, or what went wrong.
    const QString& firstLine() const { return firstLine_; }
    // Stops it (it saves its memory first) and returns its exit code.
    int stop();

    // Runs it to completion (for --wear without a link).
    static int runOnce(const QStringList& arguments, QString* errors = nullptr);
    static QString program();

  private:
    QProcess process_;
    bool ready_ = false;
    QString firstLine_;
};

} // namespace diurna::test
