#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace diurna {

class TDMVesp;

// One line of the examination list.
struct ExaminationListLine {
    int vizsAz = -1;
    int vizsNev = 0;
    QString state;        // VizsTipus: "L", "F" or "Z"
    QDateTime programmed; // FelProgIdo, wall clock; invalid when empty
    QDateTime downloaded; // LekerdIdo, wall clock; invalid when empty
    QString muszTipus;

    // Programmed and waiting for its first download.
    bool waitsForDownload() const;
};

// The examinations of a patient with a physician on one device family, in the order they were
// made; an examination in no known state gets no line.
std::vector<ExaminationListLine> examinationLines(const TDMVesp& db, int vizsOrvAz, int betegAz,
                                                  const QString& muszTipus);

} // namespace diurna
