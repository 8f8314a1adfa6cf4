#pragma once

#include "analysis/ChartTexts.h"
#include "reports/ReportPageFrame.h"

#include <QString>

namespace diurna {

class ViewedExamination;
struct Session;

// What a report of the examination needs besides its rows: the page frame (its title set by
// each report), the names of the periods and quantities and the charts' texts, and the captions
// of the statistics blocks, in the session's language.
struct ExaminationReportTexts {
    PageFrameTexts frame;
    ChartTexts charts;
    QString statistics; // "Statistics" (message 199), the heading of a curve page's block
    // Block captions: Mean (224), Max, Min, SD (370), night dip (368), PTE (369), Load (371),
    // the quantities Sys (362), Dia (363), MAP (366), PP (365), HR (367).
    QString mean, max, min, sd, dip, pte, load;
    QString sys, dia, map, pp, hr;

    static ExaminationReportTexts of(const Session& session, const ViewedExamination& viewed);
};

} // namespace diurna
