#include "analysis/MeasurementSummary.h"

#include "analysis/Rounding.h"
#include "frame/Session.h"

namespace diurna {
namespace {

constexpr int kLabelWidth = 32;

} // namespace

QString fittedText(const QString& text, int width) {
    if (text.size() <= width)
        return text;
    return text.left(std::max(0, width - 3)) + QStringLiteral("...");
}

std::vector<SummaryRow> summaryRows(const MeasurementCounters& c, const Session& session) {
    const auto label = [&session](int number, const char* english) {
        return fittedText(session.text(number, english), kLabelWidth);
    };
    return {
        {label(323, "All measurement attempts"),
         c.automatic + c.manual + c.failedAutomatic + c.failedManual + c.patientEvents},
        {label(324, "Successful automatic readings"), c.automatic},
        {label(325, "Successful manual readings"), c.manual},
        {label(329, "Attempts marked as failed"), c.failedAttempts},
        {label(327, "Failed automatic measurements"), c.failedAutomatic},
        {label(328, "Failed manual measurements"), c.failedManual},
        {label(330, "Patient events"), c.patientEvents},
    };
}

QString errorPercentText(const MeasurementCounters& c) {
    const long long failed = c.failedAutomatic + c.failedManual + c.failedAttempts;
    const long long attempts = c.automatic + c.manual + failed;
    if (attempts == 0)
        return QStringLiteral("100 %");
    return QString::number(nearestQuotient(failed * 100, attempts)) + QStringLiteral(" %");
}

} // namespace diurna
