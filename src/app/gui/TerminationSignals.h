#pragma once

#include <QObject>

class QSocketNotifier;

namespace diurna {

// SIGTERM, SIGINT and SIGHUP (a desktop session ending, Ctrl+C in a terminal) become a signal on
// the event loop, so the program ends through its regular shut-down and the configuration is
// folded back.
class TerminationSignals : public QObject {
    Q_OBJECT

  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

  signals:
    void terminationRequested();

  private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace diurna
