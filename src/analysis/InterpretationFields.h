#pragma once

#include "analysis/Interpretation.h"

#include <QString>
#include <vector>

namespace diurna {

struct Session;

// What a line of the interpretation shows: its name (the field's object name), its label and its
// value in words with units, "—" where the index has no data.
struct InterpretationField {
    QString name;
    QString label;
    QString value;
};

// A titled group of lines: recording, means, hypertension, dipping and surge, variability,
// office.
struct InterpretationSection {
    QString name;
    QString title;
    std::vector<InterpretationField> fields;
};

// The interpretation as the viewer's page (and later the report) shows it, in the session's
// language; numbers to one decimal (ratios and the stiffness index to two).
std::vector<InterpretationSection> interpretationSections(const Interpretation& interpretation,
                                                          const Session& session);

// The four lines the findings report prints of it, two by two: the recording's quality with
// the reasons it fails, the class by the guideline, dipping with its ratio and the office class.
std::vector<InterpretationField> interpretationSummary(const Interpretation& interpretation,
                                                       const Session& session);

// The stand-in for a value that cannot be computed.
inline const QString kNoValue = QStringLiteral("\u2014");

} // namespace diurna
