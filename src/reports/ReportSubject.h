#pragma once

#include <QString>

namespace diurna {

class TDMVesp;
class ViewedExamination;
struct Session;

// Whom a printed page is about, as the page frame's identification band shows it: the
// examination physician's and the patient's names and the patient's birth date.
struct ReportSubject {
    QString physicianText;
    QString patientText;
    QString birthDateText;
};

// The subject of every page printed from the examination open in the viewer: the names as the
// viewer shows them, the birth date in the program's date format, or a single blank when none
// is known (stored as day 0 or day 1). Every report of the examination takes its names here.
ReportSubject reportSubject(const Session& session, const ViewedExamination& viewed);

// The subject of a page about the patient rather than one examination (the side-by-side page
// opened from the patient window): the patient and the physician by their keys, the birth date
// as above.
ReportSubject patientSubject(const Session& session, const TDMVesp& db, int betegAz, int vizsOrvAz);

} // namespace diurna
