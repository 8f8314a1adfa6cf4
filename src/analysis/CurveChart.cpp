#include "analysis/CurveChart.h"

#include "analysis/ChartColours.h"
#include "analysis/CurveGeometry.h"
#include "analysis/DayCountText.h"
#include "analysis/EventCode.h"

#include <QPainter>
#include <algorithm>

namespace diurna {
namespace {

constexpr double kScalePoints = 7;
constexpr double kCommentPoints = 7;
constexpr double kReadoutPoints = 8;
constexpr int kViewerBand = 20;
constexpr int kReportBand = 25;
constexpr int kReportBandMargin = 10;
constexpr double kHalfHour = 1.0 / 48;
const QColor kMapLine{0x00, 0xA0, 0x00};
const QColor kEventMark{0x80, 0x00, 0x80};

QMargins curveMargins(ChartForm form) {
    const int header = chartHeaderHeight(form);
    return QMargins(34, header + 16, 34, 24);
}

// The plot is a whole number of grid steps high, so that every grid line lies on its value.
QRect wholeGridSteps(const QRect& room) {
    const int height = std::max(kCurveGridCells, room.height() / kCurveGridCells * kCurveGridCells);
    return QRect(room.left(), room.top(), room.width(), height);
}

QString threeDigits(int value) {
    return QString::asprintf("%3d", value);
}

} // namespace

CurveData curveData(const AnalysisSeries& series, const DayPeriods& switchTable,
                    const ThresholdSet& thresholds, double shownFrom, double shownTo,
                    bool hourlyMeans) {
    CurveData data;
    data.points = hourlyMeans ? hourlyAverages(series) : singleMeasurementPoints(series);
    const int eventEnd = std::min(series.eventRange.end, static_cast<int>(series.events.size()));
    for (int i = std::max(0, series.eventRange.first); i < eventEnd; ++i)
        data.events.push_back(series.events[static_cast<size_t>(i)]);
    const size_t table = std::min(switchTable.size(), static_cast<size_t>(kSwitchCount));
    for (size_t k = 0; k < table; ++k) {
        const DayPeriodSwitch& s = switchTable[k];
        if (shownFrom <= s.time && s.time <= shownTo)
            data.switches.push_back(s);
    }
    if (series.range.size() > 0)
        data.firstMeasurementAwake = series.samples[static_cast<size_t>(series.range.first)].awake;
    data.thresholds = thresholds;
    data.shownFrom = shownFrom;
    data.shownTo = shownTo;
    return data;
}

CurveChart::CurveChart(ChartTexts texts, ChartForm form) : texts_(std::move(texts)), form_(form) {
    chart_.setMargins(curveMargins(form));
    chart_.setPlotShape(wholeGridSteps);
    ChartAxis& vertical = chart_.verticalAxis();
    vertical.setRange(0, kCurveAxisTop);
    vertical.setLabelsVisible(false);
    vertical.setGridVisible(false);
    ChartAxis& horizontal = chart_.horizontalAxis();
    horizontal.setKind(ChartAxis::Kind::DateTimes);
    horizontal.setLabelFormat(QStringLiteral("HH"));
    horizontal.setLabelPoints(kScalePoints);

    sys_ = chart_.addSeries(ChartSeries::Kind::Line, ChartColour::kRed);
    dia_ = chart_.addSeries(ChartSeries::Kind::Line, ChartColour::kBlue);
    map_ = chart_.addSeries(ChartSeries::Kind::Line, kMapLine);
    pulse_ = chart_.addSeries(ChartSeries::Kind::Line, Qt::black);
    chart_.series(pulse_).setMarker(MarkerStyle{MarkerShape::Circle, 2, Qt::black, Qt::black});
    events_ = chart_.addSeries(ChartSeries::Kind::Points, kEventMark);
    chart_.series(events_).setMarker(MarkerStyle{MarkerShape::Triangle, 4, kEventMark, kEventMark});
    switches_ = chart_.addSeries(ChartSeries::Kind::Points, Qt::black);
    chart_.series(switches_).setVisible(false);

    chart_.setBeforeAxes([this](ChartCanvas& canvas) { drawBand(canvas); });
    chart_.setBeforeSeries([this](ChartCanvas& canvas) {
        drawScale(canvas);
        drawThresholds(canvas);
    });
    chart_.setAfterDraw([this](ChartCanvas& canvas) {
        drawBars(canvas);
        drawComments(canvas);
        ChartHeader header{data_.shownFrom, data_.shownTo, texts_.curveTitle, {}};
        if (form_ == ChartForm::Report && options_.hourlyMeans)
            header.note = texts_.hourlyAverages;
        drawChartHeader(canvas, header, texts_, form_);
        drawReadout(canvas);
    });
    show({}, {});
}

void CurveChart::show(CurveData data, const CurveOptions& options) {
    data_ = std::move(data);
    for (int s : {sys_, dia_, map_, pulse_, events_, switches_})
        chart_.series(s).clear();
    for (const CurvePoint& p : data_.points) {
        chart_.series(sys_).add(p.time, p.plottedSys(), p.label);
        chart_.series(dia_).add(p.time, p.plottedDia());
        chart_.series(map_).add(p.time, p.plottedMap());
        chart_.series(pulse_).add(p.time, p.pulse);
    }
    for (double t : data_.events)
        chart_.series(events_).add(t, kEventMarkPressure + kPressureCurveOffset);
    for (const DayPeriodSwitch& s : data_.switches)
        chart_.series(switches_).add(s.time, s.kind);
    const TimeAxisRange axis = curveTimeAxis(data_.shownFrom, data_.shownTo, form_);
    chart_.horizontalAxis().setRange(axis.minimum, axis.maximum);
    chart_.horizontalAxis().setIncrement(axis.increment);
    readout_.reset();
    setOptions(options);
}

void CurveChart::setOptions(const CurveOptions& options) {
    options_ = options;
    applyVisibility();
}

void CurveChart::applyVisibility() {
    const bool lines = options_.mode == 1;
    chart_.series(sys_).setVisible(lines);
    chart_.series(dia_).setVisible(lines);
    // The MAP line is a line of mode 1; mode 0 marks MAP on each bar instead.
    chart_.series(map_).setVisible(lines && options_.map);
}

int CurveChart::gridStep() const {
    return curveGridStep(chart_.mapping().plot().height());
}

int CurveChart::sysThresholdRow(bool awake) const {
    const ThresholdSet& t = data_.thresholds;
    return thresholdLevel(chart_.mapping().top(), gridStep(), awake ? t.sysAwake : t.sysAsleep);
}

int CurveChart::diaThresholdRow(bool awake) const {
    const ThresholdSet& t = data_.thresholds;
    return thresholdLevel(chart_.mapping().top(), gridStep(), awake ? t.diaAwake : t.diaAsleep);
}

int CurveChart::bandHeight() const {
    return form_ == ChartForm::Viewer ? kViewerBand : kReportBand;
}

bool CurveChart::startsAwake() const {
    if (!data_.switches.empty())
        return data_.switches.front().kind != SwitchKind::AwakeStart;
    return data_.firstMeasurementAwake;
}

void CurveChart::drawBand(ChartCanvas& canvas) const {
    const PlotMapping& m = canvas.mapping();
    const double left = m.left() + (form_ == ChartForm::Report ? kReportBandMargin : 0);
    const double right = m.right() - (form_ == ChartForm::Report ? kReportBandMargin : 0);
    const auto x = [&](double time) { return std::clamp(m.xPixel(time), left, right); };
    std::vector<std::pair<double, double>> asleep;
    const DayPeriods& s = data_.switches;
    if (s.empty()) {
        if (!data_.firstMeasurementAwake)
            asleep.emplace_back(left, right);
    } else {
        if (s.front().kind == SwitchKind::AwakeStart)
            asleep.emplace_back(left, x(s.front().time));
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            if (s[i + 1].kind == SwitchKind::AwakeStart)
                asleep.emplace_back(x(s[i].time), x(s[i + 1].time));
        }
        if (s.back().kind == SwitchKind::AsleepStart)
            asleep.emplace_back(x(s.back().time), right);
    }
    canvas.setBrush(ChartColour::kSilver);
    for (const auto& [from, to] : asleep)
        canvas.fillRect(QRectF(from, m.bottom() - bandHeight(), to - from, bandHeight()));
}

void CurveChart::drawScale(ChartCanvas& canvas) const {
    const PlotMapping& m = canvas.mapping();
    const int step = curveGridStep(m.plot().height());
    for (int i = 1; i < kCurveGridCells; ++i) {
        canvas.setPen(i % 5 == 0 ? ChartColour::kGrey : ChartColour::kSilver, 1, Qt::DotLine);
        // Inside the frame, which the axes drew before.
        canvas.line(m.left() + 1, m.top() + i * step, m.right() - 1, m.top() + i * step);
    }
    canvas.setFont(kScalePoints);
    canvas.setTextColour(Qt::black);
    const double height = canvas.textSize(QStringLiteral("0")).height();
    const auto leftLabel = [&](int row, const QString& text) {
        canvas.text(QRectF(0, row - height / 2, m.left() - 4, height),
                    Qt::AlignRight | Qt::AlignVCenter, text);
    };
    const auto rightLabel = [&](int row, const QString& text) {
        canvas.text(QRectF(m.right() + 4, row - height / 2, 100, height),
                    Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    leftLabel(m.top(), QStringLiteral("250"));
    for (int i = 5; i <= 25; i += 5)
        leftLabel(m.top() + i * step, QString::number(250 - 10 * i));
    for (int i = 15; i <= 30; i += 5)
        rightLabel(m.top() + i * step, QString::number(350 - 10 * i));
    rightLabel(m.top() + kCurveGridCells * step, QStringLiteral("0"));
    const double unitRow = m.top() - height - 2;
    canvas.text(QPointF(2, unitRow), QStringLiteral("(mmHg)"));
    canvas.text(QPointF(m.right() + 2, unitRow), QStringLiteral("(bpm)"));
    canvas.text(QPointF(m.right() + 4, m.bottom() + 4), QStringLiteral("(h)"));
}

void CurveChart::drawThresholds(ChartCanvas& canvas) const {
    const PlotMapping& m = canvas.mapping();
    const int step = curveGridStep(m.plot().height());
    const ThresholdSet& t = data_.thresholds;
    canvas.setPen(Qt::black);
    drawThresholdLine(canvas, thresholdLevel(m.top(), step, t.sysAwake),
                      thresholdLevel(m.top(), step, t.sysAsleep));
    drawThresholdLine(canvas, thresholdLevel(m.top(), step, t.diaAwake),
                      thresholdLevel(m.top(), step, t.diaAsleep));
}

void CurveChart::drawThresholdLine(ChartCanvas& canvas, int awakeRow, int asleepRow) const {
    const PlotMapping& m = canvas.mapping();
    const double margin = m.xPixel(m.xMinimum() + kHalfHour) - m.xPixel(m.xMinimum());
    const double start = m.left() + margin;
    const double end = m.right() - margin;
    bool awake = startsAwake();
    double x = start;
    for (const DayPeriodSwitch& s : data_.switches) {
        const double at = std::clamp(m.xPixel(s.time), start, end);
        const int row = awake ? awakeRow : asleepRow;
        canvas.line(x, row, at, row);
        canvas.line(at, awakeRow, at, asleepRow);
        x = at;
        awake = !awake;
    }
    const int row = awake ? awakeRow : asleepRow;
    canvas.line(x, row, end, row);
}

void CurveChart::drawBars(ChartCanvas& canvas) const {
    if (options_.mode != 0)
        return;
    const PlotMapping& m = canvas.mapping();
    QPainter& painter = canvas.painter();
    painter.setClipRect(QRect(m.left(), m.top(), m.plot().width() + 1, m.plot().height() + 1),
                        Qt::IntersectClip);
    const MarkerStyle sysMark{MarkerShape::Circle, 3, ChartColour::kRed, ChartColour::kRed};
    const MarkerStyle diaMark{MarkerShape::Circle, 3, ChartColour::kAqua, ChartColour::kAqua};
    const MarkerStyle mapMark{MarkerShape::Circle, 3, ChartColour::kLime, ChartColour::kLime};
    canvas.setPen(ChartColour::kBlue);
    for (const CurvePoint& p : data_.points) {
        const double x = m.xPixel(p.time);
        canvas.line(x, m.yPixel(p.plottedSys()), x, m.yPixel(p.plottedDia()));
    }
    for (const CurvePoint& p : data_.points) {
        const double x = m.xPixel(p.time);
        canvas.marker({x, m.yPixel(p.plottedSys())}, sysMark);
        canvas.marker({x, m.yPixel(p.plottedDia())}, diaMark);
        if (options_.map)
            canvas.marker({x, m.yPixel(p.plottedMap())}, mapMark);
    }
    painter.setClipping(false);
}

void CurveChart::drawComments(ChartCanvas& canvas) const {
    if (!options_.comments)
        return;
    const PlotMapping& m = canvas.mapping();
    canvas.setFont(kCommentPoints);
    canvas.setTextColour(Qt::black);
    canvas.setPen(Qt::black);
    for (const CommentLabel& label : commentLabels(data_.points)) {
        const CurvePoint& highest = data_.points[static_cast<size_t>(label.highest)];
        double bottom = m.yPixel(highest.plottedSys()) - 6;
        double centre = m.xPixel(highest.time);
        if (label.bracketed()) {
            const double x1 = m.xPixel(data_.points[static_cast<size_t>(label.first)].time);
            const double x2 = m.xPixel(data_.points[static_cast<size_t>(label.last)].time);
            canvas.line(x1, bottom, x2, bottom);
            canvas.line(x1, bottom, x1, bottom + 3);
            canvas.line(x2, bottom, x2, bottom + 3);
            centre = (x1 + x2) / 2;
            bottom -= 2;
        }
        const double height = canvas.textSize(label.text).height();
        canvas.verticalText(QPointF(centre - height / 2, bottom), label.text);
    }
}

const std::optional<CurveReadout>& CurveChart::readoutAt(double x) {
    readout_.reset();
    const PlotMapping m = chart_.mapping();
    for (size_t i = 0; i < data_.points.size(); ++i) {
        const CurvePoint& p = data_.points[i];
        if (std::abs(m.xPixel(p.time) - x) >= 2)
            continue;
        // The values read back from the curve's own points.
        const ChartSeries& sys = chart_.series(sys_);
        const int index = static_cast<int>(i);
        CurveReadout r{index,
                       p.time,
                       static_cast<int>(sys.point(index).y) - kPressureCurveOffset,
                       static_cast<int>(chart_.series(dia_).point(index).y) - kPressureCurveOffset,
                       static_cast<int>(chart_.series(pulse_).point(index).y),
                       {}};
        r.lines << texts_.time + QStringLiteral(": ") + dayCountText(p.time, texts_.timeFormat);
        r.lines << texts_.sys + QLatin1Char(':') + threeDigits(r.sys) + QStringLiteral("  Dia:") +
                       threeDigits(r.dia) + QStringLiteral("  HR:") + threeDigits(r.pulse);
        readout_ = r;
        break;
    }
    return readout_;
}

void CurveChart::drawReadout(ChartCanvas& canvas) const {
    if (!readout_)
        return;
    const PlotMapping& m = canvas.mapping();
    const double x = m.xPixel(readout_->time);
    canvas.setPen(Qt::black, 1, Qt::DashLine);
    canvas.line(x, m.top(), x, m.bottom());
    canvas.setFont(kReadoutPoints, true);
    double width = 0;
    for (const QString& line : readout_->lines)
        width = std::max(width, canvas.textSize(line).width());
    const double lineHeight = canvas.textSize(readout_->lines.front()).height();
    const QRectF box(m.right() - width - 10, m.top() + 2, width + 8,
                     lineHeight * readout_->lines.size() + 4);
    canvas.setPen(Qt::black);
    canvas.setBrush(Qt::white);
    canvas.rectangle(box);
    canvas.setTextColour(Qt::black);
    for (int i = 0; i < readout_->lines.size(); ++i)
        canvas.text(QPointF(box.left() + 4, box.top() + 2 + i * lineHeight), readout_->lines[i]);
}

} // namespace diurna
