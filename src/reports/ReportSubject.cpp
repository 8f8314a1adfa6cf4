#include "reports/ReportSubject.h"

#include "analysis/DayCountText.h"
#include "analysis/ProtocolFields.h"
#include "analysis/ViewedExamination.h"
#include "frame/Session.h"

namespace diurna {
namespace {

// Birth dates stored as day 0 or day 1 stand for "not known".
constexpr double kFirstKnownBirthDate = 2;

} // namespace

ReportSubject reportSubject(const Session& session, const ViewedExamination& viewed) {
    const ExaminationDetails& details = viewed.details();
    const QString dateFormat =
        session.dateFormat.isEmpty() ? session.text(236, "dd/MM/yyyy") : session.dateFormat;
    const Row& patient = details.patient;
    const double born = patient.isNull(u"Szuldat") ? 0 : patient.dayCount(u"Szuldat");
    return {personText(details.physician), personText(details.patient),
            born >= kFirstKnownBirthDate ? dayCountText(born, dateFormat) : QStringLiteral(" ")};
}

} // namespace diurna
