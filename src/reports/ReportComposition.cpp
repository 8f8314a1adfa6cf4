#include "reports/ReportComposition.h"

#include "frame/Session.h"

namespace diurna {

CurveOptions standardCurveOptions(int set, int mode) {
    const bool comments = set == 1 || set == 4 || set == 6 || set == 7;
    const bool map = set == 2 || set == 4 || set == 5 || set == 7;
    const bool hourly = set == 3 || set == 5 || set == 6 || set == 7;
    return CurveOptions{comments, map, hourly, mode};
}

void appendStandardQueues(PrintQueues& queues, const StandardReportSettings& settings,
                          const ComposedSegment& segment) {
    const auto curve = [&](const CurveOptions& options) {
        queues.curves.push_back(
            CurvePage{segment.vizsAz, segment.from, segment.to, AnalysisPeriod::All, options});
    };
    if (settings.statistics)
        curve(CurveOptions{});
    if (settings.findings)
        curve(CurveOptions{true, false, false, 0});
    for (int period = 0; period < StandardReportSettings::kCorrelations; ++period) {
        if (settings.correlations[period])
            queues.correlations.push_back(CorrelationPage{segment.vizsAz, segment.from, segment.to,
                                                          static_cast<AnalysisPeriod>(period)});
    }
    for (int n = 1; n <= StandardReportSettings::kCurves; ++n) {
        // The seventh set of view mode 0 is the statistics row with all options: left out when
        // the statistics row is there already.
        if (!settings.curves[n - 1] || (n == 7 && settings.statistics))
            continue;
        curve(standardCurveOptions((n - 1) % 7 + 1, n > 7 ? 1 : 0));
    }
    for (int n = 0; n < StandardReportSettings::kHistograms; ++n) {
        if (settings.histograms[n])
            queues.histograms.push_back(HistogramPage{segment.vizsAz, segment.from, segment.to,
                                                      static_cast<AnalysisPeriod>(n / 4),
                                                      static_cast<HistogramQuantity>(n % 4)});
    }
}

std::optional<ComposedPart> standardCurvePart(const StandardReportSettings& settings) {
    if (settings.anyCurve())
        return ComposedPart::Curve;
    if (settings.statistics)
        return ComposedPart::Statistics;
    if (settings.findings)
        return ComposedPart::Findings;
    return std::nullopt;
}

std::vector<ComposedPart> standardParts(const StandardReportSettings& settings) {
    std::vector<ComposedPart> parts;
    if (settings.patientReport)
        parts.push_back(ComposedPart::Patient);
    if (settings.cvReport)
        parts.push_back(ComposedPart::Cv);
    if (settings.anyCorrelation())
        parts.push_back(ComposedPart::Correlation);
    if (const auto curves = standardCurvePart(settings))
        parts.push_back(*curves);
    if (settings.anyHistogram())
        parts.push_back(ComposedPart::Histogram);
    if (settings.measurementList)
        parts.push_back(ComposedPart::MeasurementList);
    if (settings.comparison)
        parts.push_back(ComposedPart::Comparison);
    return parts;
}

std::vector<ComposedPart> standardPdfParts(const StandardReportSettings& settings) {
    std::vector<ComposedPart> parts;
    if (settings.patientReport)
        parts.push_back(ComposedPart::Patient);
    if (settings.cvReport)
        parts.push_back(ComposedPart::Cv);
    if (settings.measurementList)
        parts.push_back(ComposedPart::MeasurementList);
    if (settings.anyCorrelation())
        parts.push_back(ComposedPart::Correlation);
    if (const auto curves = standardCurvePart(settings))
        parts.push_back(*curves);
    if (settings.anyHistogram())
        parts.push_back(ComposedPart::Histogram);
    if (settings.comparison)
        parts.push_back(ComposedPart::Comparison);
    return parts;
}

QStringList standardPartNames(const Session& session, const StandardReportSettings& settings) {
    QStringList names;
    if (settings.patientReport)
        names << session.text(153, "Patient report");
    if (settings.cvReport)
        names << session.text(92, "Cardiovascular risk factors");
    if (settings.findings)
        names << session.text(296, "ABPM report");
    if (settings.statistics)
        names << session.text(283, "Curve and statistics");
    if (settings.anyCorrelation())
        names << session.text(197, "Correlation");
    if (settings.anyCurve())
        names << session.text(196, "Blood pressure curve");
    if (settings.anyHistogram())
        names << session.text(198, "Histogram");
    if (settings.measurementList)
        names << session.text(195, "Measurement list");
    if (settings.comparison)
        names << session.text(1065, "Examinations side by side");
    return names;
}

PrintQueues fullReportQueues(const ComposedSegment& segment) {
    // The six option sets in the order of the full report: comments; MAP; hourly averages;
    // comments and MAP; MAP and hourly averages; all three.
    constexpr int kSets[] = {1, 2, 3, 4, 5, 7};
    PrintQueues queues;
    for (int mode = 0; mode <= 1; ++mode)
        for (int period = 0; period < 4; ++period)
            for (int set : kSets)
                queues.curves.push_back(CurvePage{segment.vizsAz, segment.from, segment.to,
                                                  static_cast<AnalysisPeriod>(period),
                                                  standardCurveOptions(set, mode)});
    for (int period = 0; period < 4; ++period)
        queues.correlations.push_back(CorrelationPage{segment.vizsAz, segment.from, segment.to,
                                                      static_cast<AnalysisPeriod>(period)});
    for (int period = 0; period < 4; ++period)
        for (int quantity = 0; quantity < 4; ++quantity)
            queues.histograms.push_back(HistogramPage{segment.vizsAz, segment.from, segment.to,
                                                      static_cast<AnalysisPeriod>(period),
                                                      static_cast<HistogramQuantity>(quantity)});
    return queues;
}

std::vector<ComposedPart> fullReportParts() {
    return {ComposedPart::Patient, ComposedPart::Cv,          ComposedPart::MeasurementList,
            ComposedPart::Curve,   ComposedPart::Correlation, ComposedPart::Histogram};
}

std::vector<ComposedPart> optionParts(const ComposedOptions& options) {
    std::vector<ComposedPart> parts;
    const std::pair<bool, ComposedPart> order[] = {
        {options.patient, ComposedPart::Patient},
        {options.cv, ComposedPart::Cv},
        {options.curve, ComposedPart::Curve},
        {options.correlation, ComposedPart::Correlation},
        {options.histogram, ComposedPart::Histogram},
        {options.measurementList, ComposedPart::MeasurementList},
        {options.interpretation, ComposedPart::Interpretation},
        {options.comparison, ComposedPart::Comparison}};
    for (const auto& [ticked, part] : order)
        if (ticked)
            parts.push_back(part);
    return parts;
}

} // namespace diurna
