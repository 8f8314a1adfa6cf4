#pragma once

#include "analysis/AnalysisSeries.h"
#include "analysis/CurveChart.h"
#include "analysis/DayNightSwitches.h"
#include "analysis/DayPeriods.h"
#include "analysis/ExaminationStatistics.h"
#include "analysis/Histogram.h"
#include "analysis/MeasurementList.h"
#include "analysis/PrintQueue.h"
#include "analysis/StatisticsResult.h"
#include "analysis/ThresholdSet.h"
#include "analysis/ViewerOptions.h"
#include "database/ExaminationDetails.h"
#include "frame/Expected.h"

#include <QTime>

namespace diurna {

class TDMVesp;

// One examination as the viewer reviews it: its rows, the measurement list, the analysis series
// with its ranges, the day-period switches, the physician's thresholds and curve options, and
// the choices that drive what is shown: the segment (the whole test or a time segment of at
// least an hour), the period and the histogram's quantity. The viewer's window and the command
// line's pictures both work on it.
class ViewedExamination {
  public:
    // Reads the examination with its physician, patient and protocol; fails when any of them is
    // missing. An examination without measurement rows is only its protocol.
    static Expected<ViewedExamination> open(const TDMVesp& db, int vizsAz,
                                            const MeasurementListTexts& texts);

    int vizsAz() const { return vizsAz_; }
    const ExaminationDetails& details() const { return details_; }
    int physician() const;
    int patient() const;
    // Whether the examination has any measurement row (only then is it analysed).
    bool hasMeasurements() const { return hasMeasurements_; }
    const ExaminationSpan& span() const { return span_; }
    // The protocol's special interval as times of day; a measurement in it is marked "*".
    QTime specialStart() const { return specialStart_; }
    QTime specialEnd() const { return specialEnd_; }
    // Within start <= time <= end; an interval across midnight marks nothing.
    bool inSpecialInterval(const QString& timeOfDay) const;

    MeasurementList& list() { return list_; }
    const MeasurementList& list() const { return list_; }
    AnalysisSeries& series() { return series_; }
    const AnalysisSeries& series() const { return series_; }
    DayPeriods& dayPeriods() { return dayPeriods_; }
    const DayPeriods& dayPeriods() const { return dayPeriods_; }
    const ThresholdSet& thresholds() const { return thresholds_; }

    // Rebuilds the list after a day/night change (the series follows in place).
    void reloadList(const TDMVesp& db, const MeasurementListTexts& texts);
    void reloadThresholds(const TDMVesp& db);
    // Applies the day/night dialog's switches (one transaction) and rebuilds the list.
    void applyDayPeriods(TDMVesp& db, const DayNightSwitches& switches,
                         const MeasurementListTexts& texts);

    // --- The curve options, remembered per physician ----------------------------------------
    const ViewerOptions& viewerOptions() const { return options_; }
    void setViewerOptions(const ViewerOptions& options);
    bool viewerOptionsChanged() const { return optionsChanged_; }
    // Stores the options when they changed (the viewer does so when it closes).
    void storeViewerOptions(TDMVesp& db);
    int mode() const { return mode_; }
    void setMode(int mode) { mode_ = mode == 1 ? 1 : 0; }
    CurveOptions curveOptions() const;

    // --- The segment ----------------------------------------------------------------------------
    bool isTimeSegment() const { return timeSegment_; }
    double from() const { return from_; }
    double to() const { return to_; }
    double shownFrom() const { return timeSegment_ ? from_ : span_.start; }
    double shownTo() const { return timeSegment_ ? to_ : span_.end; }
    // The whole test: both ranges cover everything.
    void chooseFullTest();
    // The time segment from-to: both range ends move there.
    void chooseTimeSegment();
    // Where the segment's start may go: from a minute before the first measurement (or the
    // start, if earlier) to an hour before its end; and its end: from an hour after its start
    // to a minute after the last measurement (or the end, if later).
    TimeBounds fromBounds() const;
    TimeBounds toBounds() const;
    // Take a new start or end within its bounds: the time segment is shown, its range end moves
    // and the period goes back to all data. False, and nothing changed, outside the bounds.
    bool setFrom(double time);
    bool setTo(double time);

    // --- The period of the statistics, correlation and histogram, and the quantity -------------
    AnalysisPeriod period() const { return period_; }
    void setPeriod(AnalysisPeriod period) { period_ = period; }
    HistogramQuantity quantity() const { return quantity_; }
    void setQuantity(HistogramQuantity quantity) { quantity_ = quantity; }

    // --- What the pages show --------------------------------------------------------------------
    StatisticsResult statistics() const;
    CurveData curveData() const;
    std::vector<CorrelationPoint> correlation() const;
    Histogram histogram() const;

    // The pages the "+" buttons queue: what is on view now.
    CurvePage curvePage() const;
    CorrelationPage correlationPage() const;
    HistogramPage histogramPage() const;

  private:
    int vizsAz_ = 0;
    ExaminationDetails details_;
    bool hasMeasurements_ = false;
    ExaminationSpan span_;
    QTime specialStart_{0, 0};
    QTime specialEnd_{0, 0};
    MeasurementList list_;
    AnalysisSeries series_;
    DayPeriods dayPeriods_;
    ThresholdSet thresholds_;
    ViewerOptions options_;
    bool optionsChanged_ = false;
    int mode_ = 0;
    bool timeSegment_ = false;
    double from_ = 0;
    double to_ = 0;
    AnalysisPeriod period_ = AnalysisPeriod::All;
    HistogramQuantity quantity_ = HistogramQuantity::Sys;
};

// What opening the viewer does first: the examination's physician and patient become the
// current selection, and this workstation's print queues are emptied.
void beginViewing(TDMVesp& db, const ViewedExamination& viewed);

// The time of day of a stored time-of-day column, read from its fraction (its date is none).
QTime timeOfDayOf(double dayCount);

} // namespace diurna
