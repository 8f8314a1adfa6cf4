#include "exchange/ui/ExaminationSaving.h"

#include "database/DatabaseError.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/IdentityWindow.h"

#include <QDir>

namespace diurna {

ExaminationSaving::ExaminationSaving(Session& session, TDMVesp& db, IdentityWindow& identity,
                                     StandardReportWriter writeReport, QWidget* parent)
    : session_(session), db_(db), identity_(identity), writeReport_(std::move(writeReport)),
      dispatch_(session, parent) {}

QString ExaminationSaving::chooseFolder(SendMode mode) {
    if (mode == SendMode::Save) {
        const QString vsfDir = session_.settings.values().identity.vsfDir;
        const QString start = isUnsetDirectory(vsfDir) ? QDir::homePath() : vsfDir;
        return dialogs().chooseFolder(session_.text(360, "Folder for exchange files"), start);
    }
    while (!identityMissingForSending(session_.settings.values().identity).isEmpty()) {
        if (identity_.open(IdentityWindow::Purpose::Sending) != IdentityWindow::Outcome::Next)
            return {};
    }
    return session_.settings.values().identity.vsfDir;
}

void ExaminationSaving::saveExamination(const ExaminationToSave& examination, SendMode mode) {
    try {
        run(examination, mode);
    } catch (const DatabaseError& error) {
        dialogs().error(error.message());
    }
}

void ExaminationSaving::run(const ExaminationToSave& examination, SendMode mode) {
    const QString folder = chooseFolder(mode);
    if (folder.isEmpty())
        return;
    const TextLookup texts = [this](int number, const char* english) {
        return session_.text(number, english);
    };
    const int number = examinationNumber(db_, examination.vizsAz);

    Expected<SavedExaminationFiles> saved = [&] {
        const std::unique_ptr<WaitNotice> wait =
            dialogs().wait(session_.text(319, "Please wait..."));
        return SaveExaminationFiles(db_, session_.settings.values(), folder, examination,
                                    writeReport_, clock, texts);
    }();
    if (!saved) {
        dialogs().error(saved.error());
        return;
    }
    QStringList lines{session_.text(320, "Files saved:") + QLatin1Char(' ') + saved->exchangeFile +
                      QStringLiteral(", ") + saved->reportFile};
    if (!saved->reportFailure.isEmpty())
        lines
            << session_.text(1222, "The report could not be written: %1").arg(saved->reportFailure);
    dialogs().message(
        lines, saved->reportFailure.isEmpty() ? MessageKind::Information : MessageKind::Warning,
        DialogButton::Ok);
    if (closePrintWindow)
        closePrintWindow();
    if (mode == SendMode::SaveAndSend)
        dispatch_.SendExchangeMail(session_.settings.values().email.method, saved->exchangeFile,
                                   saved->reportFile, {examination.patientText, number});
}

} // namespace diurna
