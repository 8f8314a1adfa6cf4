#include "reports/ExaminationReportTexts.h"

#include "analysis/DayCountText.h"
#include "analysis/ProtocolFields.h"
#include "analysis/ViewedExamination.h"
#include "frame/DesignText.h"
#include "frame/Session.h"

namespace diurna {
namespace {

// Birth dates stored as day 0 or day 1 stand for "not known".
constexpr double kFirstKnownBirthDate = 2;

} // namespace

ReportNames reportNames(const ViewedExamination& viewed, const QString& dateFormat) {
    const ExaminationDetails& details = viewed.details();
    const double born = details.patient.dayCount(u"Szuldat");
    return {personText(details.physician), personText(details.patient),
            born >= kFirstKnownBirthDate ? dayCountText(born, dateFormat) : QStringLiteral(" ")};
}

ExaminationReportTexts ExaminationReportTexts::of(const Session& session,
                                                  const ViewedExamination& viewed) {
    ExaminationReportTexts texts;
    const QString dateFormat =
        session.dateFormat.isEmpty() ? session.text(236, "dd/MM/yyyy") : session.dateFormat;
    const ReportNames names = reportNames(viewed, dateFormat);
    texts.frame =
        PageFrameTexts::of(session, QString(), names.physician, names.patient, names.birthDate);
    texts.charts = chartTexts(session);
    texts.statistics = session.text(199, "Statistics");
    texts.mean = designText(session, 224, "Mean______");
    texts.max = QStringLiteral("Max");
    texts.min = QStringLiteral("Min");
    texts.sd = designText(session, 370, "SD______");
    texts.dip = designText(session, 368, "Night dip__________");
    texts.pte = designText(session, 369, "Time above_________");
    texts.load = designText(session, 371, "Load_______");
    texts.sys = designText(session, 362, "Sys_____");
    texts.dia = designText(session, 363, "Dia_____");
    texts.map = designText(session, 366, "MAP_____");
    texts.pp = designText(session, 365, "PP_____");
    texts.hr = designText(session, 367, "HR_____");
    return texts;
}

} // namespace diurna
