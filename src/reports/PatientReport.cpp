#include "reports/PatientReport.h"

#include "analysis/DayCountText.h"
#include "database/DataModule.h"
#include "database/input/BodyMassIndex.h"
#include "database/records/MedicationRecords.h"
#include "database/records/OfficeReadingRecords.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "reports/CaptionedLines.h"
#include "reports/OpinionText.h"
#include "reports/Report.h"
#include "reports/ReportPageFrame.h"

namespace diurna {
namespace {

QString captioned(const Session& session, int number, const char* english) {
    return session.text(number, english) + QLatin1Char(':');
}

// A measure with its unit; nothing at all when it was not entered.
QString withUnit(const QString& value, const char* unit) {
    return value.trimmed().isEmpty() ? QString() : value + QLatin1Char(' ') + QLatin1String(unit);
}

QString officeReadingText(const Session& session, const PatientReportContent& c) {
    if (!c.officeMeans)
        return {};
    return QStringLiteral("%1/%2 %3   %4/min   %5: %6")
        .arg(c.officeMeans->systole)
        .arg(c.officeMeans->diastole)
        .arg(session.text(155, "mmHg"))
        .arg(c.officeMeans->pulse)
        .arg(session.text(57, "Date"), c.officeDate);
}

std::vector<CaptionedLine> printedLines(const Session& session, const PatientReportContent& c) {
    std::vector<CaptionedLine> lines;
    const auto line = [&](int number, const char* english, const QString& value) {
        lines.push_back({false, captioned(session, number, english), value});
    };
    lines.push_back({true, session.text(12, "Patient"), {}});
    line(76, "Name", c.subject.patientText);
    line(30, "Date of birth", c.subject.birthDateText);
    line(42, "Sex", c.male ? session.text(43, "Male") : session.text(44, "Female"));
    line(33, "Postal code", c.postalCode);
    line(31, "City", c.city);
    line(32, "Region", c.region);
    line(36, "Address", c.address);
    line(34, "Telephone", c.telephone);
    line(40, "Height", withUnit(c.height, "cm"));
    line(41, "Weight", withUnit(c.weight, "kg"));
    lines.push_back({false, QStringLiteral("BMI"), c.bodyMassIndex});
    line(53, "Reason for referral", c.referral);
    line(47, "Patient history", c.history);
    line(52, "Complaints", c.complaints);
    line(154, "Office blood pressure", officeReadingText(session, c));
    line(55, "Physical findings", c.physicalFindings);
    line(54, "Diagnosis", c.diagnosis);
    QString medication;
    for (const PatientReportMedication& drug : c.medication) {
        if (!medication.isEmpty())
            medication += QLatin1Char('\n');
        medication +=
            drug.drug + QStringLiteral("   ") + drug.timesADay + QStringLiteral("   ") + drug.dose;
    }
    line(50, "Medication", medication);
    line(59, "Opinion", c.opinion);
    lines.push_back({true, session.text(11, "Physician"), {}});
    line(76, "Name", c.physicianName);
    line(86, "Department", c.institute);
    line(33, "Postal code", c.physicianPostalCode);
    line(85, "Institute address", c.instituteAddress);
    line(32, "Region", c.physicianRegion);
    line(34, "Telephone", c.physicianTelephone);
    line(35, "Fax", c.physicianFax);
    return lines;
}

} // namespace

QString joinedLines(const QString& text) {
    if (text.isEmpty())
        return {};
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString joined;
    for (const QString& line : normalised.split(QLatin1Char('\n')))
        joined += QLatin1Char(' ') + line;
    return joined;
}

PatientReportContent patientReportContent(const TDMVesp& db, int betegAz, int vizsOrvAz,
                                          const ReportSubject& subject, const QString& dateFormat) {
    PatientReportContent content;
    content.subject = subject;
    if (const auto patient = db.locateKey(u"Beteg", betegAz)) {
        content.male = patient->flag(u"Neme");
        content.postalCode = patient->text(u"IranySzam");
        content.city = patient->text(u"Varos");
        content.region = patient->text(u"Megye");
        content.address = patient->text(u"Lakcim");
        content.telephone = patient->text(u"Telefon");
        content.height = patient->text(u"Magassag");
        content.weight = patient->text(u"Suly");
        content.bodyMassIndex = shownBodyMassIndex(content.height, content.weight);
        content.referral = patient->text(u"Vizsgalat_indikacioja");
        content.history = patient->text(u"Anamnezis");
        content.complaints = opinionText(patient->text(u"Panasz"));
        content.physicalFindings = opinionText(patient->text(u"Konzilium"));
        content.diagnosis = joinedLines(patient->text(u"Diagnozis"));
        content.opinion = opinionText(patient->text(u"Megjegyzes"));
    }
    const Cursor readings = db.officeReadings(betegAz);
    content.officeMeans = officeReadingMeans(readings);
    if (content.officeMeans) {
        const Row& last = readings.rows().back();
        if (!last.isNull(u"MeresDatuma") && last.dayCount(u"MeresDatuma") != 0)
            content.officeDate = dayCountText(last.dayCount(u"MeresDatuma"), dateFormat);
    }
    for (const MedicationItem& item : medicationItems(db, betegAz)) {
        if (item.offersNewMedication() ||
            content.medication.size() >= size_t(PatientReportContent::kMedicationRows))
            continue;
        content.medication.push_back(
            {item.gyogysznev, QString::number(item.hanyszor) + QStringLiteral("  x"), item.dozis});
    }
    if (const auto physician = db.locateKey(u"VizsOrv", vizsOrvAz)) {
        content.physicianName = subject.physicianText;
        content.institute = physician->text(u"Intezet");
        content.physicianPostalCode = physician->text(u"IranySzam");
        content.instituteAddress = physician->text(u"IntezetCim");
        content.physicianRegion = physician->text(u"Megye");
        content.physicianTelephone = physician->text(u"Telefon");
        content.physicianFax = physician->text(u"Fax");
    }
    return content;
}

ReportDocument patientReportDocument(const Session& session, const PatientReportContent& content,
                                     const QDateTime& printDate) {
    Report report;
    ReportPageFrame frame(report);
    frame.fill(PageFrameTexts::of(session, session.text(153, "Patient report"),
                                  content.subject.physicianText, content.subject.patientText,
                                  content.subject.birthDateText));
    report.setPrintDate(printDate.isValid() ? printDate : wallClockNow());

    addCaptionedLines(report, printedLines(session, content), {});
    return report.prepare();
}

} // namespace diurna
