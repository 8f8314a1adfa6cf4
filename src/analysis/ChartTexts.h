#pragma once

#include "analysis/AnalysisPeriod.h"
#include "analysis/Histogram.h"

#include <QString>
#include <array>

namespace diurna {

struct Session;

// The language texts the three charts are labelled with; English until filled from a session.
struct ChartTexts {
    QString dateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm"); // message 237
    QString timeFormat = QStringLiteral("HH:mm");                // 238
    QString curveTitle = QStringLiteral("Blood pressure curve"); // 196
    QString correlationTitle = QStringLiteral("Correlation");    // 197
    QString histogramTitle = QStringLiteral("Histogram");        // 198
    QString hourlyAverages = QStringLiteral("Hourly averages");  // 268
    QString time = QStringLiteral("Time");                       // 58
    QString sys = QStringLiteral("Sys");                         // 362
    // The histogram quantities: messages 221, 222, 366, 367.
    std::array<QString, 4> quantityNames{QStringLiteral("Systolic"), QStringLiteral("Diastolic"),
                                         QStringLiteral("MAP"), QStringLiteral("HR")};
    // The periods: messages 270 to 273.
    std::array<QString, 4> periodNames{QStringLiteral("All data"), QStringLiteral("Awake"),
                                       QStringLiteral("Asleep"), QStringLiteral("Special")};

    const QString& quantityName(HistogramQuantity q) const {
        return quantityNames[static_cast<size_t>(q)];
    }
    const QString& periodName(AnalysisPeriod p) const {
        return periodNames[static_cast<size_t>(p)];
    }
};

ChartTexts chartTexts(const Session& session);

// Where a chart is shown: on the screen (the viewer, the command line's pictures) or on a
// printed page, whose header, margins and band differ.
enum class ChartForm { Viewer, Report };

} // namespace diurna
