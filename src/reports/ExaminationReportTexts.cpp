#include "reports/ExaminationReportTexts.h"

#include "frame/DesignText.h"
#include "frame/Session.h"
#include "reports/ReportSubject.h"

namespace diurna {
ExaminationReportTexts ExaminationReportTexts::of(const Session& session,
                                                  const ViewedExamination& viewed) {
    ExaminationReportTexts texts;
    const ReportSubject names = reportSubject(session, viewed);
    texts.frame = PageFrameTexts::of(session, QString(), names.physicianText, names.patientText,
                                     names.birthDateText);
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
