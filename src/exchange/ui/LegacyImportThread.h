#pragma once

#include "exchange/legacy/LegacyCopy.h"
#include "frame/HomeFolder.h"
#include "frame/ProgramSettings.h"

#include <QThread>
#include <atomic>
#include <memory>

namespace diurna {

class LegacySource;

// Runs the copy of older data away from the windows, on a connection of its own to the
// program's database, so that the window keeps painting and its Cancel is heard. The source
// is read and let go on this thread (database connections must stay on theirs).
class LegacyImportThread : public QThread {
    Q_OBJECT

  public:
    LegacyImportThread(HomeFolder home, ProgramSettings settings,
                       std::unique_ptr<LegacySource> source, TextLookup texts,
                       QObject* parent = nullptr);
    ~LegacyImportThread() override;

    // Asks the copy to stop after the physician it is copying.
    void requestCancel() { cancel_ = true; }
    // Valid once the thread has finished.
    const LegacyCopyResult& result() const { return result_; }

  signals:
    void totalsKnown(int physicians, int patients);
    void physicianStarted(int n);
    void patientDone(int n);

  protected:
    void run() override;

  private:
    HomeFolder home_;
    ProgramSettings settings_;
    std::unique_ptr<LegacySource> source_;
    TextLookup texts_;
    std::atomic<bool> cancel_{false};
    LegacyCopyResult result_;
};

} // namespace diurna
