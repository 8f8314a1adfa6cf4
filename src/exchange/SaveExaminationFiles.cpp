#include "exchange/SaveExaminationFiles.h"

#include "database/DataModule.h"
#include "exchange/ExaminationFileNames.h"
#include "exchange/ExchangeExport.h"
#include "frame/WallClock.h"

#include <QFile>
#include <QFileInfo>

namespace diurna {

Clock wallClockTime() {
    return [] { return wallClockNow(); };
}

Expected<SavedExaminationFiles>
SaveExaminationFiles(const TDMVesp& db, const ProgramSettings& settings, const QString& folder,
                     const ExaminationToSave& examination, const StandardReportWriter& writeReport,
                     const Clock& clock, const TextLookup& texts) {
    auto stem = [&] {
        return examinationFileStem(examination.physicianText, examination.patientText, clock());
    };
    auto exchangeFile = claimFreshFile(folder, stem(), QStringLiteral("vsc"), texts);
    if (!exchangeFile)
        return Failure{exchangeFile.error()};
    const Outcome written = WriteExchangeFile(db, settings, *exchangeFile, examination.vizsAz,
                                              ExportForm::Enciphered, texts);
    if (!written)
        return Failure{written.error()};

    SavedExaminationFiles saved{*exchangeFile, {}, {}};
    auto reportFile = claimFreshFile(folder, stem(), QStringLiteral("pdf"), texts);
    if (!reportFile) {
        saved.reportFailure = reportFile.error();
        return saved;
    }
    const Outcome reported = writeReport
                                 ? writeReport({examination.vizsAz, examination.physicianText,
                                                examination.patientText, *reportFile, settings})
                                 : Outcome(Failure{texts(1220, "No report writer is available.")});
    if (reported) {
        saved.reportFile = *reportFile;
    } else {
        QFile::remove(*reportFile);
        saved.reportFailure = reported.error();
    }
    return saved;
}

std::optional<ExaminationToSave> examinationToSave(const TDMVesp& db, int vizsAz) {
    const std::optional<Row> examination = db.locateKey(u"Vizsgalat", vizsAz);
    if (!examination)
        return std::nullopt;
    const auto person = [](const std::optional<PersonName>& name) {
        return name ? name->familyName + QLatin1Char(' ') + name->firstName : QString();
    };
    return ExaminationToSave{vizsAz, person(db.physicianName(examination->integer(u"VizsOrvAz"))),
                             person(db.patientName(examination->integer(u"BetegAz")))};
}

int examinationNumber(const TDMVesp& db, int vizsAz) {
    const std::optional<Row> examination = db.locateKey(u"Vizsgalat", vizsAz);
    return examination ? examination->integer(u"VizsNev") : 0;
}

QStringList identityMissingForSending(const ProgramSettings::Identity& identity) {
    QStringList missing;
    if (identity.name.isEmpty())
        missing << QStringLiteral("Name");
    if (identity.email.isEmpty())
        missing << QStringLiteral("Email");
    if (identity.emailTo.isEmpty())
        missing << QStringLiteral("EmailTo");
    if (isUnsetDirectory(identity.vsfDir) || !QFileInfo(identity.vsfDir).isDir())
        missing << QStringLiteral("VSFDir");
    return missing;
}

} // namespace diurna
