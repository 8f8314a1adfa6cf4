/*
 * Builds the plain-text data export of the viewed examination and writes it to a file. The text is
 * a physician block, a blank line, a patient block, a blank line, a tab-separated header, and then
 * one line per list entry that holds a measurement. Each label goes through Session::text with its
 * message number and English fallback. exportMeasurements joins the lines with newlines, encodes
 * them as UTF-8 and hands the bytes to writeFileAtomically.
 */
#include "analysis/MeasurementExport.h"

#include "analysis/DayCountText.h"
#include "analysis/ViewedExamination.h"
#include "frame/AtomicFile.h"
#include "frame/Session.h"

#include <QFileInfo>

namespace diurna {
namespace {

// Separates the name, postcode and town parts within one line.
const QString kTwoBlanks = QStringLiteral("  ");
const QLatin1Char kTab('\t');

// A birth date later than day 2 is a real one; earlier ones stand for "not known".
constexpr double kNoBirthDate = 2;

} // namespace

QStringList measurementExportLines(const ViewedExamination& viewed, const Session& session) {
    const auto text = [&session](int number, const char* english) {
        return session.text(number, english);
    };
    const Row& doctor = viewed.details().physician;
    const Row& patient = viewed.details().patient;
    QStringList lines;
    lines << text(82, "Physician data") + QLatin1Char(':');
    lines << text(76, "Name") + QStringLiteral(": ") + doctor.text(u"VezetekNev") + kTwoBlanks +
                 doctor.text(u"KeresztNev");
    lines << text(83, "Stamp number") + QStringLiteral(": ") + doctor.text(u"Pecsetszam");
    lines << text(86, "Department") + QStringLiteral(": ") + doctor.text(u"Intezet");
    lines << text(85, "Institute address") + QLatin1Char(' ') + doctor.text(u"IranySzam") +
                 kTwoBlanks + doctor.text(u"Varos") + kTwoBlanks + doctor.text(u"IntezetCim");
    lines << text(34, "Telephone") + QLatin1Char(' ') + doctor.text(u"Telefon");
    lines << QString();
    lines << text(72, "Patient data") + QLatin1Char(':');
    lines << text(76, "Name") + QStringLiteral(": ") + patient.text(u"VezetekNev") + kTwoBlanks +
                 patient.text(u"KeresztNev");
    lines << text(29, "ID number") + QStringLiteral(": ") + patient.text(u"Tajszam");
    const double born = patient.dayCount(u"Szuldat");
    // The date-of-birth line is left out entirely when the date is at or below the limit, and the
    // other lines keep their order.
    if (born > kNoBirthDate)
        lines << text(30, "Date of birth") + QLatin1Char(' ') +
                     dayCountText(born, text(73, "dd/MM/yyyy"));
    lines << text(36, "Address") + QStringLiteral(": ") + patient.text(u"IranySzam") + kTwoBlanks +
                 patient.text(u"Varos") + kTwoBlanks + patient.text(u"Lakcim");
    lines << text(34, "Telephone") + QLatin1Char(' ') + patient.text(u"Telefon");
    lines << QString();
    lines << QStringList{text(57, "Date"), text(58, "Time"), text(362, "Sys"), text(363, "Dia"),
                         text(364, "Pulse")}
                 .join(kTab);
    for (const MeasurementListEntry& entry : viewed.list().entries) {
        // Date header entries carry no reading. The systolic check compares the shown text with
        // exactly "0".
        if (entry.dateHeader || entry.sys == QLatin1String("0"))
            continue;
        lines << QStringList{entry.date, entry.timeOfDay, entry.sys, entry.dia, entry.pulse}.join(
            kTab);
    }
    return lines;
}

Outcome exportMeasurements(const ViewedExamination& viewed, const Session& session,
                           const QString& path) {
    QString target = path;
    // Only a missing suffix gets ".txt": "report" becomes "report.txt", while "report.csv" stays
    // as given.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".txt");
    const QByteArray contents =
        measurementExportLines(viewed, session).join(QLatin1Char('\n')).toUtf8() + '\n';
    return writeFileAtomically(target, contents);
}

} // namespace diurna
