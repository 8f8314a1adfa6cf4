#pragma once

#include <QString>

namespace diurna {

// The header texts of the CV report and where the birth date of its risk comes from.
struct CvReportHeader {
    enum BirthDateSource {
        BirthDateText = 0,   // the birth-date text, in the program's date format
        StoredBirthDate = 1, // the current patient's stored date of birth
    };

    QString physicianText;
    QString patientText;
    int birthDateSource = BirthDateText;
    QString birthDateText;
};

} // namespace diurna
