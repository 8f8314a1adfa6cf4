#include "reports/ReportSubject.h"

#include "analysis/DayCountText.h"
#include "analysis/ProtocolFields.h"
#include "analysis/ViewedExamination.h"
#include "database/DataModule.h"
#include "frame/Session.h"

namespace diurna {
namespace {

// Birth dates stored as day 0 or day 1 stand for "not known".
constexpr double kFirstKnownBirthDate = 2;

QString birthDateText(const Session& session, const Row& patient) {
    const QString dateFormat =
        session.dateFormat.isEmpty() ? session.text(236, "dd/MM/yyyy") : session.dateFormat;
    const double born = patient.isNull(u"Szuldat") ? 0 : patient.dayCount(u"Szuldat");
    return born >= kFirstKnownBirthDate ? dayCountText(born, dateFormat) : QStringLiteral(" ");
}

} // namespace

ReportSubject reportSubject(const Session& session, const ViewedExamination& viewed) {
    const ExaminationDetails& details = viewed.details();
    return {personText(details.physician), personText(details.patient),
            birthDateText(session, details.patient)};
}

ReportSubject patientSubject(const Session& session, const TDMVesp& db, int betegAz,
                             int vizsOrvAz) {
    // A physician or patient that is not (or no longer) stored leaves its place empty.
    ReportSubject subject{{}, {}, QStringLiteral(" ")};
    if (const auto physician = db.locateKey(u"VizsOrv", vizsOrvAz))
        subject.physicianText = personText(*physician);
    if (const auto patient = db.locateKey(u"Beteg", betegAz)) {
        subject.patientText = personText(*patient);
        subject.birthDateText = birthDateText(session, *patient);
    }
    return subject;
}

} // namespace diurna
