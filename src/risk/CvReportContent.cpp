/*
 * Renders the CV report as plain lines: the title, three caption-and-text header lines, then each
 * body line indented two blanks per level, with empty value or unit parts left out.
 */
#include "risk/CvReportContent.h"

namespace diurna {

QString CvReportLine::text() const {
    QString line = caption;
    for (const QString& part : {value, unit}) {
        if (!part.isEmpty())
            line += QLatin1Char(' ') + part;
    }
    return line;
}

QStringList CvReportContent::text() const {
    QStringList out{title, patientCaption + QLatin1Char(' ') + patientText,
                    birthDateCaption + QLatin1Char(' ') + birthDateText,
                    physicianCaption + QLatin1Char(' ') + physicianText};
    for (const CvReportLine& line : lines)
        out << QString(2 * line.level, QLatin1Char(' ')) + line.text();
    return out;
}

} // namespace diurna
