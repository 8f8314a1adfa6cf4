#include "analysis/ViewedExamination.h"

#include "analysis/PrintQueueStore.h"
#include "analysis/SeriesReader.h"
#include "analysis/StatisticsEngine.h"
#include "database/DataModule.h"

#include <cmath>

namespace diurna {
namespace {

constexpr double kMinute = 1.0 / 1440;
constexpr double kHour = 1.0 / 24;

} // namespace

QTime timeOfDayOf(double dayCount) {
    const double fraction = dayCount - std::floor(dayCount);
    const int minutes = static_cast<int>(std::lround(fraction * 1440)) % 1440;
    return QTime(minutes / 60, minutes % 60);
}

void beginViewing(TDMVesp& db, const ViewedExamination& viewed) {
    CurrentSelection selection = db.selection();
    selection.vizsOrvAz = viewed.physician();
    selection.betegAz = viewed.patient();
    db.postSelection(selection);
    clearPrintQueues(db);
}

Expected<ViewedExamination> ViewedExamination::open(const TDMVesp& db, int vizsAz,
                                                    const MeasurementListTexts& texts) {
    auto examination = db.locateKey(u"Vizsgalat", vizsAz);
    if (!examination)
        return Failure{QStringLiteral("There is no examination %1.").arg(vizsAz)};
    auto physician = db.locateKey(u"VizsOrv", examination->integer(u"VizsOrvAz"));
    auto patient = db.locateKey(u"Beteg", examination->integer(u"BetegAz"));
    auto protocol = db.locateKey(u"VizsDay", vizsAz);
    if (!physician || !patient || !protocol)
        return Failure{QStringLiteral("The physician, the patient or the protocol of examination "
                                      "%1 is missing.")
                           .arg(vizsAz)};
    ViewedExamination viewed;
    viewed.vizsAz_ = vizsAz;
    viewed.details_ = {std::move(*examination), std::move(*physician), std::move(*patient),
                       std::move(*protocol)};
    viewed.span_ = *examinationSpan(db, vizsAz);
    viewed.from_ = viewed.span_.start;
    viewed.to_ = viewed.span_.end;
    viewed.specialStart_ = timeOfDayOf(viewed.details_.protocol.dayCount(u"SpecKez"));
    viewed.specialEnd_ = timeOfDayOf(viewed.details_.protocol.dayCount(u"SpecVeg"));
    viewed.thresholds_ = physicianThresholds(db, viewed.physician());
    viewed.options_ = physicianViewerOptions(db, viewed.physician());
    viewed.hasMeasurements_ = db.count(u"MerErtek", {{QStringLiteral("VizsAz"), vizsAz}}) > 0;
    if (viewed.hasMeasurements_) {
        viewed.list_ = LoadMeasurementList(db, vizsAz, texts);
        viewed.series_ = LoadAnalysisSeries(db, vizsAz);
        viewed.dayPeriods_ = LoadDayPeriods(db, vizsAz);
    }
    return viewed;
}

int ViewedExamination::physician() const {
    return details_.examination.integer(u"VizsOrvAz");
}

int ViewedExamination::patient() const {
    return details_.examination.integer(u"BetegAz");
}

bool ViewedExamination::inSpecialInterval(const QString& timeOfDay) const {
    const QTime time = QTime::fromString(timeOfDay, QStringLiteral("HH:mm"));
    const QTime at = time.isValid() ? time : QTime(0, 0);
    return specialStart_ <= at && at <= specialEnd_;
}

void ViewedExamination::reloadList(const TDMVesp& db, const MeasurementListTexts& texts) {
    list_ = LoadMeasurementList(db, vizsAz_, texts);
}

void ViewedExamination::reloadThresholds(const TDMVesp& db) {
    thresholds_ = physicianThresholds(db, physician());
}

void ViewedExamination::applyDayPeriods(TDMVesp& db, const DayNightSwitches& switches,
                                        const MeasurementListTexts& texts) {
    applyDayPeriodChange(db, switches, dayPeriods_, series_);
    reloadList(db, texts);
}

void ViewedExamination::setViewerOptions(const ViewerOptions& options) {
    if (options == options_)
        return;
    options_ = options;
    optionsChanged_ = true;
}

void ViewedExamination::storeViewerOptions(TDMVesp& db) {
    if (!optionsChanged_)
        return;
    storePhysicianViewerOptions(db, physician(), options_);
    optionsChanged_ = false;
}

CurveOptions ViewedExamination::curveOptions() const {
    return {options_.comments, options_.map, options_.hourlyMeans, mode_};
}

void ViewedExamination::chooseFullTest() {
    timeSegment_ = false;
    series_.ResetRange();
}

void ViewedExamination::chooseTimeSegment() {
    timeSegment_ = true;
    series_.SetRangeBound(RangeEnd::First, from_);
    series_.SetRangeBound(RangeEnd::End, to_);
}

TimeBounds ViewedExamination::fromBounds() const {
    const double first = series_.isEmpty() ? span_.start : series_.samples.front().time;
    return {std::min(first - kMinute, span_.start), to_ - kHour};
}

TimeBounds ViewedExamination::toBounds() const {
    const double last = series_.isEmpty() ? span_.end : series_.samples.back().time;
    return {from_ + kHour, std::max(last + kMinute, span_.end)};
}

bool ViewedExamination::setFrom(double time) {
    if (!fromBounds().allows(time))
        return false;
    from_ = time;
    timeSegment_ = true;
    series_.SetRangeBound(RangeEnd::First, time);
    period_ = AnalysisPeriod::All;
    return true;
}

bool ViewedExamination::setTo(double time) {
    if (!toBounds().allows(time))
        return false;
    to_ = time;
    timeSegment_ = true;
    series_.SetRangeBound(RangeEnd::End, time);
    period_ = AnalysisPeriod::All;
    return true;
}

StatisticsResult ViewedExamination::statistics() const {
    return ComputeStatistics(series_, thresholds_, period_, {});
}

CurveData ViewedExamination::curveData() const {
    return diurna::curveData(series_, dayPeriods_, thresholds_, shownFrom(), shownTo(),
                             options_.hourlyMeans);
}

std::vector<CorrelationPoint> ViewedExamination::correlation() const {
    return correlationPoints(series_, period_);
}

Histogram ViewedExamination::histogram() const {
    return histogramOf(series_, quantity_, period_);
}

CurvePage ViewedExamination::curvePage() const {
    return {vizsAz_, shownFrom(), shownTo(), period_, curveOptions()};
}

CorrelationPage ViewedExamination::correlationPage() const {
    return {vizsAz_, shownFrom(), shownTo(), period_};
}

HistogramPage ViewedExamination::histogramPage() const {
    return {vizsAz_, shownFrom(), shownTo(), period_, quantity_};
}

} // namespace diurna
