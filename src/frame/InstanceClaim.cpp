#include "frame/InstanceClaim.h"

#include "frame/Configuration.h"
#include "frame/HandOff.h"
#include "frame/RuntimeSockets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace diurna {
namespace {

constexpr std::chrono::milliseconds kRetryPause{50};
constexpr std::chrono::milliseconds kAnswerPatience{5000};

// The configuration as the running copy sees it: Init.dat, overlaid with Init.tin when that is
// laid out, so hand edits of the running session are kept.
void writeStartFile(const HomeFolder& home, const QString& joinedArguments) {
    auto configuration = Configuration::load(home);
    if (!configuration)
        return; // the owner is still seeding the folder; it records the hand-off itself
    if (QFileInfo::exists(home.initTin()))
        (void)configuration->reloadPlain();
    (void)configuration->write(QStringLiteral("IMPORT"), QStringLiteral("StartFile"),
                               joinedArguments);
}

} // namespace

Expected<InstanceClaim> claimHomeFolder(const HomeFolder& home, const QString& joinedArguments,
                                        std::chrono::milliseconds patience) {
    if (!QDir().mkpath(home.path()))
        return Failure{QStringLiteral("cannot create the home folder %1").arg(home.path())};
    QElapsedTimer clock;
    clock.start();
    bool startFileWritten = false;
    for (;;) {
        auto lock = InstanceLock::tryAcquire(instanceLockPath(home));
        if (!lock)
            return Failure{lock.error()};
        if (lock->held())
            return InstanceClaim{std::move(*lock)};
        if (!startFileWritten) {
            writeStartFile(home, joinedArguments);
            startFileWritten = true;
        }
        const auto delivery =
            deliverHandOff(instanceSocketPath(home), joinedArguments, kAnswerPatience);
        if (delivery == HandOffDelivery::Accepted)
            return InstanceClaim{};
        if (clock.elapsed() > patience.count())
            return Failure{QStringLiteral("another copy of the program works on %1 but does not "
                                          "answer; end it and start again")
                               .arg(home.path())};
        QThread::msleep(static_cast<unsigned long>(kRetryPause.count()));
    }
}

} // namespace diurna
