#pragma once

#include "database/records/OfficeReadingValues.h"
#include "reports/ReportDocument.h"
#include "reports/ReportSubject.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace diurna {

class TDMVesp;
struct Session;

// One printed medication row: the drug, how many times a day ("2  x") and the dose.
struct PatientReportMedication {
    QString drug;
    QString timesADay;
    QString dose;
};

// What the patient report prints, read from the database when it is prepared: the patient's
// particulars and texts, the mean office reading, up to ten medications and the physician's
// address block. The dated texts (complaints, physical findings, opinion) keep only their
// newest entry.
struct PatientReportContent {
    static constexpr int kMedicationRows = 10;

    ReportSubject subject;
    bool male = false;
    QString postalCode, city, region, address, telephone;
    QString height, weight;
    QString referral, history, complaints, physicalFindings, diagnosis, opinion;
    // Empty when either measure is missing, as the patient window shows it.
    QString bodyMassIndex;
    // Integer means of every office reading of the patient (none without readings: the line
    // stays empty rather than print "0/0 mmHg") and the date of the last reading in table order
    // (a single blank when it has none).
    std::optional<OfficeReadingValues> officeMeans;
    QString officeDate = QStringLiteral(" ");
    std::vector<PatientReportMedication> medication;
    // The physician's block.
    QString physicianName, institute, physicianPostalCode, instituteAddress, physicianRegion,
        physicianTelephone, physicianFax;
};

// The content for the patient and the physician; `dateFormat` is that of the patient windows
// (message 73). A patient or physician that is not there leaves its fields empty.
PatientReportContent patientReportContent(const TDMVesp& db, int betegAz, int vizsOrvAz,
                                          const ReportSubject& subject, const QString& dateFormat);

// The page as it prints: the report page frame (title message 153) around the patient section
// and the physician section, each line a caption with its value beside it. `printDate` is a
// wall-clock time (the computer's clock unless given).
ReportDocument patientReportDocument(const Session& session, const PatientReportContent& content,
                                     const QDateTime& printDate = QDateTime());

// Every line of the text, each after a blank, as one text the page wraps.
QString joinedLines(const QString& text);

} // namespace diurna
