#include "exchange/ExportSource.h"

#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "exchange/ExportTime.h"
#include "frame/AtomicFile.h"

#include <QFile>

namespace diurna {
namespace {

Expected<ExportSource> load(const TDMVesp& db, int vizsAz, const TextLookup& texts) {
    std::optional<Row> examination = db.locateKey(u"Vizsgalat", vizsAz);
    if (!examination)
        return Failure{texts(1258, "There is no examination %1.").arg(vizsAz)};
    std::optional<Row> patient = db.locateKey(u"Beteg", examination->integer(u"BetegAz"));
    if (!patient)
        return Failure{texts(1259, "The patient of examination %1 is missing.").arg(vizsAz)};
    std::optional<Row> physician = db.locateKey(u"VizsOrv", examination->integer(u"VizsOrvAz"));
    if (!physician)
        return Failure{texts(1260, "The physician of examination %1 is missing.").arg(vizsAz)};
    const Cursor rows = db.measurements(vizsAz);
    ExportSource source{std::move(*examination), std::move(*patient), std::move(*physician),
                        rows.rows(), 0};
    const double firstReading = source.measurements.empty()
                                    ? source.examination.dayCount(u"StartIdo")
                                    : source.measurements.front().dayCount(u"MeresIdo");
    source.utcOffset =
        examinationUtcOffset(source.examination.dayCount(u"FelProgIdo"), firstReading);
    return source;
}

} // namespace

Expected<ExportSource> loadExportSource(const TDMVesp& db, int vizsAz, const TextLookup& texts) {
    try {
        return load(db, vizsAz, texts);
    } catch (const DatabaseError& error) {
        return Failure{texts(1264, "The database could not be read (%1).").arg(error.message())};
    }
}

Outcome writeExportFile(const QString& path, const std::function<Expected<QByteArray>()>& make,
                        const std::function<QString(const QString&)>& writeFailure) {
    Outcome outcome = [&]() -> Outcome {
        const Expected<QByteArray> contents = make();
        if (!contents)
            return Failure{contents.error()};
        const Outcome written = writeFileAtomically(path, *contents, kPrivateFile);
        if (!written)
            return Failure{writeFailure(written.error())};
        return succeeded();
    }();
    if (!outcome && QFile::exists(path))
        QFile::remove(path);
    return outcome;
}

} // namespace diurna
