#include "exchange/ReadingsCsv.h"

#include "analysis/EventCode.h"
#include "exchange/ExportSource.h"
#include "exchange/ExportTime.h"

#include <QStringList>

namespace diurna {
namespace {

QString field(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool holdsReading(int event) {
    return event == EventCode::Automatic || event == EventCode::Manual;
}

QString pressure(const Row& row, QStringView column, bool reading) {
    return reading && !row.isNull(column) ? QString::number(row.integer(column)) : QString();
}

QString flag(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QByteArray readingsCsv(const ExportSource& source) {
    QStringList lines{
        QStringLiteral("time,systolic,diastolic,map,pulse,valid,awake,noisy,event,comment")};
    for (const Row& row : source.measurements) {
        const int event = row.integer(u"Esemeny");
        const bool reading = holdsReading(event);
        lines << QStringList{isoDateTime(row.dayCount(u"MeresIdo"), source.utcOffset),
                             pressure(row, u"Systole", reading),
                             pressure(row, u"Diastole", reading),
                             pressure(row, u"MAP", reading),
                             pressure(row, u"Pulzus", reading),
                             flag(row.flag(u"Ervenyes")),
                             flag(row.flag(u"Ebren")),
                             QString::number(row.integer(u"Zajos")),
                             QString::number(event),
                             field(row.text(u"Megjegyzes"))}
                     .join(QLatin1Char(','));
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

Outcome WriteReadingsCsv(const TDMVesp& db, const QString& path, int vizsAz,
                         const TextLookup& texts) {
    return writeExportFile(
        path,
        [&]() -> Expected<QByteArray> {
            const auto source = loadExportSource(db, vizsAz, texts);
            if (!source)
                return Failure{source.error()};
            return readingsCsv(*source);
        },
        [&](const QString& why) {
            return texts(1381, "The CSV file could not be written (%1).").arg(why);
        });
}

} // namespace diurna
