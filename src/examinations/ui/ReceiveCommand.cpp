#include "examinations/ui/ReceiveCommand.h"

#include "database/DataModule.h"
#include "database/records/PatientRecords.h"
#include "database/records/PhysicianRecords.h"
#include "device/ui/TVS_IOForm.h"
#include "examinations/Receive.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "frame/ui/Dialogs.h"

namespace diurna {
namespace {

// The examination's physician first: a new physician leaves no patient selected.
void selectExamination(TDMVesp& data, const StoredDownload& stored) {
    selectPhysician(data, stored.vizsOrvAz);
    selectPatient(data, stored.betegAz);
}

// What the download left out, one line each; none when it left out nothing.
QStringList leftOutLines(const Session& session, const StoredDownload& stored) {
    QStringList lines;
    if (stored.dueLater > 0)
        lines << session
                     .text(1316, "%1 measurement(s) dated later than the computer's clock were "
                                 "left on the monitor; the next download stores them.")
                     .arg(stored.dueLater);
    if (stored.unknownErrorCodes > 0)
        lines << session
                     .text(1317, "%1 failed measurement(s) with an error code this program does "
                                 "not know were not stored.")
                     .arg(stored.unknownErrorCodes);
    if (stored.impossibleDates > 0)
        lines << session
                     .text(1318, "%1 record(s) of the monitor dated at a time that cannot be were "
                                 "left out.")
                     .arg(stored.impossibleDates);
    return lines;
}

} // namespace

std::optional<ExaminationToOpen> receiveFromMonitor(Session& session, TDMVesp& data,
                                                    QWidget* parent, TransferPorts ports,
                                                    std::function<QDateTime()> now) {
    if (!now)
        now = wallClockNow;
    const CurrentSelection selection = data.selection();
    Received received;
    try {
        received = receiveExamination(
            data, {selection.vizsOrvAz, selection.betegAz}, MonitorTarget::configured(),
            [&](const TransferRequest& request) {
                return TVS_IOForm::run(session, request, parent, ports);
            },
            now);
    } catch (const std::exception& error) {
        // The storage is one transaction: nothing of this download was kept.
        dialogs().error(QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    if (!received.stored) {
        dialogs().error(session.text(234, "The data transfer with the monitor failed."));
        return std::nullopt;
    }
    const StoredDownload& stored = *received.stored;
    switch (stored.verdict) {
    case DownloadVerdict::NoPatient:
        dialogs().inform(session.text(169, "No patient is selected."));
        return std::nullopt;
    case DownloadVerdict::UnknownExamination:
        dialogs().warn(session.text(235, "No examination was found."));
        return std::nullopt;
    case DownloadVerdict::ClosedBefore:
        selectExamination(data, stored);
        dialogs().inform(session.text(1315, "The examination on the monitor was closed after an "
                                            "earlier download; nothing was stored."));
        return std::nullopt;
    case DownloadVerdict::Stored:
        break;
    }
    selectExamination(data, stored);
    if (const QStringList lines = leftOutLines(session, stored); !lines.isEmpty())
        dialogs().message(lines, MessageKind::Information, DialogButton::Ok);
    return ExaminationToOpen{stored.vizsAz, stored.vizsNev, false};
}

} // namespace diurna
