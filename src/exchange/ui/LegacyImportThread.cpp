#include "exchange/ui/LegacyImportThread.h"

#include "database/DataModule.h"
#include "exchange/legacy/LegacySource.h"

namespace diurna {

LegacyImportThread::LegacyImportThread(HomeFolder home, ProgramSettings settings,
                                       std::unique_ptr<LegacySource> source, TextLookup texts,
                                       QObject* parent)
    : QThread(parent), home_(std::move(home)), settings_(std::move(settings)),
      source_(std::move(source)), texts_(std::move(texts)) {}

LegacyImportThread::~LegacyImportThread() {
    requestCancel();
    wait();
}

void LegacyImportThread::run() {
    {
        auto db = TDMVesp::open(home_, settings_);
        if (!db) {
            result_.failure = db.error();
        } else {
            LegacyCopyObserver observer;
            observer.started = [this](int physicians, int patients) {
                emit totalsKnown(physicians, patients);
            };
            observer.physicianStarted = [this](int n) { emit physicianStarted(n); };
            observer.patientDone = [this](int n) { emit patientDone(n); };
            observer.cancelRequested = [this] { return cancel_.load(); };
            result_ = copyLegacySource(**db, *source_, observer, texts_);
        }
    }
    source_.reset();
}

} // namespace diurna
