#pragma once

#include "risk/CvRiskEvaluation.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace diurna {

// One line of the CV report's body: a section caption, or a caption with its value (and unit).
// Captions end in ":". `level` is the indent: 0 for the sections, 1 for what they hold, 2 for
// the kinds of a disease and the ways hypertrophy was shown.
struct CvReportLine {
    int level = 0;
    bool heading = false;
    QString caption;
    QString value;
    QString unit;

    // The line as a reader sees it: the caption, the value and the unit, each after a blank.
    QString text() const;
};

// Everything the CV report prints on its page, in order.
struct CvReportContent {
    QString title;
    QString patientCaption, patientText;
    QString birthDateCaption, birthDateText;
    QString physicianCaption, physicianText;
    std::vector<CvReportLine> lines;
    CvRiskEstimate estimate;

    // The header lines ("Name: Kiss Anna", …) and then every body line, indented by two blanks
    // a level.
    QStringList text() const;
};

} // namespace diurna
